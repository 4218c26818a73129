// The fixture of every suite: installing the program's process-wide hooks and putting the
// platform's own back.
#include "sandbox.h"

#include "dump_archive.h"
#include "process_routines.h"
#include "serial_port.h"
#include "uZRControl.h"

namespace zrtest {

void ClearSettings() {
  // Every value 0 or empty; what the last loading could not read stays as it was.
  uGlobal::Settings cleared;
  cleared.unreadAtLoad = uGlobal::GlobalSettings().unreadAtLoad;
  uGlobal::SetGlobalSettings(cleared);
}

namespace {

// Every hook back to the platform's own.
void RestorePlatformHooks() {
  uGlobal::MainFrm = nullptr;
  uZRControl::ClosePort();
  uZRControl::SetPortOpener({});
  uZRControl::SetClock(nullptr);
  uGlobal::SetSettingsStoreFactory({});
  uGlobal::SetScratchFolder("");
  uZRControl::SetArchiveFolder("");
}

}  // namespace

Sandbox::Sandbox(const Setup& setup) {
  // settings_ is in place already: the defaults come from loading its empty key, which
  // leaves no trace in it.
  uZRControl::ClosePort();
  uZRControl::SetPortOpener({});
  uZRControl::SetClock(nullptr);
  uGlobal::SetScratchFolder(setup.platformScratch ? std::string() : folder_.Path());
  if (!setup.platformScratch) uZRControl::SetArchiveFolder(archive_.Path());
  uZRControl::LastJob = uZRControl::JobResult{};
  uGlobal::LoadSettings();
  settings_->opened = 0;
  if (setup.settingsAsAtStart) ClearSettings();
  if (setup.platformSettings) uGlobal::SetSettingsStoreFactory({});
  uZRControl::RecordFiles.clear();
  uZRControl::DumpDirectory.Fill(0);
  uGlobal::MainFrm = &frame_;
}

Sandbox::~Sandbox() { RestorePlatformHooks(); }

uZRControl::JobContext Sandbox::JobContextFor(const std::string& name, uint8_t filterIndex) {
  const uGlobal::Settings settings = uGlobal::GlobalSettings();
  uZRControl::JobContext context;
  context.frame = &frame_;
  context.jobFolders = folder_.Path();
  context.archiveFolder = archive_.Path();
  context.archiveKeep = settings.archiveSize;
  context.tables = uZRControl::TableRequest{name, uZRControl::TableSettingsOf(settings, filterIndex), frame_.Language};
  return context;
}

uZRControl::JobResult Sandbox::ConvertFile(const std::string& dumpFile, const std::string& name, uint8_t filterIndex) {
  return RunJob(JobContextFor(name, filterIndex),
                [&](const uZRControl::JobContext& context) { return uZRControl::ConvertDump(context, dumpFile); });
}

void Sandbox::UseFakeClock(uint32_t start) {
  clock_.Reset(start);
  frame_.clock = &clock_;
  uZRControl::SetClock(&clock_);
}

}  // namespace zrtest
