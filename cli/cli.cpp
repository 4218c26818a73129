// The zuzazo command line: dispatch to the commands.
#include "cli.h"

#include <iostream>

namespace zuzazo {

int RunCommandLine(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::cout << "usage: zuzazo COMMAND [OPTIONS]\n";
    return args.empty() ? kExitUsage : kExitOk;
  }
  std::cerr << "zuzazo: unknown command '" << args[0] << "'\n";
  return kExitUsage;
}

}  // namespace zuzazo
