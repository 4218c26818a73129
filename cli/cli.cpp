// The zuzazo command line: dispatch to the commands, and the one place that turns bad usage
// and the program's errors into their messages and exit statuses.
#include "cli.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <sstream>

#include "options.h"
#include "say.h"

#ifndef ZR_VERSION
#define ZR_VERSION ""
#endif

namespace zuzazo {

const char* const kExitStatusHelp =
    "exit status, the same for every command:\n"
    "  0  done\n"
    "  1  an error; the message names what failed (file, record, setting, port) and where\n"
    "     the dump is kept\n"
    "  2  bad usage; nothing was run\n"
    "  3  there is no dump: none in the archive, or the file named is missing\n"
    "  4  the dump's header is not accepted, or it names no record; the dump is kept\n"
    "  5  no data came from the logger within 30 s\n"
    "  6  Esc or Ctrl-C stopped the reception\n"
    "  7  the dump ends inside a record: the records before it became tables; the dump is kept\n";

const std::vector<Command>& Commands() {
#define ZUZAZO_COMMAND_ROW(name, function, summary) Command{name, function, summary},
  static const std::vector<Command> commands = {ZUZAZO_COMMANDS(ZUZAZO_COMMAND_ROW)};
#undef ZUZAZO_COMMAND_ROW
  return commands;
}

namespace {

// What a command wrote must have arrived: a full disk, a closed stream or a reader that went
// away is an error of its own, never a silent success. False, told on err, when it did not.
bool OutputWritten(const std::string& who, Console& console) {
  console.out.flush();
  if (console.out) return true;
  console.err << who << ": its output could not be written in full to standard output\n";
  return false;
}

void PrintOverview(std::ostream& shown) {
  std::ostringstream out;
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
         "'zuzazo help COMMAND' or 'zuzazo COMMAND --help' tells more about one command;\n"
         "'zuzazo --version' names the version.\n"
         "\n"
      << kExitStatusHelp;
  shown << FitHelp(out.str());
}

const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

}  // namespace

std::string ErrorMessage(const char* command, const std::exception& error) {
  std::string message = std::string("zuzazo ") + command + ": ";
  if (const auto* io = dynamic_cast<const uGlobal::EInOutError*>(&error)) {
    if (!io->Path().empty()) message += io->Path() + ": ";
  }
  return message + uGlobal::ErrorBoxText(error.what());
}

int RunCommandLine(const std::vector<std::string>& args, Console& console) {
  // Every text of the run is in one language, from its first word on: a usage error that the
  // parser finds before it reads --lang is told in the language that --lang asks for.
  const int32_t asked = LanguageAskedBy(args);
  const SpokenLanguageScope spoken(asked ? asked : RunLanguage());
  if (args.empty()) {
    PrintOverview(console.err);
    return kExitUsage;
  }
  if (args[0] == "--version" || args[0] == "-V") {
    console.out << "zuzazo " ZR_VERSION " (Vazorevuviz OV)\n";
    return kExitOk;
  }
  // "zuzazo help COMMAND" is "zuzazo COMMAND --help", as git and cargo have it.
  if (args[0] == "help" && args.size() == 2 && FindCommand(args[1])) {
    return RunCommandLine({args[1], "--help"}, console);
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintOverview(console.out);
    return OutputWritten("zuzazo", console) ? kExitOk : kExitError;
  }
  const Command* command = FindCommand(args[0]);
  if (!command) {
    console.err << "zuzazo: unknown command '" << args[0] << "'; 'zuzazo --help' lists the commands\n";
    return kExitUsage;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  int status = kExitOk;
  try {
    status = command->run(rest, console);
  } catch (const UsageError& e) {
    console.err << "zuzazo " << command->name << ": " << e.what() << "\n"
                << "'zuzazo " << command->name << " --help' shows its usage\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    console.err << ErrorMessage(command->name, e) << '\n';
    status = kExitError;
  }
  if (!OutputWritten(std::string("zuzazo ") + command->name, console) && status == kExitOk) status = kExitError;
  return status;
}

int RunCommandLine(const std::vector<std::string>& args) {
  Console console{std::cout, std::cerr};
  return RunCommandLine(args, console);
}

}  // namespace zuzazo
