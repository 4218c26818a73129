// Where a result file goes on Linux and macOS: a device or a FIFO written through, a regular
// file replaced with its permissions, every name the system allows, no temporary file left by
// a signal; and the settings file, which writers at once share and a link keeps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "sandbox.h"
#include "settings_store_posix.h"
#include "uGlobal.h"

namespace {

namespace fs = std::filesystem;

void WriteText(const std::string& path, const std::string& text) {
  uGlobal::WriteFileWhole(path, 4096, false, [&text](uGlobal::OutputFile& out) { out.Write(text); });
}

// Sorted, because a directory iterator promises no order. Hidden names are listed too, so a
// temporary file that starts with a dot would show.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FileTargets : public zrtest::Sandbox {};

TEST_F(FileTargets, ADeviceIsWrittenThroughNeverReplaced) {
  WriteText("/dev/null", "a report nobody keeps");
  struct stat st {};
  // lstat does not follow a link, so a link put in the device's place would fail the check as
  // well.
  ASSERT_EQ(lstat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null is still the device";
  // Linux has /dev/full, where each write fails for lack of space; where it is missing this part
  // is skipped. The error must name the target itself, not some temporary file.
  if (fs::exists("/dev/full")) {
    try {
      WriteText("/dev/full", std::string(10000, 'x'));
      ADD_FAILURE() << "a full device took the file";
    } catch (const uGlobal::EInOutError& e) {
      EXPECT_EQ(e.Path(), "/dev/full");
    }
  }
}

TEST_F(FileTargets, AFifoIsWrittenThroughToItsReader) {
  const std::string fifo = folder_.File("report.html");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string read;
  // Opening a FIFO for writing normally blocks until a reader has it open, so the reader needs a
  // thread of its own.
  std::thread reader([&] {
    const int fd = open(fifo.c_str(), O_RDONLY);
    char buffer[256];
    // Ends when read returns 0, that is, once the writer has closed its end; a writer that kept it
    // open would hang the join below.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) read.append(buffer, static_cast<std::size_t>(n));
    close(fd);
  });
  WriteText(fifo, "<html>");
  reader.join();
  EXPECT_EQ(read, "<html>");
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"report.html"});
}

TEST_F(FileTargets, ARegularFileIsReplacedAndKeepsItsPermissions) {
  const std::string table = folder_.File("M000.TXT");
  WriteText(table, "older");
  // 0640 differs from 0600 and from the 0644 that a umask of 022 gives a new file, so a
  // replacement with such default permissions would show.
  ASSERT_EQ(chmod(table.c_str(), 0640), 0);
  WriteText(table, "newer");
  EXPECT_EQ(zrtest::ReadFileBytes(table), "newer");
  struct stat st {};
  ASSERT_EQ(stat(table.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileTargets, EveryNameTheSystemAllowsWorks) {
  // 255 bytes is the usual limit for one name, so a temporary name made by adding to the target's
  // would no longer fit there.
  for (const std::size_t length : {std::size_t{1}, std::size_t{234}, std::size_t{235}, std::size_t{255}}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 1, 'M') + "T";
    WriteText(folder_.File(name), "table");
    EXPECT_EQ(zrtest::ReadFileBytes(folder_.File(name)), "table");
    fs::remove(folder_.File(name));
    EXPECT_TRUE(fs::is_empty(folder_.Path())) << "no temporary file stays";
  }
}

TEST_F(FileTargets, ASignalThatEndsTheProgramLeavesNoTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string table = folder_.File("M000.TXT");
    WriteText(table, "older");
    // The signal has to end a process, so a child takes it and the test lives on to look at the
    // folder.
    const pid_t child = fork();
    if (child == 0) {
      // Called in the child only, which leaves the test process's own signal handling as it was.
      uGlobal::RemoveTempFilesOnSignals();
      // The signal arrives while the new file is half written.
      uGlobal::WriteFileWhole(table, 16, false, [signal](uGlobal::OutputFile& out) {
        out.Write(std::string(1000, 'n'));
        raise(signal);
      });
      // Reached only if the signal did not end the child, and then WIFSIGNALED below fails. _exit
      // runs no destructors or exit handlers, so the child cannot clear away the sandbox it shares
      // with the parent.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Cleaning up and then exiting normally would not pass: the parent must see the signal as the
    // cause of the end.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "the program ended by the signal";
    EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"M000.TXT"});
    EXPECT_EQ(zrtest::ReadFileBytes(table), "older");
  }
}

TEST_F(FileTargets, SettingsWritersAtOnceLoseNoValue) {
  const std::string path = folder_.File("DUZORUZU.ini");
  constexpr int kWriters = 4;
  constexpr int kValues = 25;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    // w is captured by value because the loop changes it while threads run; path outlives them, as
    // they are joined below.
    writers.emplace_back([&, w] {
      // Each writer a store of its own, as two programs have.
      const auto store = uGlobal::OpenSettingsFile(path);
      // Each writer has its own section, 100 values in all. If a writer saved the whole file from
      // an outdated reading, it would drop what others had added in between.
      for (int v = 0; v < kValues; ++v) store->Write("W" + std::to_string(w), "V" + std::to_string(v), std::to_string(v));
    });
  }
  for (std::thread& writer : writers) writer.join();
  // A new store opened after the joins, so the values come from the file and not from a writer's
  // memory.
  const auto store = uGlobal::OpenSettingsFile(path);
  for (int w = 0; w < kWriters; ++w) {
    for (int v = 0; v < kValues; ++v) {
      EXPECT_EQ(store->Read("W" + std::to_string(w), "V" + std::to_string(v)), std::to_string(v)) << w << "/" << v;
    }
  }
}

TEST_F(FileTargets, ALinkedSettingsFileKeepsItsLinkAndMode) {
  const std::string real = folder_.File("kept.ini");
  const std::string link = folder_.File("DUZORUZU.ini");
  zrtest::WriteFileBytes(real, std::string("[Format]\nTrennzeichen=;\n"));
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  fs::create_symlink(real, link);
  // Written through the link. A new file renamed onto the link's name would replace the link and
  // leave kept.ini with its old text.
  uGlobal::OpenSettingsFile(link)->Write("COMPort", "Nr", "3");

  EXPECT_TRUE(fs::is_symlink(link));
  // Read by the real name, to show that the value reached the target and that the older section
  // survived.
  const auto store = uGlobal::OpenSettingsFile(real);
  EXPECT_EQ(store->Read("COMPort", "Nr"), "3");
  EXPECT_EQ(store->Read("Format", "Trennzeichen"), ";");
  struct stat st {};
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
