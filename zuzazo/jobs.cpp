// The two readout jobs: from the logger, and from the dump already on disk.
#include "uZRControl.h"

namespace uZRControl {

namespace {

const uGlobal::Texts kFinished = {"Übertragung beendet.", "Transfer finished.", "Transfert terminé."};

// Header check, split and conversion of the dump on disk; on success the status line and the
// removal of every intermediate file. Errors leave all that was made so far on disk.
JobResult SplitAndConvertDump(const std::string& fileName, uint8_t filterIndex, JobResult job) {
  job.dumpFile = uGlobal::DumpFilePath();
  job.header = ReadDumpDirectory();
  if (job.header.verdict == HeaderVerdict::kNoFile) {
    job.outcome = JobOutcome::kNoData;
    return job;
  }
  if (job.header.verdict != HeaderVerdict::kAccepted) {
    job.outcome = JobOutcome::kNotAccepted;
    return job;
  }
  SplitResult split = SplitDump(fileName, filterIndex);
  job.tables = std::move(split.tables);
  job.outcome = JobOutcome::kDone;

  if (uGlobal::MainFrm) {
    if (const char* text = uGlobal::ByLanguage(uGlobal::MainFrm->Language, kFinished)) uGlobal::ShowStatus(text);
  }
  // A deletion that fails is passed over.
  for (const std::string& name : split.recordFiles) {
    if (uGlobal::FileExists(name)) uGlobal::DeleteFileAt(name);
  }
  for (const std::string& scratch : {job.dumpFile, uGlobal::TextFilePath()}) {
    if (uGlobal::FileExists(scratch)) uGlobal::DeleteFileAt(scratch);
  }
  return job;
}

}  // namespace

JobResult ReadOutZuzazo(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex) {
  const ReceptionResult reception = ReceiveDump(port, baud);
  JobResult job;
  job.bytesReceived = reception.bytes;
  job.userBreak = reception.userBreak;
  if (reception.bytes == 0) {
    job.outcome = reception.userBreak ? JobOutcome::kUserBreak : JobOutcome::kTimeOut;
    job.dumpFile = uGlobal::DumpFilePath();
    return job;
  }
  return SplitAndConvertDump(fileName, filterIndex, std::move(job));
}

JobResult ConvertStoredDump(int32_t, int32_t, const std::string& fileName, uint8_t filterIndex) {
  return SplitAndConvertDump(fileName, filterIndex, JobResult{});
}

}  // namespace uZRControl
