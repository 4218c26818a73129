/*
 * Runs the command line inside the test process and catches any reach past the platform it was
 * given. RunCli collects both output streams in strings and returns them with the exit status.
 * CliSandbox builds that platform from the sandbox's folders and settings store, then installs a
 * process clock, port opener and, unless platformSettings is set, settings factory that record a
 * test failure when used. UseFakeClock has to come before the run that is to see the fake time.
 */
#include "cli_run.h"

#include <sstream>
#include <utility>

#include "cli.h"
#include "clock.h"
#include "files.h"
#include "serial_link.h"

namespace zrtest {

CliRun RunCli(const std::vector<std::string>& args, const zuzazo::Platform& platform) {
  std::ostringstream out;
  std::ostringstream err;
  zuzazo::Console console{out, err};
  const int status = zuzazo::RunCommandLine(args, console, platform);
  return {status, out.str(), err.str()};
}

std::string Utf8(const std::filesystem::path& path) { return uGlobal::Utf8Of(path); }

zuzazo::Platform PlatformWith(const std::string& jobFolders, const std::string& archiveFolder,
                              uGlobal::SettingsStoreOpener openSettings) {
  zuzazo::Platform platform;
  platform.jobFolders = jobFolders;
  platform.archiveFolder = archiveFolder;
  platform.openSettings = std::move(openSettings);
  return platform;
}

namespace {

// The process's clock while a CLI suite runs: a run that reads it reached past its platform.
class UnhandedClock final : public uZRControl::Clock {
 public:
  uint32_t TickCount() override {
    ADD_FAILURE() << "the command line read the process's clock, not its platform's";
    // ADD_FAILURE only records the failure and execution goes on, so a value still has to come
    // back.
    return 0;
  }
  void Sleep(uint32_t) override { ADD_FAILURE() << "the command line paused on the process's clock, not its platform's"; }
};

}  // namespace

CliSandbox::CliSandbox(const Setup& setup)
    : Sandbox(setup),
      platform_(setup.platformScratch ? PlatformWith("", "") : PlatformWith(folder_.Path(), archive_.Path())) {
  if (!setup.platformSettings) platform_.openSettings = settings_.Opener();
  // The process's own hooks fail the test when reached: a run works with its platform alone.
  static UnhandedClock unhanded;
  uZRControl::SetClock(&unhanded);
  uZRControl::SetPortOpener([](int32_t, uZRControl::PortOpenFailure&) -> std::unique_ptr<uZRControl::SerialPort> {
    ADD_FAILURE() << "the command line opened a port by the process's opener, not its platform's";
    return nullptr;
  });
  // With platformSettings the platform's opener stays empty, so the process's factory is left as
  // it is.
  if (!setup.platformSettings) {
    uGlobal::SetSettingsStoreFactory([]() -> std::unique_ptr<uGlobal::SettingsStore> {
      ADD_FAILURE() << "the command line opened the process's settings store, not its platform's";
      throw uGlobal::ERegistryError::CannotCreateKey("LUP\\DUZORUZU");
    });
  }
}

void CliSandbox::UseFakeClock(uint32_t start) {
  clock_.Reset(start);
  frame_.clock = &clock_;
  platform_.clock = &clock_;
}

}  // namespace zrtest
