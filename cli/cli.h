// The zuzazo command line: parses the arguments and runs one command.
#pragma once

#include <string>
#include <vector>

namespace zuzazo {

// Exit statuses of the tool.
enum ExitStatus : int {
  kExitOk = 0,
  kExitError = 1,        // an error; its text is on stderr
  kExitUsage = 2,        // bad usage
  kExitNoDump = 3,       // nothing to convert
  kExitNotAccepted = 4,  // the dump's header was not accepted
  kExitTimeout = 5,      // no data came
  kExitUserBreak = 6,    // Esc or Ctrl-C
};

// Runs the command named by args (args[0] is the command, not the program's name).
int RunCommandLine(const std::vector<std::string>& args);

}  // namespace zuzazo
