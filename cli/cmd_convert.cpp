// zuzazo convert: the stored-dump job of the window's debug command, from the command line.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli.h"
#include "console_frame.h"
#include "options.h"
#include "uZRControl.h"

namespace zuzazo {

namespace {

const char* const kUsage =
    "usage: zuzazo convert [--dump FILE] [--format txt|csv] [OPTIONS] OUTPUT\n"
    "\n"
    "Converts the logger's dump in the scratch folder into one table per record, as the\n"
    "window's \"BIN-Datei wandeln\" does. The tables are named after OUTPUT less its extension,\n"
    "plus the record number and .TXT or .CSV; OUTPUT itself is not written. After success\n"
    "the tables written are listed, and the dump and the record files are gone. A dump that\n"
    "is not converted whole stays; the messages say where. Exit statuses: 'zuzazo --help'.\n"
    "\n"
    "  --dump FILE               convert FILE: it is copied into the scratch folder first,\n"
    "                            and FILE itself is never changed or deleted. Refused while\n"
    "                            another dump lies in the scratch folder.\n";

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

bool SameBytes(const std::string& a, const std::string& b) {
  uGlobal::InputFile first(a);
  uGlobal::InputFile second(b);
  if (first.Size() != second.Size()) return false;
  std::vector<uint8_t> x(65536);
  std::vector<uint8_t> y(65536);
  for (;;) {
    const std::size_t n = first.Read(x.data(), x.size());
    if (second.Read(y.data(), y.size()) != n || !std::equal(x.begin(), x.begin() + n, y.begin())) return false;
    if (n == 0) return true;
  }
}

enum class Placed {
  kCopied,    // the scratch folder holds a copy of the user's file
  kInPlace,   // the user named the scratch dump itself
  kRefused,   // another dump lies there; nothing was copied
  kMissing,   // there is no such file
};

// Copies the user's dump into the scratch folder, where the job takes it from.
Placed PlaceDump(const std::string& file, Console& console) {
  const std::string scratch = uGlobal::DumpFilePath();
  std::error_code ec;
  if (std::filesystem::equivalent(PathOf(file), PathOf(scratch), ec)) return Placed::kInPlace;
  if (!uGlobal::FileExists(file)) return Placed::kMissing;
  // Opening it first gives the user the reason why it cannot be read; the error names it.
  uGlobal::InputFile(file).Close();
  // A dump already there may be one that a readout received and did not accept; copying
  // over it would lose what the logger sent.
  if (uGlobal::FileExists(scratch) && !SameBytes(file, scratch)) {
    console.err << "zuzazo convert: the scratch folder holds another dump, " << scratch
                << "; convert it first ('zuzazo convert OUTPUT') or move it away\n";
    return Placed::kRefused;
  }
  int osError = 0;
  if (!uGlobal::CopyFileTo(file, scratch, &osError)) {
    console.err << "zuzazo convert: cannot copy the dump to " << scratch << '\n';
    throw uGlobal::EInOutError(uGlobal::InOutCodeFromOs(osError), scratch);
  }
  return Placed::kCopied;
}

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

  const Placed placed = dump ? PlaceDump(*dump, console) : Placed::kInPlace;
  if (placed == Placed::kRefused) return kExitError;
  if (placed == Placed::kMissing) {
    console.err << "zuzazo convert: there is no dump " << *dump << ": "
                << uGlobal::ErrorBoxText(uGlobal::EInOutError(uGlobal::EInOutError::kFileNotFound).what()) << '\n';
    return kExitNoDump;
  }
  const bool copied = placed == Placed::kCopied;

  // A copy of the user's file that the job did not take whole is removed again: the user's
  // file holds the same bytes, and the scratch folder is left free for the next dump. Where
  // the dump is kept is then the user's file.
  uZRControl::RecordFiles.clear();
  uZRControl::JobResult job;
  try {
    job = uZRControl::ConvertStoredDump(uGlobal::ComPortNr, uGlobal::BaudRate, output, filterIndex);
  } catch (const uGlobal::Error& e) {
    const std::string scratch = uGlobal::DumpFilePath();
    if (copied) uGlobal::DeleteFileAt(scratch);
    return ReportJobError("convert", e, copied ? *dump : uGlobal::FileExists(scratch) ? scratch : std::string(),
                          console.err);
  } catch (...) {
    if (copied) uGlobal::DeleteFileAt(uGlobal::DumpFilePath());
    throw;
  }
  const bool dumpStays = job.outcome != uZRControl::JobOutcome::kDone && job.outcome != uZRControl::JobOutcome::kNoData;
  if (copied && dumpStays) uGlobal::DeleteFileAt(job.dumpFile);
  const std::string kept = copied ? *dump : job.dumpFile;
  job.dumpFile = kept;
  const std::string line = uZRControl::OutcomeLine(frame.Language, job);
  if (!line.empty()) uGlobal::ShowStatus(line);

  switch (job.outcome) {
    case uZRControl::JobOutcome::kDone:
      ListTablesWritten(job.tables, console.out);
      return kExitOk;
    case uZRControl::JobOutcome::kNotAccepted:
      console.err << "zuzazo convert: the dump's header is not accepted: " << uZRControl::VerdictText(job.header)
                  << "; the dump stays in " << kept << '\n';
      return kExitNotAccepted;
    case uZRControl::JobOutcome::kNoRecords:
      console.err << "zuzazo convert: the dump's header names no record, so no table was written; the dump stays in "
                  << kept << '\n';
      return kExitNotAccepted;
    case uZRControl::JobOutcome::kCut:
      ListTablesWritten(job.tables, console.out);
      console.err << "zuzazo convert: the dump ends inside record " << RecordNumberText(job.cutRecord) << "; "
                  << (job.tables.empty() ? "no whole record lies before it, so no table was written"
                                         : "the tables of the whole records before it were written")
                  << "; the dump stays in " << kept << '\n';
      return kExitCut;
    default:
      break;
  }
  console.err << "zuzazo convert: nothing to convert, there is no dump " << job.dumpFile << '\n';
  return kExitNoDump;
}

}  // namespace zuzazo
