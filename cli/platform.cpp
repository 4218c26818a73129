// The command line's platform: the folders and the store it was handed, or the user's own.
#include "platform.h"

#include "dump_archive.h"
#include "files.h"

namespace zuzazo {

// An empty folder name or settings opener is replaced by the user's own at each call, not once at
// the start; JobContextFor, by contrast, hands the folders and the port opener on as they are set.
std::string Platform::JobFolders() const { return jobFolders.empty() ? uGlobal::ScratchFolder() : jobFolders; }

std::string Platform::ArchiveFolder() const {
  return archiveFolder.empty() ? uZRControl::ArchiveFolder() : archiveFolder;
}

std::unique_ptr<uGlobal::SettingsStore> Platform::OpenSettings() const {
  return openSettings ? openSettings() : uGlobal::OpenSettingsStore();
}

uZRControl::JobContext Platform::JobContextFor(uGlobal::MainFrame& frame) const {
  uZRControl::JobContext context;
  // The context keeps a pointer to the frame, so the frame must outlive its use.
  context.frame = &frame;
  context.clock = &ClockInUse();
  context.openPort = openPort;
  context.jobFolders = jobFolders;
  context.archiveFolder = archiveFolder;
  return context;
}

Platform SystemPlatform() {
  Platform platform;
  platform.clock = &uZRControl::SystemClock();
  platform.openSettings = uGlobal::OpenSettingsStore;
  return platform;
}

}  // namespace zuzazo
