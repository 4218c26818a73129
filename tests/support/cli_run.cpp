/*
 * Runs the command line in-process against two string streams, so that the exit status and both
 * outputs come back as one value.
 */
#include "cli_run.h"

#include <sstream>

#include "cli.h"
#include "files.h"

namespace zrtest {

CliRun RunCli(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  zuzazo::Console console{out, err};
  const int status = zuzazo::RunCommandLine(args, console);
  return {status, out.str(), err.str()};
}

std::string Utf8(const std::filesystem::path& path) { return uGlobal::Utf8Of(path); }

}  // namespace zrtest
