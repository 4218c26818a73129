// The process's routines: each builds its context from the globals, calls the one routine that
// does the work, and copies what it returned into the globals.
#include "process_routines.h"

#include <utility>

#include "clock.h"
#include "files.h"
#include "record_conversion.h"
#include "table_settings.h"

namespace uZRControl {

// Owned here, so replacing or resetting the pointer destroys the previous port object. It is null
// until the first successful open, which is why the functions below test it before use.
std::unique_ptr<SerialPort> ComHandle;
uGlobal::CheckedArray<uint32_t, 301> DumpDirectory;
std::vector<std::string> RecordFiles;
JobResult LastJob;

namespace {

int32_t FrameLanguage() { return uGlobal::MainFrm ? uGlobal::MainFrm->Language : 0; }

// A job with the process's context and its tables from the settings; its result kept in
// LastJob and RecordFiles, its error raised as it was.
template <typename Job>
JobResult RunInProcess(const std::string& fileName, uint8_t filterIndex, Job&& job) {
  // Both globals are emptied before anything can fail, so an error other than EJobFailed leaves
  // them empty instead of showing the previous job's result.
  LastJob = JobResult{};
  RecordFiles.clear();
  try {
    JobContext context = ProcessContext();
    context.tables = TableRequest{fileName, ProcessTableSettings(filterIndex), FrameLanguage()};
    // The job may still change the context it is handed: ReadOutZuzazo replaces the port and baud
    // taken from the globals.
    LastJob = job(context);
  } catch (const EJobFailed& failed) {
    // The result so far is saved before Raise() leaves the function with the job's own error; the
    // lines behind the handler run only after success.
    LastJob = failed.Job();
    RecordFiles = LastJob.recordFiles;
    failed.Raise();
  }
  RecordFiles = LastJob.recordFiles;
  return LastJob;
}

// The header that ReadDumpDirectory() left in DumpDirectory.
DumpHeader DirectoryHeader() {
  // The reverse of FillDirectory: a stored 500 becomes 1524 again, counted from the start of the
  // dump. DumpDirectory keeps no verdict, so the header is simply marked accepted.
  DumpHeader header;
  header.verdict = HeaderVerdict::kAccepted;
  for (std::size_t j = 0; j < kDirectoryEntries; ++j) {
    // 0 marks an empty entry and must stay 0; adding the header size would turn it into a record
    // end at 1024.
    header.entries[j] = DumpDirectory[j] == 0 ? 0 : DumpDirectory[j] + static_cast<uint32_t>(kDumpHeaderSize);
  }
  return header;
}

// Puts the header's entries before entry `end` into DumpDirectory, the others 0.
void FillDirectory(const DumpHeader& header, std::size_t end) {
  // Clearing first leaves no entries of an earlier dump behind `end`, and index 300 at 0.
  DumpDirectory.Fill(0);
  for (std::size_t j = 0; j < end; ++j) {
    // The subtraction is unsigned, so an end inside the header would wrap: 1000 - 1024 gives
    // 4294967272. Callers therefore stop `end` before such an entry.
    DumpDirectory[j] = header.entries[j] == 0 ? 0 : header.entries[j] - static_cast<uint32_t>(kDumpHeaderSize);
  }
}

}  // namespace

TableSettings ProcessTableSettings() {
  // One copy serves both arguments, so the filter index and the other settings come from the same
  // reading of the globals.
  const uGlobal::Settings settings = uGlobal::GlobalSettings();
  return TableSettingsOf(settings, static_cast<uint8_t>(settings.filterIndex));
}

TableSettings ProcessTableSettings(uint8_t filterIndex) { return TableSettingsOf(uGlobal::GlobalSettings(), filterIndex); }

JobContext ProcessContext() {
  JobContext context;
  context.frame = uGlobal::MainFrm;
  // The context holds only a pointer, so the active clock has to outlive the job that uses it.
  context.clock = &ActiveClock();
  context.openPort = CurrentPortOpener();
  context.archiveKeep = uGlobal::ArchiveSize;
  context.port = uGlobal::ComPortNr;
  context.baud = uGlobal::BaudRate;
  return context;
}

bool OpenComPort(int32_t portNr, int32_t baud, PortOpenFailure* failure) {
  return OpenComPort(CurrentPortOpener(), portNr, baud, failure);
}

bool OpenComPort(const PortOpener& opener, int32_t portNr, int32_t baud, PortOpenFailure* failure) {
  ComHandle = OpenPortNumber(opener, portNr, failure);
  if (!ComHandle) return false;
  // The port is already open here; the caller's clean-up closes it.
  ConfigurePort(*ComHandle, baud);
  return true;
}

uint32_t BytesWaiting() { return ComHandle ? ComHandle->BytesWaiting() : 0; }

void ClosePort() {
  // Makes a repeated call harmless, so clean-up code can call this without knowing whether the
  // open succeeded.
  if (!ComHandle) return;
  ComHandle->Close();
  ComHandle.reset();
}

ReceptionResult ReceiveDump(int32_t port, int32_t baud) {
  return ReceiveDump(ProcessContext(), port, baud, uGlobal::DumpFilePath());
}

DumpHeader ReadDumpDirectory() {
  try {
    const DumpHeader header = ReadDumpDirectory(uGlobal::DumpFilePath());
    if (header.verdict == HeaderVerdict::kNoFile) return header;
    // A header that is too short supplies no entries, so the directory becomes all 0; with the
    // remaining verdicts every entry is stored, even if the header was not accepted.
    FillDirectory(header, header.verdict == HeaderVerdict::kTooShort ? 0 : kDirectoryEntries);
    return header;
  } catch (const EEntryInsideHeader& inside) {
    // The offending entry's index serves as the exclusive end: if entry 5 is at fault, 0 to 4 are
    // stored and the rest are 0.
    FillDirectory(inside.Header(), static_cast<std::size_t>(inside.Entry()));
    throw;
  }
}

SplitResult SplitDump(const std::string& fileName, uint8_t filterIndex, RecordFileUse use) {
  RecordFiles.clear();
  try {
    // The record ends come from DumpDirectory, so ReadDumpDirectory() has to run first for the
    // same dump file; otherwise the ends are those of an earlier dump, or all 0.
    SplitResult made = SplitDump(uGlobal::DumpFilePath(), DirectoryHeader(),
                                 TableRequest{fileName, ProcessTableSettings(filterIndex), FrameLanguage()}, use);
    RecordFiles = made.recordFiles;
    return made;
  } catch (const ESplitFailed& failed) {
    // Only ESplitFailed carries the partial list; after any other exception RecordFiles stays
    // empty, as cleared above.
    RecordFiles = failed.Made().recordFiles;
    failed.Raise();
  }
}

std::string ConvertRecordFile(const std::string& recordFileName, uint8_t filterIndex) {
  return ConvertRecordFile(recordFileName, filterIndex, recordFileName);
}

std::string ConvertRecordFile(const std::string& recordFileName, uint8_t filterIndex, const std::string& tableStem) {
  const TableSettings settings = ProcessTableSettings(filterIndex);
  return ConvertRecordFile(recordFileName, RecordTarget{tableStem, settings, FrameLanguage(), uGlobal::TextFilePath()});
}

std::string ConvertRecordBytes(const std::string& recordFileName, const uint8_t* bytes, std::size_t size,
                               uint8_t filterIndex, const std::string& tableStem) {
  const TableSettings settings = ProcessTableSettings(filterIndex);
  return ConvertRecordBytes(recordFileName, bytes, size,
                            RecordTarget{tableStem, settings, FrameLanguage(), uGlobal::TextFilePath()});
}

std::vector<ArchiveEntry> ListArchive() { return ListArchive(ArchiveFolder()); }

StoredEntry StoreInArchive(const std::string& dumpFile, ArchiveSidecar sidecar, int32_t keep) {
  return StoreInArchive(ArchiveFolder(), dumpFile, std::move(sidecar), keep);
}

JobResult ReadOutZuzazo(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex) {
  // Capturing by reference is sound because RunInProcess calls the job before it returns.
  return RunInProcess(fileName, filterIndex, [&](JobContext& context) {
    context.port = port;
    context.baud = baud;
    return ReadOutLogger(context);
  });
}

JobResult ConvertStoredDump(int32_t, int32_t, const std::string& fileName, uint8_t filterIndex) {
  return RunInProcess(fileName, filterIndex, [](const JobContext& context) { return ConvertNewestDump(context); });
}

JobResult ConvertDumpFile(const std::string& dumpFile, const std::string& fileName, uint8_t filterIndex) {
  return RunInProcess(fileName, filterIndex,
                      [&](const JobContext& context) { return ConvertDump(context, dumpFile); });
}

}  // namespace uZRControl
