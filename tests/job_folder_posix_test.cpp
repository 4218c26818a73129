// Private job folders on Linux and macOS: links in the user's folder and in the base folder,
// another user's base folder, and jobs that run at once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "dump_archive.h"
#include "dump_builder.h"
#include "job_sandbox.h"
#include "process_routines.h"
#include "sandbox.h"
#include "scoped_env.h"
#include "scripted_port.h"
#include "uZRControl.h"

namespace uZRControl {
namespace {

namespace fs = std::filesystem;
using zrtest::AsString;
using zrtest::ScopedEnv;
using zrtest::ReadFileBytes;
using zrtest::SmallRecord;
using zrtest::SmallTable;
using zrtest::WriteFileBytes;

using JobFolderTest = zrtest::JobSandbox;

TEST_F(JobFolderTest, GivenDumpIsNeverATargetAndNoLinkIsFollowed) {
  // The user's dump bears the name of the first record file, a file of the user's the name
  // of the second; links stand where the first table and the old temporary name would go.
  const Bytes dump = BuildDump({SmallRecord(1), SmallRecord(2)});
  WriteFileBytes(Made("may000"), dump);
  WriteFileBytes(Made("may001"), std::string("mine"));
  WriteFileBytes(Made("victim"), std::string("precious"));
  fs::create_symlink(Made("victim"), Made("out000.TXT"));
  fs::create_symlink(Made("victim"), Made("out000.TXT.part"));

  EXPECT_EQ(ConvertDumpFile(Made("may000"), Made("may.txt"), 1).outcome, JobOutcome::kDone);
  EXPECT_EQ(ReadFileBytes(Made("may000")), AsString(dump));
  EXPECT_EQ(ReadFileBytes(Made("may001")), "mine");
  EXPECT_EQ(ReadFileBytes(Made("may001.TXT")), SmallTable(2));

  EXPECT_EQ(ConvertDumpFile(Made("may000"), Made("out.txt"), 1).outcome, JobOutcome::kDone);
  EXPECT_EQ(ReadFileBytes(Made("victim")), "precious") << "no link was followed";
  EXPECT_FALSE(fs::is_symlink(Made("out000.TXT"))) << "the table replaced the link";
  EXPECT_EQ(ReadFileBytes(Made("out000.TXT")), SmallTable(1));
  EXPECT_TRUE(fs::is_symlink(Made("out000.TXT.part")));
}

TEST_F(JobFolderTest, BaseFolderMustBeTheUsersOwnAndIsNeverShared) {
  uGlobal::SetScratchFolder("");
  const std::string cache = Made("cache");
  fs::create_directory(cache);
  ScopedEnv xdg("XDG_CACHE_HOME", cache);

  // A link planted in the base folder's place, a folder that others may write: refused,
  // and nothing is written through them.
  fs::create_directory(Made("elsewhere"));
  fs::create_directory_symlink(Made("elsewhere"), cache + "/vazorevuviz");
  EXPECT_THROW(uGlobal::ScratchFolder(), uGlobal::EInOutError);
  fs::remove(cache + "/vazorevuviz");
  fs::create_directory(cache + "/vazorevuviz");
  ::chmod((cache + "/vazorevuviz").c_str(), 0777);
  EXPECT_THROW(uGlobal::JobFolder(), uGlobal::EInOutError);
  EXPECT_TRUE(fs::is_empty(Made("elsewhere")));
  ::chmod((cache + "/vazorevuviz").c_str(), 0700);
  EXPECT_EQ(uGlobal::ScratchFolder(), cache + "/vazorevuviz");

  // Without $XDG_CACHE_HOME and $HOME the account's home is taken, never /tmp.
  {
    ScopedEnv noXdg("XDG_CACHE_HOME", std::nullopt);
    ScopedEnv noHome("HOME", std::nullopt);
    EXPECT_EQ(uGlobal::ScratchFolder().rfind("/tmp/", 0), std::string::npos);
  }

  // Each job folder is new, private and the job's alone.
  {
    uGlobal::JobFolder first;
    EXPECT_EQ(fs::path(first.Path()).parent_path(), fs::path(cache + "/vazorevuviz"));
    EXPECT_EQ(fs::status(first.Path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(first.DumpFile(), first.Path() + "/LUPTEMP.DAT");
    // A second job meanwhile has a folder and a dump of its own; the scratch dump of the steps
    // called outside a job is neither.
    uGlobal::JobFolder second;
    EXPECT_NE(second.Path(), first.Path());
    EXPECT_NE(second.DumpFile(), first.DumpFile());
    EXPECT_EQ(uGlobal::DumpFilePath(), cache + "/vazorevuviz/LUPTEMP.DAT");
    EXPECT_TRUE(second.Remove());
    EXPECT_TRUE(first.Remove());
  }
  uGlobal::SetScratchFolder(folder_.Path());
}

TEST_F(JobFolderTest, ALinkToTheDumpUnderATablesNameIsRefused) {
  // A table written through the link would replace the dump in its folder.
  const Bytes dump = BuildDump({SmallRecord(1), SmallRecord(2)});
  WriteFileBytes(Made("dump.bin"), dump);
  fs::create_symlink(Made("dump.bin"), Made("M001.TXT"));
  EXPECT_THROW(ConvertDumpFile(Made("dump.bin"), Made("M.txt"), 1), ETableIsTheDump);
  EXPECT_EQ(LastJob.tableIsTheDump, Made("M001.TXT"));
  EXPECT_EQ(ReadFileBytes(Made("dump.bin")), AsString(dump));
  EXPECT_TRUE(fs::is_symlink(Made("M001.TXT")));
  EXPECT_FALSE(fs::exists(Made("M000.TXT"))) << "refused before anything was written";
}

TEST_F(JobFolderTest, AKeptFolderGoesOnceItsDumpIsArchivedAndOld) {
  // Three folders that earlier jobs kept in the scratch folder: one old with a dump that the
  // archive holds, one old with the only copy of its dump, one of today with an archived dump.
  const Bytes archived = BuildDump({SmallRecord(1)});
  const Bytes only = BuildDump({SmallRecord(2)});
  WriteFileBytes(Made("archived.dat"), archived);
  ArchiveSidecar sidecar;
  sidecar.port = "COM1";
  StoreInArchive(archive_.Path(), Made("archived.dat"), sidecar, 0);
  const auto twoDaysAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
  const struct {
    const char* name;
    Bytes dump;
    bool old;
    bool stays;
  } cases[] = {
      {"job-archived-old", archived, true, false},
      {"job-only-copy-old", only, true, true},
      {"job-archived-new", archived, false, true},
  };
  for (const auto& c : cases) {
    fs::create_directory(Made(c.name));
    WriteFileBytes(Made(c.name) + "/LUPTEMP.DAT", c.dump);
    WriteFileBytes(Made(c.name) + "/M000", std::string("a record file"));
    if (c.old) {
      for (const std::string& file : {std::string("/LUPTEMP.DAT"), std::string("/M000"), std::string()}) {
        fs::last_write_time(Made(c.name) + file, twoDaysAgo);
      }
    }
  }
  UseFakeClock();
  zrtest::PortScript script(clock_, {{100, only}});
  script.InstallOpener();
  const JobResult job = ReadOutZuzazo(1, 9600, Made("Z.txt"), 1);
  EXPECT_EQ(job.outcome, JobOutcome::kDone);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(Made(c.name)), c.stays);
  }
}

TEST_F(JobFolderTest, ArchiveFoldersMissingAreMadeForTheUserAlone) {
  // $XDG_DATA_HOME names folders that do not exist yet: every one of them is made, private.
  SetArchiveFolder("");
  const std::string data = Made("new") + "/data/home";
  ScopedEnv xdg("XDG_DATA_HOME", data);
  const std::string archive = ArchiveFolder();
  EXPECT_EQ(archive, data + "/vazorevuviz/archive");
  for (const std::string& folder : {Made("new"), Made("new") + "/data", data, data + "/vazorevuviz", archive}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  }
  // An archive removed meanwhile is made again by the next store.
  fs::remove_all(data);
  WriteFileBytes(Made("dump.dat"), BuildDump({SmallRecord(1)}));
  ArchiveSidecar sidecar;
  sidecar.port = "COM1";
  const ArchiveEntry entry = StoreInArchive(archive, Made("dump.dat"), sidecar, 0);
  EXPECT_TRUE(fs::exists(entry.dumpFile));
  EXPECT_EQ(fs::status(archive).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(data + "/vazorevuviz").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(JobFolderTest, JobsAtOnceNeverTouchEachOthersFiles) {
  // Several processes convert different dumps into tables of one name stem in different
  // folders, all at once, each many times.
  constexpr int kJobs = 4;
  for (int j = 0; j < kJobs; ++j) {
    fs::create_directory(Made("out" + std::to_string(j)));
    std::vector<Bytes> records;
    for (int r = 0; r < 20; ++r) records.push_back(SmallRecord(j * 100 + r));
    WriteFileBytes(Made("dump" + std::to_string(j)), BuildDump(records));
  }
  std::vector<pid_t> children;
  for (int j = 0; j < kJobs; ++j) {
    const pid_t pid = fork();
    if (pid == 0) {
      int status = 0;
      for (int round = 0; round < 10 && status == 0; ++round) {
        try {
          const std::string out = Made("out" + std::to_string(j) + "/M.txt");
          if (ConvertDumpFile(Made("dump" + std::to_string(j)), out, 1).outcome != JobOutcome::kDone) status = 1;
        } catch (...) {
          status = 2;
        }
      }
      _exit(status);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int j = 0; j < kJobs; ++j) {
    SCOPED_TRACE(j);
    for (int r = 0; r < 20; ++r) {
      char name[32];
      std::snprintf(name, sizeof name, "/M%03d.TXT", r);
      EXPECT_EQ(ReadFileBytes(Made("out" + std::to_string(j)) + name), SmallTable(j * 100 + r));
    }
  }
  // Every job folder is gone again.
  for (const auto& entry : fs::directory_iterator(folder_.Path())) {
    EXPECT_EQ(entry.path().filename().string().rfind("job-", 0), std::string::npos) << entry.path();
  }
}

TEST_F(JobFolderTest, DevicesAndFifosAsDumpsNeitherHangNorFillTheDisk) {
  const JobResult zero = ConvertDumpFile("/dev/zero", Made("z.txt"), 1);
  EXPECT_EQ(zero.outcome, JobOutcome::kNotAccepted);
  EXPECT_TRUE(zero.dumpFull);
  EXPECT_EQ(zero.jobFolder, "");

  // A FIFO that nobody writes: no dump, at once, and nothing kept.
  ASSERT_EQ(::mkfifo(Made("fifo").c_str(), 0600), 0);
  const JobResult fifo = ConvertDumpFile(Made("fifo"), Made("f.txt"), 1);
  EXPECT_EQ(fifo.outcome, JobOutcome::kNoData);
  EXPECT_EQ(fifo.dumpFile, Made("fifo")) << "named as where nothing came from";
  EXPECT_EQ(fifo.jobFolder, "");

  // A FIFO that gives a dump too short to be one: its bytes are kept in the job folder, the
  // only place that holds them, and named.
  std::thread writer([this] {
    const int fd = ::open(Made("fifo").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "short", 5), 5);
    ::close(fd);
  });
  // The writer's open waits for this reader, so the bytes come before the FIFO's end.
  const int hold = ::open(Made("fifo").c_str(), O_RDONLY);
  const JobResult shortDump = ConvertDumpFile(Made("fifo"), Made("f.txt"), 1);
  writer.join();
  ::close(hold);
  EXPECT_EQ(shortDump.outcome, JobOutcome::kNotAccepted);
  ASSERT_NE(shortDump.jobFolder, "");
  EXPECT_EQ(shortDump.dumpFile, shortDump.jobFolder + "/LUPTEMP.DAT");
  EXPECT_EQ(zrtest::ReadFileBytes(shortDump.dumpFile), "short");
}

}  // namespace
}  // namespace uZRControl
