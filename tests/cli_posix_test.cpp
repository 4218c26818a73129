// zuzazo on Linux and macOS: the settings file in the user's config folder, and the built
// program run as a process with its exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "dump_builder.h"
#include "dump_format.h"
#include "sandbox.h"
#include "scoped_env.h"

namespace {

namespace fs = std::filesystem;
using uZRControl::Bytes;

// A device record of one row: "Run 7", 08:05, 42.
const Bytes kRecord = zrtest::RunSevenRecord();

// Sets an environment variable for the scope, and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The platform's own places, inside the sandbox's folder: settings in the config folder, the
// dump in the cache folder.
class CliPosixTest : public zrtest::Sandbox {
 protected:
  // Written for German runs: the locale says so, as neither --lang nor a stored language does.
  zrtest::GermanLocale german_;
  CliPosixTest()
      : Sandbox({.platformScratch = true, .platformSettings = true}),
        root_(folder_.Path()),
        config_("XDG_CONFIG_HOME", (root_ / "config").string()),
        cache_("XDG_CACHE_HOME", (root_ / "cache").string()),
        data_("XDG_DATA_HOME", (root_ / "data").string()) {
    fs::create_directories(root_ / "out");
  }

  int Run(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::ostringstream o;
    std::ostringstream e;
    zuzazo::Console console{o, e};
    const int status = zuzazo::RunCommandLine(args, console);
    if (out) *out = o.str();
    return status;
  }

  // Runs the built program with args; returns its exit status and leaves its stdout in *out.
  // With piped, the program's standard input is a pipe that cat fills from that file.
  int RunProgram(const std::vector<std::string>& args, std::string* out, const fs::path& piped = {}) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path program = self.parent_path().parent_path() / "cli" / "zuzazo";
    EXPECT_TRUE(fs::exists(program)) << program;
    std::string command = "'" + program.string() + "'";
    if (!piped.empty()) command = "cat '" + piped.string() + "' | " + command;
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    out->clear();
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out->append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path SettingsFile() const { return root_ / "config" / "LUP" / "DUZORUZU.ini"; }
  fs::path Dump() const { return root_ / "cache" / "vazorevuviz" / "LUPTEMP.DAT"; }

  fs::path root_;
  ScopedEnv config_;
  ScopedEnv cache_;
  ScopedEnv data_;
};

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
  EXPECT_NE(out.find("Format/Dezimalzeichen = \".\" (Vorgabe)\n"), std::string::npos) << out;
}

TEST_F(CliPosixTest, ConvertReadsTheSettingsFileAndNeverWritesIt) {
  ASSERT_EQ(Run({"settings", "set", "Format/Trennzeichen", "|"}), zuzazo::kExitOk);
  const std::string before = zrtest::ReadFileBytes(SettingsFile());
  const auto written = fs::last_write_time(SettingsFile());
  const fs::path dump = root_ / "dump.bin";
  zrtest::WriteFileBytes(dump, uZRControl::BuildDump({kRecord}));

  ASSERT_EQ(Run({"convert", "--dump", dump.string(), (root_ / "out" / "a.txt").string()}), zuzazo::kExitOk);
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
  EXPECT_EQ(zuzazo::RunCommandLine({"convert", "--dump", dump.string(), (root_ / "out" / "a.txt").string()}, console),
            zuzazo::kExitError);
  EXPECT_NE(err.str().find("gespeicherte Einstellungen, die sich nicht verwenden lassen, in " +
                           SettingsFile().string()),
            std::string::npos)
      << err.str();
  for (const char* line : {"  SaveDialog/FilterIndex: Konnte Daten für 'FilterIndex' nicht holen.\n",
                           "  Kommatabelle/D: Konnte Daten für 'D' nicht holen.\n",
                           "  Kommatabelle/ZR: Konnte Daten für 'ZR' nicht holen.\n",
                           "  Format/Trennzeichen: Konnte Daten für 'Trennzeichen' nicht holen.\n",
                           "  Format/Dezimalzeichen: Konnte Daten für 'Dezimalzeichen' nicht holen.\n"}) {
    EXPECT_NE(err.str().find(line), std::string::npos) << line << err.str();
  }
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(fs::is_empty(root_ / "out"));
  EXPECT_FALSE(fs::exists(Dump())) << "the dump was not even copied";

  // Given every setting it needs, the run does without the file.
  EXPECT_EQ(zuzazo::RunCommandLine({"convert", "--format", "txt", "--separator", ";", "--decimal-char", ".",
                                    "--decimals-device", "1", "--decimals-diagnosis", "1", "--start", "", "--dump", dump.string(),
                                    (root_ / "out" / "a.txt").string()},
                                   console),
            zuzazo::kExitOk);
  EXPECT_EQ(zrtest::ReadFileBytes(root_ / "out" / "a000.TXT"), "Run 7\r\nDatensatz: orvi ZR\r\n08:05;4.2\r\n");
}

TEST_F(CliPosixTest, TheProgramExitsWithTheOutcomesStatus) {
  const fs::path good = root_ / "good.bin";
  zrtest::WriteFileBytes(good, uZRControl::BuildDump({kRecord}));
  const fs::path bad = root_ / "bad.bin";
  zrtest::WriteFileBytes(bad, uZRControl::BuildDumpHeader({2000, 1500}, 0));  // header byte 0 is 0
  const std::string output = (root_ / "out" / "Messung.csv").string();
  const std::string table = (root_ / "out" / "Messung000.TXT").string() + "\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // at the start of stdout
  };
  const std::vector<Case> cases = {
      {{"--help"}, zuzazo::kExitOk, "Aufruf: zuzazo COMMAND"},
      {{}, zuzazo::kExitUsage, ""},
      {{"convert", "--lang"}, zuzazo::kExitUsage, ""},
      {{"convert", output}, zuzazo::kExitNoDump, ""},
      {{"inspect", bad.string()}, zuzazo::kExitNotAccepted, "Dump: "},
      {{"convert", "--dump", bad.string(), output}, zuzazo::kExitNotAccepted, ""},
      {{"inspect", good.string()}, zuzazo::kExitOk, "Dump: "},
      // Standard output carries the tables written; the news went to standard error.
      {{"convert", "--lang", "en", "--dump", good.string(), output}, zuzazo::kExitOk, table.c_str()},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& arg : c.args) line += arg + " ";
    SCOPED_TRACE(line);
    fs::remove(Dump());
    std::string out;
    EXPECT_EQ(RunProgram(c.args, &out), c.status);
    EXPECT_EQ(out.rfind(c.out, 0), 0u) << out;
  }
  EXPECT_EQ(zrtest::ReadFileBytes(root_ / "out" / "Messung000.TXT"), "Run 7\r\nrecord: orvi ZR\r\n08:05;4.2\r\n");
}

TEST_F(CliPosixTest, APortThatCannotBeOpenedIsNamedWithTheSystemsText) {
  const std::string missing = (root_ / "ttyNOPE").string();
  std::ostringstream out;
  std::ostringstream err;
  zuzazo::Console console{out, err};
  EXPECT_EQ(zuzazo::RunCommandLine({"simulate", missing, "--sample"}, console), zuzazo::kExitError);
  // Before: "cannot open ... (error 2)".
  EXPECT_EQ(err.str(), "zuzazo simulate: " + missing + " lässt sich nicht öffnen: Datei nicht gefunden.\n");
}

TEST_F(CliPosixTest, InspectReadsAPipeOnceToItsEndAndDoesNotWaitForAWriter) {
  const Bytes dump = uZRControl::BuildDump({kRecord});
  const fs::path good = root_ / "good.bin";
  zrtest::WriteFileBytes(good, dump);
  const std::string size = "(" + std::to_string(dump.size()) + " Bytes)";
  {
    SCOPED_TRACE("/dev/stdin, a pipe");
    std::string out;
    EXPECT_EQ(RunProgram({"inspect", "/dev/stdin"}, &out, good), zuzazo::kExitOk);
    EXPECT_EQ(out.rfind("Dump: /dev/stdin " + size + "\nKopf: angenommen, 1 Datensatz\n", 0), 0u) << out;
  }
  {
    SCOPED_TRACE("-, the standard input, for inspect and convert");
    std::string out;
    EXPECT_EQ(RunProgram({"inspect", "-"}, &out, good), zuzazo::kExitOk);
    EXPECT_EQ(out.rfind("Dump: /dev/stdin " + size + "\nKopf: angenommen, 1 Datensatz\n", 0), 0u) << out;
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
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, dump.data(), dump.size()), static_cast<ssize_t>(dump.size()));
    ::close(writer);
    std::string out;
    const int status = Run({"inspect", fifo.string()}, &out);
    ::close(keep);
    EXPECT_EQ(status, zuzazo::kExitOk);
    EXPECT_EQ(out.rfind("Dump: " + fifo.string() + " " + size + "\n", 0), 0u) << out;
  }
  {
    SCOPED_TRACE("a FIFO with no writer: read as empty at once");
    std::string out;
    EXPECT_EQ(Run({"inspect", fifo.string()}, &out), zuzazo::kExitNotAccepted);
    EXPECT_EQ(out.rfind("Dump: " + fifo.string() + " (0 Bytes)\n", 0), 0u) << out;
  }
}

}  // namespace
