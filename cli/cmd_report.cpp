// zuzazo report: the readout report of a dump, one HTML page with its charts.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli.h"
#include "dump_archive.h"
#include "dump_format.h"
#include "options.h"
#include "report.h"
#include "uZRControl.h"

namespace zuzazo {

namespace {

const char* const kUsage =
    "usage: zuzazo report [DUMP|ENTRY] [-o FILE] [--tables OUTPUT] [OPTIONS]\n"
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
    "  --archive                 the archive's overview instead: one page that lists every\n"
    "                            archived dump (time, port, size, verdict, records, rows,\n"
    "                            days, tables and workbooks written), sortable by any column,\n"
    "                            with a link to each dump's report beside it; by default it\n"
    "                            goes into the archive's folder as archive.html\n"
    "  --all                     with --archive: writes every dump's report beside it first\n"
    "                            (else only reports written before are linked)\n";

using uGlobal::PathOf;
using uGlobal::Utf8Of;

// zuzazo report --archive: the overview, after every report with --all.
int RunArchiveOverview(const std::optional<std::string>& output, bool all, const RunOptions& options, Console& console) {
  if (!LoadSettingsForRun(options, "report", console.err)) return kExitError;
  const std::string target = output ? *output : uZRControl::ArchiveOverviewPath();
  try {
    uZRControl::WriteArchiveOverview(target, all ? uZRControl::ArchiveReports::kAll : uZRControl::ArchiveReports::kNone,
                                     uZRControl::TableSettings::Current(), options.language);
  } catch (const uGlobal::EInOutError&) {
    console.err << "zuzazo report: cannot write the archive's overview " << target << '\n';
    throw;
  }
  console.out << target << '\n';
  return kExitOk;
}

}  // namespace

int RunReport(const std::vector<std::string>& args, Console& console) {
  RunOptions options;
  std::optional<std::string> output;
  std::optional<std::string> tablesName;
  ArgParser parser(std::string(kUsage) + RunOptionsHelp());
  AddRunOptions(parser, options);
  parser.Value("-o", &output);
  parser.Value("--output", &output);
  parser.Value("--tables", &tablesName);
  bool archive = false;
  bool all = false;
  parser.Flag("--archive", &archive);
  parser.Flag("--all", &all);
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  TakeRunLanguage(options);
  if (all && !archive) throw UsageError("option '--all' goes with '--archive'");
  if (archive) {
    parser.ExpectPositionals(0, 0, "DUMP");
    if (tablesName) throw UsageError("option '--tables' does not go with '--archive'");
    if (output && output->empty()) throw UsageError("option '--output' needs a file name");
    return RunArchiveOverview(output, all, options, console);
  }
  parser.ExpectPositionals(0, 1, "DUMP");
  if (output && output->empty()) throw UsageError("option '--output' needs a file name");
  if (tablesName && tablesName->empty()) throw UsageError("option '--tables' needs a file name");
  const std::optional<std::string> given =
      parser.Positionals().empty() ? std::nullopt : std::optional<std::string>(parser.Positionals()[0]);
  const std::string dumpPath = DumpNamedBy(given, "report", console.err);
  if (dumpPath.empty()) {
    console.err << "zuzazo report: the archive holds no dump\n";
    return kExitNoDump;
  }

  std::error_code ec;
  if (!std::filesystem::exists(PathOf(dumpPath), ec)) {
    console.err << "zuzazo report: there is no dump " << dumpPath << ": "
                << uGlobal::ErrorBoxText(uGlobal::EInOutError(uGlobal::EInOutError::kFileNotFound).what()) << '\n';
    return kExitNoDump;
  }
  // A device or a pipe would be read without end.
  if (!std::filesystem::is_regular_file(PathOf(dumpPath), ec)) {
    console.err << "zuzazo report: " << dumpPath << " is no file\n";
    return kExitError;
  }

  const std::optional<uZRControl::TableSettings> settings = TableSettingsForRun(options, "report", console.err);
  if (!settings) return kExitError;

  std::string target;
  if (output) {
    target = *output;
  } else if (tablesName) {
    target = uZRControl::ReportPathBesideTables(*tablesName);
  } else {
    target = Utf8Of(PathOf(uGlobal::StripExtension(Utf8Of(PathOf(dumpPath).filename())) + ".html"));
  }
  if (std::filesystem::equivalent(PathOf(target), PathOf(dumpPath), ec)) {
    console.err << "zuzazo report: the report would overwrite the dump " << dumpPath << '\n';
    return kExitError;
  }

  uZRControl::ReportInput input;
  // A dump that cannot be read passes on with its error, which names it.
  input.dump = uZRControl::ReportDump::FromFile(dumpPath);
  const uZRControl::DumpDescription& description = input.dump.description;
  input.name = tablesName ? Utf8Of(PathOf(uGlobal::StripExtension(*tablesName)).filename())
                          : Utf8Of(PathOf(dumpPath).filename());
  input.origin = uZRControl::OriginOfDump(dumpPath);
  input.settings = *settings;
  input.language = options.language;
  if (tablesName) {
    // Only what is this dump's is listed as its tables: a table of another dump under that
    // name is named as such.
    uZRControl::TablesOfDump found =
        uZRControl::TablesOfDumpOnDisk(input.dump, *tablesName, input.settings, input.language);
    input.records = std::move(found.records);
    input.tables = std::move(found.tables);
    input.notOfDump = std::move(found.notOfDump);
  }
  try {
    uZRControl::WriteReport(input, target);
  } catch (const uGlobal::EInOutError&) {
    console.err << "zuzazo report: cannot write the report " << target << '\n';
    throw;
  }
  console.out << target << '\n';
  return description.verdict == uZRControl::HeaderVerdict::kAccepted ? kExitOk : kExitNotAccepted;
}

}  // namespace zuzazo
