// What the command line tells of a job: its outcome turned into messages and an exit status.
#include "job_outcome.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cli_texts.h"
#include "clock.h"
#include "console_frame.h"
#include "dump_archive.h"
#include "options.h"
#include "say.h"

namespace zuzazo {

namespace {

// The bytes of the dump the job took: those received, else those its header check read (the
// job's copy of a pipe's or a device's), else the stored dump's size up to the largest a job
// takes.
uint32_t DumpBytes(const uZRControl::JobResult& job) {
  if (job.bytesReceived > 0) return job.bytesReceived;
  if (job.dumpSize > 0 || job.dumpFile.empty()) return job.dumpSize;
  std::error_code ec;
  const std::filesystem::path dump = uGlobal::PathOf(job.dumpFile);
  if (!std::filesystem::is_regular_file(dump, ec)) return 0;
  const std::uintmax_t size = std::filesystem::file_size(dump, ec);
  return ec ? 0 : static_cast<uint32_t>(std::min<std::uintmax_t>(size, uZRControl::kLargestDump));
}

const char* OutcomeName(uZRControl::JobOutcome outcome) {
  using uZRControl::JobOutcome;
  switch (outcome) {
    case JobOutcome::kDone: return "done";
    case JobOutcome::kNoData: return "no dump";
    case JobOutcome::kTimeOut: return "timeout";
    case JobOutcome::kLineLost: return "line lost";
    case JobOutcome::kUserBreak: return "user break";
    case JobOutcome::kNotAccepted: return "not accepted";
    case JobOutcome::kNoRecords: return "no record";
    case JobOutcome::kCut: return "cut";
    case JobOutcome::kPortNotOpened: return "port not opened";
  }
  return "";
}

// The tables a job wrote: those of the whole records, then the one of the whole rows of the
// record its dump ends inside.
std::vector<std::string> TablesWritten(const uZRControl::JobResult& job) {
  std::vector<std::string> tables = job.tables;
  if (const std::string cutTable = uZRControl::CutTableOf(job); !cutTable.empty()) tables.push_back(cutTable);
  return tables;
}

// A text for the JSON document, or null.
std::string JsonOrNull(const std::string& text) { return text.empty() ? std::string("null") : uGlobal::JsonString(text); }

// Whether a readout's dump reached the archive: "true" or "false"; "null" for a job that took
// a stored dump, which the archive received before.
std::string ArchivedJson(const JobCommand& command, const uZRControl::JobResult& job) {
  if (command.source != DumpSource::kLogger) return "null";
  return job.dumpFile.empty() || !job.archiveError.empty() ? "false" : "true";
}

// The result of the job as one JSON document; reason: the error of the program that ended it,
// "" when none did.
std::string ResultJson(const JobCommand& command, const uZRControl::JobResult& job, const std::string& reason,
                       int status, uint32_t ms) {
  const bool failed = !reason.empty();
  std::string json = "{\"command\": " + uGlobal::JsonString(command.name) +
                     ", \"outcome\": " + uGlobal::JsonString(failed ? "error" : OutcomeName(job.outcome)) +
                     ", \"status\": " + std::to_string(status) + ", \"dump\": " + JsonOrNull(job.dumpFile) +
                     ", \"archived\": " + ArchivedJson(command, job) +
                     ", \"only_copy\": " + JsonOrNull(job.archiveError.empty() ? std::string() : job.dumpFile) +
                     ", \"archive_error\": " + JsonOrNull(job.archiveError) +
                     ", \"sidecar_error\": " + JsonOrNull(job.sidecarError) + ", \"reason\": " + JsonOrNull(reason) +
                     ", \"bytes\": " + std::to_string(DumpBytes(job)) +
                     ", \"records\": " + std::to_string(job.records.size()) + ", \"tables\": [";
  const std::vector<std::string> tables = TablesWritten(job);
  for (std::size_t i = 0; i < tables.size(); ++i) json += (i ? ", " : "") + uGlobal::JsonString(tables[i]);
  // Each record's first and last row, in ISO 8601, where its start is known.
  json += "], \"periods\": [";
  bool first = true;
  for (const uZRControl::RecordResult& record : job.records) {
    if (record.start.empty()) continue;
    json += (first ? "" : ", ") + std::string("{\"record\": ") + std::to_string(record.number) +
            ", \"start\": " + uGlobal::JsonString(record.start) + ", \"end\": " + uGlobal::JsonString(record.end) + "}";
    first = false;
  }
  json += "], \"seconds\": " + ConsoleFrame::SecondsText(2, ms);
  // Readouts of earlier runs that never ended, found before this job: where their bytes are now.
  if (!job.interrupted.empty()) {
    json += ", \"interrupted\": [";
    for (std::size_t i = 0; i < job.interrupted.size(); ++i) {
      const uZRControl::InterruptedReadout& r = job.interrupted[i];
      json += std::string(i ? ", " : "") + "{\"bytes\": " + std::to_string(r.size) + ", \"time\": " +
              uGlobal::JsonString(r.time) + ", \"dump\": " +
              (r.dumpFile.empty() ? std::string("null") : uGlobal::JsonString(r.dumpFile)) + ", \"jobFolder\": " +
              (r.jobFolder.empty() ? std::string("null") : uGlobal::JsonString(r.jobFolder)) + "}";
    }
    json += "]";
  }
  return json + "}\n";
}

// Tells on err (and on frame, in its language) how a job that ran to its end came out; the
// exit status.
int TellOutcome(const JobCommand& command, const uZRControl::JobResult& job, uGlobal::MainFrame& frame,
                std::ostream& err);

}  // namespace

std::string SaidVerdict(const uZRControl::DumpHeader& header) {
  if (SpokenLanguage() == 2) return uZRControl::VerdictText(header);
  std::string reason = uZRControl::HeaderReason(SpokenLanguage(), header);
  if (header.verdict == uZRControl::HeaderVerdict::kEntryBelowHeader) {
    reason += Say(uGlobal::kColon) + uGlobal::EIntOverflow().what();
  }
  return reason.empty() ? uZRControl::VerdictText(header) : reason;
}

std::string NoDumpNamed(const std::string& dump) {
  return Say(cli_words::kThereIsNoDumpWhy,
             {dump, uGlobal::ErrorBoxText(uGlobal::EInOutError(uGlobal::EInOutError::kFileNotFound).what())});
}

std::string SummaryLine(int32_t language, uint32_t bytes, std::size_t records, std::size_t tables, uint32_t ms) {
  // English for a language without texts, as zuzazo speaks it.
  return uGlobal::Filled(uGlobal::Text(uGlobal::LanguageOr(language, 2), cli_words::kSummary),
                         {std::to_string(bytes), std::to_string(records), std::to_string(tables),
                          ConsoleFrame::SecondsText(language, ms)});
}

int ReportJobError(const char* command, const std::exception& error, const uZRControl::JobResult& job,
                   std::ostream& err) {
  const std::string prefix = std::string("zuzazo ") + command + ": ";
  int status = kExitError;
  std::string output;  // what could not be written, and the tables that were
  if (const auto* entry = dynamic_cast<const uZRControl::EEntryInsideHeader*>(&error)) {
    uZRControl::DumpHeader header;
    header.verdict = uZRControl::HeaderVerdict::kEntryBelowHeader;
    header.badEntry = entry->Entry();
    header.badValue = entry->Value();
    err << prefix << Say(cli_words::kNotAccepted, {SaidVerdict(header)}) << '\n';
    status = kExitNotAccepted;
  } else {
    err << prefix;
    const auto* io = dynamic_cast<const uGlobal::EInOutError*>(&error);
    const std::string file = io ? io->Path() : std::string();
    output = uZRControl::OutputFailureLine(SpokenLanguage(), error, job);
    // A cut is told by the dump's name alone: the record it ends in is no fault of its own; nor
    // is an output that could not be written (its folder gone) the record's.
    if (!job.records.empty() && output.empty() && !dynamic_cast<const uZRControl::EDumpCut*>(&error)) {
      const uZRControl::RecordResult& record = job.records.back();
      const std::string& named = file.empty() ? record.recordFile : file;
      err << Say(cli_words::kRecord, {uZRControl::RecordNumberText(record.number)}) << (named.empty() ? "" : ", ")
          << named << Say(uGlobal::kColon);
    } else if (!file.empty()) {
      err << file << Say(uGlobal::kColon);
    }
    err << uGlobal::ErrorBoxText(error.what()) << '\n';
    if (!output.empty()) err << prefix << output << '\n';
  }
  // A disk without room for a whole dump is told before the logger sends: what to do.
  if (dynamic_cast<const uZRControl::ENoRoomForDump*>(&error)) {
    err << prefix << uZRControl::JobErrorExplanation(SpokenLanguage(), error, job) << '\n';
  }
  if (!job.tableIsTheDump.empty()) {
    err << prefix << Say(cli_words::kTableIsTheDump, {job.tableIsTheDump}) << '\n';
  }
  if (!job.archiveTarget.empty()) {
    err << prefix << uZRControl::ArchiveTargetLine(SpokenLanguage(), job.archiveTarget) << '\n';
  }
  if (!job.dumpFile.empty()) {
    err << prefix << Say(cli_words::kDumpKeptForInspect, {job.dumpFile}) << '\n';
  }
  if (!job.jobFolder.empty()) {
    err << prefix << Say(cli_words::kJobFilesStayIn, {job.jobFolder}) << '\n';
  }
  return status;
}

namespace {

void ReportArchiveWarning(const std::string& prefix, const uZRControl::JobResult& job, const uGlobal::MainFrame& frame,
                          Console& console) {
  const std::string warning = uZRControl::ArchiveWarningLine(frame.Language, job);
  if (!warning.empty()) console.err << prefix << warning << '\n';
}

}  // namespace

std::string SaidReason(const std::string& said) {
  std::string reason;
  for (std::size_t start = 0; start < said.size();) {
    std::size_t end = said.find('\n', start);
    if (end == std::string::npos) end = said.size();
    std::string line = said.substr(start, end - start);
    if (line.rfind("zuzazo ", 0) == 0) {
      if (const std::size_t colon = line.find(": "); colon != std::string::npos) line.erase(0, colon + 2);
    }
    if (!reason.empty()) reason += '\n';
    reason += line;
    start = end + 1;
  }
  return reason;
}

int RefuseJob(const JobCommand& command, int status, const std::string& reason, Console& console) {
  if (command.json) console.out << ResultJson(command, uZRControl::JobResult{}, reason, status, 0);
  return status;
}

int RunJobAndReport(const JobCommand& command, const std::function<uZRControl::JobResult()>& run,
                    uGlobal::MainFrame& frame, uZRControl::Clock& clock, Console& console) {
  const uint32_t start = clock.TickCount();
  uZRControl::JobResult job;
  bool failed = false;
  std::string reason;
  int status = kExitOk;
  try {
    job = run();
  } catch (const uZRControl::EJobFailed& failure) {
    try {
      failure.Raise();
    } catch (const uGlobal::Error& e) {
      // After an error the dump stays (in the archive, or where the user keeps it) and the
      // job's files stay where they were made.
      job = failure.Job();
      failed = true;
      reason = uGlobal::ErrorBoxText(e.what());
      if (const auto* io = dynamic_cast<const uGlobal::EInOutError*>(&e); io && !io->Path().empty()) {
        reason = io->Path() + Say(uGlobal::kColon) + reason;
      }
      status = ReportJobError(command.name, e, job, console.err);
    }
  }
  // Whatever the outcome, a dump that only the job's folder holds is told, and where.
  const std::string prefix = std::string("zuzazo ") + command.name + ": ";
  // Readouts of earlier runs that never ended were archived before this job began.
  const std::string interrupted = uZRControl::InterruptedReadoutsLine(frame.Language, job.interrupted);
  if (!interrupted.empty() && !command.quiet) console.err << prefix << interrupted << '\n';
  ReportArchiveWarning(prefix, job, frame, console);
  // Older tables beside the new ones would pass as this run's.
  const std::string older = uZRControl::OlderTablesLine(frame.Language, job);
  if (!failed && !older.empty()) console.err << prefix << older << '\n';
  if (!failed) status = TellOutcome(command, job, frame, console.err);
  // A readout whose dump the archive did not take, or whose entry was not brought up to date,
  // is no plain success: the only copy of the dump may lie in a job folder.
  if (status == kExitOk && (!job.archiveError.empty() || !job.sidecarError.empty())) status = kExitNotArchived;
  const uint32_t ms = clock.TickCount() - start;
  if (command.json) {
    console.out << ResultJson(command, job, reason, status, ms);
  } else if (!command.quiet && !failed &&
             (job.outcome == uZRControl::JobOutcome::kDone || job.outcome == uZRControl::JobOutcome::kCut)) {
    const std::vector<std::string> tables = TablesWritten(job);
    ListTablesWritten(tables, console.out);
    console.out << SummaryLine(frame.Language, DumpBytes(job), job.records.size(), tables.size(), ms) << '\n';
  }
  return status;
}

namespace {

int TellOutcome(const JobCommand& command, const uZRControl::JobResult& job, uGlobal::MainFrame& frame,
                std::ostream& err) {
  using uZRControl::JobOutcome;
  const std::string prefix = std::string("zuzazo ") + command.name + ": ";
  // A reception tells of a dump that reached the largest size in its own status line; a file
  // taken in part is told here.
  if (job.dumpFull && job.bytesReceived == 0) {
    err << prefix << Say(cli_words::kLongerThanADumpTaken, {std::to_string(uZRControl::kLargestDump)}) << '\n';
  }
  // The core's news of the outcome, told once: what the reception said of its end is on the
  // console already, unless the run is quiet.
  const std::string news = uZRControl::JobEndNews(frame.Language, job, !command.quiet);

  // Esc can only have stopped a reception; a stored dump's job has userBreak false.
  const bool userBreak = job.userBreak;
  switch (job.outcome) {
    case JobOutcome::kDone:
      return kExitOk;
    case JobOutcome::kNoRecords:
      err << prefix << news << '\n';
      return userBreak ? kExitUserBreak : kExitNotAccepted;
    case JobOutcome::kCut:
      err << prefix << news << '\n';
      return userBreak ? kExitUserBreak : kExitCut;
    case JobOutcome::kNotAccepted:
      err << prefix << Say(cli_words::kNotAccepted, {SaidVerdict(job.header)}) << Say(uGlobal::kSemicolon)
          << Say(cli_words::kDumpKeptIn, {job.dumpFile});
      // A received dump lies in the archive, where the user may not look for it: read says how
      // to take it up. convert was given its dump and is how to take it up.
      if (command.source == DumpSource::kLogger) {
        err << Say(cli_words::kInspectTellsWhy);
      }
      err << '\n';
      return userBreak ? kExitUserBreak : kExitNotAccepted;
    case JobOutcome::kTimeOut:
    case JobOutcome::kLineLost:
      err << prefix << news << '\n';
      return kExitTimeout;
    case JobOutcome::kUserBreak:
      return kExitUserBreak;
    case JobOutcome::kPortNotOpened:
      // The status line has told which port and why, in the run's language, on the same
      // stream; a quiet run shows no status line and tells it here.
      if (command.quiet) err << prefix << uZRControl::PortNotOpenedLine(frame.Language, job.portFailure) << '\n';
      return kExitError;
    case JobOutcome::kNoData:
      break;
  }
  switch (command.source) {
    case DumpSource::kLogger:
      // The dump that came is gone before its header could be read: nothing was converted.
      err << prefix << Say(cli_words::kNothingToConvertNoFile, {job.dumpFile}) << '\n';
      break;
    case DumpSource::kArchive:
      err << prefix << Say(cli_words::kNothingToConvertEmptyArchive) << '\n';
      break;
    case DumpSource::kDumpFile:
      // A pipe or a device that gave no byte is there, and holds no dump.
      if (!job.dumpFile.empty()) {
        err << prefix << Say(cli_words::kGaveNoByte, {job.dumpFile}) << '\n';
        break;
      }
      err << prefix
          << NoDumpNamed(command.dumpGiven) << '\n';
      break;
  }
  return kExitNoDump;
}

}  // namespace

}  // namespace zuzazo
