// zuzazo.exe on Windows: file names beyond the ANSI code page reach the tool whole, its
// status lines and results come out as UTF-8, and the settings command works on the real registry.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "cli_run.h"
#include "dump_builder.h"
#include "dump_format.h"
#include "sandbox.h"
#include "serial_port.h"
#include "this_program_win32.h"
#include "win32_text.h"

namespace {

namespace fs = std::filesystem;
using uZRControl::Bytes;

// A device record of one row: "Run 7", 08:05, 42.
const Bytes kRecord = zrtest::RunSevenRecord();

using zrtest::Utf8;

fs::path ProgramPath() { return zrtest::ThisProgram().parent_path().parent_path() / L"cli" / L"zuzazo.exe"; }

// Runs zuzazo.exe with a UTF-16 command line and the temp folder (where its job folders lie) set
// to temp, in German (the locale's LC_ALL: the suite was written for German runs); returns its
// exit status and leaves its stdout in *out and, when err is given, its stderr in *err (by way of
// a file beside temp).
DWORD RunProgram(const std::wstring& arguments, const fs::path& temp, std::string* out, std::string* err = nullptr) {
  const fs::path program = ProgramPath();
  EXPECT_TRUE(fs::exists(program)) << program;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return 0xFFFFFFFF;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  std::wstring environment;
  for (const wchar_t* name : {L"TMP", L"TEMP"}) environment += std::wstring(name) + L"=" + temp.wstring() + L'\0';
  environment += std::wstring(L"LC_ALL=de_DE.UTF-8") + L'\0';
  for (const wchar_t* name : {L"SystemRoot", L"PATH", L"USERPROFILE", L"WINEPREFIX"}) {
    wchar_t value[4096];
    const DWORD n = GetEnvironmentVariableW(name, value, 4096);
    if (n > 0 && n < 4096) environment += std::wstring(name) + L"=" + value + L'\0';
  }
  environment += L'\0';

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  // Error lines (a stored setting of another suite, say) stay out of the compared output.
  const fs::path errFile = temp.parent_path() / L"stderr.txt";
  HANDLE nul = err ? CreateFileW(errFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr)
                   : CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                                 nullptr);
  startup.hStdError = nul;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
  const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr, &startup, &process);
  CloseHandle(writeEnd);
  CloseHandle(nul);
  out->clear();
  DWORD status = 0xFFFFFFFF;
  if (started) {
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0) out->append(buffer, n);
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  CloseHandle(readEnd);
  if (err) {
    *err = zrtest::ReadFileBytes(errFile);
    fs::remove(errFile);
  }
  return status;
}

// The settings are the registry's.
class CliWin32Test : public zrtest::CliSandbox {
 protected:
  CliWin32Test() : CliSandbox({.platformSettings = true}) {}
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            (std::wstring(L"zuzazo_cli_win32_") +
             uGlobal::Widen(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / L"temp");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_;
};

TEST_F(CliWin32Test, NamesBeyondTheAnsiCodePageReachTheToolWhole) {
  // Greek and Cyrillic letters have no place in code page 1252.
  const fs::path folder = root_ / L"Messreihe \u03A9 \u0416";
  fs::create_directories(folder);
  const fs::path dump = folder / L"Speicher \u03BB.bin";
  zrtest::WriteFileBytes(dump, uZRControl::BuildDump({kRecord}));

  std::string out;
  std::string err;
  const DWORD status = RunProgram(L"convert --format txt --separator ; --decimal-char . --decimals-device 1 --dump \"" +
                                      dump.wstring() + L"\" \"" + (folder / L"\u0394aten.csv").wstring() + L"\"",
                                  root_ / L"temp", &out, &err);

  EXPECT_EQ(status, static_cast<DWORD>(zuzazo::kExitOk)) << out << err;
  const fs::path table = folder / L"\u0394aten000.TXT";
  EXPECT_EQ(zrtest::ReadFileBytes(table), "Run 7\r\nDatensatz: orvi ZR\r\n08:05;4.2\r\n");
  // The status line (on stderr) and the table's name (on stdout) come out as UTF-8.
  EXPECT_EQ(err.rfind("\xC3\x9C" "bertragung beendet.", 0), 0u) << err;
  EXPECT_EQ(out.rfind(Utf8(table), 0), 0u) << out;
  // The user's dump stays; the job's folder with its copy is gone.
  EXPECT_TRUE(fs::exists(dump));
  EXPECT_TRUE(!fs::exists(root_ / L"temp") || fs::is_empty(root_ / L"temp"));
}

TEST_F(CliWin32Test, ExitStatusesReachTheCaller) {
  std::string out;
  EXPECT_EQ(RunProgram(L"--help", root_ / L"temp", &out), static_cast<DWORD>(zuzazo::kExitOk));
  EXPECT_EQ(RunProgram(L"", root_ / L"temp", &out), static_cast<DWORD>(zuzazo::kExitUsage));
  // The dumps are named: the user's archive of the prefix is none of the test's business.
  const fs::path dump = root_ / L"dump.bin";
  const std::wstring convert = L"convert --dump \"" + dump.wstring() + L"\" \"" + (root_ / L"x.txt").wstring() + L"\"";
  EXPECT_EQ(RunProgram(convert, root_ / L"temp", &out), static_cast<DWORD>(zuzazo::kExitNoDump));
  zrtest::WriteFileBytes(dump, Bytes(1500, 0));
  EXPECT_EQ(RunProgram(convert, root_ / L"temp", &out), static_cast<DWORD>(zuzazo::kExitNotAccepted));
}

TEST_F(CliWin32Test, AComPortIsInspectedAsConvertReadsIt) {
  // A device has no attributes to look at: inspect reads the port as convert --dump does, the
  // bytes that came until the line falls silent, under its device name and its short one.
  std::unique_ptr<uZRControl::SerialPort> logger = uZRControl::OpenSerialDevice("COM6");
  if (!logger || !uZRControl::OpenSerialDevice("COM5")) {
    GTEST_SKIP() << "COM5 and COM6 are not linked to a serial pair: ./run test links them "
                    "(socat pty pair, dosdevices/com5 and com6 of the wine prefix)";
  }
  logger->Configure(9600);
  const Bytes dump = uZRControl::BuildDump({kRecord});
  const std::string size = "\"size\": " + std::to_string(dump.size()) + ", \"longer\": false, \"accepted\": true";
  for (const std::wstring port : {L"\\\\.\\COM5", L"COM5", L"com5"}) {
    SCOPED_TRACE(Utf8(port));
    for (const bool inspect : {true, false}) {
      SCOPED_TRACE(inspect ? "inspect" : "convert");
      ASSERT_EQ(logger->Write(dump.data(), static_cast<uint32_t>(dump.size())), dump.size());
      logger->Drain();
      std::string out;
      std::string err;
      if (inspect) {
        EXPECT_EQ(RunProgram(L"inspect --json " + port, root_ / L"temp", &out, &err),
                  static_cast<DWORD>(zuzazo::kExitOk))
            << out << err;
        EXPECT_NE(out.find(size), std::string::npos) << out;
      } else {
        fs::remove(root_ / L"M000.TXT");
        EXPECT_EQ(RunProgram(L"convert --format txt --separator ; --decimal-char . --decimals-device 1 --dump " + port +
                                 L" \"" + (root_ / L"M.txt").wstring() + L"\"",
                             root_ / L"temp", &out, &err),
                  static_cast<DWORD>(zuzazo::kExitOk))
            << out << err;
        EXPECT_EQ(zrtest::ReadFileBytes(root_ / L"M000.TXT").rfind("Run 7\r\n", 0), 0u);
      }
    }
  }
}

TEST_F(CliWin32Test, ReadTellsAPortThatCannotBeOpenedAtOnce) {
  const fs::path plain = root_ / L"plain.txt";
  zrtest::WriteFileBytes(plain, Bytes{'x'});
  const struct {
    std::wstring port;
    std::string line;
  } cases[] = {
      {L"COM200", "COM200 cannot be opened: not present."},
      {L"\"" + plain.wstring() + L"\"", Utf8(plain) + " cannot be opened: not a serial port."},
      {L"\"" + root_.wstring() + L"\"", Utf8(root_) + " cannot be opened: not a serial port."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.port));
    std::string out;
    std::string err;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunProgram(L"read --lang en --port " + c.port + L" \"" + (root_ / L"M.txt").wstring() + L"\"",
                         root_ / L"temp", &out, &err),
              static_cast<DWORD>(zuzazo::kExitError));
    // At once, not after the 30 s of waiting for a logger.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // The one status line, on stderr (CR LF: the console's text mode); no result on stdout.
    EXPECT_EQ(err.substr(0, err.find_first_of("\r\n")), c.line) << err;
    EXPECT_EQ(out, "");
    // No dump was made: no job's folder is left.
    EXPECT_TRUE(!fs::exists(root_ / L"temp") || fs::is_empty(root_ / L"temp"));
  }
}

// The settings key of the current user, for a look behind the tool's back.
std::optional<std::wstring> RegistryText(const wchar_t* subkey, const wchar_t* name) {
  wchar_t data[256];
  DWORD size = sizeof data;
  const std::wstring path = std::wstring(L"LUP\\DUZORUZU\\") + subkey;
  if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(data);
}

TEST_F(CliWin32Test, SettingsSetWritesTheRegistry) {
  const std::optional<std::wstring> before = RegistryText(L"Format", L"Dezimalzeichen");

  std::ostringstream out;
  std::ostringstream err;
  zuzazo::Console console{out, err};
  ASSERT_EQ(zuzazo::RunCommandLine({"settings", "set", "format/dezimalzeichen", "\xC3\xA4"}, console, platform_), zuzazo::kExitOk)
      << err.str();
  EXPECT_EQ(RegistryText(L"Format", L"Dezimalzeichen"), std::wstring(L"\u00E4"));
  out.str("");
  ASSERT_EQ(zuzazo::RunCommandLine({"settings", "--lang", "en"}, console, platform_), zuzazo::kExitOk) << err.str();
  EXPECT_NE(out.str().find("Format/Dezimalzeichen = \"\xC3\xA4\" (stored)\n"), std::string::npos) << out.str();

  // The key belongs to the prefix's user: leave it as it was.
  if (before) {
    RegSetKeyValueW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU\\Format", L"Dezimalzeichen", REG_SZ, before->c_str(),
                    static_cast<DWORD>((before->size() + 1) * sizeof(wchar_t)));
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU\\Format", L"Dezimalzeichen");
  }
}

TEST_F(CliWin32Test, ANumberValueInTheRegistryStopsConvertUnlessGivenForTheRun) {
  // The prefix's user keeps the value that was there.
  const std::optional<std::wstring> before = RegistryText(L"Format", L"Trennzeichen");
  const DWORD one = 1;
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU\\Format", L"Trennzeichen", REG_DWORD, &one, sizeof one),
            ERROR_SUCCESS);
  const fs::path dump = root_ / L"Mai.dat";
  zrtest::WriteFileBytes(dump, uZRControl::BuildDump({kRecord}));
  const fs::path output = root_ / L"Messung.txt";
  const std::wstring common = L"--format txt --decimal-char . --decimals-device 1 --decimals-diagnosis 1 --dump \"" +
                              dump.wstring() + L"\" ";

  std::string out;
  EXPECT_EQ(RunProgram(L"convert " + common + L"\"" + output.wstring() + L"\"", root_ / L"temp", &out),
            static_cast<DWORD>(zuzazo::kExitError));
  EXPECT_EQ(out, "") << "no job ran";
  EXPECT_EQ(zrtest::ReadFileBytes(dump), zrtest::AsString(uZRControl::BuildDump({kRecord})));
  EXPECT_FALSE(fs::exists(root_ / L"Messung000.TXT"));

  EXPECT_EQ(RunProgram(L"convert " + common + L"--separator ; \"" + output.wstring() + L"\"", root_ / L"temp", &out),
            static_cast<DWORD>(zuzazo::kExitOk));
  EXPECT_EQ(zrtest::ReadFileBytes(root_ / L"Messung000.TXT"), "Run 7\r\nDatensatz: orvi ZR\r\n08:05;4.2\r\n");

  if (before) {
    RegSetKeyValueW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU\\Format", L"Trennzeichen", REG_SZ, before->c_str(),
                    static_cast<DWORD>((before->size() + 1) * sizeof(wchar_t)));
  } else {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU\\Format", L"Trennzeichen");
  }
}

}  // namespace
