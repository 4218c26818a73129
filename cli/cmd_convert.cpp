// zuzazo convert: the stored-dump job, on the archive's newest dump or on a dump the user names.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli.h"
#include "console_frame.h"
#include "dump_archive.h"
#include "job_outcome.h"
#include "options.h"
#include "uZRControl.h"

namespace zuzazo {

namespace {

const char* const kUsage =
    "usage: zuzazo convert [--dump FILE|ENTRY] [--format txt|csv] [OPTIONS] OUTPUT\n"
    "\n"
    "Converts a stored dump into one table per record, as the window's \"Gespeicherten Abzug\n"
    "umwandeln\" does: by default the newest dump in the archive ('zuzazo archive' lists it).\n"
    "The tables are named after OUTPUT less its extension, plus the record number and .TXT or\n"
    ".CSV; OUTPUT itself is not written. Each table appears whole or not at all. After success\n"
    "the tables written are listed on standard output, one a line, with a summary line; the\n"
    "news goes to standard error. A dump that is not converted whole stays where it is; after\n"
    "an error the job's folder with the record files stays too. The messages say where.\n"
    "Exit statuses: 'zuzazo --help'.\n"
    "\n"
    "  --dump FILE|ENTRY         convert the dump in FILE (a file, a device or a FIFO; at most\n"
    "                            16 MiB and the header of it are taken), or the archive entry of\n"
    "                            that name or number; the dump itself is never changed\n";

}  // namespace

int RunConvert(const std::vector<std::string>& args, Console& console) {
  RunOptions options;
  std::optional<std::string> dump;
  ArgParser parser(std::string(kUsage) + RunOptionsHelp() + ResultOptionsHelp());
  AddRunOptions(parser, options);
  AddResultOptions(parser, options);
  parser.Value("--dump", &dump);
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  const std::string output = parser.Output();

  TakeRunLanguage(options);
  // News and progress go to standard error: standard output carries only results.
  ConsoleFrame frame(console.err);
  frame.Language = options.language;
  frame.SetQuiet(options.quiet);
  MainFrameScope frameScope(frame);

  const std::optional<uZRControl::TableSettings> settings = TableSettingsForRun(options, "convert", console.err);
  if (!settings) return kExitError;

  uZRControl::JobContext context = uZRControl::JobContext::Current();
  context.frame = &frame;
  const uZRControl::TableRequest tables{output, *settings, frame.Language};
  if (dump) {
    const std::string dumpFile = DumpNamedBy(*dump, "convert", console.err);
    return RunJobAndReport(
        JobCommand{"convert", DumpSource::kDumpFile, *dump, options.quiet, options.json},
        [&] { return uZRControl::ConvertDump(context, dumpFile, tables); }, frame, console);
  }
  return RunJobAndReport(
      JobCommand{"convert", DumpSource::kArchive, {}, options.quiet, options.json},
      [&] { return uZRControl::ConvertNewestDump(context, tables); }, frame, console);
}

}  // namespace zuzazo
