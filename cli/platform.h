// The platform seam of the command line: what a run works with besides its console and its
// words, handed to RunCommandLine whole.
#pragma once

#include <memory>
#include <string>

#include "clock.h"
#include "job_context.h"
#include "main_frame.h"
#include "serial_link.h"
#include "settings_store.h"

namespace zuzazo {

// What a run of the command line works with besides its console: the clock, the opener of the
// logger's port, the folders of the jobs and of the archive, and the settings store. The
// commands take nothing of it from the process: each builds its jobs' JobContext and its
// ConsoleFrame from this one value, and loads the run's settings through openSettings.
// main hands the user's own (SystemPlatform); tests hand their fakes (a fake clock, a scripted
// port, folders of the test, an in-memory store). The run keeps no part of it beyond its end;
// the caller keeps the clock alive while the run lasts.
struct Platform {
  // The jobs' and the live line's millisecond counter and pause; none: SystemClock().
  uZRControl::Clock* clock = nullptr;
  // Opens the logger's port by its COM port number; empty: the system's port of that number
  // (PortDeviceName). A device that --port or COMPort/Pfad names is opened as that device.
  uZRControl::PortOpener openPort;
  // Where each job makes its own folder; "": the user's (ScratchFolder()).
  std::string jobFolders;
  // The dump archive; "": the user's (ArchiveFolder()).
  std::string archiveFolder;
  // Opens the settings store; empty: the user's (OpenSettingsStore()). It may raise
  // ERegistryError as OpenSettingsStore does; a load of settings then takes the defaults.
  uGlobal::SettingsStoreOpener openSettings;

  uZRControl::Clock& ClockInUse() const { return clock ? *clock : uZRControl::SystemClock(); }
  // The folders as the jobs take them: "" resolved to the user's, made when missing.
  std::string JobFolders() const;
  std::string ArchiveFolder() const;
  std::unique_ptr<uGlobal::SettingsStore> OpenSettings() const;
  // A job's context with this platform's clock, opener and folders, showing on frame; its
  // tables, port, speed and the archive's cap are the command's to fill in.
  uZRControl::JobContext JobContextFor(uGlobal::MainFrame& frame) const;
};

// The user's own: the system's clock and ports, the user's job folders, archive and settings
// store (the registry key on Windows, the settings file elsewhere).
Platform SystemPlatform();

}  // namespace zuzazo
