// Running zuzazo's command line in-process, as the CLI suites do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform.h"
#include "sandbox.h"
#include "scripted_port.h"

namespace zrtest {

// What a command line did: its exit status and what it wrote to each stream.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// Runs zuzazo with args (the command and what follows it) on platform and catches its output.
CliRun RunCli(const std::vector<std::string>& args, const zuzazo::Platform& platform);

// A platform of the system's clock and ports, with jobFolders for the jobs' folders,
// archiveFolder for the archive and the store that openSettings opens (empty: the user's).
zuzazo::Platform PlatformWith(const std::string& jobFolders, const std::string& archiveFolder,
                              uGlobal::SettingsStoreOpener openSettings = {});

// A path as the UTF-8 text the command line takes.
std::string Utf8(const std::filesystem::path& path);

// The fixture of the suites that run the command line: the sandbox, and platform_, the
// platform that the test hands each run, made of the sandbox's own: the system's clock until
// UseFakeClock puts clock_ in its place, the system's ports until UsePort hands a script's,
// folder_ for the jobs' folders and archive_ for the archive (the user's own with
// platformScratch), and settings_ for the store (the user's own with platformSettings). The
// process's clock, port opener and settings store (but the user's own) fail the test when a run
// reaches them.
class CliSandbox : public Sandbox {
 protected:
  CliSandbox() : CliSandbox(Setup{}) {}
  explicit CliSandbox(const Setup& setup);

  // Starts clock_ anew at start and hands it to the runs and to frame_'s waits and dialogs.
  void UseFakeClock(uint32_t start = 1000);
  // Hands the runs an opener of script's port for every port opened by number.
  void UsePort(PortScript& script) { platform_.openPort = script.Opener(); }
  // Runs zuzazo with args on platform_.
  CliRun RunCli(const std::vector<std::string>& args) const { return zrtest::RunCli(args, platform_); }

  zuzazo::Platform platform_;
};

}  // namespace zrtest
