// The two readout jobs: from the logger, and from the dump already on disk.
#include "uZRControl.h"

#include <cstdio>

namespace uZRControl {

std::function<void(const JobResult& job)> OnDumpConverted;

namespace {

const uGlobal::Texts kFinished = {"Übertragung beendet.", "Transfer finished.", "Transfert terminé."};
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
// The dump is kept in %s.
const uGlobal::Texts kDumpKept = {"Der Dump bleibt in %s.", "The dump is kept in %s.",
                                  "Le dump est conservé dans %s."};

std::string Filled(const char* pattern, const std::string& value) {
  std::string text = pattern;
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

std::string ThreeDigits(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", number);
  return text;
}

// Deletes the record files and the scratch text; a deletion that fails is passed over.
void DeleteIntermediateFiles(const std::vector<std::string>& recordFiles) {
  for (const std::string& name : recordFiles) {
    if (uGlobal::FileExists(name)) uGlobal::DeleteFileAt(name);
  }
  if (uGlobal::FileExists(uGlobal::TextFilePath())) uGlobal::DeleteFileAt(uGlobal::TextFilePath());
}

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
  SplitResult split;
  try {
    split = SplitDump(fileName, filterIndex);
  } catch (const EDumpCut& cut) {
    // The records before the cut were whole and converted; what the cut record holds is
    // still in the dump, which stays for another try.
    job.outcome = JobOutcome::kCut;
    job.cutRecord = cut.Record();
    for (int n = 0; n < cut.Record() && n < static_cast<int>(RecordFiles.size()); ++n) {
      std::string table = TableFileName(RecordFiles[static_cast<std::size_t>(n)], filterIndex);
      if (!table.empty()) job.tables.push_back(std::move(table));
    }
    DeleteIntermediateFiles(RecordFiles);
    return job;
  }
  job.tables = std::move(split.tables);
  if (split.recordFiles.empty()) {
    // A header that names no record is no transfer to report as finished; the dump stays.
    job.outcome = JobOutcome::kNoRecords;
    DeleteIntermediateFiles({});
    return job;
  }
  job.outcome = JobOutcome::kDone;

  if (uGlobal::MainFrm) {
    if (const char* text = uGlobal::ByLanguage(uGlobal::MainFrm->Language, kFinished)) uGlobal::ShowStatus(text);
  }
  if (OnDumpConverted) OnDumpConverted(job);
  DeleteIntermediateFiles(split.recordFiles);
  if (uGlobal::FileExists(job.dumpFile)) uGlobal::DeleteFileAt(job.dumpFile);
  return job;
}

}  // namespace

std::string OutcomeLine(int32_t language, const JobResult& job) {
  const char* noRecords = uGlobal::ByLanguage(language, kNoRecords);
  if (!noRecords) return {};
  if (job.outcome == JobOutcome::kNoRecords) return noRecords;
  if (job.outcome != JobOutcome::kCut) return {};
  std::string line = Filled(uGlobal::ByLanguage(language, kCutIn), ThreeDigits(job.cutRecord));
  line += job.cutRecord > 0 ? Filled(uGlobal::ByLanguage(language, kCutTables), ThreeDigits(job.cutRecord - 1))
                            : std::string(uGlobal::ByLanguage(language, kCutNoTable));
  return line + Filled(uGlobal::ByLanguage(language, kDumpKept), job.dumpFile);
}

JobResult ReadOutZuzazo(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex) {
  const ReceptionResult reception = ReceiveDump(port, baud);
  JobResult job;
  job.bytesReceived = reception.bytes;
  job.userBreak = reception.userBreak;
  job.dumpFull = reception.full;
  if (!reception.portOpened) {
    job.outcome = JobOutcome::kPortNotOpened;
    job.portFailure = reception.portFailure;
    return job;
  }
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
