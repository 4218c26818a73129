// The zuzazo command line: the table of commands, their exit statuses and the dispatch.
#pragma once

#include <exception>
#include <ostream>
#include <string>
#include <vector>

#include "platform.h"
#include "uGlobal.h"

namespace zuzazo {

// Exit statuses of the tool, the same for every command.
enum ExitStatus : int {
  kExitOk = 0,
  kExitError = 1,        // an error; its text is on stderr, naming what failed
  kExitUsage = 2,        // bad usage; nothing was run
  kExitNoDump = 3,       // there is no dump: none in the archive, or the file named is missing
  kExitNotAccepted = 4,  // the dump's header was not accepted, or it names no record
  kExitTimeout = 5,      // no data came
  kExitUserBreak = 6,    // Esc or Ctrl-C stopped the reception
  kExitCut = 7,          // the dump ends inside a record: only the records before it became tables
  kExitNotArchived = 8,  // the tables were written, but the archive did not take the dump (its only
                         // copy is where the message says) or did not bring its entry up to date
};

// The table of exit statuses as `zuzazo --help` prints it, in the language that the run speaks.
std::string ExitStatusHelp();

// Where a command writes: std::cout and std::cerr for the tool, string streams in tests.
// Texts are UTF-8.
struct Console {
  std::ostream& out;
  std::ostream& err;
};

// A command's entry. args are the words after the command's name; platform is what the run
// works with (its clock, ports, folders and settings store); the result is an ExitStatus. A command reports bad usage by throwing UsageError (options.h) and errors of
// the program by letting them pass; RunCommandLine turns both into their message and status.
using CommandFunction = int (*)(const std::vector<std::string>& args, Console& console, const Platform& platform);

struct Command {
  const char* name;
  CommandFunction run;
  uGlobal::Texts summary;  // one line for `zuzazo --help`, German, English, French
};

// The commands, in the order `zuzazo --help` lists them. Registering a command is one row
// here: ROW(name, its function, summary in German, English, French); the function lives in
// cli/cmd_NAME.cpp.
#define ZUZAZO_COMMANDS(ROW)                                                                     \
  ROW("read", RunRead,                                                                           \
      ("liest den Logger in Tabellen aus, wie „Auslesen“ im Fenster",                           \
       "read out the logger into tables, as the window's Readout does",                          \
       "lit l'enregistreur dans des tables, comme « Lecture » dans la fenêtre"))                \
  ROW("ports", RunPorts,                                                                         \
      ("nennt die vorhandenen seriellen Ports", "list the serial ports present",                 \
       "liste les ports série présents"))                                                        \
  ROW("simulate", RunSimulate,                                                                   \
      ("spielt den Logger: sendet einen Abzug über einen seriellen Port",                        \
       "play the logger: send a dump over a serial port",                                        \
       "joue l'enregistreur : envoie un dump sur un port série"))                                \
  ROW("convert", RunConvert,                                                                     \
      ("wandelt den neuesten archivierten Abzug, oder einen genannten, in Tabellen um",          \
       "convert the newest archived dump, or a given one, into tables",                          \
       "convertit le dump archivé le plus récent, ou un dump donné, en tables"))                 \
  ROW("archive", RunArchive,                                                                     \
      ("nennt, zeigt, wandelt erneut um oder entfernt die archivierten Abzüge",                  \
       "list, show, convert again or remove the archived dumps",                                 \
       "liste, montre, convertit à nouveau ou supprime les dumps archivés"))                     \
  ROW("inspect", RunInspect,                                                                     \
      ("zeigt die Prüfung des Kopfes eines Abzugs und seine Datensätze; schreibt nichts",        \
       "show a dump's header check and its records; writes nothing",                             \
       "montre la vérification de l'en-tête d'un dump et ses enregistrements ; n'écrit rien"))   \
  ROW("report", RunReport,                                                                       \
      ("schreibt den Auslesebericht eines Abzugs: eine HTML-Seite mit seinen Diagrammen",        \
       "write a dump's readout report: one HTML page with its charts",                           \
       "écrit le rapport de lecture d'un dump : une page HTML avec ses graphiques"))             \
  ROW("settings", RunSettings,                                                                   \
      ("zeigt die gespeicherten Einstellungen, oder setzt eine",                                 \
       "show the stored settings, or set one",                                                   \
       "montre les paramètres enregistrés, ou en fixe un"))

#define ZUZAZO_DECLARE_COMMAND(name, function, summary) \
  int function(const std::vector<std::string>& args, Console& console, const Platform& platform);
ZUZAZO_COMMANDS(ZUZAZO_DECLARE_COMMAND)
#undef ZUZAZO_DECLARE_COMMAND

// Every registered command, in the order of ZUZAZO_COMMANDS.
const std::vector<Command>& Commands();

// The message of an error of the program that ended command: "zuzazo COMMAND: ", the file it
// happened to when it names one, and the error box text. As in the window's error box, that
// text is the system's own (German) whatever language the run speaks.
std::string ErrorMessage(const char* command, const std::exception& error);

// Runs the command named by args (args[0] is the command, not the program's name) on platform
// and returns its exit status. Bad usage prints its reason and a hint on err (status 2); an
// error of the program prints the standard error box text on err (status 1).
// Output that could not be written in full (out fails once flushed) is an error as well: it is
// told on err, and a status that would be 0 becomes 1.
int RunCommandLine(const std::vector<std::string>& args, Console& console, const Platform& platform);

}  // namespace zuzazo
