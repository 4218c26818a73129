// Fault tests: a cable pulled mid-dump, a full scratch disk while receiving and while
// converting, an output folder that is missing or read-only, a settings file that cannot be
// read or written, a dump cut anywhere. Each shows the user's message and what stays on disk.
#include <gtest/gtest.h>

#include <errno.h>
#include <pty.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "dump_format.h"
#include "process_routines.h"
#include "sandbox.h"
#include "scripted_port.h"
#include "serial_port.h"
#include "settings_store_posix.h"
#include "uZRControl.h"

namespace {

namespace fs = std::filesystem;
using uZRControl::Bytes;
using uZRControl::RecordKind;
using zrtest::ErrorOf;
using zrtest::ReadFileBytes;

// Three records of all kinds, a few kilobytes each, so that the tables are larger than the
// dump and a small disk fills while converting.
Bytes SampleDump(std::vector<Bytes>* records = nullptr) {
  const std::vector<uZRControl::RecordRow> rows = zrtest::ManyRows();
  std::vector<Bytes> made = {
      uZRControl::BuildRecord("Halle 1.2\r", RecordKind::kDevice, rows),
      uZRControl::BuildRecord("Diagnose", RecordKind::kDiagnosis, rows),
      uZRControl::BuildUnknownRecord("Fremd", 0x58, "x.y\r\nz"),
  };
  if (records) *records = made;
  return uZRControl::BuildDump(made);
}

// A small tmpfs mounted for the test's lifetime (only root may mount; the test skips else).
class SmallDisk {
 public:
  SmallDisk(const std::string& path, const std::string& options) : path_(path) {
    fs::create_directories(path);
    mounted_ = ::mount("zr-test", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  // Makes the mounted disk read-only.
  bool MakeReadOnly() {
    return ::mount("zr-test", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::string path_;
  bool mounted_ = false;
};

class Faults : public zrtest::Sandbox {
 protected:
  Faults() {
    uGlobal::DecimalChar = ",";
    for (int k = 0; k < 21; ++k) uGlobal::DecimalsDevice[k] = uGlobal::DecimalsDiagnosis[k] = k % 3;
  }
};

TEST_F(Faults, CablePulledMidDumpKeepsWhatCame) {
  int master = -1, slave = -1;
  char name[256] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0) << errno;
  const std::string device = name;
  ::close(slave);
  uZRControl::SetPortOpener(
      [device](int32_t, uZRControl::PortOpenFailure&) { return uZRControl::OpenSerialDevice(device); });

  std::vector<Bytes> records;
  const Bytes dump = SampleDump(&records);
  const std::size_t sent = 1024 + records[0].size() + 100;  // the first record and a bit more
  std::thread logger([&] {
    // The logger begins once the port is open and purged, then the cable is pulled.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::size_t done = 0;
    while (done < sent) {
      const ssize_t n = ::write(master, dump.data() + done, sent - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(master);
  });
  const std::string out = folder_.File("Messung.csv");
  uZRControl::JobResult job;
  const std::string error = ErrorOf([&] { job = uZRControl::ReadOutZuzazo(1, 115200, out, 2); });
  logger.join();

  // The dump ends inside the second record: a cut dump, no error.
  EXPECT_EQ(error, "");
  EXPECT_EQ(job.outcome, uZRControl::JobOutcome::kCut);
  EXPECT_EQ(job.cutRecord, 1);
  // Every byte that came is in the archive, in order; the first record's table is whole; the
  // job folder with the record files is gone, as after every outcome without an error.
  const std::string came = zrtest::AsString(Bytes(dump.begin(), dump.begin() + sent));
  EXPECT_EQ(ReadFileBytes(job.dumpFile), came);
  EXPECT_EQ(job.jobFolder, "");
  EXPECT_EQ(job.tables, std::vector<std::string>{folder_.File("Messung000.CSV")});
  EXPECT_TRUE(uGlobal::FileExists(folder_.File("Messung000.CSV")));
  EXPECT_FALSE(uGlobal::FileExists(folder_.File("Messung000")));
  EXPECT_FALSE(uGlobal::FileExists(folder_.File("Messung001.CSV")));
  EXPECT_NE(frame_.LastLine(), "Übertragung beendet.");
}

// A frame that fills the disk at path once the reception shows its ready line: another
// program takes the room after the readout began.
class FillingFrame : public zrtest::FakeFrame {
 public:
  explicit FillingFrame(const std::string& path) : path_(path) {}
  void SetStatusLine(const std::string& text) override {
    if (lines.empty()) {
      std::FILE* filler = std::fopen((path_ + "/filler").c_str(), "wb");
      const std::string block(4096, 'f');
      while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
      }
      if (filler) std::fclose(filler);
      // A little room stays: the start of the dump reaches the disk.
      std::error_code ec;
      fs::resize_file(path_ + "/filler", fs::file_size(path_ + "/filler", ec) - 8192, ec);
    }
    FakeFrame::SetStatusLine(text);
  }

 private:
  std::string path_;
};

TEST_F(Faults, ScratchDiskTooSmallIsToldBeforeTheLoggerSends) {
  const std::string disk = folder_.File("disk");
  SmallDisk small(disk, "size=8k,mode=0700");
  if (!small.Mounted()) GTEST_SKIP() << "mounting a small disk needs root";

  UseFakeClock();
  zrtest::PortScript script(clock_, {{100, SampleDump()}});
  uZRControl::JobResult job;
  std::string explanation;
  try {
    // The job's folder goes on the small disk.
    uZRControl::JobContext context;
    context.frame = &frame_;
    context.clock = &clock_;
    context.openPort = script.Opener();
    context.jobFolders = disk;
    context.archiveFolder = archive_.Path();
    context.tables = uZRControl::TableRequest{folder_.File("M.txt"), uZRControl::ProcessTableSettings(1), 2};
    context.port = 1;
    context.baud = 9600;
    uZRControl::ReadOutLogger(context);
  } catch (const uZRControl::EJobFailed& failed) {
    job = failed.Job();
    try {
      failed.Raise();
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), "Zu wenig Speicherplatz");
      explanation = uZRControl::JobErrorExplanation(2, e, job);
    }
  }
  // Told before the port is opened and the ready line asks the logger to send; nothing stays.
  EXPECT_EQ(script.opens, 0);
  EXPECT_TRUE(frame_.lines.empty());
  EXPECT_EQ(explanation.rfind("The folder " + disk + "/job-", 0), 0u) << explanation;
  EXPECT_NE(explanation.find(" bytes free, and a dump may take up to 16778240 bytes: it could not be kept. Nothing "
                             "was received; make room first, then let the logger send."),
            std::string::npos)
      << explanation;
  EXPECT_EQ(job.jobFolder, "");
  EXPECT_TRUE(fs::is_empty(disk));
}

TEST_F(Faults, ScratchDiskFullWhileReceiving) {
  // The disk has room for a whole dump when the readout begins, and none soon after.
  const std::string disk = folder_.File("disk");
  SmallDisk small(disk, "size=17m,mode=0700");
  if (!small.Mounted()) GTEST_SKIP() << "mounting a small disk needs root";
  uGlobal::SetScratchFolder(disk);
  FillingFrame filling(disk);
  uGlobal::MainFrm = &filling;

  UseFakeClock();
  const Bytes dump = SampleDump();
  zrtest::PortScript script(clock_, {{100, dump}});
  script.InstallOpener();
  const std::string error = ErrorOf([&] { uZRControl::ReadOutZuzazo(1, 9600, folder_.File("M.txt"), 1); });

  EXPECT_EQ(error, "Zu wenig Speicherplatz");
  EXPECT_TRUE(script.closed) << "the port is closed after the error";
  // What reached the disk is in the archive on the other disk, and it is the start of the
  // dump, unchanged; the job folder keeps no second copy of it, which would keep the small
  // disk full.
  const std::string kept = ReadFileBytes(uZRControl::LastJob.dumpFile);
  EXPECT_GT(kept.size(), 0u);
  EXPECT_EQ(kept, zrtest::AsString(dump).substr(0, kept.size()));
  EXPECT_FALSE(uGlobal::FileExists(uZRControl::LastJob.jobFolder + "/LUPTEMP.DAT"));
}

TEST_F(Faults, ScratchDiskFullWhileConverting) {
  const Bytes dump = SampleDump();
  const std::string given = folder_.File("given.dump");
  zrtest::WriteFileBytes(given, dump);
  const std::size_t dumpPages = dump.size() / 4096 + 1;
  const struct {
    const char* what;
    std::size_t pages;  // of the scratch disk, another disk than the given dump's
    std::string error;
  } cases[] = {
      // The dump is copied there; the record files are needed on disk only after an error.
      {"room for the dump alone", dumpPages + 1, ""},
      {"no room for the dump", dumpPages / 2, "Zu wenig Speicherplatz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string disk = folder_.File("disk");
    SmallDisk small(disk, "size=" + std::to_string(c.pages * 4096) + ",mode=0700");
    if (!small.Mounted()) GTEST_SKIP() << "mounting a small disk needs root";
    uGlobal::SetScratchFolder(disk);
    const std::string out = folder_.File("out");
    fs::remove_all(out);
    fs::create_directories(out);

    const std::string error = ErrorOf([&] { uZRControl::ConvertDumpFile(given, out + "/M.csv", 2); });

    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ReadFileBytes(given), zrtest::AsString(dump)) << "the dump stays whole";
    const std::size_t tables = std::distance(fs::directory_iterator(out), fs::directory_iterator());
    EXPECT_EQ(tables, c.error.empty() ? 3u : 0u);
    EXPECT_TRUE(uGlobal::FolderIsEmpty(disk)) << "no job folder stays: the successful one goes, the failed one held nothing";
  }
}

TEST_F(Faults, OutputDiskFullLeavesNoCutTable) {
  const std::string disk = folder_.File("full");
  SmallDisk small(disk, "size=8k");
  if (!small.Mounted()) GTEST_SKIP() << "mounting a small disk needs root";
  std::vector<Bytes> records;
  for (int r = 0; r < 30; ++r) records.push_back(zrtest::SmallRecord(r));
  const std::string given = folder_.File("given.dump");
  zrtest::WriteFileBytes(given, uZRControl::BuildDump(records));
  const std::string error = ErrorOf([&] { uZRControl::ConvertDumpFile(given, disk + "/M.txt", 1); });
  EXPECT_EQ(error, "Zu wenig Speicherplatz");
  // Each table on the disk is whole; none is cut, none lies under a temporary name.
  int whole = 0;
  for (const auto& entry : fs::directory_iterator(disk)) {
    const std::string name = entry.path().filename().string();
    ASSERT_EQ(name.size(), std::string("M000.TXT").size()) << name;
    EXPECT_EQ(ReadFileBytes(entry.path()), zrtest::SmallTable(std::stoi(name.substr(1, 3))));
    ++whole;
  }
  EXPECT_LT(whole, 30);
}

TEST_F(Faults, OutputFolderMissingOrReadOnly) {
  const Bytes dump = SampleDump();
  const std::string given = folder_.File("given.dump");
  {
    SCOPED_TRACE("missing folder");
    zrtest::WriteFileBytes(given, dump);
    const std::string error = ErrorOf([&] { uZRControl::ConvertDumpFile(given, folder_.File("nowhere/M.csv"), 2); });
    EXPECT_EQ(error, "Datei nicht gefunden");
    EXPECT_EQ(ReadFileBytes(given), zrtest::AsString(dump));
  }
  {
    SCOPED_TRACE("read-only folder");
    const std::string disk = folder_.File("ro");
    SmallDisk small(disk, "size=64k");
    if (!small.Mounted() || !small.MakeReadOnly()) GTEST_SKIP() << "a read-only disk needs root";
    zrtest::WriteFileBytes(given, dump);
    const std::string error = ErrorOf([&] { uZRControl::ConvertDumpFile(given, disk + "/M.csv", 2); });
    EXPECT_EQ(error, "Dateizugriff verweigert");
    EXPECT_EQ(ReadFileBytes(given), zrtest::AsString(dump));
  }
}

TEST_F(Faults, DumpCutAnywhereKeepsTheDumpAndSaysWhy) {
  std::vector<Bytes> records;
  const Bytes whole = SampleDump(&records);
  const std::size_t firstEnd = 1024 + records[0].size();
  // Every cut inside the header, at and around the record ends, and a spread in between.
  std::vector<std::size_t> cuts = {0, 1, 1023, 1024, 1025, firstEnd - 1, firstEnd, firstEnd + 1,
                                   whole.size() - 1};
  for (std::size_t c = 1100; c < whole.size(); c += 997) cuts.push_back(c);
  for (const std::size_t cut : cuts) {
    SCOPED_TRACE("dump cut at " + std::to_string(cut));
    const std::string out = folder_.File("cut" + std::to_string(cut));
    fs::create_directories(out);
    const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    const std::string given = out + "/given.dump";
    zrtest::WriteFileBytes(given, part);
    frame_.lines.clear();
    uZRControl::JobResult job;
    const std::string error = ErrorOf([&] { job = uZRControl::ConvertDumpFile(given, out + "/M.txt", 1); });
    // A cut header is no dump; a cut record is a cut dump; either way the dump stays as it was.
    EXPECT_EQ(error, "");
    if (cut < 1024) {
      EXPECT_EQ(job.outcome, uZRControl::JobOutcome::kNotAccepted);
      EXPECT_EQ(job.header.verdict, uZRControl::HeaderVerdict::kTooShort);
    } else {
      EXPECT_EQ(job.outcome, uZRControl::JobOutcome::kCut);
      EXPECT_EQ(job.cutRecord == 0, cut < firstEnd);
    }
    EXPECT_EQ(ReadFileBytes(given), zrtest::AsString(part));
    EXPECT_TRUE(frame_.lines.empty()) << "no success is reported";
    // Records before the cut are whole: their tables exist.
    EXPECT_EQ(uGlobal::FileExists(out + "/M000.TXT"), cut >= firstEnd);
  }
  // The whole dump still converts: nothing of the failed runs is in the way.
  zrtest::WriteFileBytes(folder_.File("whole.dump"), whole);
  EXPECT_EQ(ErrorOf([&] { uZRControl::ConvertDumpFile(folder_.File("whole.dump"), folder_.File("M.txt"), 1); }), "");
  EXPECT_EQ(frame_.LastLine(), "Übertragung beendet.");
}

TEST_F(Faults, SettingsFileThatCannotBeReadOrWritten) {
  const std::string config = folder_.File("config");
  fs::create_directories(config + "/LUP");
  const std::string path = config + "/LUP/DUZORUZU.ini";
  {
    SCOPED_TRACE("a folder where the file should be");
    fs::create_directories(path);
    auto store = uGlobal::OpenSettingsFile(path);
    EXPECT_THROW(store->Read("COMPort", "Nr"), uGlobal::ERegistryError);
    try {
      store->Write("COMPort", "Nr", "2");
      ADD_FAILURE() << "a write into a folder reported success";
    } catch (const uGlobal::ERegistryError& e) {
      EXPECT_STREQ(e.what(), "Konnte Daten für 'Nr' nicht setzen");
    }
    fs::remove(path);
  }
  {
    SCOPED_TRACE("a read-only disk keeps the old file");
    // A settings folder is the user's alone, as the one the program makes.
    SmallDisk small(config + "/LUP", "size=64k,mode=0700");
    if (!small.Mounted()) GTEST_SKIP() << "a read-only disk needs root";
    zrtest::WriteFileBytes(path, std::string("[COMPort]\nNr=3\n"));
    ASSERT_TRUE(small.MakeReadOnly());
    auto store = uGlobal::OpenSettingsFile(path);
    EXPECT_EQ(store->Read("COMPort", "Nr"), "3");
    EXPECT_THROW(store->Write("COMPort", "Nr", "4"), uGlobal::ERegistryError);
    EXPECT_EQ(ReadFileBytes(path), "[COMPort]\nNr=3\n");
  }
}

TEST(FileErrors, NameTheFileTheyHappenedTo) {
  // A full disk: the error box's text alone, "Zu wenig Speicherplatz", said not which file.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  try {
    uGlobal::OutputFile full("/dev/full", 16);
    full.Write(std::string(100, 'x'));
    full.Close();
    ADD_FAILURE() << "no error";
  } catch (const uGlobal::EInOutError& e) {
    EXPECT_STREQ(e.what(), "Zu wenig Speicherplatz");
    EXPECT_EQ(e.Path(), "/dev/full");
  }
  try {
    uGlobal::InputFile missing("/nicht/da");
    ADD_FAILURE() << "no error";
  } catch (const uGlobal::EInOutError& e) {
    EXPECT_EQ(e.Code(), uGlobal::EInOutError::kFileNotFound);
    EXPECT_EQ(e.Path(), "/nicht/da");
  }
}

}  // namespace
