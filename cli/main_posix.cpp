// Entry of the zuzazo command-line tool on Linux and macOS: the arguments are UTF-8 already.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "uGlobal.h"

int main(int argc, char** argv) {
  // Before anything is opened: a closed standard stream must not become the port or a file.
  uGlobal::OpenStandardStreams();
  // A reader that went away (`zuzazo read | head -1`) or a file at its size limit makes the
  // write fail, as any write error does; the command goes on and reports it, never dies.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  // Ctrl-C or kill while a table or a report is being written leaves no temporary file.
  uGlobal::RemoveTempFilesOnSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  zuzazo::Console console{std::cout, std::cerr};
  return zuzazo::RunCommandLine(args, console, zuzazo::SystemPlatform());
}
