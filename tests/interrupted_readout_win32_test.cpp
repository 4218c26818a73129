// The window's next job after a readout that was killed: what its job folder held goes into
// the archive as interrupted and the status box says so; a folder whose job still runs, as
// its lock shows, is left alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "dump_archive.h"
#include "dump_builder.h"
#include "dialogs_win32.h"
#include "sandbox.h"
#include "scripted_port.h"
#include "uMainFrm.h"
#include "win32_text.h"

namespace {

namespace fs = std::filesystem;
using zrtest::ReadFileBytes;
using zrtest::WriteFileBytes;

class InterruptedReadoutWindow : public zrtest::Sandbox {
 protected:
  InterruptedReadoutWindow() { ApplicationTitle = "Vazorevuviz OV"; }
  void TearDown() override { window_.reset(); }
  std::unique_ptr<TMainFrm> window_;
};

// The window's readout (whose port here cannot be opened) and its conversion of the newest dump.
class InterruptedReadoutCommand : public InterruptedReadoutWindow, public testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Commands, InterruptedReadoutCommand, testing::Values(kIdAuslesen1, kIdBINDateiwandeln1));

TEST_P(InterruptedReadoutCommand, TheNextJobArchivesWhatAKilledReadoutHeld) {
  const int command = GetParam();
  UseFakeClock();
  zrtest::PortScript port(clock_, {});
  port.failOpen = true;
  port.InstallOpener();
  // The window runs already when the readout is killed: its next job finds it.
  window_ = std::make_unique<TMainFrm>(GetModuleHandleW(nullptr));
  window_->Show(SW_SHOWNOACTIVATE);
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, folder_.File("m.txt"), 1}; };
  const std::string dump = zrtest::AsString(uZRControl::BuildDump({zrtest::SmallRecord(1), zrtest::SmallRecord(2)}));
  const std::string held = dump.substr(0, dump.size() - 7);  // the last bytes never came
  // The killed readout's folder, its lock file with the note it wrote and nobody holding it,
  // and the partial copy in the archive of another run killed while it stored a dump.
  const std::string killed = folder_.File("job-0123456789ab");
  fs::create_directory(uGlobal::PathOf(killed));
  WriteFileBytes(killed + "\\LUPTEMP.DAT", held);
  WriteFileBytes(uGlobal::JobFolderLock(killed), std::string("read\nport \\\\.\\COM3\nbaud 9600\n"));
  const std::string partial = archive_.File("20270101-000000-COM3.dat.~0123456789ab");
  WriteFileBytes(partial, held.substr(0, 100));
  // A readout that runs meanwhile: its lock is held.
  const std::string running = folder_.File("job-ba9876543210");
  fs::create_directory(uGlobal::PathOf(running));
  WriteFileBytes(running + "\\LUPTEMP.DAT", std::string("still coming"));
  uGlobal::FileLock runningLock(uGlobal::JobFolderLock(running));

  SendMessageW(window_->Handle(), WM_COMMAND, command, 0);

  const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive(archive_.Path());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(ReadFileBytes(entries[0].dumpFile), held);
  const uZRControl::ArchiveSidecar sidecar = uZRControl::LoadSidecar(entries[0]);
  EXPECT_EQ(sidecar.outcome, "interrupted while receiving");
  EXPECT_EQ(sidecar.port, "\\\\.\\COM3");
  EXPECT_EQ(sidecar.baud, 9600);
  const std::string time = sidecar.time.substr(0, 10) + " " + sidecar.time.substr(11, 8) + " UTC";
  const std::string said = "Ein unterbrochenes Auslesen wurde gefunden und als unterbrochen archiviert: " +
                           std::to_string(held.size()) + " Bytes, das letzte um " + time + " empfangen, in " +
                           entries[0].dumpFile + ".";
  const std::string status = zrtest::WindowText(window_->Memo1);
  EXPECT_EQ(status.rfind(said, 0), 0u) << status;
  // The job went on (with the newest dump received, the one found, or with the port it could
  // not open) and told what came of it.
  EXPECT_GT(status.size(), said.size() + 1) << status;
  if (command == kIdAuslesen1) {
    EXPECT_NE(port.openedPortNr, -1) << "the readout went on to its port";
  }
  EXPECT_FALSE(fs::exists(uGlobal::PathOf(killed)));
  EXPECT_FALSE(fs::exists(uGlobal::PathOf(uGlobal::JobFolderLock(killed))));
  EXPECT_FALSE(fs::exists(uGlobal::PathOf(partial)));
  EXPECT_EQ(ReadFileBytes(running + "\\LUPTEMP.DAT"), "still coming");
}

TEST_F(InterruptedReadoutWindow, TheWindowTellsAtItsStartWhatItFound) {
  const std::string killed = folder_.File("job-0123456789ab");
  fs::create_directory(uGlobal::PathOf(killed));
  WriteFileBytes(killed + "\\LUPTEMP.DAT", std::string(3000, 'x'));
  WriteFileBytes(uGlobal::JobFolderLock(killed), std::string("read\nport \\\\.\\COM3\nbaud 9600\nreceived\n"));
  window_ = std::make_unique<TMainFrm>(GetModuleHandleW(nullptr));
  window_->Show(SW_SHOWNOACTIVATE);
  const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive(archive_.Path());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(uZRControl::LoadSidecar(entries[0]).outcome, "interrupted before its conversion");
  const std::string status = zrtest::WindowText(window_->Memo1);
  EXPECT_EQ(status.rfind("Ein unterbrochenes Auslesen wurde gefunden und als unterbrochen archiviert: 3000 Bytes, ", 0), 0u)
      << status;
  EXPECT_NE(status.find(entries[0].dumpFile), std::string::npos) << status;
  EXPECT_FALSE(fs::exists(uGlobal::PathOf(killed)));
}

}  // namespace
