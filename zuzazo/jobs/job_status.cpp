// The status line that ends a job in the window, and the words beside a failed job's error box.
#include <string>

#include "job_status.h"
#include "job_texts.h"
#include "output_folder.h"
#include "reception.h"
#include "reception_texts.h"

namespace uZRControl {

namespace {

using uGlobal::Text;
using uGlobal::Filled;
using uGlobal::Texts;
using reception_words::kLineLostLine;
using reception_words::kTimeoutLine;
using reception_words::kUserBreakLine;
using namespace job_words;

std::string Reason(int32_t language, const DumpHeader& header) {
  if (Text(language, kTooShort).empty()) return {};
  switch (header.verdict) {
    case HeaderVerdict::kTooShort: return Text(language, kTooShort);
    case HeaderVerdict::kByte0Zero: return Text(language, kByte0Zero);
    case HeaderVerdict::kEntry0NotAbove1024: return Text(language, kEntry0NotAbove1024);
    case HeaderVerdict::kNoRecordEntry: return Text(language, kNoRecordEntry);
    case HeaderVerdict::kEntryBelowHeader:
      return Filled(Text(language, kEntryInsideHeader),
                    {std::to_string(header.badEntry), std::to_string(header.badValue)});
    case HeaderVerdict::kAccepted:
    case HeaderVerdict::kNoFile: break;
  }
  return {};
}

// Data that is no dump, and where it stays: the bytes received (kept in the archive), or the
// file given.
std::string NoDumpLine(int32_t language, const JobResult& job, const std::string& reason) {
  if (job.bytesReceived > 0) {
    return Filled(Text(language, kNoDumpReceived), {std::to_string(job.bytesReceived), reason, job.dumpFile});
  }
  return Filled(Text(language, kNoDumpFile), {job.dumpFile, reason});
}

// Two sentences one after the other. A system's line without a full stop of its own
// ("Timeaus-Fehler") gets one, so that the explanation does not read as its continuation.
std::string Joined(std::string first, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  const char last = first.back();
  if (last != '.' && last != '!' && last != '?' && last != ':') first += '.';
  return first + " " + second;
}

bool StartsWith(const std::string& text, const std::string& start) {
  return !start.empty() && text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

}  // namespace

std::string HeaderReason(int32_t language, const DumpHeader& header) { return Reason(language, header); }

namespace {

// The reception's own line that begins the end line of a job that the reception ended, as the
// reception showed it last; nullptr for any other job.
const Texts* ReceptionEnd(const JobResult& job) {
  switch (job.outcome) {
    case JobOutcome::kLineLost:
      return &kLineLostLine;
    case JobOutcome::kTimeOut:
      return job.lineLost ? &kLineLostLine : &kTimeoutLine;
    case JobOutcome::kUserBreak:
      return &kUserBreakLine;
    case JobOutcome::kCut:
      return job.userBreak ? &kUserBreakLine : job.lineLost ? &kLineLostLine : nullptr;
    default:
      return nullptr;
  }
}

// What a job's end line says after the reception's own line (all of it for a job that the
// reception did not end).
std::string EndNews(int32_t language, const JobResult& job) {
  switch (job.outcome) {
    case JobOutcome::kDone: {
      std::string line = Text(language, kTransferFinishedLine);
      const uint32_t announced = job.header.AnnouncedSize();
      // A received dump: a file given to convert says what it is beside (TakenInPartLine).
      if (job.bytesReceived > 0 && announced > 0 && job.dumpSize > announced) {
        line = Joined(line, Filled(Text(language, kBeyondAnnounced),
                                   {std::to_string(job.dumpSize), std::to_string(announced),
                                    std::to_string(job.dumpSize - announced), job.dumpFile}));
      }
      return line;
    }
    case JobOutcome::kLineLost:
    case JobOutcome::kUserBreak:
      return Text(language, kBrokenBeforeAByte);
    case JobOutcome::kTimeOut:
      return Text(language, job.lineLost ? kBrokenBeforeAByte : kNothingCame);
    case JobOutcome::kNotAccepted:
      return NoDumpLine(language, job, Reason(language, job.header));
    case JobOutcome::kNoRecords:
      return OutcomeLine(language, job);
    case JobOutcome::kCut:
      if (ReceptionEnd(job)) return OutcomeLine(language, job);
      return Joined(Text(language, job.bytesReceived > 0 ? kCutBySilence : kCutByFileEnd),
                    OutcomeLine(language, job));
    case JobOutcome::kPortNotOpened:
      return PortNotOpenedLine(language, job.portFailure);
    case JobOutcome::kNoData:
      // A reception without a byte ends as a time-out or Esc: here only a conversion that
      // found nothing to take.
      return Text(language, kNoDumpToConvert);
  }
  return {};
}

}  // namespace

std::string JobEndLine(int32_t language, const JobResult& job) {
  if (Text(language, kTimeoutLine).empty()) return {};
  const Texts* reception = ReceptionEnd(job);
  return Joined(reception ? Text(language, *reception) : std::string(), EndNews(language, job));
}

std::string JobEndNews(int32_t language, const JobResult& job, bool receptionShown) {
  if (Text(language, kTimeoutLine).empty()) return {};
  switch (job.outcome) {
    case JobOutcome::kTimeOut:
    case JobOutcome::kLineLost:
    case JobOutcome::kCut:
      return receptionShown ? EndNews(language, job) : JobEndLine(language, job);
    case JobOutcome::kNoRecords:
      return Joined(OutcomeLine(language, job), DumpKeptLine(language, job));
    default:
      return {};
  }
}

std::string OutputFailureLine(int32_t language, const std::exception& error, const JobResult& job) {
  const auto* io = dynamic_cast<const uGlobal::EInOutError*>(&error);
  if (!io || io->Path().empty() || Text(language, kTimeoutLine).empty()) return {};
  // Errors of the dump itself and of the job's own files are told otherwise.
  if (dynamic_cast<const EDumpCut*>(&error) || dynamic_cast<const ENoRoomForDump*>(&error) ||
      dynamic_cast<const ETableIsTheDump*>(&error)) {
    return {};
  }
  const std::string& path = io->Path();
  if (path == job.dumpFile || (!job.jobFolder.empty() && StartsWith(path, job.jobFolder))) return {};
  std::string line;
  const uGlobal::FolderCheck folder = uGlobal::CheckOutputFolder(path);
  switch (folder.problem) {
    case uGlobal::FolderProblem::kMissing:
      line = Filled(Text(language, kFolderGone), {folder.folder});
      break;
    case uGlobal::FolderProblem::kNotAFolder:
      line = Filled(Text(language, kFolderNoFolder), {folder.folder});
      break;
    case uGlobal::FolderProblem::kNotWritable:
    case uGlobal::FolderProblem::kOther:
      line = Filled(Text(language, kFolderNotWritable), {folder.folder});
      break;
    case uGlobal::FolderProblem::kNone:
      line = Filled(Text(language, kFileNotWritten), {path});
      break;
  }
  if (job.tables.empty()) {
    line = Joined(line, Text(language, kNoTableWritten));
  } else if (job.tables.size() == 1) {
    line = Joined(line, Filled(Text(language, kOneTableWritten), {job.tables.front()}));
  } else {
    line = Joined(line, Filled(Text(language, kTablesWritten),
                               {std::to_string(job.tables.size()), job.tables.front(), job.tables.back()}));
  }
  return line;
}

std::string JobErrorExplanation(int32_t language, const std::exception& error, const JobResult& job) {
  // What could not be written, what was, and where the dump and the job's files stay.
  if (const std::string output = OutputFailureLine(language, error, job); !output.empty()) {
    return Joined(output, KeptAfterErrorLine(language, job));
  }
  if (const auto* room = dynamic_cast<const ENoRoomForDump*>(&error)) {
    const std::string pattern = Text(language, kNoRoomForDump);
    return pattern.empty() ? std::string()
                           : Filled(pattern, {room->Path(), std::to_string(room->Free()), std::to_string(kLargestDump)});
  }
  const auto* inside = dynamic_cast<const EEntryInsideHeader*>(&error);
  if (!inside || Text(language, kTimeoutLine).empty()) return {};
  DumpHeader header;
  header.verdict = HeaderVerdict::kEntryBelowHeader;
  header.badEntry = inside->Entry();
  header.badValue = inside->Value();
  return NoDumpLine(language, job, Reason(language, header));
}

}  // namespace uZRControl
