// The readout jobs: from the logger, from the archive's newest dump, and from a dump file.
#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "clock.h"
#include "dump_archive.h"
#include "dump_split.h"
#include "file_names.h"
#include "job_folders.h"
#include "job_status.h"
#include "job_texts.h"
#include "jobs.h"
#include "reception.h"
#include "record_conversion.h"
#include "serial_link.h"
#include "serial_port.h"
#include "sha256.h"
#include "table_settings.h"
#include "workbook.h"

namespace uZRControl {

namespace {

using namespace job_words;

// The settings a job used, for the archive's sidecar, each as the job had it: its tables (with
// the profiles they were built from), its language, its line and the port it read, the
// archive's size; nothing is read from the process. portRead is the port as it was opened; a port that its
// number names stays that number.
std::vector<std::pair<std::string, std::string>> SettingsInUse(const JobContext& context, const TableRequest& tables,
                                                               int32_t port, int32_t baud, const std::string& portRead) {
  std::vector<std::pair<std::string, std::string>> used;
  const bool byNumber =
      portRead.empty() || portRead == PortDeviceName(port) || portRead == "COM" + std::to_string(port);
  for (const uGlobal::SettingInfo& setting : uGlobal::kSettings) {
    std::string value;
    switch (setting.id) {
      case uGlobal::SettingId::kComPortNr: value = byNumber ? std::to_string(port) : portRead; break;
      // The device read, when no number named the port.
      case uGlobal::SettingId::kPortDevice: value = byNumber ? std::string() : portRead; break;
      case uGlobal::SettingId::kBaudRate: value = std::to_string(baud); break;
      case uGlobal::SettingId::kFilterIndex: value = std::to_string(tables.settings.filterIndex); break;
      case uGlobal::SettingId::kLastFile: value = tables.name; break;
      case uGlobal::SettingId::kDecimalsDiagnosis: value = tables.settings.decimalsDiagnosisText; break;
      case uGlobal::SettingId::kDecimalsDevice: value = tables.settings.decimalsDeviceText; break;
      case uGlobal::SettingId::kFieldSeparator: value = tables.settings.fieldSeparator; break;
      case uGlobal::SettingId::kDecimalChar: value = tables.settings.decimalChar; break;
      // A job without a language of its own (no frame to speak in) names the setting's default.
      case uGlobal::SettingId::kInterfaceLanguage:
        value = tables.language >= 1 && tables.language <= 3 ? std::to_string(tables.language) : setting.defaultText;
        break;
      case uGlobal::SettingId::kArchiveSize: value = std::to_string(context.archiveKeep); break;
      case uGlobal::SettingId::kColumnNamesDevice: value = tables.settings.columnNamesDevice; break;
      case uGlobal::SettingId::kColumnNamesDiagnosis: value = tables.settings.columnNamesDiagnosis; break;
      case uGlobal::SettingId::kStartDate: value = tables.settings.start; break;
      case uGlobal::SettingId::kChannelProfile: value = tables.settings.profile; break;
      case uGlobal::SettingId::kActivationEnergy: value = tables.settings.activationEnergyText; break;
      // The profiles as the settings keep them: the run used the one named above.
      case uGlobal::SettingId::kProfileName1: value = tables.settings.profileNames[0]; break;
      case uGlobal::SettingId::kProfileDevice1: value = tables.settings.profileDevice[0]; break;
      case uGlobal::SettingId::kProfileDiagnosis1: value = tables.settings.profileDiagnosis[0]; break;
      case uGlobal::SettingId::kProfileName2: value = tables.settings.profileNames[1]; break;
      case uGlobal::SettingId::kProfileDevice2: value = tables.settings.profileDevice[1]; break;
      case uGlobal::SettingId::kProfileDiagnosis2: value = tables.settings.profileDiagnosis[1]; break;
      case uGlobal::SettingId::kProfileName3: value = tables.settings.profileNames[2]; break;
      case uGlobal::SettingId::kProfileDevice3: value = tables.settings.profileDevice[2]; break;
      case uGlobal::SettingId::kProfileDiagnosis3: value = tables.settings.profileDiagnosis[2]; break;
    }
    used.emplace_back(uGlobal::SettingKey(setting), std::move(value));
  }
  return used;
}

// Paths as a sidecar keeps them: whole from the root, so that a run in another folder (the
// report, the overview) finds the tables that a run here wrote under a relative name.
std::vector<std::string> FullPaths(const std::vector<std::string>& paths) {
  std::vector<std::string> full;
  for (const std::string& path : paths) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(uGlobal::PathOf(path), ec);
    full.push_back(ec ? path : uGlobal::Utf8Of(absolute.lexically_normal()));
  }
  return full;
}

// An error's text with the file it names, for the lines that tell of the archive.
std::string ErrorWithFile(const std::exception& error) {
  const auto* io = dynamic_cast<const uGlobal::EInOutError*>(&error);
  return io && !io->Path().empty() ? io->Path() + ": " + error.what() : std::string(error.what());
}

// Refuses a job whose tables (or workbook) would replace the dump it converts: the file it was
// given (job.dumpFile) or its own copy, by name or through a link, under the name of one of
// its tables. Raises ETableIsTheDump, naming that table in job, before anything is written;
// the job folder then goes, as it holds no only copy of anything.
void RefuseTheDumpAsTarget(const JobContext& context, uGlobal::JobFolder& folder, const TableRequest& tables,
                           JobResult& job) {
  std::vector<std::string> targets;
  for (std::size_t n = 0; n < kMaxRecords; ++n) {
    const std::string table = TableFileName(RecordFileName(tables.name, static_cast<int>(n)), tables.settings.filterIndex);
    if (!table.empty()) targets.push_back(table);
    const std::string cutTable = CutTableFileName(tables.name, static_cast<int>(n), tables.settings.filterIndex);
    if (!cutTable.empty()) targets.push_back(cutTable);
  }
  if (tables.settings.filterIndex == kWorkbookFilterIndex) targets.push_back(WorkbookPathBesideTables(tables.name));
  std::string scratch = uGlobal::FolderPart(folder.Path());
  if (!scratch.empty()) scratch.pop_back();
  std::string archive = context.archiveFolder;
  try {
    if (archive.empty()) archive = ArchiveFolder();
  } catch (const uGlobal::Error&) {
  }
  // A thousand names and their cut tables' beside: each folder is looked at once, each name
  // that is not there once.
  ArchiveTargetGuard guard(archive, scratch);
  for (const std::string& target : targets) {
    // No table or workbook goes over a file of the archive or of a job folder either.
    if (guard.Holds(target)) {
      job.archiveTarget = target;
      if (job.archiveError.empty() && folder.Remove()) job.jobFolder.clear();
      throw EArchiveTarget(target);
    }
    // A name that is nothing on the disk (not even a link) is neither dump.
    std::error_code ec;
    if (std::filesystem::symlink_status(uGlobal::PathOf(target), ec).type() == std::filesystem::file_type::not_found) {
      continue;
    }
    if (uGlobal::SameFile(target, folder.DumpFile()) || (!job.dumpFile.empty() && uGlobal::SameFile(target, job.dumpFile))) {
      job.tableIsTheDump = target;
      // Nothing was done: the folder holds a copy of a dump that is kept elsewhere, unless
      // the archive could not take it.
      if (job.archiveError.empty() && folder.Remove()) job.jobFolder.clear();
      throw ETableIsTheDump(target);
    }
  }
}

// The tables of name that lie on the disk and are none of those written (the tables, and the
// table of the cut record's whole rows): an earlier run's of a dump with more records, of the
// record this dump ends in, or of the whole rows of a record that an earlier dump ended in.
std::vector<std::string> OlderTablesBeside(const TableRequest& tables, const std::vector<std::string>& written,
                                           const std::string& cutTable) {
  std::vector<std::string> older;
  auto take = [&](const std::string& table) {
    if (table != cutTable && std::find(written.begin(), written.end(), table) == written.end() &&
        uGlobal::FileExists(table)) {
      older.push_back(table);
    }
  };
  for (std::size_t n = 0; n < kMaxRecords; ++n) {
    const std::string table = TableFileName(RecordFileName(tables.name, static_cast<int>(n)), tables.settings.filterIndex);
    if (table.empty()) break;
    take(table);
    take(CutTableFileName(tables.name, static_cast<int>(n), tables.settings.filterIndex));
  }
  return older;
}

// Header check, split and conversion of the dump in the job folder; on success the status
// line. The job folder goes after every outcome without an error: the dump stays where it
// came from (the archive, the user's file). Errors leave the job folder and all in it, with
// job naming the records met up to the error.
// onlyCopy: the folder's dump is the only copy of what came (from a pipe or a device): a dump
// that stays (not accepted, no record, cut) stays there, with the folder, and is named.
void SplitAndConvertDump(const JobContext& context, uGlobal::JobFolder& folder, const TableRequest& tables,
                         JobResult& job, bool onlyCopy = false) {
  job.header = ReadDumpDirectory(folder.DumpFile());
  if (job.header.verdict != HeaderVerdict::kNoFile) {
    job.dumpSize = static_cast<uint32_t>(uGlobal::InputFile(folder.DumpFile()).Size());
  }
  if (job.header.verdict == HeaderVerdict::kNoFile) {
    job.outcome = JobOutcome::kNoData;
  } else if (job.header.verdict != HeaderVerdict::kAccepted) {
    job.outcome = JobOutcome::kNotAccepted;
  } else {
    RefuseTheDumpAsTarget(context, folder, tables, job);
    if (context.onStep) context.onStep(JobContext::Step::kConversion);
    SplitResult split;
    try {
      // The job folder goes after a success: the record files are written only when the
      // split fails, for the folder that then stays.
      split = SplitDump(folder.DumpFile(), job.header, tables, RecordFileUse::kOnError);
      // A header that names no record is no transfer to report as finished.
      job.outcome = split.recordFiles.empty() ? JobOutcome::kNoRecords : JobOutcome::kDone;
    } catch (const ESplitFailed& failed) {
      split = failed.Made();
      try {
        failed.Raise();
      } catch (const EDumpCut& cut) {
        // The records before the cut were whole and converted; what the cut record holds is
        // still in the dump, which stays for another try.
        job.outcome = JobOutcome::kCut;
        job.cutRecord = cut.Record();
      } catch (...) {
        job.tables = std::move(split.tables);
        job.records = std::move(split.records);
        job.recordFiles = std::move(split.recordFiles);
        throw;
      }
    }
    job.tables = std::move(split.tables);
    job.records = std::move(split.records);
    job.recordFiles = std::move(split.recordFiles);
    job.olderTables = OlderTablesBeside(tables, job.tables, CutTableOf(job));
    // The workbook in place of the tables, of the records whole in the dump, listed as they
    // are; the whole rows of the record the dump ends inside are in a sheet of it too.
    if (tables.settings.filterIndex == kWorkbookFilterIndex && job.outcome != JobOutcome::kNoRecords) {
      const std::string workbook = WorkbookPathBesideTables(tables.name);
      const bool cutSheet =
          WriteWorkbookOfDumpFile(folder.DumpFile(), tables.settings, tables.language, folder.Path(), workbook);
      job.tables.push_back(workbook);
      for (RecordResult& record : job.records) {
        if (cutSheet && job.outcome == JobOutcome::kCut && record.number == job.cutRecord) record.cutTable = workbook;
      }
    }
    if (job.outcome == JobOutcome::kDone && context.frame) {
      const std::string text = uGlobal::Text(context.frame->Language, kTransferFinishedLine);
      if (!text.empty()) context.frame->SetStatusLine(text);
    }
  }
  // A dump that the archive could not take is nowhere else: the folder stays with it alone.
  // So does a pipe's dump that the user still has to take up.
  if (onlyCopy && job.outcome != JobOutcome::kDone && job.outcome != JobOutcome::kNoData) {
    job.dumpFile = folder.DumpFile();
  }
  if (!job.archiveError.empty() || (onlyCopy && job.dumpFile == folder.DumpFile())) {
    folder.RemoveAllButDump();
    for (RecordResult& record : job.records) record.recordFile.clear();  // gone
    return;
  }
  // A folder that cannot be removed is passed over, as a failed deletion always was.
  if (folder.Remove()) {
    job.jobFolder.clear();
    for (RecordResult& record : job.records) record.recordFile.clear();  // gone with it
  }
}

// Runs body(folder, job) for a job in a folder of its own, and returns what it did; an error
// passes on as EJobFailed with what the job did up to it.
template <typename Body>
JobResult RunJob(const JobContext& context, Body&& body) {
  JobResult job;
  std::optional<uGlobal::JobFolder> folder;
  try {
    folder.emplace(context.jobFolders.empty() ? uGlobal::ScratchFolder() : context.jobFolders);
    job.jobFolder = folder->Path();
    body(*folder, job);
  } catch (...) {
    // A folder that holds nothing is no help to anyone.
    if (folder && uGlobal::FolderIsEmpty(folder->Path()) && folder->Remove()) job.jobFolder.clear();
    throw EJobFailed(std::current_exception(), std::move(job));
  }
  return job;
}

// The archive of the context.
std::string ArchiveOf(const JobContext& context) {
  return context.archiveFolder.empty() ? ArchiveFolder() : context.archiveFolder;
}

std::string VerdictOf(const JobResult& job) {
  return job.header.verdict == HeaderVerdict::kNoFile ? std::string() : VerdictText(job.header);
}

// True for a regular file (a link to one followed).
bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(uGlobal::PathOf(path), ec);
}

// Before a job begins: the job folders that earlier runs left (a readout killed, a folder kept
// after an error) and partial copies in the archive.
std::vector<InterruptedReadout> TidyBefore(const JobContext& context) {
  try {
    const std::string base = context.jobFolders.empty() ? uGlobal::ScratchFolder() : context.jobFolders;
    return TidyJobFolders(base, ArchiveOf(context), context.archiveKeep);
  } catch (const std::exception&) {
    // A scratch folder that cannot be had is the job's own error to tell.
    return {};
  }
}

// A job folder that stays after an error keeps no second copy of a dump that the archive holds:
// the job's copy goes, and the note names the archive's digest for the clean-up.
void DropCopyOfArchived(uGlobal::JobFolder& folder, const JobResult& job) {
  if (!job.archiveError.empty()) return;
  uGlobal::DeleteFileAt(folder.DumpFile());
}

// Stores the job's dump in the archive as a new entry. An archive that cannot take it (its
// folder missing and not to be made, full, not writable, a name too long) stops nothing: the
// job's own copy is then the only one, and job names it (dumpFile, archiveError).
// Returns the entry with the sidecar written.
std::optional<StoredEntry> KeepInArchive(const JobContext& context, const std::string& dumpFile,
                                         const ArchiveSidecar& sidecar, JobResult& job) {
  try {
    std::function<void(uint64_t)> onPiece;
    if (context.onStep) onPiece = [&context](uint64_t) { context.onStep(JobContext::Step::kArchiveCopy); };
    StoredEntry entry = StoreInArchive(ArchiveOf(context), dumpFile, sidecar, context.archiveKeep, onPiece);
    job.dumpFile = entry.dumpFile;
    return entry;
  } catch (const std::exception& e) {
    job.archiveError = ErrorWithFile(e);
    job.dumpFile = dumpFile;
    return std::nullopt;
  }
}

// Brings the entry's sidecar up to date; one that cannot be written is named in job
// (sidecarError), and what the job did stands.
// Each record's period as the job's conversion found it.
void SetRecordPeriods(ArchiveSidecar& sidecar, const JobResult& job) {
  sidecar.recordStarts.clear();
  sidecar.recordEnds.clear();
  for (const RecordResult& record : job.records) {
    sidecar.recordStarts.push_back(record.start);
    sidecar.recordEnds.push_back(record.end);
  }
}

void UpdateSidecarOf(const ArchiveEntry& entry, const ArchiveSidecar& sidecar, JobResult& job) {
  try {
    UpdateSidecar(entry, sidecar);
  } catch (const std::exception& e) {
    job.sidecarError = ErrorWithFile(e);
    const auto* io = dynamic_cast<const uGlobal::EInOutError*>(&e);
    if (!io || io->Path() != entry.sidecarFile) job.sidecarError = entry.sidecarFile + ": " + job.sidecarError;
  }
}

// How a reception that brought bytes ended, for the sidecar; empty for the logger's own end.
std::string ReceptionEndText(const ReceptionResult& reception) {
  if (reception.userBreak) return "cut by the user";
  if (reception.full) return "stopped at the largest size";
  if (reception.lineLost) return "line lost";
  return {};
}

std::string OutcomeText(const JobResult& job) {
  switch (job.outcome) {
    case JobOutcome::kDone: return "converted";
    case JobOutcome::kNotAccepted: return "not accepted";
    case JobOutcome::kNoRecords: return "no record";
    case JobOutcome::kCut: return "cut in record " + RecordNumberText(job.cutRecord);
    default: return "not converted";
  }
}

}  // namespace

std::string OutcomeLine(int32_t language, const JobResult& job) {
  const std::string noRecords = uGlobal::Text(language, kNoRecords);
  if (noRecords.empty()) return {};
  if (job.outcome == JobOutcome::kNoRecords) return noRecords;
  if (job.outcome != JobOutcome::kCut) return {};
  const std::string number = RecordNumberText(job.cutRecord);
  const std::string cutTable = CutTableOf(job);
  std::string line = uGlobal::Filled(uGlobal::Text(language, kCutIn), {number});
  if (job.cutRecord > 0) {
    line += uGlobal::Filled(uGlobal::Text(language, kCutTables), {RecordNumberText(job.cutRecord - 1)});
  } else {
    line += uGlobal::Text(language, cutTable.empty() ? kCutNoTable : kCutNoWholeRecord);
  }
  if (!cutTable.empty()) line += uGlobal::Filled(uGlobal::Text(language, kCutRows), {number, cutTable});
  return line + uGlobal::Filled(uGlobal::Text(language, kDumpKept), {job.dumpFile});
}

std::string DumpKeptLine(int32_t language, const JobResult& job) {
  const std::string pattern = uGlobal::Text(language, kDumpKept);
  if (pattern.empty() || job.dumpFile.empty()) return {};
  return uGlobal::Filled(pattern, {job.dumpFile});
}

std::string CutTableOf(const JobResult& job) {
  if (job.outcome != JobOutcome::kCut) return {};
  for (const RecordResult& record : job.records) {
    if (record.number == job.cutRecord) return record.cutTable;
  }
  return {};
}

std::string OlderTablesLine(int32_t language, const JobResult& job) {
  const std::string pattern = uGlobal::Text(language, kOlderTables);
  if (pattern.empty() || job.olderTables.empty()) return {};
  if (job.olderTables.size() == 1) return uGlobal::Filled(uGlobal::Text(language, kOlderTable), {job.olderTables[0]});
  const std::string span =
      uGlobal::Filled(uGlobal::Text(language, kFromTo), {job.olderTables.front(), job.olderTables.back()});
  return uGlobal::Filled(pattern, {std::to_string(job.olderTables.size()), span});
}

std::string ArchiveWarningLine(int32_t language, const JobResult& job) {
  const std::string notArchived = uGlobal::Text(language, kNotArchived);
  if (notArchived.empty()) return {};
  std::string line;
  if (!job.archiveError.empty()) line = uGlobal::Filled(notArchived, {job.archiveError, job.dumpFile});
  if (!job.sidecarError.empty()) {
    if (!line.empty()) line += ' ';
    line += uGlobal::Filled(uGlobal::Text(language, kSidecarNotUpdated), {job.sidecarError});
  }
  return line;
}

std::string TakenInPartLine(int32_t language, const JobResult& job) {
  const std::string pattern = uGlobal::Text(language, kTakenInPart);
  if (pattern.empty() || !job.dumpFull || job.bytesReceived > 0) return {};
  return uGlobal::Filled(pattern, {std::to_string(kLargestDump)});
}

std::string KeptAfterErrorLine(int32_t language, const JobResult& job) {
  const std::string dumpKept = uGlobal::Text(language, kDumpKept);
  if (dumpKept.empty()) return {};
  std::string line;
  if (!job.tableIsTheDump.empty()) {
    line = uGlobal::Filled(uGlobal::Text(language, kTableIsTheDump), {job.tableIsTheDump});
  }
  if (!job.archiveTarget.empty()) {
    if (!line.empty()) line += ' ';
    line += ArchiveTargetLine(language, job.archiveTarget);
  }
  if (!job.dumpFile.empty()) {
    if (!line.empty()) line += ' ';
    line += uGlobal::Filled(dumpKept, {job.dumpFile});
  }
  if (!job.jobFolder.empty()) {
    if (!line.empty()) line += ' ';
    line += uGlobal::Filled(uGlobal::Text(language, kFolderKept), {job.jobFolder});
  }
  return line;
}

namespace {


}  // namespace

EJobFailed::EJobFailed(std::exception_ptr error, JobResult job)
    : error_(std::move(error)), text_(uGlobal::ErrorText(error_)), job_(std::move(job)) {}

JobResult ReadOutLogger(const JobContext& context) {
  const TableRequest& tables = context.tables;
  const int32_t port = context.port;
  const int32_t baud = context.baud;
  std::vector<InterruptedReadout> interrupted = TidyBefore(context);
  return RunJob(context, [&](uGlobal::JobFolder& folder, JobResult& job) {
    job.interrupted = std::move(interrupted);
    const std::string dumpFile = folder.DumpFile();
    // What a run that finds the folder after this one was killed needs to archive its bytes.
    std::string note = std::string(kNoteRead) + "\nport " + PortDeviceName(port) + "\nbaud " + std::to_string(baud) + "\n";
    folder.Note(note);
    // Bytes that could not be kept are told before the logger sends them, not lost after.
    {
      std::error_code ec;
      const auto space = std::filesystem::space(uGlobal::PathOf(folder.Path()), ec);
      if (!ec && space.available < kLargestDump) throw ENoRoomForDump(folder.Path(), space.available);
    }
    ArchiveSidecar sidecar;
    sidecar.port = PortDeviceName(port);
    sidecar.baud = baud;
    std::string portRead;
    ReceptionResult reception;
    try {
      reception = ReceiveDump(context, port, baud, dumpFile, &portRead);
    } catch (const std::exception& e) {
      // What came before the error is kept as well, when the dump file holds any of it.
      if (!portRead.empty()) sidecar.port = portRead;
      sidecar.settings = SettingsInUse(context, tables, port, baud, portRead);
      bool came = false;
      try {
        came = uGlobal::FileExists(dumpFile) && uGlobal::InputFile(dumpFile).Size() > 0;
      } catch (...) {
        // The reception's error is the one the user sees; the job folder keeps what is there.
      }
      if (came) {
        sidecar.outcome = std::string("broken off: ") + e.what();
        if (const std::optional<StoredEntry> kept = KeepInArchive(context, dumpFile, sidecar, job)) {
          folder.Note(note += std::string(kNoteArchived) + " " + kept->sidecar.sha256 + "\n" + kNoteDone + "\n");
          DropCopyOfArchived(folder, job);
        }
      }
      throw;
    }
    // The archive names the port that was read, also one given as a device.
    if (!reception.port.empty()) sidecar.port = reception.port;
    sidecar.settings = SettingsInUse(context, tables, port, baud, reception.port);
    job.bytesReceived = reception.bytes;
    job.userBreak = reception.userBreak;
    job.lineLost = reception.lineLost;
    job.dumpFull = reception.full;
    if (!reception.portOpened || reception.bytes == 0) {
      if (!reception.portOpened) {
        job.outcome = JobOutcome::kPortNotOpened;
        job.portFailure = reception.portFailure;
      } else {
        job.outcome = reception.userBreak ? JobOutcome::kUserBreak
                      : reception.lineLost ? JobOutcome::kLineLost
                                           : JobOutcome::kTimeOut;
      }
      if (folder.Remove()) job.jobFolder.clear();
      return;
    }
    // Every dump that brought a byte is kept before anything else happens to it; where the
    // archive cannot take it, the job goes on from its own copy, which then stays.
    const std::string receptionEnd = ReceptionEndText(reception);
    sidecar.outcome = receptionEnd.empty() ? std::string("received") : receptionEnd;
    folder.Note(note += std::string(kNoteReceived) + "\n");
    const std::optional<StoredEntry> entry = KeepInArchive(context, dumpFile, sidecar, job);
    if (entry) {
      sidecar = entry->sidecar;
      folder.Note(note += std::string(kNoteArchived) + " " + sidecar.sha256 + "\n");
    }
    const std::string before = receptionEnd.empty() ? std::string() : receptionEnd + ", ";
    try {
      SplitAndConvertDump(context, folder, tables, job);
    } catch (const std::exception& e) {
      if (entry) {
        sidecar.verdict = VerdictOf(job);
        sidecar.outcome = before + "error: " + e.what();
        sidecar.tables = FullPaths(job.tables);
        SetRecordPeriods(sidecar, job);
        // The error of the job is the one the user sees; the dump itself is safe.
        UpdateSidecarOf(*entry, sidecar, job);
        folder.Note(note += std::string(kNoteDone) + "\n");
        DropCopyOfArchived(folder, job);
      }
      throw;
    }
    if (entry) {
      sidecar.verdict = VerdictOf(job);
      sidecar.outcome = before + OutcomeText(job);
      std::vector<std::string> written = job.tables;
      SetRecordPeriods(sidecar, job);
      const std::string cutTable = CutTableOf(job);
      if (!cutTable.empty() && std::find(written.begin(), written.end(), cutTable) == written.end()) {
        written.push_back(cutTable);
      }
      sidecar.tables = FullPaths(written);
      UpdateSidecarOf(*entry, sidecar, job);
      folder.Note(note += std::string(kNoteDone) + "\n");
    }
  });
}

namespace {

// ConvertDump after the job folders were looked at (interrupted: what that found).
JobResult ConvertDumpAfterTidy(const JobContext& context, const std::string& dumpFile, const TableRequest& tables,
                               std::vector<InterruptedReadout> interrupted) {
  return RunJob(context, [&](uGlobal::JobFolder& folder, JobResult& job) {
    job.interrupted = std::move(interrupted);
    folder.Note("convert\n");
    job.dumpFile = dumpFile;
    const std::string jobDump = folder.DumpFile();
    bool shared = false;
    try {
      // A dump file is only read by the job: it gets the file itself as its dump where it can.
      shared = uGlobal::ShareBounded(dumpFile, jobDump, kLargestDump, &job.dumpFull).shared;
    } catch (const uGlobal::EInOutError& e) {
      if (e.Code() != uGlobal::EInOutError::kFileNotFound || e.Path() != dumpFile) throw;
      job.outcome = JobOutcome::kNoData;
      job.dumpFile.clear();
      if (folder.Remove()) job.jobFolder.clear();
      return;
    }
    // A pipe or a device gives its bytes once: the job's copy is all there is of them.
    std::error_code ec;
    const bool stream = !shared && !std::filesystem::is_regular_file(uGlobal::PathOf(dumpFile), ec);
    if (stream && std::filesystem::file_size(uGlobal::PathOf(jobDump), ec) == 0 && !ec) {
      // Nothing came: no dump, and nothing to keep. dumpFile names where nothing came from.
      job.outcome = JobOutcome::kNoData;
      if (folder.Remove()) job.jobFolder.clear();
      return;
    }
    try {
      // What came from an endless source (/dev/zero) is no logger's dump worth a copy.
      SplitAndConvertDump(context, folder, tables, job, stream && !job.dumpFull);
    } catch (...) {
      // The job folder stays for the user to look into, without a copy of the dump: the file
      // given still holds it (and the folder's name of it must be no way into that file). Only
      // a dump read from a device or a FIFO, which holds it no more, keeps its copy.
      if (shared || IsRegularFile(dumpFile)) uGlobal::DeleteFileAt(jobDump);
      throw;
    }
  });
}

}  // namespace

JobResult ConvertDump(const JobContext& context, const std::string& dumpFile) {
  return ConvertDumpAfterTidy(context, dumpFile, context.tables, TidyBefore(context));
}

JobResult ConvertNewestDump(const JobContext& context) {
  // A readout found interrupted is the newest dump received.
  std::vector<InterruptedReadout> interrupted = TidyBefore(context);
  std::vector<ArchiveEntry> entries;
  try {
    entries = ListArchive(ArchiveOf(context));
  } catch (...) {
    throw EJobFailed(std::current_exception(), JobResult{});
  }
  if (entries.empty()) {
    JobResult none;
    none.interrupted = std::move(interrupted);
    return none;
  }
  return ConvertDumpAfterTidy(context, entries.front().dumpFile, context.tables, std::move(interrupted));
}

}  // namespace uZRControl
