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
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "folder_names.h"
#include "sandbox.h"
#include "settings_store_posix.h"
#include "uGlobal.h"

namespace {

namespace fs = std::filesystem;
using zrtest::NamesIn;

// A file the user named (-o FILE), unless name says otherwise.
void WriteText(const std::string& path, const std::string& text,
               uGlobal::OutputName name = uGlobal::OutputName::kGiven) {
  // The callback only fills the file it is handed; whether the name is written through, replaced
  // or refused is settled inside WriteFileWhole from the path and the passed name kind. Its
  // EInOutError goes through to the test, which checks the path it carries.
  uGlobal::WriteFileWhole(path, 4096, false, [&text](uGlobal::OutputFile& out) { out.Write(text); }, name);
}

class FileTargets : public zrtest::Sandbox {};

TEST_F(FileTargets, ADeviceIsWrittenThroughNeverReplaced) {
  WriteText("/dev/null", "a report nobody keeps");
  struct stat st {};
  // lstat does not follow links, so a regular file or a link put in the device's place would show
  // in the type bits.
  ASSERT_EQ(lstat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null is still the device";
  if (fs::exists("/dev/full")) {
    try {
      // Each write to /dev/full fails for lack of space, so this call has to throw; the next line
      // is reached only when the error was swallowed.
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
  // Opening a FIFO for reading blocks until a writer opens it, so the reader needs a thread of its
  // own; in the test's thread it would never reach WriteText.
  std::thread reader([&] {
    const int fd = open(fifo.c_str(), O_RDONLY);
    char buffer[256];
    // read returns 0 once the last writer has closed its end, so the join below also depends on
    // WriteText closing the FIFO.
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
  // Set explicitly, so the expected mode does not depend on the umask of whoever runs the test.
  ASSERT_EQ(chmod(table.c_str(), 0640), 0);
  WriteText(table, "newer");
  EXPECT_EQ(zrtest::ReadFileBytes(table), "newer");
  struct stat st {};
  ASSERT_EQ(stat(table.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions with the setuid, setgid and sticky
  // bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileTargets, EveryNameTheSystemAllowsWorks) {
  // A name of 255 bytes is the longest that common file systems take, so a temporary name made by
  // lengthening it would not fit.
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
    // The signal has to end a process, so a child takes it, and the handlers installed there leave
    // the test runner's own signal handling alone.
    const pid_t child = fork();
    if (child == 0) {
      uGlobal::RemoveTempFilesOnSignals();
      // The signal arrives while the new file is half written.
      uGlobal::WriteFileWhole(table, 16, false, [signal](uGlobal::OutputFile& out) {
        out.Write(std::string(1000, 'n'));
        // raise returns only after the signal was handled in this thread, so the callback never
        // finishes and the older table must not have been replaced yet.
        raise(signal);
      });
      // Reached only if the signal did not end the child; the exit is then a normal one and the
      // WIFSIGNALED check fails. _exit keeps the child from running the test runner's exit
      // handlers.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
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
    writers.emplace_back([&, w] {
      // Each writer a store of its own, as two programs have.
      const auto store = uGlobal::OpenSettingsFile(path);
      // All writers change the same file, each in its own section. A writer that read the file,
      // changed its copy and put it back without excluding the others would drop values written in
      // between; 4 times 25 values must be there at the end.
      for (int v = 0; v < kValues; ++v) store->Write("W" + std::to_string(w), "V" + std::to_string(v), std::to_string(v));
    });
  }
  for (std::thread& writer : writers) writer.join();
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
  uGlobal::OpenSettingsFile(link)->Write("COMPort", "Nr", "3");

  EXPECT_TRUE(fs::is_symlink(link));
  // Read through the real name: the value must have reached the link's target, and the older
  // section must have survived the write.
  const auto store = uGlobal::OpenSettingsFile(real);
  EXPECT_EQ(store->Read("COMPort", "Nr"), "3");
  EXPECT_EQ(store->Read("Format", "Trennzeichen"), ";");
  struct stat st {};
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// What a name leads to, and what writing a result under it must do.
TEST_F(FileTargets, NothingButTheUsersOwnIsReplacedAndNoDeviceOrFifoIsWaitedOn) {
  const bool root = geteuid() == 0;
  constexpr uid_t kOtherUser = 65534;  // nobody
  enum class Expect { kWritten, kRefused };
  struct Case {
    const char* what;
    // Gets an empty folder of its own for each case, so leftovers of one case cannot affect the
    // next.
    std::function<std::string(const std::string& folder)> make;  // makes the name, returns it
    uGlobal::OutputName name;
    Expect expect;
    bool needsRoot;  // another user's file can be made only by root
  };
  const auto fifo = [](const std::string& path, uid_t owner) {
    EXPECT_EQ(mkfifo(path.c_str(), 0666), 0);
    if (owner != geteuid()) {
      // A group of -1 leaves the group unchanged; only the owner matters here.
      EXPECT_EQ(chown(path.c_str(), owner, static_cast<gid_t>(-1)), 0);
    }
    return path;
  };
  const std::vector<Case> cases = {
      {"a link to the null device, named (as /dev/stdout is a link)",
       [](const std::string& f) {
         fs::create_symlink("/dev/null", f + "/stdout");
         return f + "/stdout";
       },
       uGlobal::OutputName::kGiven, Expect::kWritten, false},
      {"a link to the null device, the program's name",
       [](const std::string& f) {
         // Same target as in the case above; only the name kind differs, and it turns the outcome
         // from written to refused.
         fs::create_symlink("/dev/null", f + "/M000.TXT");
         return f + "/M000.TXT";
       },
       uGlobal::OutputName::kDerived, Expect::kRefused, false},
      {"the user's FIFO without a reader, named",
       [&](const std::string& f) { return fifo(f + "/report.html", geteuid()); }, uGlobal::OutputName::kGiven,
       Expect::kRefused, false},
      {"a FIFO under a table's name",
       [&](const std::string& f) { return fifo(f + "/M001.TXT", geteuid()); }, uGlobal::OutputName::kDerived,
       Expect::kRefused, false},
      {"a link to a FIFO under a table's name",
       [&](const std::string& f) {
         fifo(f + "/elsewhere", geteuid());
         fs::create_symlink(f + "/elsewhere", f + "/M002.TXT");
         return f + "/M002.TXT";
       },
       uGlobal::OutputName::kDerived, Expect::kRefused, false},
      {"another user's FIFO, named", [&](const std::string& f) { return fifo(f + "/theirs.html", kOtherUser); },
       uGlobal::OutputName::kGiven, Expect::kRefused, true},
      {"another user's file under a table's name",
       [](const std::string& f) {
         zrtest::WriteFileBytes(f + "/M003.TXT", std::string("theirs"));
         EXPECT_EQ(chown((f + "/M003.TXT").c_str(), kOtherUser, static_cast<gid_t>(-1)), 0);
         return f + "/M003.TXT";
       },
       uGlobal::OutputName::kDerived, Expect::kRefused, true},
      {"another user's link to a file of the user's",
       [](const std::string& f) {
         zrtest::WriteFileBytes(f + "/mine.txt", std::string("mine"));
         fs::create_symlink(f + "/mine.txt", f + "/M004.TXT");
         // lchown changes the link itself. chown would follow it and give away mine.txt, which
         // would make this a different case.
         EXPECT_EQ(lchown((f + "/M004.TXT").c_str(), kOtherUser, static_cast<gid_t>(-1)), 0);
         return f + "/M004.TXT";
       },
       uGlobal::OutputName::kDerived, Expect::kRefused, true},
      {"the user's own link to a file, in the user's folder",
       [](const std::string& f) {
         zrtest::WriteFileBytes(f + "/mine.txt", std::string("mine"));
         fs::create_symlink(f + "/mine.txt", f + "/M005.TXT");
         return f + "/M005.TXT";
       },
       uGlobal::OutputName::kDerived, Expect::kWritten, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Skips only this case, so the others still run without root.
    if (c.needsRoot && !root) continue;
    // The index comes from the element's address, which works only because c is a reference into
    // the vector; the first case gets folder "0".
    const std::string folder = folder_.File(std::to_string(&c - cases.data()));
    fs::create_directory(folder);
    const std::string path = c.make(folder);
    struct stat before {};
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    struct stat behindBefore {};
    // stat follows the link, lstat above does not: before describes the name itself, behindBefore
    // what it leads to.
    const bool behind = stat(path.c_str(), &behindBefore) == 0;
    bool refused = false;
    try {
      WriteText(path, "<html>", c.name);
    } catch (const uGlobal::EInOutError& e) {
      refused = true;
      EXPECT_EQ(e.Path(), path);
    }
    EXPECT_EQ(refused, c.expect == Expect::kRefused);
    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    // A link to a regular file is left out, so a written one may be replaced by the new file.
    if (S_ISLNK(before.st_mode) && behind && !S_ISREG(behindBefore.st_mode)) {
      EXPECT_TRUE(S_ISLNK(after.st_mode)) << "a link to a device or a FIFO stays a link";
    }
    if (refused) {
      EXPECT_EQ(after.st_ino, before.st_ino) << "what held the name still holds it";
      if (S_ISREG(before.st_mode)) {
        // The only refused case whose name is itself a regular file is the other user's table,
        // hence the fixed text.
        EXPECT_EQ(zrtest::ReadFileBytes(path), "theirs");
      }
    }
    // rfind with position 0 matches only at the start, so it returns 0 just for names beginning
    // with ".~".
    for (const std::string& name : NamesIn(folder)) EXPECT_NE(name.rfind(".~", 0), 0u) << "no temporary file stays";
  }
}

TEST_F(FileTargets, DevStdoutIsWrittenIntoTheStreamAndStaysTheSystemsLink) {
  // Standard output a file the shell opened ("> out.html", ">> log"), a pipe, or a terminal:
  // the report goes into the stream where it stands, and /dev/stdout stays a link.
  const std::string file = folder_.File("out.html");
  for (const bool append : {false, true}) {
    SCOPED_TRACE(append ? ">> log" : "> out.html");
    zrtest::WriteFileBytes(file, std::string(append ? "older\n" : ""));
    // A child, so that dup2 redirects its standard output and not the test runner's.
    const pid_t child = fork();
    if (child == 0) {
      const int fd = open(file.c_str(), O_WRONLY | (append ? O_APPEND : O_TRUNC));
      if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(2);
      try {
        WriteText("/dev/stdout", "<html>");
      } catch (...) {
        // Exit code 2 means the redirection failed, 3 that the write threw. The check below prints
        // the raw wait status, where code 3 shows as 768.
        _exit(3);
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Had the file been replaced or truncated instead of written through the stream, "older\n"
    // would be missing in the append round.
    EXPECT_EQ(zrtest::ReadFileBytes(file), append ? "older\n<html>" : "<html>");
    EXPECT_TRUE(fs::is_symlink("/dev/stdout")) << "the system's link stays";
  }
}

}  // namespace
