// The zuzazo command line: dispatch to the commands, and the one place that turns bad usage
// and the program's errors into their messages and exit statuses.
#include "cli.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <sstream>

#include "cli_texts.h"
#include "options.h"
#include "say.h"

#ifndef ZR_VERSION
// This must be a string literal, because --version joins it at compile time to the literals on
// both sides of it; a bare number or word from the build would not compile there.
#define ZR_VERSION ""
#endif

namespace zuzazo {

// The numbers are typed by hand in three languages and must agree with enum ExitStatus in cli.h. A
// new status needs its lines in each of the three texts, for nothing ties them to the enum.
std::string ExitStatusHelp() {
  return Say({
      "Exit-Status, für jeden Befehl derselbe:\n"
      "  0  erledigt\n"
      "  1  ein Fehler; die Meldung nennt, was misslang (Datei, Datensatz, Einstellung, Port)\n"
      "     und wo der Abzug liegt\n"
      "  2  falscher Aufruf; nichts wurde ausgeführt\n"
      "  3  es gibt keinen Abzug: keinen im Archiv, oder die genannte Datei fehlt\n"
      "  4  der Kopf des Abzugs wird nicht angenommen, oder er nennt keinen Datensatz; der\n"
      "     Abzug bleibt erhalten\n"
      "  5  binnen 30 s kamen keine Daten vom Logger\n"
      "  6  Esc oder Strg-C hat den Empfang beendet\n"
      "  7  der Abzug endet in einem Datensatz: die Datensätze davor wurden zu Tabellen; der\n"
      "     Abzug bleibt erhalten\n"
      "  8  die Tabellen wurden geschrieben, aber das Archiv nahm den Abzug nicht auf (die Meldung\n"
      "     nennt, wo seine einzige Kopie liegt) oder brachte seinen Eintrag nicht auf den Stand\n",
      "exit status, the same for every command:\n"
      "  0  done\n"
      "  1  an error; the message names what failed (file, record, setting, port) and where\n"
      "     the dump is kept\n"
      "  2  bad usage; nothing was run\n"
      "  3  there is no dump: none in the archive, or the file named is missing\n"
      "  4  the dump's header is not accepted, or it names no record; the dump is kept\n"
      "  5  no data came from the logger within 30 s\n"
      "  6  Esc or Ctrl-C stopped the reception\n"
      "  7  the dump ends inside a record: the records before it became tables; the dump is kept\n"
      "  8  the tables were written, but the archive did not take the dump (the message says where\n"
      "     its only copy is) or did not bring its entry up to date\n",
      "codes de sortie, les mêmes pour chaque commande :\n"
      "  0  terminé\n"
      "  1  une erreur ; le message nomme ce qui a échoué (fichier, enregistrement, paramètre,\n"
      "     port) et où le dump est conservé\n"
      "  2  mauvais usage ; rien n'a été exécuté\n"
      "  3  il n'y a pas de dump : aucun dans l'archive, ou le fichier nommé manque\n"
      "  4  l'en-tête du dump n'est pas accepté, ou il ne nomme aucun enregistrement ; le\n"
      "     dump est conservé\n"
      "  5  aucune donnée n'est venue de l'enregistreur en 30 s\n"
      "  6  Échap ou Ctrl-C a arrêté la réception\n"
      "  7  le dump se termine dans un enregistrement : les enregistrements d'avant sont\n"
      "     devenus des tables ; le dump est conservé\n"
      "  8  les tables ont été écrites, mais l'archive n'a pas pris le dump (le message dit où\n"
      "     est sa seule copie) ou n'a pas mis son entrée à jour\n"});
}

// The table is built at the first call and then lives until the program ends, so the pointers that
// FindCommand returns stay valid for the whole run.
const std::vector<Command>& Commands() {
// A row gives its summary as one parenthesised triple, so that its commas do not split it into
// several macro arguments. Putting ZUZAZO_TEXTS before those parentheses turns them into a macro
// call, which yields Texts{German, English, French}.
#define ZUZAZO_TEXTS(...) uGlobal::Texts{__VA_ARGS__}
#define ZUZAZO_COMMAND_ROW(name, function, summary) Command{name, function, ZUZAZO_TEXTS summary},
  static const std::vector<Command> commands = {ZUZAZO_COMMANDS(ZUZAZO_COMMAND_ROW)};
#undef ZUZAZO_COMMAND_ROW
#undef ZUZAZO_TEXTS
  return commands;
}

namespace {

// What a command wrote must have arrived: a full disk, a closed stream or a reader that went
// away is an error of its own, never a silent success. False, told on err, when it did not.
bool OutputWritten(const std::string& who, Console& console) {
  // Buffered bytes may fail only when they reach the disk or pipe. Without the flush the stream
  // could still look good here and the failure would come after the status was chosen.
  console.out.flush();
  if (console.out) return true;
  console.err << who << Say(cli_words::kOutputNotWrittenInFull);
  return false;
}

// The text goes to err when no command was given, and to out when help was asked for. It is
// gathered in a string first because FitHelp takes the whole text at once.
void PrintOverview(std::ostream& shown) {
  std::ostringstream out;
  out << Say({"Aufruf: zuzazo COMMAND [OPTIONS] [ARGUMENTS]\n"
              "\n"
              "Liest den Datenlogger orvi ZR aus und macht aus seinen Datensätzen Texttabellen.\n"
              "\n"
              "Befehle:\n",
              "usage: zuzazo COMMAND [OPTIONS] [ARGUMENTS]\n"
              "\n"
              "Reads out the orvi ZR data logger and turns its records into text tables.\n"
              "\n"
              "commands:\n",
              "usage : zuzazo COMMAND [OPTIONS] [ARGUMENTS]\n"
              "\n"
              "Lit l'enregistreur de données orvi ZR et fait de ses enregistrements des tables\n"
              "de texte.\n"
              "\n"
              "commandes :\n"});
  for (const Command& command : Commands()) {
    std::string name = command.name;
    // The name is padded to 12 characters, or to two blanks past its end if that is longer: "read"
    // grows from 4 to 12, while a name of 11 letters would get 13 and push its summary out of the
    // column.
    name.resize(std::max<std::size_t>(name.size() + 2, 12), ' ');
    out << "  " << name << Say(command.summary) << '\n';
  }
  out << "\n"
      << Say({"'zuzazo help COMMAND' oder 'zuzazo COMMAND --help' sagt mehr über einen Befehl;\n"
              "'zuzazo --version' nennt die Version.\n",
              "'zuzazo help COMMAND' or 'zuzazo COMMAND --help' tells more about one command;\n"
              "'zuzazo --version' names the version.\n",
              "'zuzazo help COMMAND' ou 'zuzazo COMMAND --help' en dit plus sur une commande ;\n"
              "'zuzazo --version' donne la version.\n"})
      << "\n"
      << ExitStatusHelp();
  shown << FitHelp(out.str());
}

// Takes exact names, with no abbreviations and no folding of case; nullptr means that no such
// command is registered.
const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

}  // namespace

std::string ErrorMessage(const char* command, const std::exception& error) {
  std::string message = std::string("zuzazo ") + command + ": ";
  // Only a file error carries a path. With one, the message reads "zuzazo convert: PATH: text";
  // with an empty path or another exception, that part is left out.
  if (const auto* io = dynamic_cast<const uGlobal::EInOutError*>(&error)) {
    if (!io->Path().empty()) message += io->Path() + ": ";
  }
  return message + uGlobal::ErrorBoxText(error.what());
}

int RunCommandLine(const std::vector<std::string>& args, Console& console, const Platform& platform) {
  // Every text of the run is in one language, from its first word on: a usage error that the
  // parser finds before it reads --lang is told in the language that --lang asks for.
  const int32_t asked = LanguageAskedBy(args);
  // A 0 means that args ask for no language, and RunLanguage then chooses one. The object has a
  // name so that it lives until the function returns: the messages in the catch blocks below are
  // still spoken in its language.
  const SpokenLanguageScope spoken(asked ? asked : RunLanguage(platform));
  if (args.empty()) {
    PrintOverview(console.err);
    return kExitUsage;
  }
  if (args[0] == "--version" || args[0] == "-V") {
    console.out << "zuzazo " ZR_VERSION " (Vazorevuviz OV)\n";
    return OutputWritten("zuzazo", console) ? kExitOk : kExitError;
  }
  // "zuzazo help COMMAND" is "zuzazo COMMAND --help", as git and cargo have it; a --lang
  // behind it goes along.
  if (args[0] == "help" && args.size() >= 2 && FindCommand(args[1])) {
    // For example "help read --lang de" becomes "read --help --lang de". The call goes one level
    // deep, since args[0] is now a registered command and none of those is called "help".
    std::vector<std::string> help = {args[1], "--help"};
    help.insert(help.end(), args.begin() + 2, args.end());
    return RunCommandLine(help, console, platform);
  }
  // "help" followed by a word that is no command also ends up here and prints the overview with
  // status 0.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintOverview(console.out);
    return OutputWritten("zuzazo", console) ? kExitOk : kExitError;
  }
  const Command* command = FindCommand(args[0]);
  if (!command) {
    console.err << Say(cli_words::kUnknownCommand, {args[0]});
    return kExitUsage;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  int status = kExitOk;
  try {
    status = command->run(rest, console, platform);
  } catch (const UsageError& e) {
    // UsageError derives from std::runtime_error, so its handler has to stand before the one for
    // std::exception, which would otherwise take it and return status 1. The command's name fills
    // two places: the message and the hint to its --help.
    console.err << Say(cli_words::kUsageErrorOf, {command->name, e.what(), command->name});
    return kExitUsage;
  } catch (const std::exception& e) {
    console.err << ErrorMessage(command->name, e) << '\n';
    // No return here: what the command wrote before it failed still has to pass the output check
    // below.
    status = kExitError;
  }
  // OutputWritten stands first in the condition so that it flushes and reports after a failed
  // command too. Only status 0 is replaced: a 7 for a cut dump stays 7, as it tells more than 1.
  if (!OutputWritten(std::string("zuzazo ") + command->name, console) && status == kExitOk) status = kExitError;
  return status;
}

}  // namespace zuzazo
