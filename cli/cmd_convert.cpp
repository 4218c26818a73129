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
    "the tables written are listed. A dump that is not converted whole stays where it is; after\n"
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
  ArgParser parser(std::string(kUsage) + kRunOptionsHelp);
  AddRunOptions(parser, options);
  parser.Value("--dump", &dump);
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  const std::string output = parser.Output();

  ConsoleFrame frame(console.out);
  frame.Language = options.language;
  MainFrameScope frameScope(frame);

  const std::optional<uint8_t> chosen = LoadSettingsForRun(options, "convert", console.err);
  if (!chosen) return kExitError;
  const uint8_t filterIndex = *chosen;

  uZRControl::RecordFiles.clear();
  uZRControl::JobResult job;
  try {
    job = dump ? uZRControl::ConvertDumpFile(DumpNamedBy(*dump), output, filterIndex)
               : uZRControl::ConvertStoredDump(uGlobal::ComPortNr, uGlobal::BaudRate, output, filterIndex);
  } catch (const uGlobal::Error& e) {
    return ReportJobError("convert", e, uZRControl::LastJob.dumpFile, uZRControl::LastJob.jobFolder, console.err);
  }
  if (job.dumpFull) {
    console.err << "zuzazo convert: the dump is longer than a logger's dump can be; only its first "
                << uZRControl::kLargestDump << " bytes were taken\n";
  }
  const std::string line = uZRControl::OutcomeLine(frame.Language, job);
  if (!line.empty()) uGlobal::ShowStatus(line);

  switch (job.outcome) {
    case uZRControl::JobOutcome::kDone:
      ListTablesWritten(job.tables, console.out);
      return kExitOk;
    case uZRControl::JobOutcome::kNotAccepted:
      console.err << "zuzazo convert: the dump's header is not accepted: " << uZRControl::VerdictText(job.header)
                  << "; the dump is kept in " << job.dumpFile << '\n';
      return kExitNotAccepted;
    case uZRControl::JobOutcome::kNoRecords:
      console.err << "zuzazo convert: the dump's header names no record, so no table was written; the dump is kept in "
                  << job.dumpFile << '\n';
      return kExitNotAccepted;
    case uZRControl::JobOutcome::kCut:
      ListTablesWritten(job.tables, console.out);
      console.err << "zuzazo convert: the dump ends inside record " << uZRControl::RecordNumberText(job.cutRecord) << "; "
                  << (job.tables.empty() ? "no whole record lies before it, so no table was written"
                                         : "the tables of the whole records before it were written")
                  << "; the dump is kept in " << job.dumpFile << '\n';
      return kExitCut;
    default:
      break;
  }
  if (dump) {
    console.err << "zuzazo convert: there is no dump " << *dump << ": "
                << uGlobal::ErrorBoxText(uGlobal::EInOutError(uGlobal::EInOutError::kFileNotFound).what()) << '\n';
  } else {
    console.err << "zuzazo convert: nothing to convert, the archive holds no dump\n";
  }
  return kExitNoDump;
}

}  // namespace zuzazo
