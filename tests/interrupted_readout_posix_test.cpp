// A readout whose process is killed (SIGKILL) while it receives, while it copies the dump into
// the archive, and while it converts: the next job finds its folder, archives what it holds
// as interrupted and says so, and nothing of it stays behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dump_archive.h"
#include "cli_run.h"
#include "dump_builder.h"
#include "folder_names.h"
#include "process_routines.h"
#include "sandbox.h"
#include "scripted_port.h"
#include "uZRControl.h"

namespace uZRControl {
namespace {

namespace fs = std::filesystem;
using zrtest::AsString;
using zrtest::ReadFileBytes;

// Records of 200 rows each, enough of them that the dump is copied into the archive in
// several pieces.
Bytes LargeDump() {
  const std::vector<RecordRow> rows = zrtest::ManyRows();
  std::vector<Bytes> records;
  for (int n = 0; n < 40; ++n) records.push_back(BuildRecord("Halle " + std::to_string(n) + "\r", RecordKind::kDevice, rows));
  return BuildDump(records);
}

// A frame that ends the process as a kill would once the reception has counted `at` bytes.
class KillingFrame : public zrtest::FakeFrame {
 public:
  explicit KillingFrame(uint32_t at) : FakeFrame(2), at_(at) {}
  void SetProgress(uint32_t bytes, uint32_t announced) override {
    if (bytes >= at_) ::raise(SIGKILL);
    FakeFrame::SetProgress(bytes, announced);
  }

 private:
  uint32_t at_;
};

class InterruptedReadout : public zrtest::Sandbox {
 protected:
  // What a run of zuzazo is handed: the sandbox's folders and store.
  zuzazo::Platform Platform() const { return zrtest::PlatformWith(folder_.Path(), archive_.Path(), settings_.Opener()); }
  // The names in folder that begin with prefix (or hold part), sorted.
  static std::vector<std::string> Names(const std::string& folder, const std::string& part) {
    std::vector<std::string> names;
    for (const std::string& name : zrtest::NamesIn(folder)) {
      if (name.find(part) != std::string::npos) names.push_back(name);
    }
    return names;
  }
};

TEST_F(InterruptedReadout, TheNextJobArchivesWhatAKilledReadoutHeld) {
  const Bytes dump = LargeDump();
  ASSERT_GT(dump.size(), 2u * 65536u);
  enum class Kill { kMidTransfer, kArchiveCopy, kConversion };
  const struct {
    const char* name;
    Kill kill;
    const char* outcome;   // the sidecar's, after the next job
    bool whole;            // the job folder held the whole dump when the reader was killed
  } cases[] = {
      {"mid-transfer", Kill::kMidTransfer, "interrupted while receiving", false},
      {"during the archive copy", Kill::kArchiveCopy, "interrupted before its conversion", true},
      {"during the conversion", Kill::kConversion, "interrupted while converting", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(archive_.Path());
    fs::create_directory(archive_.Path());
    const std::string jobs = folder_.File("jobs-" + std::to_string(static_cast<int>(c.kill)));
    fs::create_directory(jobs);
    fs::permissions(jobs, fs::perms::owner_all);

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The reader: the dump arrives in pieces of 1000 bytes, 10 ms apart.
      UseFakeClock();
      std::vector<zrtest::PortScript::Arrival> arrivals;
      for (std::size_t at = 0; at < dump.size(); at += 1000) {
        arrivals.push_back({100 + at / 100, Bytes(dump.begin() + at, dump.begin() + std::min(dump.size(), at + 1000))});
      }
      zrtest::PortScript script(clock_, arrivals);
      KillingFrame frame(c.kill == Kill::kMidTransfer ? static_cast<uint32_t>(dump.size() / 2) : UINT32_MAX);
      frame.clock = &clock_;
      JobContext context;
      context.frame = &frame;
      context.clock = &clock_;
      context.openPort = [&script](int32_t, PortOpenFailure&) { return script.Open(); };
      context.jobFolders = jobs;
      context.archiveFolder = archive_.Path();
      int pieces = 0;
      context.onStep = [&](JobContext::Step step) {
        if (step == JobContext::Step::kArchiveCopy && c.kill == Kill::kArchiveCopy && ++pieces == 2) ::raise(SIGKILL);
        if (step == JobContext::Step::kConversion && c.kill == Kill::kConversion) ::raise(SIGKILL);
      };
      try {
        context.tables = TableRequest{folder_.File("M.txt"), ProcessTableSettings(1), 2};
        context.port = 3;
        context.baud = 9600;
        ReadOutLogger(context);
      } catch (...) {
      }
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the reader was killed where the case says";

    // What the kill left: the job folder with what had reached the disk, and a partial copy
    // in the archive when the copy was under way.
    const std::vector<std::string> left = Names(jobs, "job-");
    ASSERT_EQ(left.size(), 2u) << "the folder and its lock";
    const std::string folder = jobs + "/" + left[0];
    const std::string held = ReadFileBytes(folder + "/LUPTEMP.DAT");
    ASSERT_GT(held.size(), 0u);
    EXPECT_EQ(held, AsString(dump).substr(0, held.size()));
    EXPECT_EQ(held.size() == dump.size(), c.whole);
    EXPECT_EQ(Names(archive_.Path(), ".dat.~").size(), c.kill == Kill::kArchiveCopy ? 1u : 0u);

    // The next job (here the conversion of the newest dump) finds it first.
    zrtest::FakeFrame next(2);
    JobContext context;
    context.frame = &next;
    context.jobFolders = jobs;
    context.archiveFolder = archive_.Path();
    context.tables = TableRequest{folder_.File("N.txt"), ProcessTableSettings(1), 2};
    const JobResult job = ConvertNewestDump(context);
    ASSERT_EQ(job.interrupted.size(), 1u);
    const uZRControl::InterruptedReadout& found = job.interrupted[0];
    EXPECT_EQ(found.size, held.size());
    const std::vector<ArchiveEntry> entries = ListArchive(archive_.Path());
    ASSERT_EQ(entries.size(), 1u) << "one entry, never a second copy of the dump";
    EXPECT_EQ(found.dumpFile, entries[0].dumpFile);
    EXPECT_EQ(ReadFileBytes(entries[0].dumpFile), held);
    const ArchiveSidecar sidecar = LoadSidecar(entries[0]);
    EXPECT_EQ(sidecar.outcome, c.outcome);
    EXPECT_EQ(sidecar.size, held.size());
    EXPECT_EQ(sidecar.time, found.time);
    EXPECT_EQ(sidecar.port, PortDeviceName(3));
    EXPECT_EQ(InterruptedReadoutsLine(2, job.interrupted),
              "An interrupted readout was found and archived as interrupted: " + std::to_string(held.size()) +
                  " bytes, the last received at " + found.time.substr(0, 10) + " " + found.time.substr(11, 8) +
                  " UTC, in " + entries[0].dumpFile + ".");
    // Nothing of the killed run stays: its folder, its lock, the partial copy.
    EXPECT_EQ(Names(jobs, "job-"), std::vector<std::string>{});
    EXPECT_EQ(Names(archive_.Path(), ".dat.~"), std::vector<std::string>{});
    // The job after it finds nothing more.
    EXPECT_TRUE(ConvertNewestDump(context).interrupted.empty());
  }
}

TEST_F(InterruptedReadout, ZuzazoSaysInOneLineWhatItFoundAndTheJsonNamesIt) {
  // A readout killed after its reception: its folder and its note, nobody holding the lock.
  const std::string dump = AsString(LargeDump());
  const std::string killed = folder_.File("job-0123456789ab");
  fs::create_directory(killed);
  zrtest::WriteFileBytes(killed + "/LUPTEMP.DAT", dump);
  zrtest::WriteFileBytes(uGlobal::JobFolderLock(killed), std::string("read\nport /dev/ttyUSB0\nbaud 115200\nreceived\n"));
  fs::create_directory(folder_.File("out"));
  const zrtest::CliRun first = zrtest::RunCli({"convert", "--lang", "en", folder_.File("out/M.txt")}, Platform());
  EXPECT_EQ(first.status, 0) << first.err;
  const std::vector<ArchiveEntry> entries = ListArchive(archive_.Path());
  ASSERT_EQ(entries.size(), 1u);
  const ArchiveSidecar sidecar = LoadSidecar(entries[0]);
  EXPECT_EQ(sidecar.outcome, "interrupted before its conversion");
  EXPECT_EQ(sidecar.port, "/dev/ttyUSB0");
  EXPECT_EQ(sidecar.baud, 115200);
  const std::string time = sidecar.time.substr(0, 10) + " " + sidecar.time.substr(11, 8) + " UTC";
  EXPECT_NE(first.err.find("zuzazo convert: An interrupted readout was found and archived as interrupted: " +
                           std::to_string(dump.size()) + " bytes, the last received at " + time + ", in " +
                           entries[0].dumpFile + ".\n"),
            std::string::npos)
      << first.err;
  // The tables are the found dump's, the newest received.
  EXPECT_TRUE(fs::exists(folder_.File("out/M000.TXT")));
  EXPECT_FALSE(fs::exists(killed));

  // With --json the document names it.
  const std::string again = folder_.File("job-0123456789ac");
  fs::create_directory(again);
  zrtest::WriteFileBytes(again + "/LUPTEMP.DAT", dump.substr(0, 2000));
  zrtest::WriteFileBytes(uGlobal::JobFolderLock(again), std::string("read\nport /dev/ttyUSB0\nbaud 9600\n"));
  const zrtest::CliRun second = zrtest::RunCli({"convert", "--json", folder_.File("out/N.txt")}, Platform());
  ASSERT_EQ(ListArchive(archive_.Path()).size(), 2u);
  const std::string newest = ListArchive(archive_.Path())[0].dumpFile;
  EXPECT_NE(second.out.find(", \"interrupted\": [{\"bytes\": 2000, \"time\": \"" +
                            LoadSidecar(ListArchive(archive_.Path())[0]).time + "\", \"dump\": \"" + newest +
                            "\", \"jobFolder\": null}]}"),
            std::string::npos)
      << second.out;
}

TEST_F(InterruptedReadout, TheArchiveListHoldsWhatAKilledReadoutReceived) {
  const std::string killed = folder_.File("job-0123456789ab");
  fs::create_directory(killed);
  zrtest::WriteFileBytes(killed + "/LUPTEMP.DAT", std::string(3000, 'x'));
  zrtest::WriteFileBytes(uGlobal::JobFolderLock(killed), std::string("read\nport /dev/ttyUSB0\nbaud 9600\n"));
  const zrtest::CliRun r = zrtest::RunCli({"archive", "--lang", "en"}, Platform());
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<ArchiveEntry> entries = ListArchive(archive_.Path());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(r.err.rfind("zuzazo archive: An interrupted readout was found and archived as interrupted: 3000 bytes, ", 0), 0u)
      << r.err;
  EXPECT_NE(r.out.find("1  " + entries[0].name + "  3000 bytes  "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  interrupted while receiving  0 tables"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(killed));
}

}  // namespace
}  // namespace uZRControl
