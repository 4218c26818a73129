// zuzazo convert: the stored-dump job, on the archive's newest dump or on a dump the user names.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "cli.h"
#include "console_frame.h"
#include "dump_archive.h"
#include "job_outcome.h"
#include "options.h"
#include "output_folder.h"
#include "say.h"
#include "uZRControl.h"

namespace zuzazo {

namespace {

// The same help in German, English and French; the order is fixed because the texts are told apart
// by position. RunConvert appends RunOptionsHelp() and ResultOptionsHelp() directly to the chosen
// text, so each of the three has to end with a line break after its last option.
const uGlobal::Texts kUsage = {
    "Aufruf: zuzazo convert [--dump FILE|ENTRY] [--format txt|csv] [OPTIONS] OUTPUT\n"
    "\n"
    "Wandelt einen gespeicherten Abzug in eine Tabelle je Datensatz um, wie „Gespeicherten\n"
    "Abzug umwandeln“ im Fenster: ohne Angabe den neuesten Abzug im Archiv ('zuzazo archive'\n"
    "listet ihn auf). Die Tabellen heißen nach OUTPUT ohne seine Endung, mit der Nummer des\n"
    "Datensatzes und .TXT oder .CSV; OUTPUT selbst wird nicht geschrieben. Jede Tabelle\n"
    "entsteht ganz oder gar nicht. Nach Erfolg stehen die geschriebenen Tabellen auf der\n"
    "Standardausgabe, eine je Zeile, mit einer Zeile der Summe; die Meldungen gehen auf die\n"
    "Standardfehlerausgabe. Ein Abzug, der nicht ganz umgewandelt wird, bleibt, wo er ist; nach\n"
    "einem Fehler bleibt auch der Ordner des Auftrags mit den Dateien der Datensätze. Die\n"
    "Meldungen sagen, wo.\n"
    "Exit-Status: 'zuzazo --help'.\n"
    "\n"
    "  --dump FILE|ENTRY         wandelt den Abzug in FILE um (eine Datei, ein Gerät oder ein\n"
    "                            FIFO; davon werden höchstens 16 MiB und der Kopf genommen)\n"
    "                            oder den Eintrag des Archivs mit diesem Namen oder dieser\n"
    "                            Nummer; der Abzug selbst wird nie verändert\n",
    "usage: zuzazo convert [--dump FILE|ENTRY] [--format txt|csv] [OPTIONS] OUTPUT\n"
    "\n"
    "Converts a stored dump into one table per record, as the window's \"Convert stored\n"
    "dump\" does: by default the newest dump in the archive ('zuzazo archive' lists it).\n"
    "The tables are named after OUTPUT less its extension, plus the record number and .TXT or\n"
    ".CSV; OUTPUT itself is not written. Each table appears whole or not at all. After success\n"
    "the tables written are listed on standard output, one a line, with a summary line; the\n"
    "news goes to standard error. A dump that is not converted whole stays where it is; after\n"
    "an error the job's folder with the record files stays too. The messages say where.\n"
    "Exit statuses: 'zuzazo --help'.\n"
    "\n"
    "  --dump FILE|ENTRY         convert the dump in FILE (a file, a device or a FIFO; at most\n"
    "                            16 MiB and the header of it are taken), or the archive entry of\n"
    "                            that name or number; the dump itself is never changed\n",
    "usage : zuzazo convert [--dump FILE|ENTRY] [--format txt|csv] [OPTIONS] OUTPUT\n"
    "\n"
    "Convertit un dump enregistré en une table par enregistrement, comme « Convertir un dump\n"
    "enregistré » dans la fenêtre : par défaut le dump le plus récent de l'archive ('zuzazo\n"
    "archive' l'énumère). Les tables sont nommées d'après OUTPUT sans son extension, plus le\n"
    "numéro de l'enregistrement et .TXT ou .CSV ; OUTPUT lui-même n'est pas écrit. Chaque\n"
    "table paraît entière ou pas du tout. Après un succès, les tables écrites sont énumérées\n"
    "sur la sortie standard, une par ligne, avec une ligne de bilan ; les messages vont sur la\n"
    "sortie d'erreur. Un dump qui n'est pas converti en entier reste où il est ; après une\n"
    "erreur, le dossier de la tâche avec les fichiers des enregistrements reste aussi. Les\n"
    "messages disent où.\n"
    "Codes de sortie : 'zuzazo --help'.\n"
    "\n"
    "  --dump FILE|ENTRY         convertit le dump de FILE (un fichier, un périphérique ou une\n"
    "                            FIFO ; en sont pris l'en-tête et au plus 16 Mio), ou l'entrée\n"
    "                            de l'archive de ce nom ou de ce numéro ; le dump lui-même\n"
    "                            n'est jamais modifié\n"};

}  // namespace

// Goes from the arguments to the language, the settings, the output folder and then the job, so
// that the cheap checks come before any conversion. A refusal by the settings or the folder leaves
// through RefuseJob with its reason; a job that ran leaves through RunJobAndReport.
int RunConvert(const std::vector<std::string>& args, Console& console, const Platform& platform) {
  RunOptions options;
  // Whether this holds a value, not what the value says, later decides which of the two jobs runs.
  std::optional<std::string> dump;
  ArgParser parser(Say(kUsage) + RunOptionsHelp() + ResultOptionsHelp());
  AddRunOptions(parser, options);
  AddResultOptions(parser, options);
  parser.Value("--dump", &dump);
  // False is no error here: the usage goes to standard output and the run ends with kExitOk,
  // before settings, folder or dump are looked at.
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  const std::string output = parser.Output();

  // The frame gets a copy of options.language just below, so the language has to be settled before
  // that copy is made.
  TakeRunLanguage(options);
  // News and progress go to standard error: standard output carries only results.
  ConsoleFrame frame(console.err, platform.ClockInUse());
  frame.Language = options.language;
  frame.SetQuiet(options.quiet);

  // What the settings' check says is the reason of a refusal as well.
  std::ostringstream said;
  // An empty result means that the run is refused. The check writes into a buffer because its
  // words are needed twice: on standard error, whether or not the settings are accepted, and as
  // the reason handed to RefuseJob.
  const std::optional<uGlobal::Settings> settings = SettingsForRun(options, "convert", platform, said);
  console.err << said.str();
  // Built before the settings are tested, because both refusals and the job's report need it. It
  // carries the text of --dump as the user typed it, not the file it resolves to: "--dump 3" gives
  // kDumpFile with "3", and no --dump gives kArchive with an empty string.
  const JobCommand command{"convert", (dump ? DumpSource::kDumpFile : DumpSource::kArchive), dump.value_or(std::string()), options.quiet, options.json};
  if (!settings) return RefuseJob(command, kExitError, SaidReason(said.str()), console);

  // A folder that cannot take the tables is told as such before the job begins: no job folder,
  // and the dump (the user's file or the archive's) is left as it is.
  const uGlobal::FolderCheck folder = uGlobal::CheckOutputFolder(output);
  if (folder.problem != uGlobal::FolderProblem::kNone) {
    // Made once, so that standard error and the refusal carry the same words.
    const std::string reason = uGlobal::FolderProblemText(frame.Language, folder, false);
    console.err << "zuzazo convert: " << reason << '\n';
    return RefuseJob(command, kExitError, reason, console);
  }

  const uZRControl::TableSettings tableSettings = TableSettingsForRun(options, *settings);
  // The platform supplies the collaborators; the lines below add what depends on this run. The
  // context has to be complete before the job starts, since both lambdas hold it by reference.
  uZRControl::JobContext context = platform.JobContextFor(frame);
  context.archiveKeep = settings->archiveSize;
  context.tables = uZRControl::TableRequest{output, tableSettings, frame.Language};
  int status = kExitOk;
  if (dump) {
    // The name is resolved before the job begins, so anything said about it goes straight to
    // standard error. The lambda refers to dumpFile, which lives only in this block, so it must
    // not be kept beyond the call of RunJobAndReport.
    const std::string dumpFile = DumpNamedBy(*dump, "convert", platform, console.err);
    status = RunJobAndReport(
        command, [&] { return uZRControl::ConvertDump(context, dumpFile); }, frame, context.ClockInUse(), console);
  } else {
    // No name to resolve here: the job itself looks for the newest dump.
    status = RunJobAndReport(
        command, [&] { return uZRControl::ConvertNewestDump(context); }, frame, context.ClockInUse(), console);
  }
  // Told only after success, and on standard error, so that standard output still holds nothing
  // but results.
  if (status == kExitOk) TellSpreadsheetPreset(tableSettings, options, console.err);
  return status;
}

}  // namespace zuzazo
