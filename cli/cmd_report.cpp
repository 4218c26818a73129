// zuzazo report: the readout report of a dump, one HTML page with its charts.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli.h"
#include "cli_texts.h"
#include "dump_archive.h"
#include "dump_format.h"
#include "job_outcome.h"
#include "options.h"
#include "output_folder.h"
#include "report.h"
#include "say.h"
#include "summary_pdf.h"
#include "uZRControl.h"

namespace zuzazo {

namespace {

// Turns one dump into an HTML or PDF report, or the whole archive into an overview page. RunReport
// parses the arguments and refuses combinations that do not go together, then either hands over to
// RunArchiveOverview or resolves the dump, the settings and the target in that order. Checks of
// paths and folders come before the dump is read, and all facts about it are gathered in one
// ReportInput that either writer takes. Write errors are explained on the error stream and thrown
// on, while the name of a finished file goes to the output stream. The header's verdict affects
// only the exit status.
const uGlobal::Texts kUsage = {
    "Aufruf: zuzazo report [DUMP|ENTRY] [-o FILE] [--tables OUTPUT] [--pdf] [OPTIONS]\n"
    "        zuzazo report --archive [-o FILE] [--all] [OPTIONS]\n"
    "\n"
    "Schreibt den Auslesebericht von DUMP (eine Datei oder ein Eintrag des Archivs mit Namen\n"
    "oder Nummer; ohne: der neueste Abzug im Archiv): eine HTML-Seite, die sich offline in\n"
    "jedem aktuellen Browser öffnet und nichts vom Netz will. Sie zeigt, wann und über welchen\n"
    "Port der Abzug empfangen wurde (bei einem Eintrag des Archivs), seine Größe, SHA-256 und\n"
    "Prüfung des Kopfes, seine Datensätze, für jeden Geräte- und Diagnosedatensatz ein\n"
    "Diagramm jeder Wertespalte über den Zeilenbeschriftungen (Spalten ein und aus, Zoom in\n"
    "einen Bereich, die Werte unter dem Zeiger), und je Spalte Minimum, Maximum, Mittelwert und\n"
    "die Zeilen an den Grenzen +-32767 oder 30 Zeilen und länger unverändert. Ihre Zahlen sind\n"
    "die Zahlen der Tabellen bei denselben Optionen. DUMP selbst wird nie verändert.\n"
    "Exit-Status 3, wenn es keinen solchen Abzug gibt, 4, wenn sein Kopf nicht angenommen wird\n"
    "(der Bericht wird trotzdem geschrieben und sagt, warum).\n"
    "\n"
    "  -o FILE, --output FILE    schreibt den Bericht nach FILE; ohne: neben die Tabellen mit\n"
    "                            --tables (OUTPUT ohne seine Endung + .html), sonst in den\n"
    "                            aktuellen Ordner (der Name von DUMP ohne seine Endung + .html)\n"
    "  --tables OUTPUT           der Name, unter dem die Tabellen geschrieben wurden (wie read\n"
    "                            oder convert ihn bekamen, mit demselben --format); der Bericht\n"
    "                            listet die von ihnen auf, die zu diesem Abzug gehören (sein\n"
    "                            Eintrag im Archiv listet sie auf, oder sie enthalten, was\n"
    "                            seine Datensätze mit diesen Optionen ergeben), und nennt die\n"
    "                            anderen als nicht zu diesem Abzug gehörig\n"
    "  --pdf                     schreibt stattdessen die Zusammenfassung als PDF: eine Seite\n"
    "                            für den Abzug, dann eine A4-Seite je Datensatz (Überschrift,\n"
    "                            Zeitraum, Diagramm, Kennzahlen je Spalte, Grenzen); ohne -o\n"
    "                            mit .pdf statt .html\n"
    "  --archive                 stattdessen die Übersicht des Archivs: eine Seite, die jeden\n"
    "                            archivierten Abzug auflistet (Zeit, Port, Größe, Urteil,\n"
    "                            Datensätze, Zeilen, Tage, geschriebene Tabellen und\n"
    "                            Arbeitsmappen), nach jeder Spalte sortierbar, mit einem Link\n"
    "                            auf den Bericht jedes Abzugs daneben; ohne -o kommt sie in den\n"
    "                            Ordner des Archivs als archive.html\n"
    "  --all                     mit --archive: schreibt zuerst den Bericht jedes Abzugs neben\n"
    "                            ihn (sonst werden nur früher geschriebene Berichte verlinkt)\n",
    "usage: zuzazo report [DUMP|ENTRY] [-o FILE] [--tables OUTPUT] [--pdf] [OPTIONS]\n"
    "       zuzazo report --archive [-o FILE] [--all] [OPTIONS]\n"
    "\n"
    "Writes the readout report of DUMP (a file, or an archive entry by name or number;\n"
    "default: the newest dump in the archive): one HTML page that opens offline in any\n"
    "current browser and asks nothing of the network. It shows when and over which port the\n"
    "dump was received (for an archive entry), its size, SHA-256 and header check, its\n"
    "records, for each device and diagnosis record a chart of every value column against\n"
    "the row labels (columns on and off, zoom into a span, the values under the pointer),\n"
    "and per column the minimum, maximum, mean and the rows at the limits +-32767 or\n"
    "unchanged for 30 rows or more. Its numbers are the tables' numbers for the same\n"
    "options. DUMP itself is never changed.\n"
    "Exit status 3 when there is no such dump, 4 when its header is not accepted (the\n"
    "report is written all the same and tells why).\n"
    "\n"
    "  -o FILE, --output FILE    write the report to FILE; by default it goes beside the\n"
    "                            tables with --tables (OUTPUT less its extension + .html),\n"
    "                            else into the current folder (DUMP's name less its\n"
    "                            extension + .html)\n"
    "  --tables OUTPUT           the name the tables were written under (as given to read or\n"
    "                            convert, with the same --format); the report lists those of\n"
    "                            them that are this dump's (its archive entry lists them, or\n"
    "                            they hold what its records convert to with these options)\n"
    "                            and names the others as not this dump's\n"
    "  --pdf                     write the summary as a PDF instead: a page for the dump,\n"
    "                            then one A4 page per record (heading, period, chart,\n"
    "                            figures per column, limits); without -o with .pdf in place\n"
    "                            of .html\n"
    "  --archive                 the archive's overview instead: one page that lists every\n"
    "                            archived dump (time, port, size, verdict, records, rows,\n"
    "                            days, tables and workbooks written), sortable by any column,\n"
    "                            with a link to each dump's report beside it; by default it\n"
    "                            goes into the archive's folder as archive.html\n"
    "  --all                     with --archive: writes every dump's report beside it first\n"
    "                            (else only reports written before are linked)\n",
    "usage : zuzazo report [DUMP|ENTRY] [-o FILE] [--tables OUTPUT] [--pdf] [OPTIONS]\n"
    "        zuzazo report --archive [-o FILE] [--all] [OPTIONS]\n"
    "\n"
    "Écrit le rapport de lecture de DUMP (un fichier, ou une entrée de l'archive par son nom\n"
    "ou son numéro ; par défaut : le dump le plus récent de l'archive) : une page HTML qui\n"
    "s'ouvre hors ligne dans tout navigateur actuel et ne demande rien au réseau. Elle montre\n"
    "quand et par quel port le dump a été reçu (pour une entrée de l'archive), sa taille, son\n"
    "SHA-256 et la vérification de son en-tête, ses enregistrements, pour chaque\n"
    "enregistrement appareil et diagnostic un graphique de chaque colonne de valeurs selon les\n"
    "étiquettes des lignes (colonnes affichées ou non, zoom sur un intervalle, les valeurs sous\n"
    "le pointeur), et par colonne le minimum, le maximum, la moyenne et les lignes aux limites\n"
    "+-32767 ou inchangées pendant 30 lignes ou plus. Ses nombres sont ceux des tables pour les\n"
    "mêmes options. DUMP lui-même n'est jamais modifié.\n"
    "Code de sortie 3 quand ce dump n'existe pas, 4 quand son en-tête n'est pas accepté (le\n"
    "rapport est écrit quand même et dit pourquoi).\n"
    "\n"
    "  -o FILE, --output FILE    écrit le rapport dans FILE ; par défaut il va à côté des\n"
    "                            tables avec --tables (OUTPUT sans son extension + .html),\n"
    "                            sinon dans le dossier courant (le nom de DUMP sans son\n"
    "                            extension + .html)\n"
    "  --tables OUTPUT           le nom sous lequel les tables ont été écrites (tel que donné à\n"
    "                            read ou convert, avec le même --format). Le rapport énumère\n"
    "                            celles qui sont de ce dump (son entrée d'archive les énumère,\n"
    "                            ou elles contiennent ce que ses enregistrements donnent avec\n"
    "                            ces options) et nomme les autres comme n'étant pas de ce dump\n"
    "  --pdf                     écrit à la place la synthèse en PDF : une page pour le dump,\n"
    "                            puis une page A4 par enregistrement (titre, période,\n"
    "                            graphique, valeurs par colonne, limites) ; sans -o avec .pdf\n"
    "                            au lieu de .html\n"
    "  --archive                 à la place, la vue d'ensemble de l'archive : une page qui\n"
    "                            énumère chaque dump archivé (heure, port, taille, verdict,\n"
    "                            enregistrements, lignes, jours, tables et classeurs écrits),\n"
    "                            triable par n'importe quelle colonne, avec un lien vers le\n"
    "                            rapport de chaque dump ; par défaut elle va dans le dossier de\n"
    "                            l'archive sous le nom archive.html\n"
    "  --all                     avec --archive : écrit d'abord le rapport de chaque dump à\n"
    "                            côté de lui (sinon seuls les rapports écrits avant sont liés)\n"};

// An option given an empty text where it wants a file's name.
using uGlobal::PathOf;
using uGlobal::Utf8Of;

// Why an output named a file of the archive or of a job folder was not written.
void TellArchiveTarget(const uGlobal::EInOutError& error, const std::string& target, Console& console) {
  // The cast is made on a pointer, so an error of another kind gives null and nothing is printed.
  // Both catch blocks call this after their own general line, which makes this line the added
  // reason and not the whole message.
  if (dynamic_cast<const uZRControl::EArchiveTarget*>(&error)) {
    console.err << "zuzazo report: " << uZRControl::ArchiveTargetLine(SpokenLanguage(), target) << '\n';
  }
}

// zuzazo report --archive: the overview, after every report with --all.
int RunArchiveOverview(const std::optional<std::string>& output, bool all, const RunOptions& options, Console& console,
                       const Platform& platform) {
  // An empty result ends the run before a target is chosen or anything is written. No message is
  // added here, since SettingsForRun is given the error stream itself.
  const std::optional<uGlobal::Settings> settings = SettingsForRun(options, "report", platform, console.err);
  if (!settings) return kExitError;
  // A name given with -o wins; otherwise the path is derived from the archive's folder and not
  // from the current one. The same text serves the writer, the error lines and the final line, so
  // they all name one place.
  const std::string target = output ? *output : uZRControl::ArchiveOverviewPath(platform.archiveFolder);
  try {
    // The stored file type (SaveDialog/FilterIndex), not --format's, as the overview takes it.
    uZRControl::WriteArchiveOverview(target, all ? uZRControl::ArchiveReports::kAll : uZRControl::ArchiveReports::kNone,
                                     uZRControl::TableSettingsOf(*settings, static_cast<uint8_t>(settings->filterIndex)),
                                     options.language, platform.archiveFolder, platform.jobFolders);
  } catch (const uGlobal::EInOutError& e) {
    // The general line comes first and the archive's reason, if there is one, second. Keep that
    // order, as the second line is written to follow the first.
    console.err << "zuzazo report: " << Say(cli_words::kCannotWriteArchiveOverview, {target}) << '\n';
    TellArchiveTarget(e, target, console);
    // The bare throw passes on the same exception object with its full type, so a caller can still
    // tell the kinds of EInOutError apart. The exit status for a failed write is therefore not
    // decided here.
    throw;
  }
  // With the page itself on standard output, a file name printed after it would end up inside the
  // HTML.
  if (!uGlobal::IsStandardOutput(target)) console.out << target << '\n';
  // Verdicts on the archived dumps do not change this status: an overview that was written counts
  // as success, unlike the report of a single dump, which can end in kExitNotAccepted.
  return kExitOk;
}

}  // namespace

// Runs the subcommand and returns its exit status. Conflicting options leave as UsageError and
// failed writes as the writer's own exception, so a caller has to handle both besides the returned
// number.
int RunReport(const std::vector<std::string>& args, Console& console, const Platform& platform) {
  RunOptions options;
  std::optional<std::string> output;
  std::optional<std::string> tablesName;
  // The help text is put together here, before the options are parsed and before TakeRunLanguage,
  // so it is in whatever language Say uses at this moment.
  ArgParser parser(Say(kUsage) + RunOptionsHelp());
  AddRunOptions(parser, options);
  // Both spellings fill the same variable, so the code below has one place to look. The parser is
  // given addresses, which means these locals must exist before it and stay in place until Parse
  // has run.
  parser.Value("-o", &output);
  parser.Value("--output", &output);
  parser.Value("--tables", &tablesName);
  bool archive = false;
  bool all = false;
  bool pdf = false;
  parser.Flag("--pdf", &pdf);
  parser.Flag("--archive", &archive);
  parser.Flag("--all", &all);
  // False leads to the usage text and a successful exit, so this is the way out for a request for
  // help. Nothing has been looked up or written by then.
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  TakeRunLanguage(options);
  // Without --archive the flag would have no effect, as only RunArchiveOverview reads it. It is
  // refused instead of being dropped silently.
  if (all && !archive) {
    throw UsageError(Say(cli_words::kAllGoesWithArchive));
  }
  // This branch returns on its own, so nothing below it runs for an overview: no dump is looked up
  // and no header is judged. Zero positionals are allowed, because a named dump would contradict a
  // page about all of them.
  if (archive) {
    parser.ExpectPositionals(0, 0, "DUMP");
    // Presence is tested here, not content, so even --tables with an empty text is refused
    // together with --archive.
    if (tablesName) {
      throw UsageError(Say(cli_words::kTablesNotWithArchive));
    }
    // An optional that holds an empty text still counts as given, and RunArchiveOverview would
    // take it as the target instead of falling back to the archive's default path.
    if (output && output->empty()) throw UsageError(Say(cli_words::kNeedsFileName, {"--output"}));
    if (pdf) {
      throw UsageError(Say(cli_words::kPdfNotWithArchive));
    }
    return RunArchiveOverview(output, all, options, console, platform);
  }
  parser.ExpectPositionals(0, 1, "DUMP");
  if (output && output->empty()) throw UsageError(Say(cli_words::kNeedsFileName, {"--output"}));
  if (tablesName && tablesName->empty()) throw UsageError(Say(cli_words::kNeedsFileName, {"--tables"}));
  // Keeps "no dump named" apart from a name that was typed: nullopt asks DumpNamedBy for its
  // default, which the usage text gives as the newest dump in the archive.
  const std::optional<std::string> given =
      parser.Positionals().empty() ? std::nullopt : std::optional<std::string>(parser.Positionals()[0]);
  const std::string dumpPath = DumpNamedBy(given, "report", platform, console.err);
  // An empty path is the sign that there was no dump to choose. It has to be caught before the
  // file checks, which would otherwise report a file without a name.
  if (dumpPath.empty()) {
    console.err << "zuzazo report: " << Say(cli_words::kArchiveHoldsNoDump) << '\n';
    return kExitNoDump;
  }

  // Shared by the file system queries below so that they do not throw. Its value is not looked at:
  // a query that fails simply counts as "no", so a path that cannot be examined is reported as no
  // such dump.
  std::error_code ec;
  if (!std::filesystem::exists(PathOf(dumpPath), ec)) {
    console.err << "zuzazo report: "
                << NoDumpNamed(dumpPath) << '\n';
    return kExitNoDump;
  }
  // A device or a pipe would be read without end.
  if (!std::filesystem::is_regular_file(PathOf(dumpPath), ec)) {
    // A folder ends here as well. The path does exist, so the status is the general error and not
    // kExitNoDump.
    console.err << "zuzazo report: " << Say(cli_words::kNoFile, {dumpPath}) << '\n';
    return kExitError;
  }

  // Settings are loaded only after the dump is known to be a file, so a mistyped name is reported
  // before any trouble with the settings.
  const std::optional<uGlobal::Settings> runSettings = SettingsForRun(options, "report", platform, console.err);
  if (!runSettings) return kExitError;
  const std::optional<uZRControl::TableSettings> settings = TableSettingsForRun(options, *runSettings);

  std::string target;
  // The name from -o is used exactly as typed: --pdf does not change its ending, so "--pdf -o
  // week.html" hands week.html to the PDF writer. With --tables given too, -o decides only the
  // place, and the tables are still looked up further down.
  if (output) {
    target = *output;
  } else if (tablesName) {
    target = pdf ? uZRControl::PdfPathBeside(*tablesName) : uZRControl::ReportPathBesideTables(*tablesName);
  } else {
    // Only the file name is kept, so the result is relative and lands in the current folder, not
    // beside the dump: /data/week.bin gives week.html, or week.pdf with --pdf.
    target = Utf8Of(PathOf(uGlobal::StripExtension(Utf8Of(PathOf(dumpPath).filename())) + (pdf ? ".pdf" : ".html")));
  }
  // A folder that cannot take the report is told as such before anything is read. A device or
  // a pipe named (standard output among them) is written through and needs no folder.
  const std::filesystem::file_status targetStatus = std::filesystem::status(PathOf(target), ec);
  // A target that does not exist yet or is a regular file will be created or replaced, so its
  // folder matters.
  if (!uGlobal::IsStandardOutput(target) &&
      (!std::filesystem::exists(targetStatus) || std::filesystem::is_regular_file(targetStatus))) {
    const uGlobal::FolderCheck folder = uGlobal::CheckOutputFolder(target);
    if (folder.problem != uGlobal::FolderProblem::kNone) {
      console.err << "zuzazo report: " << uGlobal::FolderProblemText(SpokenLanguage(), folder, false) << '\n';
      return kExitError;
    }
  }
  // Compares the files themselves and not their spelling, so ./week.bin or a link to week.bin is
  // recognised as the dump. A target that does not exist yet gives false through the error code
  // overload, so a new report passes. The test must stay ahead of the writers, which would replace
  // the dump.
  if (std::filesystem::equivalent(PathOf(target), PathOf(dumpPath), ec)) {
    console.err << "zuzazo report: " << Say(cli_words::kReportWouldOverwriteDump, {dumpPath}) << '\n';
    return kExitError;
  }

  uZRControl::ReportInput input;
  // A dump that cannot be read passes on with its error, which names it.
  input.dump = uZRControl::ReportDump::FromFile(dumpPath);
  input.dumpFile = dumpPath;
  // A reference into input, read again by the return at the end. The input must therefore keep its
  // dump until then, and must not be moved away into a writer.
  const uZRControl::DumpDescription& description = input.dump.description;
  // With tables the heading name follows them, without folder or extension: out/week.csv gives
  // week. Without them it is the dump's file name with its extension, such as week.bin.
  input.name = tablesName ? Utf8Of(PathOf(uGlobal::StripExtension(*tablesName)).filename())
                          : Utf8Of(PathOf(dumpPath).filename());
  input.origin = uZRControl::OriginOfDump(dumpPath, platform.archiveFolder);
  input.settings = *settings;
  input.language = options.language;
  input.archiveFolder = platform.archiveFolder;
  input.jobFolders = platform.jobFolders;
  // The lookup takes the dump, settings and language from input, so those fields must be filled
  // before this point. Without --tables the four fields below stay as ReportInput creates them.
  if (tablesName) {
    // Only what is this dump's is listed as its tables: a table of another dump under that
    // name is named as such.
    uZRControl::TablesOfDump found =
        uZRControl::TablesOfDumpOnDisk(input.dump, *tablesName, input.settings, input.language,
                                       platform.archiveFolder, platform.jobFolders);
    input.records = std::move(found.records);
    input.tables = std::move(found.tables);
    input.notOfDump = std::move(found.notOfDump);
    input.otherSettings = std::move(found.otherSettings);
  }
  try {
    if (pdf) {
      uZRControl::WriteReportPdf(input, target);
    } else {
      uZRControl::WriteReport(input, target);
    }
  } catch (const uGlobal::EInOutError& e) {
    // Reached only for EInOutError; exceptions of other types pass through without this line.
    console.err << "zuzazo report: " << Say(cli_words::kCannotWriteReport, {target}) << '\n';
    TellArchiveTarget(e, target, console);
    throw;
  }
  // A report sent to standard output is the output; its name would only follow it there.
  if (!uGlobal::IsStandardOutput(target)) console.out << target << '\n';
  // The report is already written and its name printed, so a header that was not accepted still
  // leaves a usable page. Scripts can tell the two cases apart by the status alone.
  return description.verdict == uZRControl::HeaderVerdict::kAccepted ? kExitOk : kExitNotAccepted;
}

}  // namespace zuzazo
