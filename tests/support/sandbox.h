// The fixture of every suite: a test runs with every process-wide hook of the program in a
// known state, and leaves none of them behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dump_builder.h"
#include "fake_clock.h"
#include "fake_frame.h"
#include "jobs.h"
#include "memory_settings_store.h"

namespace zrtest {

// Every setting 0 or empty, as before the program's first LoadSettings.
void ClearSettings();

// For the test's lifetime: MainFrm is frame_ (German); the scratch folder is folder_, a fresh
// folder, and the dump archive is archive_, another; LastJob is empty; the settings store is
// settings_, an empty in-memory key; the clock is the system's (UseFakeClock puts clock_ in
// its place); the port opener is the default one (a test may put its own in place); the
// settings hold their defaults; RecordFiles and DumpDirectory are as at the program's start.
// Afterwards every hook is the platform's own again. The suites of the command line hand its
// runs these fakes and folders instead (CliSandbox, cli_run.h).
class Sandbox : public testing::Test {
 public:
  // What a suite wants instead of the in-memory defaults.
  struct Setup {
    bool platformScratch = false;    // the platform's own scratch and archive folders instead of folder_
    bool platformSettings = false;   // the platform's settings store (registry, file) instead of settings_
    bool settingsAsAtStart = false;  // every setting 0 or empty, as before the program's first
                                     // LoadSettings, instead of the defaults
  };

 protected:
  Sandbox() : Sandbox(Setup{}) {}
  explicit Sandbox(const Setup& setup);
  ~Sandbox() override;

  // Where a reception keeps the dump it received: an entry of the archive, which the
  // stored-dump job takes when it is the newest.
  std::string StoredDumpPath() const { return archive_.File("20260101-000000-COM1.dat"); }

  // Puts clock_ in place of the system's clock, started anew at start, and lets frame_'s
  // waits and dialogs move it.
  void UseFakeClock(uint32_t start = 1000);

  // The context of a job of the test, built as a front end builds it from its settings:
  // frame_, folder_ for the job folders, archive_ with the settings' cap, and tables named name
  // with the settings' values as file type filterIndex, captioned in frame_'s language.
  uZRControl::JobContext JobContextFor(const std::string& name, uint8_t filterIndex);
  // What job did, handed context; its error passes on as the job raised it, with what the job
  // had done up to it in failedJob_.
  template <typename Job>
  uZRControl::JobResult RunJob(const uZRControl::JobContext& context, Job&& job) {
    try {
      return job(context);
    } catch (const uZRControl::EJobFailed& failed) {
      failedJob_ = failed.Job();
      failed.Raise();
    }
  }
  // The job on the dump file dumpFile, with JobContextFor(name, filterIndex), through RunJob.
  uZRControl::JobResult ConvertFile(const std::string& dumpFile, const std::string& name, uint8_t filterIndex);
  uZRControl::JobResult failedJob_;

  TempFolder folder_;
  TempFolder archive_;
  uGlobal::ScopedMemorySettings settings_;
  FakeClock clock_;
  FakeFrame frame_{1};
};

}  // namespace zrtest
