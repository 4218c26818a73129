// zuzazo as a process on Linux and macOS: its standard streams closed or going away, the signals
// that end a readout, a terminal it must leave as it found it, a job in the background, a
// line that hangs up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dump_archive.h"
#include "dump_builder.h"
#include "dump_format.h"
#include "cli.h"
#include "sandbox.h"
#include "scoped_env.h"
#include "settings_store.h"
#include "settings_store_posix.h"

namespace {

namespace fs = std::filesystem;
using uZRControl::Bytes;
using zuzazo::kExitTimeout;
using zuzazo::kExitUsage;

// A device record of one row: "Run 7", 08:05, 42.
const Bytes kRecord = zrtest::RunSevenRecord();

// Two such records: 1024 header bytes and 12 bytes each.
const Bytes kDump = uZRControl::BuildDump({kRecord, kRecord});
// The header, the first record and 4 bytes of the second.
constexpr std::size_t kCutAt = 1040;

const char* const kReady = "PC is ready to receive data... ESC to abort.\n";

// The built program, beside this suite's build folder.
std::string Program() {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "cli" / "zuzazo").string();
}

void SetEnv(const char* name, const fs::path& value) { setenv(name, value.c_str(), 1); }

// How the child's streams and terminal are set up.
struct Streams {
  bool closeStdin = false;
  bool closeStdout = false;
  int terminal = -1;        // a pty slave: the child's controlling terminal and standard input
  bool background = false;  // with terminal: the child runs in a process group of its own, not
                            // the terminal's foreground group
  int errTerminal = -1;     // a pty slave as standard error in place of the pipe
};

// One run of the program: its pid, and the read ends of its standard output and error.
struct Child {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
};

Child Start(const std::vector<std::string>& args, const Streams& streams) {
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(err), 0);
  std::vector<std::string> words = {Program()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  Child child;
  child.pid = fork();
  if (child.pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(streams.errTerminal >= 0 ? streams.errTerminal : err[1], STDERR_FILENO);
    if (streams.terminal >= 0) {
      setsid();
      ioctl(streams.terminal, TIOCSCTTY, 0);
      dup2(streams.terminal, STDIN_FILENO);
      if (streams.background) {
        // The session's leader keeps the foreground and waits; the program runs behind it and
        // is reported as 99 when the terminal stopped it.
        const pid_t program = fork();
        if (program > 0) {
          int status = 0;
          waitpid(program, &status, WUNTRACED);
          if (WIFSTOPPED(status)) {
            kill(program, SIGKILL);
            _exit(99);
          }
          _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 98);
        }
        setpgid(0, 0);
      }
    }
    if (streams.closeStdin) close(STDIN_FILENO);
    if (streams.closeStdout) close(STDOUT_FILENO);
    for (int fd = 3; fd < 64; ++fd) close(fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  child.out = out[0];
  child.err = err[0];
  return child;
}

// Reads from fd until text has come (true) or the stream ends (false); what came is added to *got.
bool ReadUntil(int fd, const std::string& text, std::string* got) {
  char buffer[512];
  while (got->find(text) == std::string::npos) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    got->append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// Reads fd to its end and closes it.
std::string ReadAll(int fd) {
  std::string got;
  char buffer[512];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return got;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void WriteAll(int fd, const uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    ASSERT_GT(n, 0);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// A pty pair as the serial cable: the program reads the slave by its name, the test plays
// the logger on the master.
struct Cable {
  Cable() {
    char name[256] = {};
    EXPECT_EQ(openpty(&logger, &peer, name, nullptr, nullptr), 0);
    port = name;
  }
  ~Cable() {
    if (logger >= 0) close(logger);
    if (peer >= 0) close(peer);
  }
  // Waits until the program has read every byte sent so far: the line's input queue, which
  // peer (a second handle of the program's end, never read) shows, stays empty. Bytes written
  // reach that queue a moment later, so it must be found empty three times 50 ms apart, well
  // within the 2 s of silence that would end the reception by itself.
  bool Taken() const {
    for (int turn = 0, empty = 0; turn < 400; ++turn) {
      usleep(50 * 1000);
      int waiting = 0;
      if (ioctl(peer, FIONREAD, &waiting) != 0) return false;
      empty = waiting == 0 ? empty + 1 : 0;
      if (empty == 3) return true;
    }
    return false;
  }
  int logger = -1;
  int peer = -1;
  std::string port;
};

class Streams_ : public zrtest::Sandbox {
 protected:
  Streams_() : root_(folder_.Path()), programArchive_((root_ / "data" / "vazorevuviz" / "archive").string()) {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
      if (const char* old = getenv(name)) saved_.emplace_back(name, old);
      else saved_.emplace_back(name, std::nullopt);
    }
    SetEnv("XDG_CONFIG_HOME", root_ / "config");
    SetEnv("XDG_CACHE_HOME", root_ / "cache");
    SetEnv("XDG_DATA_HOME", root_ / "data");
    fs::create_directories(root_ / "out");
  }
  ~Streams_() override {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

  std::vector<std::string> ReadArgs(const Cable& cable, const std::string& output) const {
    return {"read", "--lang", "en", "--port", cable.port, (root_ / "out" / output).string()};
  }

  // The newest archived dump's bytes; empty when there is none.
  std::string NewestDump() const {
    const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive(programArchive_);
    return entries.empty() ? std::string() : zrtest::ReadFileBytes(entries.front().dumpFile);
  }

  fs::path root_;
  // The archive of the programs that the tests start: the one in their XDG_DATA_HOME.
  std::string programArchive_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::string AsString(const uint8_t* data, std::size_t size) { return std::string(data, data + size); }

TEST_F(Streams_, EverySignalThatWouldEndAReadoutKeepsWhatCameAndRestoresTheTerminal) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(strsignal(signal));
    Cable cable;
    int terminal = -1, slave = -1;
    ASSERT_EQ(openpty(&terminal, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    const std::string output = "M" + std::to_string(signal) + ".txt";
    const Child child = Start(ReadArgs(cable, output), {.terminal = slave});
    close(slave);
    // The news comes on standard error.
    std::string err;
    ASSERT_TRUE(ReadUntil(child.err, kReady, &err)) << err;
    WriteAll(cable.logger, kDump.data(), kCutAt);
    ASSERT_TRUE(cable.Taken()) << err;
    kill(child.pid, signal);
    const std::string out = ReadAll(child.out);
    err += ReadAll(child.err);

    EXPECT_EQ(Wait(child.pid), 6) << out << err;  // Esc or Ctrl-C stopped the reception
    EXPECT_NE(err.find("User break."), std::string::npos) << err;
    EXPECT_EQ(NewestDump(), AsString(kDump.data(), kCutAt));
    EXPECT_TRUE(fs::exists(root_ / "out" / ("M" + std::to_string(signal) + "000.TXT")));
    termios after{};
    ASSERT_EQ(tcgetattr(terminal, &after), 0);
    EXPECT_EQ(after.c_lflag & (ECHO | ICANON), before.c_lflag & (ECHO | ICANON));
    close(terminal);
  }
}

TEST_F(Streams_, AReaderThatGoesAwayIsAWriteErrorNotADeath) {
  Cable cable;
  const Child child = Start(ReadArgs(cable, "P.txt"), {});
  std::string err;
  ASSERT_TRUE(ReadUntil(child.err, kReady, &err)) << err;
  close(child.out);  // as `| head -1` does after its line
  WriteAll(cable.logger, kDump.data(), kDump.size());
  err += ReadAll(child.err);

  EXPECT_EQ(Wait(child.pid), 1) << err;
  EXPECT_NE(err.find("zuzazo read: its output could not be written"), std::string::npos) << err;
  EXPECT_EQ(NewestDump(), AsString(kDump.data(), kDump.size()));
  EXPECT_TRUE(fs::exists(root_ / "out" / "P000.TXT"));
  EXPECT_TRUE(fs::exists(root_ / "out" / "P001.TXT"));
}

TEST_F(Streams_, ClosedStandardStreamsNeverBecomeThePortOrTheDump) {
  struct Case {
    const char* name;
    bool closeStdin;
  };
  for (const Case& c : {Case{"standard output closed", false}, Case{"standard input and output closed", true}}) {
    SCOPED_TRACE(c.name);
    Cable cable;
    const Child child = Start(ReadArgs(cable, "C.txt"), {.closeStdin = c.closeStdin, .closeStdout = true});
    close(child.out);
    // No status line tells when the program is ready: the port is in raw mode once it is
    // configured, and its input is flushed right after, so the logger waits a moment more.
    termios mode{};
    while (tcgetattr(cable.logger, &mode) == 0 && (mode.c_lflag & ICANON)) usleep(10000);
    usleep(300000);
    WriteAll(cable.logger, kDump.data(), kDump.size());
    const std::string err = ReadAll(child.err);

    EXPECT_EQ(Wait(child.pid), 1) << err;  // its output could not be written
    EXPECT_EQ(NewestDump(), AsString(kDump.data(), kDump.size())) << "no status line in the dump";
    // Nothing came back over the line: the status lines did not go to the port.
    pollfd p{cable.logger, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0) > 0 && (p.revents & POLLIN), false);
    fs::remove_all(root_ / "data" / "vazorevuviz" / "archive");
  }
}

TEST_F(Streams_, AJobInTheBackgroundIsNotStoppedAndLeavesTheTerminalAlone) {
  Cable cable;
  int terminal = -1, slave = -1;
  ASSERT_EQ(openpty(&terminal, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  // TOSTOP: a job in the background that writes to the terminal would be stopped for it.
  before.c_lflag |= TOSTOP;
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &before), 0);
  const Child child = Start(ReadArgs(cable, "B.txt"), {.terminal = slave, .background = true});
  close(slave);
  std::string err;
  ASSERT_TRUE(ReadUntil(child.err, kReady, &err)) << err;
  EXPECT_NE(err.find("Started in the background: ESC does not reach it; stop it with kill -INT "), std::string::npos)
      << err;
  WriteAll(cable.logger, kDump.data(), kDump.size());
  const std::string out = ReadAll(child.out);
  err += ReadAll(child.err);

  EXPECT_EQ(Wait(child.pid), 0) << out << err;  // 99: the terminal stopped it
  EXPECT_TRUE(fs::exists(root_ / "out" / "B001.TXT"));
  termios after{};
  ASSERT_EQ(tcgetattr(terminal, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  close(terminal);
}

TEST_F(Streams_, AHungUpLineEndsTheReceptionAtOnceWithWhatCame) {
  Cable cable;
  const Child child = Start(ReadArgs(cable, "H.txt"), {});
  std::string err;
  ASSERT_TRUE(ReadUntil(child.err, kReady, &err)) << err;
  WriteAll(cable.logger, kDump.data(), kCutAt);
  ASSERT_TRUE(cable.Taken()) << err;
  close(cable.logger);
  cable.logger = -1;
  const std::string out = ReadAll(child.out);
  err += ReadAll(child.err);

  EXPECT_EQ(Wait(child.pid), 7) << out << err;  // the dump ends inside a record
  EXPECT_NE(err.find("Connection to the logger lost: the line has gone.\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("Transfer finished."), std::string::npos) << err;
  EXPECT_EQ(NewestDump(), AsString(kDump.data(), kCutAt));
  EXPECT_TRUE(fs::exists(root_ / "out" / "H000.TXT"));
}

TEST_F(Streams_, EveryCommandFailsWhenItsOutputCannotBeWritten) {
  const fs::path dump = root_ / "good.bin";
  zrtest::WriteFileBytes(dump, kDump);
  const std::string out = (root_ / "out" / "W.txt").string();
  // One entry in the archive for the archive's commands.
  fs::create_directories(programArchive_);
  uZRControl::StoreInArchive(programArchive_, dump.string(), uZRControl::ArchiveSidecar{}, 0);
  const std::vector<std::string> commands = {
      "inspect --json '" + dump.string() + "'", "inspect '" + dump.string() + "'", "archive list", "archive show 1",
      "settings", "convert --dump '" + dump.string() + "' '" + out + "'", "--help",
  };
  for (const char* redirect : {">/dev/full", ">&-"}) {
    for (const std::string& command : commands) {
      SCOPED_TRACE(command + " " + redirect);
      const int status = system(("'" + Program() + "' " + command + " " + redirect + " 2>/dev/null").c_str());
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 1);
    }
  }
}

// What the logger does once the program listens.
enum class Logger { kSends, kHangsUp, kNotListenedTo };

// One readout: how the program is started, and what each of its streams then carries.
struct StreamCase {
  const char* name;
  std::vector<std::string> options;
  const char* locale;  // LC_ALL for the run; nullptr: --lang en unless options give --lang
  bool terminal;       // standard error is a terminal
  bool tables;         // standard output begins with the two tables' names, one a line
  std::string out;     // standard output after them up to its last line; with json, its beginning
  std::string last;    // the beginning of the last line of standard output ("": none)
  std::vector<std::string> news;     // in standard error, in this order
  std::vector<std::string> notNews;  // not in standard error
  int status = 0;
  Logger logger = Logger::kSends;
  const char* stored = nullptr;  // the stored Fenster/Sprache
};

std::vector<StreamCase> StreamCases() {
  const std::string bytes = std::to_string(kDump.size());
  const std::string progress = "\r\x1b[K" + bytes + " bytes, ";
  const std::string usageHint = "'zuzazo read --help' ";
  return {
      {"terminal", {}, nullptr, true, true, "", "bytes: " + bytes + ", records: 2, tables: 2, seconds: ",
       {kReady, progress, "100 % of " + bytes, "Transfer finished.\n"}, {}},
      {"pipe", {}, nullptr, false, true, "", "bytes: " + bytes + ", records: 2, tables: 2, seconds: ",
       {kReady, "Transfer finished.\n"}, {"\r", "\x1b", "bytes, "}},
      {"quiet on a terminal", {"-q"}, nullptr, true, false, "", "", {}, {kReady, "\x1b", "Transfer finished."}},
      {"quiet on a pipe", {"--quiet"}, nullptr, false, false, "", "", {}, {kReady, "Transfer finished."}},
      {"json on a terminal", {"--json"}, nullptr, true, false,
       "{\"command\": \"read\", \"outcome\": \"done\", \"status\": 0, \"dump\": \"", "",
       {kReady, progress, "Transfer finished.\n"}, {}},
      {"json and quiet", {"--json", "-q"}, nullptr, false, false,
       "{\"command\": \"read\", \"outcome\": \"done\", \"status\": 0, \"dump\": \"", "", {},
       {kReady, "Transfer finished."}},
      {"German by the locale", {}, "de_DE.UTF-8", true, true, "",
       "Bytes: " + bytes + ", Datensätze: 2, Tabellen: 2, Sekunden: ",
       {"PC ist jetzt empfangsbereit", "\r\x1b[K" + bytes + " Byte, ", "100 % von " + bytes, "Übertragung beendet.\n"},
       {"Transfer finished", "bytes"}},
      {"French by the locale", {}, "fr_FR.UTF-8", false, true, "",
       "octets : " + bytes + ", enregistrements : 2, tables : 2, secondes : ", {}, {"Transfer finished", "\x1b"}},
      // A usage error: nothing runs, the port is not opened.
      {"usage error in English by --lang", {"--lang", "en", "--port", "0"}, nullptr, true, false, "", "",
       {"zuzazo read: --port takes a port number from 1 up, COMn or a device, not '0'\n", usageHint},
       {kReady}, kExitUsage, Logger::kNotListenedTo},
      {"usage error in German by the locale", {"--port", "0"}, "de_DE.UTF-8", false, false, "", "",
       {"zuzazo read: --port nimmt eine Portnummer ab 1, COMn oder ein Gerät, nicht '0'\n", usageHint},
       {"takes", "empfangsbereit"}, kExitUsage, Logger::kNotListenedTo},
      {"usage error in French by the stored language", {"--port", "0"}, nullptr, false, false, "", "",
       {"zuzazo read: --port prend un numéro de port à partir de 1, COMn ou un périphérique, pas '0'\n", usageHint},
       {"takes"}, kExitUsage, Logger::kNotListenedTo, "3"},
      // A line that hangs up before the first byte: the readout's last line, then the rest of the news.
      {"no data in German by --lang", {"--lang", "de"}, nullptr, true, false, "", "",
       {"PC ist jetzt empfangsbereit", "Verbindung zum Logger unterbrochen: die Leitung ist weg.\n",
        "zuzazo read: Es kam kein Byte; es wurde nichts geschrieben.\n"},
       {"no data came", "Transfer"}, kExitTimeout, Logger::kHangsUp},
      {"no data in French by the locale", {}, "fr_FR.UTF-8", false, false, "", "",
       {"Connexion avec l'enregistreur interrompue : la ligne a disparu.\n",
        "zuzazo read: Aucun octet n'était venu ; rien n'a été écrit.\n"},
       {"no data came", "\x1b"}, kExitTimeout, Logger::kHangsUp},
      {"no data in English by the stored language, whatever the locale", {}, "de_DE.UTF-8", false, false, "", "",
       {kReady, "Connection to the logger lost: the line has gone.\n",
        "zuzazo read: No byte had come; nothing was written.\n"},
       {"Daten", "Leitung"}, kExitTimeout, Logger::kHangsUp, "2"},
  };
}

// A case's test name: the words of its name, joined by "_".
std::string CaseName(const testing::TestParamInfo<StreamCase>& info) {
  std::string name;
  for (const char c : std::string(info.param.name)) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  return name;
}

// Where a readout's output goes, by what its standard error is and by its options: standard
// output carries only the results (the tables, one a line, and the summary line, or one JSON
// document), standard error the news and, on a terminal alone, the live progress line. A usage
// error and the notes of a readout that came to nothing go to standard error alone, in the
// language of the run: --lang, else the stored Fenster/Sprache, else the locale.
// Each case is a test of its own, as a readout waits out the line's silence: ctest runs them
// side by side.
class WhatGoesToWhichStream : public Streams_, public testing::WithParamInterface<StreamCase> {};

TEST_P(WhatGoesToWhichStream, OfARead) {
  const StreamCase& c = GetParam();
  const std::string t0 = (root_ / "out" / "S000.TXT").string() + "\n";
  const std::string t1 = (root_ / "out" / "S001.TXT").string() + "\n";
  const std::string expectedOut = (c.tables ? t0 + t1 : std::string()) + c.out;
  std::optional<zrtest::ScopedEnv> locale;
  if (c.locale) locale.emplace("LC_ALL", c.locale);
  fs::remove_all(root_ / "config");
  if (c.stored) {
    // The program's own store, where its run looks; this suite's is in memory.
    const std::string store = uGlobal::SettingsFilePath();
    fs::create_directories(fs::path(store).parent_path());
    uGlobal::OpenSettingsFile(store)->Write("Fenster", "Sprache", c.stored);
  }
  Cable cable;
  int master = -1, slave = -1;
  if (c.terminal) {
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  }
  std::vector<std::string> args = {"read"};
  if (c.logger != Logger::kNotListenedTo) args.insert(args.end(), {"--port", cable.port});
  const bool langGiven = std::find(c.options.begin(), c.options.end(), "--lang") != c.options.end();
  if (!c.locale && !c.stored && !langGiven) args.insert(args.end(), {"--lang", "en"});
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.push_back((root_ / "out" / "S.txt").string());
  const Child child = Start(args, {.errTerminal = slave});
  // The terminal's end is read while the program runs: it holds only so much.
  std::string err;
  std::thread terminal;
  if (c.terminal) {
    close(slave);
    close(child.err);
    terminal = std::thread([&] { err = ReadAll(master); });
  }
  if (c.logger != Logger::kNotListenedTo) {
    // The program listens once its port is in raw mode; its input is flushed right after.
    termios mode{};
    while (tcgetattr(cable.logger, &mode) == 0 && (mode.c_lflag & ICANON)) usleep(10000);
    usleep(300000);
  }
  if (c.logger == Logger::kSends) WriteAll(cable.logger, kDump.data(), kDump.size());
  if (c.logger == Logger::kHangsUp) {
    close(cable.logger);
    cable.logger = -1;
  }
  const std::string out = ReadAll(child.out);
  if (c.terminal) {
    terminal.join();
  } else {
    err = ReadAll(child.err);
  }
  EXPECT_EQ(Wait(child.pid), c.status) << out << err;
  // A terminal writes a line's end as CR LF.
  for (std::size_t at; (at = err.find("\r\n")) != std::string::npos;) err.erase(at, 1);

  if (c.last.empty()) {
    EXPECT_EQ(out.substr(0, expectedOut.size()), expectedOut) << out;
    if (expectedOut.empty()) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_EQ(out.find('\n'), out.size() - 1) << "one document, one line: " << out;
    }
  } else {
    ASSERT_EQ(out.substr(0, expectedOut.size()), expectedOut) << out;
    const std::string last = out.substr(expectedOut.size());
    EXPECT_EQ(last.rfind(c.last, 0), 0u) << last;
    EXPECT_EQ(last.find('\n'), last.size() - 1) << last;
  }
  std::size_t at = 0;
  for (const std::string& text : c.news) {
    at = err.find(text, at);
    EXPECT_NE(at, std::string::npos) << text << " in\n" << err;
    if (at == std::string::npos) break;
  }
  for (const std::string& text : c.notNews) EXPECT_EQ(err.find(text), std::string::npos) << text << " in\n" << err;
  if (c.options == std::vector<std::string>{"-q"} || c.options == std::vector<std::string>{"--quiet"}) {
    EXPECT_EQ(err, "");
  }
  EXPECT_EQ(fs::exists(root_ / "out" / "S001.TXT"), c.status == 0);
  fs::remove_all(root_ / "out");
  fs::create_directories(root_ / "out");
  if (master >= 0) close(master);
}

INSTANTIATE_TEST_SUITE_P(Streams_, WhatGoesToWhichStream, testing::ValuesIn(StreamCases()), CaseName);

}  // namespace
