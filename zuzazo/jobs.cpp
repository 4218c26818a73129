// The two readout jobs: from the logger, and from the dump already on disk.
#include "report.h"
#include "uZRControl.h"

namespace uZRControl {

namespace {

const uGlobal::Texts kFinished = {"Übertragung beendet.", "Transfer finished.", "Transfert terminé."};

// Header check, split and conversion of the dump on disk; on success the status line and the
// removal of every intermediate file. Errors leave all that was made so far on disk.
void SplitAndConvertDump(const std::string& fileName, uint8_t filterIndex) {
  if (!ReadDumpDirectory()) return;
  if (!SplitDump(fileName, filterIndex)) return;

  if (uGlobal::MainFrm) {
    if (const char* text = uGlobal::ByLanguage(uGlobal::MainFrm->Language, kFinished)) uGlobal::ShowStatus(text);
  }
  if (OnDumpConverted) OnDumpConverted(uGlobal::DumpFilePath());
  // A deletion that fails is passed over.
  for (const std::string& name : RecordFiles) {
    if (uGlobal::FileExists(name)) uGlobal::DeleteFileAt(name);
  }
  for (const std::string& scratch : {uGlobal::DumpFilePath(), uGlobal::TextFilePath()}) {
    if (uGlobal::FileExists(scratch)) uGlobal::DeleteFileAt(scratch);
  }
}

}  // namespace

void ReadOutZuzazo(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex) {
  if (!ReceiveDump(port, baud)) return;
  SplitAndConvertDump(fileName, filterIndex);
}

void ConvertStoredDump(int32_t, int32_t, const std::string& fileName, uint8_t filterIndex) {
  SplitAndConvertDump(fileName, filterIndex);
}

}  // namespace uZRControl
