// The readout jobs: from the logger, from the archive's newest dump, and from a dump file.
#include <exception>

#include "dump_archive.h"
#include "serial_port.h"
#include "uZRControl.h"
#include "workbook.h"

namespace uZRControl {

JobResult LastJob;

namespace {

const uGlobal::Texts kNoRecords = {"Der Dump enthält keinen Datensatz; es wurde keine Tabelle geschrieben.",
                                   "The dump holds no record; no table was written.",
                                   "Le dump ne contient aucun enregistrement ; aucune table n'a été écrite."};
// The dump ends inside record %s (three digits).
const uGlobal::Texts kCutIn = {"Der Dump bricht in Datensatz %s ab. ", "The dump is cut in record %s. ",
                               "Le dump est coupé dans l'enregistrement %s. "};
// The tables of records 000 to %s are written.
const uGlobal::Texts kCutTables = {"Die Tabellen der ganzen Datensätze 000 bis %s davor sind geschrieben. ",
                                   "The tables of the whole records 000 to %s before it are written. ",
                                   "Les tables des enregistrements complets 000 à %s sont écrites. "};
const uGlobal::Texts kCutNoTable = {"Davor liegt kein ganzer Datensatz: keine Tabelle geschrieben. ",
                                    "No whole record lies before it: no table was written. ",
                                    "Aucun enregistrement complet ne le précède : aucune table écrite. "};
// The dump is kept in %s (the archive's copy, or the file the user gave).
const uGlobal::Texts kDumpKept = {"Der Dump bleibt in %s.", "The dump is kept in %s.",
                                  "Le dump est conservé dans %s."};
// The job folder %s is kept with the files the job made.
const uGlobal::Texts kFolderKept = {"Die Dateien des Auftrags bleiben in %s.", "The job's files stay in %s.",
                                    "Les fichiers de la tâche restent dans %s."};

// A dump file longer than the largest dump: only its first %s bytes were taken.
const uGlobal::Texts kTakenInPart = {
    "Die Datei ist länger, als ein Dump des Datenloggers sein kann; umgewandelt wurden ihre ersten %s Bytes.",
    "The file is longer than a logger's dump can be; its first %s bytes were converted.",
    "Le fichier est plus long qu'un dump de l'enregistreur ; ses %s premiers octets ont été convertis."};

// The settings a conversion used, for the archive's sidecar.
std::vector<std::pair<std::string, std::string>> SettingsInUse() {
  std::vector<std::pair<std::string, std::string>> used;
  for (const uGlobal::SettingInfo& setting : uGlobal::kSettings) {
    const std::string value = setting.integer ? std::to_string(*setting.integer) : *setting.text;
    used.emplace_back(uGlobal::SettingKey(setting), value);
  }
  return used;
}

// Header check, split and conversion of the dump in the job folder; on success the status
// line. The job folder goes after every outcome without an error: the dump stays where it
// came from (the archive, the user's file). Errors leave the job folder and all in it.
void SplitAndConvertDump(uGlobal::JobFolder& folder, const std::string& fileName, uint8_t filterIndex,
                         JobResult& job) {
  job.header = ReadDumpDirectory();
  if (job.header.verdict == HeaderVerdict::kNoFile) {
    job.outcome = JobOutcome::kNoData;
  } else if (job.header.verdict != HeaderVerdict::kAccepted) {
    job.outcome = JobOutcome::kNotAccepted;
  } else {
    try {
      // The job folder goes after a success: the record files are written only when the
      // split fails, for the folder that then stays.
      SplitResult split = SplitDump(fileName, filterIndex, RecordFileUse::kOnError);
      job.tables = std::move(split.tables);
      // A header that names no record is no transfer to report as finished.
      job.outcome = split.recordFiles.empty() ? JobOutcome::kNoRecords : JobOutcome::kDone;
    } catch (const EDumpCut& cut) {
      // The records before the cut were whole and converted; what the cut record holds is
      // still in the dump, which stays for another try.
      job.outcome = JobOutcome::kCut;
      job.cutRecord = cut.Record();
      for (int n = 0; n < cut.Record(); ++n) {
        std::string table = TableFileName(RecordFileName(fileName, n), filterIndex);
        if (!table.empty()) job.tables.push_back(std::move(table));
      }
    }
    // The workbook in place of the tables, of the records whole in the dump; listed as they are.
    if (filterIndex == kWorkbookFilterIndex && job.outcome != JobOutcome::kNoRecords) {
      const std::string workbook = WorkbookPathBesideTables(fileName);
      WriteWorkbookOfDumpFile(uGlobal::DumpFilePath(), TableSettings::Current(filterIndex),
                              uGlobal::MainFrm ? uGlobal::MainFrm->Language : 0, folder.Path(), workbook);
      job.tables.push_back(workbook);
    }
    if (job.outcome == JobOutcome::kDone && uGlobal::MainFrm) {
      if (const char* text = uGlobal::ByLanguage(uGlobal::MainFrm->Language, kTransferFinishedLine)) uGlobal::ShowStatus(text);
    }
  }
  // A folder that cannot be removed is passed over, as a failed deletion always was.
  if (folder.Remove()) job.jobFolder.clear();
}

// Runs body(folder, job) for a job in a folder of its own; LastJob follows what it did, also
// when it ends with an error.
template <typename Body>
JobResult RunJob(Body&& body) {
  LastJob = JobResult{};
  uGlobal::JobFolder folder;
  LastJob.jobFolder = folder.Path();
  try {
    body(folder, LastJob);
  } catch (...) {
    // A folder that holds nothing is no help to anyone.
    if (uGlobal::FolderIsEmpty(folder.Path()) && folder.Remove()) LastJob.jobFolder.clear();
    throw;
  }
  return LastJob;
}

std::string VerdictOf(const JobResult& job) {
  return job.header.verdict == HeaderVerdict::kNoFile ? std::string() : VerdictText(job.header);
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
  const char* noRecords = uGlobal::ByLanguage(language, kNoRecords);
  if (!noRecords) return {};
  if (job.outcome == JobOutcome::kNoRecords) return noRecords;
  if (job.outcome != JobOutcome::kCut) return {};
  std::string line = uGlobal::Filled(uGlobal::ByLanguage(language, kCutIn), {RecordNumberText(job.cutRecord)});
  line += job.cutRecord > 0 ? uGlobal::Filled(uGlobal::ByLanguage(language, kCutTables), {RecordNumberText(job.cutRecord - 1)})
                            : std::string(uGlobal::ByLanguage(language, kCutNoTable));
  return line + uGlobal::Filled(uGlobal::ByLanguage(language, kDumpKept), {job.dumpFile});
}

std::string TakenInPartLine(int32_t language, const JobResult& job) {
  const char* pattern = uGlobal::ByLanguage(language, kTakenInPart);
  if (!pattern || !job.dumpFull || job.bytesReceived > 0) return {};
  return uGlobal::Filled(pattern, {std::to_string(kLargestDump)});
}

std::string KeptAfterErrorLine(int32_t language, const JobResult& job) {
  const char* dumpKept = uGlobal::ByLanguage(language, kDumpKept);
  if (!dumpKept) return {};
  std::string line;
  if (!job.dumpFile.empty()) line = uGlobal::Filled(dumpKept, {job.dumpFile});
  if (!job.jobFolder.empty()) {
    if (!line.empty()) line += ' ';
    line += uGlobal::Filled(uGlobal::ByLanguage(language, kFolderKept), {job.jobFolder});
  }
  return line;
}

JobResult ReadOutZuzazo(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex) {
  return RunJob([&](uGlobal::JobFolder& folder, JobResult& job) {
    ArchiveSidecar sidecar;
    sidecar.port = PortDeviceName(port);
    sidecar.baud = baud;
    sidecar.settings = SettingsInUse();
    ReceptionResult reception;
    try {
      reception = ReceiveDump(port, baud);
    } catch (const std::exception& e) {
      // What came before the error is kept as well, when the dump file holds any of it.
      try {
        if (uGlobal::FileExists(uGlobal::DumpFilePath()) && uGlobal::InputFile(uGlobal::DumpFilePath()).Size() > 0) {
          sidecar.outcome = std::string("broken off: ") + e.what();
          job.dumpFile = StoreInArchive(uGlobal::DumpFilePath(), sidecar, uGlobal::ArchiveSize).dumpFile;
        }
      } catch (...) {
        // The reception's error is the one the user sees; the job folder keeps the dump.
      }
      throw;
    }
    // The archive names the port that was read, also one given as a device.
    if (!reception.port.empty()) sidecar.port = reception.port;
    job.bytesReceived = reception.bytes;
    job.userBreak = reception.userBreak;
    job.dumpFull = reception.full;
    if (!reception.portOpened || reception.bytes == 0) {
      if (!reception.portOpened) {
        job.outcome = JobOutcome::kPortNotOpened;
        job.portFailure = reception.portFailure;
      } else {
        job.outcome = reception.userBreak ? JobOutcome::kUserBreak : JobOutcome::kTimeOut;
      }
      if (folder.Remove()) job.jobFolder.clear();
      return;
    }
    // Every dump that brought a byte is kept before anything else happens to it.
    sidecar.outcome = reception.userBreak ? "cut by the user" : reception.full ? "stopped at the largest size" : "received";
    const ArchiveEntry entry = StoreInArchive(uGlobal::DumpFilePath(), sidecar, uGlobal::ArchiveSize);
    job.dumpFile = entry.dumpFile;
    sidecar = LoadSidecar(entry);
    try {
      SplitAndConvertDump(folder, fileName, filterIndex, job);
    } catch (const std::exception& e) {
      sidecar.verdict = VerdictOf(job);
      sidecar.outcome = std::string("error: ") + e.what();
      sidecar.tables = job.tables;
      try {
        UpdateSidecar(entry, sidecar);
      } catch (...) {
        // The error of the job is the one the user sees; the dump itself is safe.
      }
      throw;
    }
    sidecar.verdict = VerdictOf(job);
    sidecar.outcome = OutcomeText(job);
    sidecar.tables = job.tables;
    UpdateSidecar(entry, sidecar);
  });
}

JobResult ConvertDumpFile(const std::string& dumpFile, const std::string& fileName, uint8_t filterIndex) {
  return RunJob([&](uGlobal::JobFolder& folder, JobResult& job) {
    job.dumpFile = dumpFile;
    bool shared = false;
    try {
      // A dump file is only read by the job: it gets the file itself as its dump where it can.
      shared = uGlobal::ShareBounded(dumpFile, uGlobal::DumpFilePath(), kLargestDump, &job.dumpFull).shared;
    } catch (const uGlobal::EInOutError& e) {
      if (e.Code() != uGlobal::EInOutError::kFileNotFound || e.Path() != dumpFile) throw;
      job.outcome = JobOutcome::kNoData;
      job.dumpFile.clear();
      if (folder.Remove()) job.jobFolder.clear();
      return;
    }
    try {
      SplitAndConvertDump(folder, fileName, filterIndex, job);
    } catch (...) {
      // The job folder stays for the user to look into: its dump must be no way into the file
      // given. A copy of its own takes the shared name's place, or else the name goes: the
      // dump is where the user keeps it.
      if (shared && !uGlobal::UnshareFile(uGlobal::DumpFilePath())) uGlobal::DeleteFileAt(uGlobal::DumpFilePath());
      throw;
    }
  });
}

JobResult ConvertStoredDump(int32_t, int32_t, const std::string& fileName, uint8_t filterIndex) {
  LastJob = JobResult{};  // an archive that cannot be read names no dump of an earlier job
  const std::vector<ArchiveEntry> entries = ListArchive();
  if (entries.empty()) return LastJob;
  return ConvertDumpFile(entries.front().dumpFile, fileName, filterIndex);
}

}  // namespace uZRControl
