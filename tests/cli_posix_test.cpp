// zuzazo on Linux and macOS: the settings file in the user's config folder, and the built
// program run as a process with its exit statuses.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli.h"
#include "cli_run.h"
#include "dump_builder.h"
#include "dump_format.h"
#include "sandbox.h"
#include "scoped_env.h"
#include "uZRControl.h"

namespace {

namespace fs = std::filesystem;
using uZRControl::Bytes;
using zrtest::ScopedEnv;

// A device record of one row: "Run 7", 08:05, 42.
const Bytes kRecord = zrtest::RunSevenRecord();

// The platform's own places, inside the sandbox's folder: settings in the config folder, the
// dump in the cache folder.
class CliPosixTest : public zrtest::CliSandbox {
 protected:
  // Written for German runs: the locale says so, as neither --lang nor a stored language does.
  zrtest::GermanLocale german_;
  // The three XDG variables point below the sandbox's folder before a command runs, so settings
  // and the scratch dump land there. popen hands the same environment to the built program, so Run
  // and RunProgram see the same places and the same German locale.
  CliPosixTest()
      : CliSandbox({.platformScratch = true, .platformSettings = true}),
        root_(folder_.Path()),
        config_("XDG_CONFIG_HOME", (root_ / "config").string()),
        cache_("XDG_CACHE_HOME", (root_ / "cache").string()),
        data_("XDG_DATA_HOME", (root_ / "data").string()) {
    // Begins empty for each test, which the check that a stopped convert wrote nothing relies on.
    fs::create_directories(root_ / "out");
  }

  // Runs the command line inside the test process, with the sandbox's platform. What goes to the
  // error stream is dropped, so tests that compare messages call RunCommandLine with a console of
  // their own. *out is replaced, not appended to, and one string can serve several runs.
  int Run(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::ostringstream o;
    std::ostringstream e;
    zuzazo::Console console{o, e};
    const int status = zuzazo::RunCommandLine(args, console, platform_);
    if (out) *out = o.str();
    return status;
  }

  // Runs the built program with args; returns its exit status and leaves its stdout in *out.
  // With piped, the program's standard input is a pipe that cat fills from that file.
  int RunProgram(const std::vector<std::string>& args, std::string* out, const fs::path& piped = {}) {
    // The link leads to the running test binary. The program is looked for from there, one folder
    // up and then in cli, so a test in build/tests finds build/cli/zuzazo.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path program = self.parent_path().parent_path() / "cli" / "zuzazo";
    EXPECT_TRUE(fs::exists(program)) << program;
    // Single quotes let spaces and other shell characters through as they are; a path or argument
    // must therefore hold no single quote itself.
    std::string command = "'" + program.string() + "'";
    // A shell pipeline ends with the status of its last command, so the status returned is still
    // the program's and not that of cat.
    if (!piped.empty()) command = "cat '" + piped.string() + "' | " + command;
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    out->clear();
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out->append(buffer, n);
    const int status = pclose(pipe);
    // pclose gives a wait status, from which the exit status must be taken. A program ended by a
    // signal gives -1, which no exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path SettingsFile() const { return root_ / "config" / "LUP" / "DUZORUZU.ini"; }
  // The scratch copy of a dump. Tests remove it to start without one, or look for it to tell
  // whether a run got as far as copying.
  fs::path Dump() const { return root_ / "cache" / "vazorevuviz" / "LUPTEMP.DAT"; }

  // Must stay declared before the variables below: members are built in the order of declaration,
  // and their values are made from this path.
  fs::path root_;
  ScopedEnv config_;
  ScopedEnv cache_;
  ScopedEnv data_;
};

// Two separate runs each store one setting, and the second must keep what the first wrote. A third
// run then lists them from the file.
TEST_F(CliPosixTest, SettingsLiveInTheUsersConfigFolder) {
  std::string out;
  ASSERT_EQ(Run({"settings", "set", "Format/Trennzeichen", "|"}, &out), zuzazo::kExitOk);
  EXPECT_EQ(out, "Format/Trennzeichen = \"|\" (gespeichert)\n");
  ASSERT_EQ(Run({"settings", "set", "COMPort/Nr", "5"}, &out), zuzazo::kExitOk);

  const std::string file = zrtest::ReadFileBytes(SettingsFile());
  EXPECT_NE(file.find("Trennzeichen=|"), std::string::npos) << file;
  EXPECT_NE(file.find("Nr=5"), std::string::npos) << file;

  ASSERT_EQ(Run({"settings"}, &out), zuzazo::kExitOk);
  EXPECT_EQ(out.rfind("Einstellungen: " + SettingsFile().string() + "\n", 0), 0u) << out;
  EXPECT_NE(out.find("COMPort/Nr = \"5\" (gespeichert)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Format/Trennzeichen = \"|\" (gespeichert)\n"), std::string::npos) << out;
  // This setting was never stored, so it is listed with its default and marked as such.
  EXPECT_NE(out.find("Format/Dezimalzeichen = \".\" (Vorgabe)\n"), std::string::npos) << out;
}

// The stored separator | applies to the first run, and --separator ; overrides it for the second
// without being stored.
TEST_F(CliPosixTest, ConvertReadsTheSettingsFileAndNeverWritesIt) {
  ASSERT_EQ(Run({"settings", "set", "Format/Trennzeichen", "|"}), zuzazo::kExitOk);
  const std::string before = zrtest::ReadFileBytes(SettingsFile());
  // The time is kept besides the bytes, as writing the same content again would show only in the
  // time.
  const auto written = fs::last_write_time(SettingsFile());
  const fs::path dump = root_ / "dump.bin";
  zrtest::WriteFileBytes(dump, uZRControl::BuildDump({kRecord}));

  ASSERT_EQ(Run({"convert", "--dump", dump.string(), (root_ / "out" / "a.txt").string()}), zuzazo::kExitOk);
  // The name a.txt becomes a000.TXT, and the record's 42 comes out as 4.2, with one decimal place.
  // The name b below, without an extension, becomes b000.TXT in the same way.
  EXPECT_EQ(zrtest::ReadFileBytes(root_ / "out" / "a000.TXT"), "Run 7\r\nDatensatz: orvi ZR\r\n08:05|4.2\r\n");
  ASSERT_EQ(Run({"convert", "--separator", ";", "--dump", dump.string(), (root_ / "out" / "b").string()}),
            zuzazo::kExitOk);
  EXPECT_EQ(zrtest::ReadFileBytes(root_ / "out" / "b000.TXT"), "Run 7\r\nDatensatz: orvi ZR\r\n08:05;4.2\r\n");

  EXPECT_EQ(zrtest::ReadFileBytes(SettingsFile()), before);
  EXPECT_EQ(fs::last_write_time(SettingsFile()), written);
}

TEST_F(CliPosixTest, ASettingsFileThatCannotBeReadStopsConvertBeforeItBegins) {
  // A folder where the file should be: it opens, and every read of it fails, as for a file
  // that the user may not read (root may read any file, a folder not even root).
  fs::create_directories(SettingsFile());
  const fs::path dump = root_ / "dump.bin";
  zrtest::WriteFileBytes(dump, uZRControl::BuildDump({kRecord}));
  std::ostringstream out;
  std::ostringstream err;
  zuzazo::Console console{out, err};
  EXPECT_EQ(zuzazo::RunCommandLine({"convert", "--dump", dump.string(), (root_ / "out" / "a.txt").string()}, console,
                                   platform_),
            zuzazo::kExitError);
  EXPECT_NE(err.str().find("gespeicherte Einstellungen, die sich nicht verwenden lassen, in " +
                           SettingsFile().string()),
            std::string::npos)
      << err.str();
  // Each setting that the run would take from the file is listed with its own reason, rather than
  // stopping at the first.
  for (const char* line : {"  SaveDialog/FilterIndex: Konnte Daten für 'FilterIndex' nicht holen.\n",
                           "  Kommatabelle/D: Konnte Daten für 'D' nicht holen.\n",
                           "  Kommatabelle/ZR: Konnte Daten für 'ZR' nicht holen.\n",
                           "  Format/Trennzeichen: Konnte Daten für 'Trennzeichen' nicht holen.\n",
                           "  Format/Dezimalzeichen: Konnte Daten für 'Dezimalzeichen' nicht holen.\n"}) {
    EXPECT_NE(err.str().find(line), std::string::npos) << line << err.str();
  }
  EXPECT_EQ(out.str(), "");
  // Neither a table nor a scratch copy may exist: the settings are checked before the dump is
  // touched.
  EXPECT_TRUE(fs::is_empty(root_ / "out"));
  EXPECT_FALSE(fs::exists(Dump())) << "the dump was not even copied";

  // Given every setting it needs, the run does without the file.
  EXPECT_EQ(zuzazo::RunCommandLine({"convert", "--format", "txt", "--separator", ";", "--decimal-char", ".",
                                    "--decimals-device", "1", "--decimals-diagnosis", "1", "--start", "", "--dump", dump.string(),
                                    (root_ / "out" / "a.txt").string()},
                                   console, platform_),
            zuzazo::kExitOk);
  // The folder still stands in place of the settings file, so this table shows that options alone
  // are enough.
  EXPECT_EQ(zrtest::ReadFileBytes(root_ / "out" / "a000.TXT"), "Run 7\r\nDatensatz: orvi ZR\r\n08:05;4.2\r\n");
}

TEST_F(CliPosixTest, TheProgramExitsWithTheOutcomesStatus) {
  const fs::path good = root_ / "good.bin";
  zrtest::WriteFileBytes(good, uZRControl::BuildDump({kRecord}));
  const fs::path bad = root_ / "bad.bin";
  zrtest::WriteFileBytes(bad, uZRControl::BuildDumpHeader({2000, 1500}, 0));  // header byte 0 is 0
  const std::string output = (root_ / "out" / "Messung.csv").string();
  // A row below points into this string, so it has to live as long as the table of cases.
  const std::string table = (root_ / "out" / "Messung000.TXT").string() + "\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // at the start of stdout
  };
  // The rows cover the different exit statuses. Inspecting a dump that is not accepted still
  // prints its description, so stdout is expected there even though the status is not zero.
  const std::vector<Case> cases = {
      {{"--help"}, zuzazo::kExitOk, "Aufruf: zuzazo COMMAND"},
      {{}, zuzazo::kExitUsage, ""},
      {{"convert", "--lang"}, zuzazo::kExitUsage, ""},
      {{"convert", output}, zuzazo::kExitNoDump, ""},
      {{"inspect", bad.string()}, zuzazo::kExitNotAccepted, "Abzug: "},
      {{"convert", "--dump", bad.string(), output}, zuzazo::kExitNotAccepted, ""},
      {{"inspect", good.string()}, zuzazo::kExitOk, "Abzug: "},
      // Standard output carries the tables written; the news went to standard error.
      {{"convert", "--lang", "en", "--dump", good.string(), output}, zuzazo::kExitOk, table.c_str()},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& arg : c.args) line += arg + " ";
    SCOPED_TRACE(line);
    // The row that gives convert no --dump expects kExitNoDump, so a scratch dump left by another
    // row must not be there to be taken.
    fs::remove(Dump());
    std::string out;
    EXPECT_EQ(RunProgram(c.args, &out), c.status);
    EXPECT_EQ(out.rfind(c.out, 0), 0u) << out;
  }
  // The label reads "record" and not "Datensatz", as that row ran with --lang en.
  EXPECT_EQ(zrtest::ReadFileBytes(root_ / "out" / "Messung000.TXT"), "Run 7\r\nrecord: orvi ZR\r\n08:05;4.2\r\n");
}

TEST_F(CliPosixTest, APortThatCannotBeOpenedIsNamedWithTheSystemsText) {
  // A name inside the sandbox's own folder, where nothing creates such a file.
  const std::string missing = (root_ / "ttyNOPE").string();
  std::ostringstream out;
  std::ostringstream err;
  zuzazo::Console console{out, err};
  EXPECT_EQ(zuzazo::RunCommandLine({"simulate", missing, "--sample"}, console, platform_), zuzazo::kExitError);
  // Before: "cannot open ... (error 2)".
  EXPECT_EQ(err.str(), "zuzazo simulate: " + missing + " lässt sich nicht öffnen: Datei nicht gefunden.\n");
}

TEST_F(CliPosixTest, InspectReadsAPipeOnceToItsEndAndDoesNotWaitForAWriter) {
  const Bytes dump = uZRControl::BuildDump({kRecord});
  const fs::path good = root_ / "good.bin";
  zrtest::WriteFileBytes(good, dump);
  // The size in the output must equal the dump's, which shows that the pipe was read to its end
  // and that no byte was lost to a first look at it.
  const std::string size = "(" + std::to_string(dump.size()) + " Bytes)";
  {
    SCOPED_TRACE("/dev/stdin, a pipe");
    std::string out;
    EXPECT_EQ(RunProgram({"inspect", "/dev/stdin"}, &out, good), zuzazo::kExitOk);
    EXPECT_EQ(out.rfind("Abzug: /dev/stdin " + size + "\nKopf: angenommen, 1 Datensatz\n", 0), 0u) << out;
  }
  {
    SCOPED_TRACE("-, the standard input, for inspect and convert");
    std::string out;
    EXPECT_EQ(RunProgram({"inspect", "-"}, &out, good), zuzazo::kExitOk);
    // The word - is reported as /dev/stdin, so both spellings give the same first lines.
    EXPECT_EQ(out.rfind("Abzug: /dev/stdin " + size + "\nKopf: angenommen, 1 Datensatz\n", 0), 0u) << out;
    EXPECT_EQ(RunProgram({"convert", "--dump", "-", (root_ / "out" / "piped.txt").string()}, &out, good),
              zuzazo::kExitOk);
    EXPECT_TRUE(fs::exists(root_ / "out" / "piped000.TXT"));
  }
  const fs::path fifo = root_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    SCOPED_TRACE("a FIFO that holds a dump");
    // The dump waits in the FIFO, whose writer has gone; a read end held open here keeps it.
    const int keep = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(keep, 0);
    // Opening a FIFO for writing waits until it has a reader. The end opened above without
    // blocking is that reader, so this returns at once.
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // Nothing reads until Run begins, so the whole dump has to fit into the FIFO's buffer;
    // otherwise this write would wait for good.
    ASSERT_EQ(::write(writer, dump.data(), dump.size()), static_cast<ssize_t>(dump.size()));
    ::close(writer);
    std::string out;
    const int status = Run({"inspect", fifo.string()}, &out);
    ::close(keep);
    EXPECT_EQ(status, zuzazo::kExitOk);
    EXPECT_EQ(out.rfind("Abzug: " + fifo.string() + " " + size + "\n", 0), 0u) << out;
  }
  {
    SCOPED_TRACE("a FIFO with no writer: read as empty at once");
    std::string out;
    // The run above drained the FIFO and both ends are closed. A plain blocking open would wait
    // here for a writer, so that Run returns at all is part of the check; the zero bytes are then
    // not accepted as a dump.
    EXPECT_EQ(Run({"inspect", fifo.string()}, &out), zuzazo::kExitNotAccepted);
    EXPECT_EQ(out.rfind("Abzug: " + fifo.string() + " (0 Bytes)\n", 0), 0u) << out;
  }
}

TEST_F(CliPosixTest, EveryInputReadAsADumpEnds) {
  // A source without end stops at one byte past the largest dump; a pipe or a serial line
  // that falls silent ends after 2 s, as a reception does.
  const Bytes dump = uZRControl::BuildDump({kRecord});
  const fs::path good = root_ / "good.bin";
  zrtest::WriteFileBytes(good, dump);
  // One byte past the limit is enough to tell a longer source from one that is exactly as long as
  // the largest dump.
  const std::string largest = std::to_string(uZRControl::kLargestDump + 1);
  {
    SCOPED_TRACE("/dev/zero");
    std::string out;
    EXPECT_EQ(RunProgram({"inspect", "/dev/zero"}, &out), zuzazo::kExitNotAccepted);
    EXPECT_EQ(out.rfind("Abzug: /dev/zero (" + largest + " Bytes)\nlänger, als ein Abzug des Loggers sein kann", 0), 0u)
        << out;
  }
  {
    SCOPED_TRACE("yes | zuzazo inspect -");
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path program = self.parent_path().parent_path() / "cli" / "zuzazo";
    // The line is built here because RunProgram can only feed a file through cat. Once the program
    // has read enough and exits, yes loses its reader and ends too.
    FILE* pipe = popen(("yes | '" + program.string() + "' inspect - --json 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    // The JSON output gives the size that was read and marks the source as longer than that.
    EXPECT_EQ(out.rfind("{\"file\": \"/dev/stdin\", \"size\": " + largest + ", \"longer\": true", 0), 0u)
        << out.substr(0, 200);
  }
  // A writer that stays but sends no more: a FIFO, and a serial line (a pty, raw as a port is).
  const fs::path fifo = root_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A read end held here, so that the writer's open does not wait and its write finds a reader.
  const int keep = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(keep, 0);
  int master = -1;
  int slave = -1;
  char name[256] = {};
  // The master end plays the logger and the slave end the port, which the program opens by its
  // name.
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0) << errno;
  termios raw {};
  ASSERT_EQ(tcgetattr(slave, &raw), 0);
  // In its default mode the line would change some bytes and hold back what follows the last line
  // feed, so it is made raw before anything is written.
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);
  struct Source {
    const char* what;
    std::string path;
    std::function<int()> writer;  // opens the writing end
  };
  const std::vector<Source> sources = {
      {"a FIFO whose writer stays silent", fifo.string(),
       [&] { return ::open(fifo.c_str(), O_WRONLY); }},
      {"a serial line that falls silent", name, [&] { return ::dup(master); }},
  };
  // Each source is read by both commands. The writing end stays open until Run has returned, so
  // what ends the reading is the silence and not an end of file.
  for (const Source& source : sources) {
    for (const std::string command : {"inspect", "convert"}) {
      SCOPED_TRACE(std::string(source.what) + ", " + command);
      const int w = source.writer();
      ASSERT_GE(w, 0);
      ASSERT_EQ(::write(w, dump.data(), dump.size()), static_cast<ssize_t>(dump.size()));
      std::string out;
      const int status = command == "inspect"
                             ? Run({"inspect", source.path}, &out)
                             : Run({"convert", "--lang", "en", "--dump", source.path, (root_ / "out" / "line.txt").string()}, &out);
      ::close(w);
      EXPECT_EQ(status, zuzazo::kExitOk) << out;
      if (command == "inspect") {
        EXPECT_EQ(out.rfind("Abzug: " + source.path + " (" + std::to_string(dump.size()) + " Bytes)\n", 0), 0u) << out;
      } else {
        EXPECT_EQ(zrtest::ReadFileBytes(root_ / "out" / "line000.TXT"), "Run 7\r\nrecord: orvi ZR\r\n08:05;4.2\r\n");
      }
    }
  }
  ::close(keep);
  ::close(slave);
  ::close(master);
}

TEST_F(CliPosixTest, ASerialLineReadAsADumpIsTakenRawAndForThisRunAlone) {
  // A tty as the system leaves it (canonical, echo, CR to LF, XON/XOFF) would change a dump's
  // bytes and hold back those after its last line feed: the line is made raw 8N1, held for
  // the run, and let go again afterwards, as the reception does with its port.
  const Bytes dump = uZRControl::BuildDump({kRecord});
  int master = -1;
  int slave = -1;
  char name[256] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0) << errno;
  termios cooked {};
  // Kept as the starting state, and put back before each run, since a run leaves the line raw.
  ASSERT_EQ(tcgetattr(slave, &cooked), 0);
  // Confirms the premise: were the line raw already, the checks below would show nothing.
  ASSERT_NE(cooked.c_lflag & ICANON, 0u);
  // Bytes that a cooked line changes or swallows, at the dump's end as a logger might send.
  Bytes sent = dump;
  // Nine bytes follow the dump, so inspect must report dump.size() + 9; one byte changed into two
  // or swallowed would alter that number.
  for (const uint8_t b : std::initializer_list<uint8_t>{'\r', 0x03, 0x11, 0x13, 0x04, 0x7f, 0x15, 0x00, 0xff}) sent.push_back(b);
  // Gives 1 while the line is held exclusively, 0 when it is not, and -1 if the question fails,
  // which matches neither expectation. It asks through the slave end that is already open, as
  // exclusive mode only refuses new opens.
  const auto exclusive = [&] {
    int excl = -1;
    return ioctl(slave, TIOCGEXCL, &excl) == 0 ? excl : -1;
  };
  // Whether another program could take the line's lock now.
  const auto lockable = [&] {
    // A flock belongs to the open file and not to the process, so a fresh open stands in for
    // another program. Closing it drops the lock again.
    const int other = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (other < 0) return false;  // TIOCEXCL keeps out all but root
    const bool locked = flock(other, LOCK_EX | LOCK_NB) == 0;
    ::close(other);
    return locked;
  };
  struct Case {
    const char* command;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"inspect", {"inspect", "--json", name}},
      {"convert", {"convert", "--lang", "en", "--dump", name, (root_ / "out" / "line.txt").string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &cooked), 0);
    fs::remove(root_ / "out" / "line000.TXT");
    std::string out;
    int status = -1;
    // Run returns only after the line falls silent, and the line must be looked at and fed
    // meanwhile, hence the thread. status and out belong to it until the join.
    std::thread run([&] { status = Run(c.args, &out); });
    // The line is raw before a byte is sent.
    termios now {};
    // Looks about once per millisecond, for some 20 s at most; a line that never turns raw then
    // fails the checks below instead of hanging the test.
    for (int waited = 0; waited < 20000; ++waited) {
      if (tcgetattr(slave, &now) == 0 && (now.c_lflag & ICANON) == 0) break;
      usleep(1000);
    }
    // Each of these must be off: with them the line would gather input into lines, send it back,
    // or act on control characters instead of delivering them.
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    // These would translate line ends, take bytes as flow control, strip the top bit or mark
    // parity errors.
    EXPECT_EQ(now.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | INPCK | PARMRK), 0u);
    // Masked to these flags, CS8 alone means eight data bits, no parity, one stop bit and no
    // hardware flow control.
    EXPECT_EQ(now.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), static_cast<tcflag_t>(CS8));
    EXPECT_NE(now.c_cflag & CLOCAL, 0u);
    EXPECT_NE(now.c_cflag & CREAD, 0u);
    EXPECT_EQ(exclusive(), 1);
    // Both holds matter: exclusive mode turns away ordinary users at the open, and the lock turns
    // away root, whom that mode lets in.
    EXPECT_FALSE(lockable());
    // Sent only after the line was seen raw; earlier bytes could still be changed by the cooked
    // line.
    ASSERT_EQ(::write(master, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    run.join();
    EXPECT_EQ(status, zuzazo::kExitOk) << out;
    if (std::string(c.command) == "inspect") {
      EXPECT_EQ(out.rfind("{\"file\": \"" + std::string(name) + "\", \"size\": " + std::to_string(sent.size()) + ",", 0),
                0u)
          << out;
    } else {
      // The table is the same as from the dump alone, so the nine bytes behind it do not disturb
      // the conversion.
      EXPECT_EQ(zrtest::ReadFileBytes(root_ / "out" / "line000.TXT"), "Run 7\r\nrecord: orvi ZR\r\n08:05;4.2\r\n");
    }
    // Let go, and left as it was made: raw.
    EXPECT_EQ(exclusive(), 0);
    EXPECT_TRUE(lockable());
    ASSERT_EQ(tcgetattr(slave, &now), 0);
    EXPECT_EQ(now.c_lflag & ICANON, 0u);
  }
  {
    SCOPED_TRACE("a line that another program holds is refused and left alone");
    // Cooked again, so that a change made by the refused run would show.
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &cooked), 0);
    const int other = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    // This second open plays the other program. Its lock conflicts with the one that the run asks
    // for, even though both are in the same process.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    std::ostringstream o;
    std::ostringstream e;
    zuzazo::Console console{o, e};
    EXPECT_NE(zuzazo::RunCommandLine({"inspect", name}, console, platform_), zuzazo::kExitOk);
    EXPECT_NE(e.str().find("Dateizugriff verweigert"), std::string::npos) << e.str();
    termios now {};
    ASSERT_EQ(tcgetattr(slave, &now), 0);
    // Still canonical and not exclusive: the refusal comes before the settings of the line are
    // touched.
    EXPECT_NE(now.c_lflag & ICANON, 0u);
    EXPECT_EQ(exclusive(), 0);
    ::close(other);
  }
  ::close(slave);
  ::close(master);
}

TEST_F(CliPosixTest, WhatAPipedRunSaysIsTrue) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const std::string program = "'" + (self.parent_path().parent_path() / "cli" / "zuzazo").string() + "'";
  // Runs a shell line with both streams caught; returns the exit status.
  const auto shell = [](const std::string& line, std::string* said) {
    // The redirection comes last on the line, so it applies to the last command there. Where that
    // command's stdout already goes to a file, its messages go to the same file.
    FILE* pipe = popen((line + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    said->clear();
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) said->append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const Bytes dump = uZRControl::BuildDump({kRecord});
  const fs::path good = root_ / "good.bin";
  zrtest::WriteFileBytes(good, dump);
  const fs::path shortDump = root_ / "short.bin";
  zrtest::WriteFileBytes(shortDump, std::string("too short for a header"));
  const std::string output = (root_ / "out" / "piped.txt").string();
  std::string said;
  {
    SCOPED_TRACE("a piped dump counts its bytes");
    // A pipe has no size to ask for beforehand, so the number reported must come from the bytes
    // read, in the text and in the JSON alike.
    EXPECT_EQ(shell("cat '" + good.string() + "' | " + program + " convert --dump - '" + output + "'", &said),
              zuzazo::kExitOk);
    EXPECT_NE(said.find("Bytes: " + std::to_string(dump.size()) + ","), std::string::npos) << said;
    EXPECT_EQ(shell("cat '" + good.string() + "' | " + program + " convert --json --dump - '" + output + "'", &said),
              zuzazo::kExitOk);
    EXPECT_NE(said.find("\"bytes\": " + std::to_string(dump.size()) + ","), std::string::npos) << said;
  }
  {
    SCOPED_TRACE("an empty standard input is no dump, and nothing is said to be kept");
    EXPECT_EQ(shell(program + " convert --dump - '" + output + "' < /dev/null", &said), zuzazo::kExitNoDump);
    // Compared whole, so no further sentence, such as one about a kept dump, can slip in.
    EXPECT_EQ(said, "zuzazo convert: /dev/stdin gab kein Byte, es gibt also keinen Abzug\n");
  }
  {
    SCOPED_TRACE("a piped dump that is not accepted is kept where the message says");
    EXPECT_EQ(shell("cat '" + shortDump.string() + "' | " + program + " convert --dump - '" + output + "'", &said),
              zuzazo::kExitNotAccepted);
    // The input cannot be read a second time, so the message has to name the kept copy instead of
    // /dev/stdin.
    EXPECT_EQ(said.find("/dev/stdin"), std::string::npos) << said;
    const std::size_t at = said.find("der Abzug bleibt in ");
    ASSERT_NE(at, std::string::npos) << said;
    std::string kept = said.substr(at + std::string("der Abzug bleibt in ").size());
    // The path is taken up to the first space or line feed, so the folder that holds it must have
    // no space in its name.
    kept = kept.substr(0, kept.find_first_of(" \n"));
    EXPECT_EQ(zrtest::ReadFileBytes(kept), "too short for a header");
    // The program leaves this folder behind on purpose, so the test clears it away.
    fs::remove_all(fs::path(kept).parent_path());
  }
  {
    SCOPED_TRACE("report -o /dev/stdout, into a file and into a pipe");
    const std::string html = (root_ / "out" / "report.html").string();
    EXPECT_EQ(shell(program + " report '" + good.string() + "' -o /dev/stdout > '" + html + "'", &said), zuzazo::kExitOk)
        << said;
    const std::string page = zrtest::ReadFileBytes(html);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << page.substr(0, 100);
    // The closing tag and its line feed are 7 + 1 = 8 bytes. The program's error stream went into
    // the same file, so a message printed after the page would show here as well.
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n") << "the page alone, without its name behind it";
    EXPECT_EQ(shell(program + " report '" + good.string() + "' -o /dev/stdout | tail -c 8", &said), zuzazo::kExitOk);
    EXPECT_EQ(said, "</html>\n");
    // Writing through a temporary file and a rename would have replaced the link itself, so it
    // must still be a link.
    EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
  }
  {
    SCOPED_TRACE("--version onto a full disk");
    // Each write to this device fails as if the disk were full, and the failure must reach the
    // exit status. A system without the device skips the check.
    if (fs::exists("/dev/full")) {
      EXPECT_EQ(shell(program + " --version > /dev/full", &said), zuzazo::kExitError) << said;
    }
  }
}

}  // namespace
