// The zuzazo command line: dispatch to the commands, and the one place that turns bad usage
// and the program's errors into their messages and exit statuses.
#include "cli.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include "options.h"

namespace zuzazo {

const std::vector<Command>& Commands() {
#define ZUZAZO_COMMAND_ROW(name, function, summary) Command{name, function, summary},
  static const std::vector<Command> commands = {ZUZAZO_COMMANDS(ZUZAZO_COMMAND_ROW)};
#undef ZUZAZO_COMMAND_ROW
  return commands;
}

namespace {

void PrintOverview(std::ostream& out) {
  out << "usage: zuzazo COMMAND [OPTIONS] [ARGUMENTS]\n"
         "\n"
         "Reads out the orvi ZR data logger and turns its records into text tables.\n"
         "\n"
         "commands:\n";
  for (const Command& command : Commands()) {
    std::string name = command.name;
    name.resize(std::max<std::size_t>(name.size() + 2, 12), ' ');
    out << "  " << name << command.summary << '\n';
  }
  out << "\n"
         "'zuzazo COMMAND --help' tells more about one command.\n"
         "exit status: 0 done, 1 error, 2 bad usage, 3 nothing to convert, 4 dump not accepted,\n"
         "5 no data came, 6 stopped by the user\n";
}

const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, Console& console) {
  if (args.empty()) {
    PrintOverview(console.err);
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintOverview(console.out);
    return kExitOk;
  }
  const Command* command = FindCommand(args[0]);
  if (!command) {
    console.err << "zuzazo: unknown command '" << args[0] << "'; 'zuzazo --help' lists the commands\n";
    return kExitUsage;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  try {
    return command->run(rest, console);
  } catch (const UsageError& e) {
    console.err << "zuzazo " << command->name << ": " << e.what() << "\n"
                << "'zuzazo " << command->name << " --help' shows its usage\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    console.err << uGlobal::ErrorBoxText(e.what()) << '\n';
    return kExitError;
  }
}

int RunCommandLine(const std::vector<std::string>& args) {
  Console console{std::cout, std::cerr};
  const int status = RunCommandLine(args, console);
  std::cout.flush();
  return status;
}

}  // namespace zuzazo
