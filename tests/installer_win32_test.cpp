// The installer as a user meets it: installed silently for all users, for one user and into a
// folder of the user's choice; the installed zuzazo.exe reads out over the COM port pair and
// the installed window opens; a running program stops the installer and the uninstaller; the
// uninstaller leaves none of its files and keeps the user's settings and data.
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "dump_builder.h"
#include "sandbox.h"
#include "this_program_win32.h"
#include "wait_until.h"
#include "win32_text.h"

namespace {

namespace fs = std::filesystem;
using uGlobal::Narrow;
using zrtest::WaitUntil;

const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VazorevuvizOV";
const wchar_t kSettingsKey[] = L"LUP\\DUZORUZU";
const wchar_t kSettingsBackup[] = L"LUP\\DUZORUZU installer test backup";
const wchar_t kShortcut[] = L"Vazorevuviz OV.lnk";
const wchar_t kFolderName[] = L"Vazorevuviz OV";
// Every file that an installation holds, the uninstaller included.
const std::set<std::wstring> kInstalledFiles = {L"VazorevuvizOV.exe", L"VazorevuvizOV.pdf", L"zuzazo.exe",
                                                L"LIESMICH.txt",      L"LICENSE.txt",       L"Uninstall.exe"};
// The longest that an install, an uninstall or a program's start may take before the test
// gives up on it; a hang guard, not a measure of speed.
constexpr DWORD kPatienceMs = 180000;
constexpr DWORD kTimedOut = 0xFFFFFFFE;

fs::path OwnFolder() { return zrtest::ThisProgram().parent_path(); }

fs::path SetupPath() {
  return OwnFolder().parent_path() / L"installer" / (L"VazorevuvizOV-" + uGlobal::Widen(ZR_VERSION) + L"-setup.exe");
}

fs::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  fs::path result;
  if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK) result = path;
  CoTaskMemFree(path);
  return result;
}

// The folder of a user's own programs, as the installer finds it.
fs::path UserProgramFiles() {
  const fs::path known = KnownFolder(FOLDERID_UserProgramFiles);
  return known.empty() ? KnownFolder(FOLDERID_LocalAppData) / L"Programs" : known;
}

bool SamePath(const fs::path& a, const fs::path& b) {
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// ---- processes ----------------------------------------------------------------------------

class Process {
 public:
  // Starts commandLine with its output into log (or nowhere) and no input.
  explicit Process(std::wstring commandLine, const fs::path& log = {}) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = log.empty() ? CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                           OPEN_EXISTING, 0, nullptr)
                             : CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                            nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
      CloseHandle(info.hThread);
      handle_ = info.hProcess;
      id_ = info.dwProcessId;
    } else {
      ADD_FAILURE() << "cannot start " << Narrow(commandLine) << ": error " << GetLastError();
    }
    CloseHandle(out);
    CloseHandle(in);
  }
  ~Process() {
    if (!handle_) return;
    if (WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT) TerminateProcess(handle_, 1);
    CloseHandle(handle_);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  DWORD Id() const { return id_; }
  bool Started() const { return handle_ != nullptr; }
  // Its exit status, or kTimedOut (after ending it) when it ran longer than limitMs.
  DWORD Wait(DWORD limitMs = kPatienceMs) {
    if (!handle_) return kTimedOut;
    if (WaitForSingleObject(handle_, limitMs) != WAIT_OBJECT_0) {
      TerminateProcess(handle_, 1);
      return kTimedOut;
    }
    DWORD status = kTimedOut;
    GetExitCodeProcess(handle_, &status);
    return status;
  }

 private:
  HANDLE handle_ = nullptr;
  DWORD id_ = 0;
};

DWORD RunToEnd(const std::wstring& commandLine) { return Process(commandLine).Wait(); }

std::wstring Quoted(const fs::path& path) { return L"\"" + path.wstring() + L"\""; }

struct WindowSearch {
  DWORD id;
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM data) {
  auto* s = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t caption[256] = {};
  GetWindowTextW(window, caption, 256);
  if (owner == s->id && IsWindowVisible(window) && s->title == caption) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

// The visible top-level window of process id whose caption is title, or nullptr.
HWND WindowOf(DWORD id, const std::wstring& title) {
  WindowSearch search{id, title};
  EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// ---- registry and shortcuts ---------------------------------------------------------------

bool KeyExists(HKEY root, const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

std::optional<std::wstring> RegText(HKEY root, const std::wstring& path, const wchar_t* name) {
  wchar_t buffer[2048];
  DWORD size = sizeof buffer;
  if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(buffer);
}

std::optional<DWORD> RegNumber(HKEY root, const std::wstring& path, const wchar_t* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

// The file that a shortcut starts, as the shell finds it: from the item list that the link
// holds (its stored path text may be narrowed to the ANSI code page).
fs::path ShortcutTarget(const fs::path& link) {
  fs::path target;
  IShellLinkW* shellLink = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&shellLink)))) {
    return target;
  }
  IPersistFile* file = nullptr;
  if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    PIDLIST_ABSOLUTE items = nullptr;
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(file->Load(link.c_str(), STGM_READ)) && SUCCEEDED(shellLink->GetIDList(&items)) &&
        SHGetPathFromIDListW(items, path)) {
      target = path;
    }
    CoTaskMemFree(items);
    file->Release();
  }
  shellLink->Release();
  return target;
}

// ---- files --------------------------------------------------------------------------------

std::set<std::wstring> FileNames(const fs::path& folder) {
  std::set<std::wstring> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) names.insert(entry.path().filename().wstring());
  return names;
}

// Every file below folder, except those below the skipped folders.
std::vector<fs::path> FilesBelow(const fs::path& folder, const std::vector<fs::path>& skipped) {
  std::vector<fs::path> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const bool skip = std::any_of(skipped.begin(), skipped.end(),
                                  [&](const fs::path& s) { return SamePath(it->path(), s); });
    if (skip) {
      it.disable_recursion_pending();
    } else if (it->is_regular_file(ec)) {
      files.push_back(it->path());
    }
  }
  return files;
}

// ---- the installations --------------------------------------------------------------------

enum class Mode { kAllUsers, kCurrentUser, kChosenFolder };

void PrintTo(Mode mode, std::ostream* out) {
  *out << (mode == Mode::kAllUsers ? "all users" : mode == Mode::kCurrentUser ? "current user" : "chosen folder");
}

struct Installation {
  std::string name;
  std::wstring arguments;  // the setup's command line besides /S
  HKEY root;               // where the entry among the installed programs goes
  HKEY otherRoot;
  std::wstring modeSwitch;  // how the uninstaller is told the mode
  fs::path folder;
  fs::path programs;  // the Start menu's programs folder of the mode
};

// The folder that a user chose: blanks and letters beyond any ANSI code page in its name.
fs::path ChosenFolder() {
  return fs::temp_directory_path() / L"Z\u00e4hler \u03a9" / L"Vazorevuviz";
}

Installation Describe(Mode mode) {
  switch (mode) {
    case Mode::kAllUsers:
      return {"all users",  L"/S /AllUsers", HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, L"/AllUsers",
              KnownFolder(FOLDERID_ProgramFiles) / kFolderName, KnownFolder(FOLDERID_CommonPrograms)};
    case Mode::kCurrentUser:
      return {"current user", L"/S /CurrentUser", HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, L"/CurrentUser",
              UserProgramFiles() / kFolderName, KnownFolder(FOLDERID_Programs)};
    case Mode::kChosenFolder:
      break;
  }
  // /D= comes last and unquoted, blanks and all.
  return {"chosen folder", L"/S /CurrentUser /D=" + ChosenFolder().wstring(), HKEY_CURRENT_USER,
          HKEY_LOCAL_MACHINE, L"/CurrentUser", ChosenFolder(), KnownFolder(FOLDERID_Programs)};
}

// Takes away whatever an earlier, interrupted or failed run left in the test's wine prefix, by
// hand (not by the uninstaller under test), so that every case starts on a machine without
// the program.
void RemoveLeftovers() {
  for (Mode mode : {Mode::kAllUsers, Mode::kCurrentUser, Mode::kChosenFolder}) {
    const Installation where = Describe(mode);
    std::error_code ec;
    fs::remove_all(where.folder, ec);
    fs::remove(where.programs / kShortcut, ec);
    RegDeleteTreeW(where.root, kUninstallKey);
  }
}

class InstallerFixture : public zrtest::Sandbox {
 protected:
  static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  static void TearDownTestSuite() { CoUninitialize(); }

  void SetUp() override {
    if (sizeof(void*) == 4) GTEST_SKIP() << "the installer carries the 64-bit program; the x86_64 build tests it";
    ASSERT_TRUE(fs::exists(SetupPath())) << Narrow(SetupPath().wstring())
                                         << " is missing: the x86_64 build makes it with makensis "
                                            "(Debian's nsis; ./run test installs it)";
    RemoveLeftovers();
    std::wstring name = uGlobal::Widen(testing::UnitTest::GetInstance()->current_test_info()->name());
    std::replace(name.begin(), name.end(), L'/', L'_');
    work_ = fs::temp_directory_path() / (L"zr_installer_" + std::to_wstring(GetCurrentProcessId()) + L"_" + name);
    fs::remove_all(work_);
    fs::create_directories(work_);
    // The settings as they were, for the suites that run after this one.
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsBackup);
    hadSettings_ = KeyExists(HKEY_CURRENT_USER, kSettingsKey);
    if (hadSettings_) CopyKey(kSettingsKey, kSettingsBackup);
  }
  void TearDown() override {
    RemoveLeftovers();
    std::error_code ec;
    fs::remove_all(work_, ec);
    fs::remove_all(ChosenFolder().parent_path(), ec);
    if (!archive_.empty()) {
      fs::remove_all(archive_, ec);
      fs::remove(archive_.parent_path(), ec);  // only when nothing else is in it
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
    if (hadSettings_) {
      CopyKey(kSettingsBackup, kSettingsKey);
      RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsBackup);
    }
  }

  static void CopyKey(const wchar_t* from, const wchar_t* to) {
    HKEY source = nullptr;
    HKEY target = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, from, 0, KEY_READ, &source) == ERROR_SUCCESS &&
        RegCreateKeyExW(HKEY_CURRENT_USER, to, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target, nullptr) ==
            ERROR_SUCCESS) {
      EXPECT_EQ(RegCopyTreeW(source, nullptr, target), ERROR_SUCCESS);
    }
    if (source) RegCloseKey(source);
    if (target) RegCloseKey(target);
  }

  // The user's settings and data before an installation: a stored port, and a file in a
  // folder of the program's under the user's local application data (where the dump
  // archive lives).
  void PlantUsersThings() {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kSettingsKey) + L"\\COMPort").c_str(), 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t port[] = L"5";
    RegSetValueExW(key, L"Nr", 0, REG_SZ, reinterpret_cast<const BYTE*>(port), sizeof port);
    RegCloseKey(key);
    archive_ = KnownFolder(FOLDERID_LocalAppData) / kFolderName / L"stand-in archive";
    fs::create_directories(archive_);
    zrtest::WriteFileBytes(archive_ / L"dump.bin", std::string("a dump that the user keeps"));
  }

  // The setup's exit status.
  DWORD Install(const Installation& where) { return RunToEnd(Quoted(SetupPath()) + L" " + where.arguments); }

  // Runs the registered uninstaller silently, as a deployment tool would, and waits until it
  // has finished: it goes on in a copy of its own after its first process has ended.
  void UninstallAsRegistered(const Installation& where) {
    const auto command = RegText(where.root, kUninstallKey, L"UninstallString");
    ASSERT_TRUE(command.has_value()) << "no UninstallString";
    ASSERT_EQ(RunToEnd(*command + L" /S"), 0u) << Narrow(*command);
    EXPECT_TRUE(WaitUntil([&] { return !KeyExists(where.root, kUninstallKey); }, kPatienceMs))
        << "the uninstaller has not finished within " << kPatienceMs / 1000 << " s";
  }

  void ExpectInstalled(const Installation& where) {
    SCOPED_TRACE("installed for " + where.name + " in " + Narrow(where.folder.wstring()));
    std::set<std::wstring> names = FileNames(where.folder);
    if (SamePath(where.folder, ChosenFolder())) names.erase(L"Messung000.TXT");  // the user's own file
    EXPECT_EQ(names, kInstalledFiles);

    // LIESMICH.txt as Notepad shows it: Windows-1252, CR LF.
    const std::string readme = zrtest::ReadFileBytes(where.folder / L"LIESMICH.txt");
    EXPECT_NE(readme.find("\xDC" "bertragung beendet."), std::string::npos);
    for (std::size_t i = readme.find('\n'); i != std::string::npos; i = readme.find('\n', i + 1)) {
      ASSERT_TRUE(i > 0 && readme[i - 1] == '\r') << "LIESMICH.txt: a line without CR LF at byte " << i;
    }

    // The entry among the installed programs.
    EXPECT_FALSE(KeyExists(where.otherRoot, kUninstallKey));
    const fs::path uninstaller = where.folder / L"Uninstall.exe";
    const struct {
      const wchar_t* name;
      std::wstring expected;
    } texts[] = {
        {L"DisplayName", L"Vazorevuviz OV"},
        {L"DisplayVersion", uGlobal::Widen(ZR_VERSION)},
        {L"Publisher", L"Vazorevuviz OV developers"},
        {L"InstallLocation", where.folder.wstring()},
        {L"UninstallString", Quoted(uninstaller) + L" " + where.modeSwitch},
        {L"QuietUninstallString", Quoted(uninstaller) + L" " + where.modeSwitch + L" /S"},
        {L"DisplayIcon", (where.folder / L"VazorevuvizOV.exe").wstring() + L",0"},
    };
    for (const auto& t : texts) {
      SCOPED_TRACE(Narrow(t.name));
      const auto value = RegText(where.root, kUninstallKey, t.name);
      ASSERT_TRUE(value.has_value());
      EXPECT_TRUE(SamePath(*value, t.expected)) << Narrow(*value) << " != " << Narrow(t.expected);
    }
    std::uintmax_t bytes = 0;
    for (const auto& name : kInstalledFiles) bytes += fs::file_size(where.folder / name);
    const auto size = RegNumber(where.root, kUninstallKey, L"EstimatedSize");
    ASSERT_TRUE(size.has_value());
    // In KiB; each file may be rounded on its own.
    EXPECT_GE(*size + kInstalledFiles.size(), bytes / 1024);
    EXPECT_LE(*size, bytes / 1024 + kInstalledFiles.size());

    // The Start menu entry starts the installed program.
    const fs::path link = where.programs / kShortcut;
    ASSERT_TRUE(fs::exists(link)) << Narrow(link.wstring());
    EXPECT_TRUE(SamePath(ShortcutTarget(link), where.folder / L"VazorevuvizOV.exe"))
        << Narrow(ShortcutTarget(link).wstring());
  }

  // The installed zuzazo.exe reads out the logger that the installed zuzazo.exe plays on the
  // other end of the COM port pair.
  void ExpectReadout(const Installation& where) {
    for (const wchar_t* port : {L"\\\\.\\COM5", L"\\\\.\\COM6"}) {
      HANDLE h = CreateFileW(port, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(h, INVALID_HANDLE_VALUE) << "COM5 and COM6 are not linked to a serial pair: run this suite "
                                            "through ./run test (socat pty pair, dosdevices/com5 and com6)";
      CloseHandle(h);
    }
    const fs::path zuzazo = where.folder / L"zuzazo.exe";
    const fs::path out = work_ / L"out";
    fs::create_directories(out);
    Process reader(Quoted(zuzazo) + L" read --port COM5 --baud 9600 " + Quoted(out / L"Messung.txt"),
                   work_ / L"read.log");
    // The logger waits a second, so that the reader has opened its end and waits.
    Process logger(Quoted(zuzazo) + L" simulate --baud 9600 --delay-ms 1000 COM6 --sample", work_ / L"simulate.log");
    const DWORD status = reader.Wait();
    logger.Wait();
    EXPECT_EQ(status, 0u) << zrtest::ReadFileBytes(work_ / L"read.log");
    const std::string table = zrtest::ReadFileBytes(out / L"Messung000.TXT");
    EXPECT_NE(table.find("\r\n"), std::string::npos);
  }

  // Starts the installed window and waits until it shows its title; nullptr if it did not.
  HWND StartWindow(Process& program) {
    HWND window = nullptr;
    WaitUntil([&] { return (window = WindowOf(program.Id(), L"Vazorevuviz OV")) != nullptr; }, 60000);
    return window;
  }

  fs::path work_;
  fs::path archive_;
  bool hadSettings_ = false;
};

class InstallerTest : public InstallerFixture, public testing::WithParamInterface<Mode> {};

TEST_P(InstallerTest, InstallsStartsReadsOutAndUninstallsLeavingTheUsersThings) {
  const Installation where = Describe(GetParam());
  SCOPED_TRACE(where.name);
  PlantUsersThings();
  if (GetParam() == Mode::kChosenFolder) {
    fs::create_directories(where.folder);
    zrtest::WriteFileBytes(where.folder / L"Messung000.TXT", std::string("a table of the user's\r\n"));
  }
  // Everything of the user's outside the installation, to find again after the uninstall.
  const fs::path local = KnownFolder(FOLDERID_LocalAppData);
  const std::vector<fs::path> usersFiles =
      FilesBelow(local, {local / L"Temp", local / L"Programs", fs::temp_directory_path()});
  ASSERT_FALSE(usersFiles.empty());

  ASSERT_EQ(Install(where), 0u);
  ExpectInstalled(where);
  ExpectReadout(where);
  {
    Process program(Quoted(where.folder / L"VazorevuvizOV.exe"));
    const HWND window = StartWindow(program);
    ASSERT_NE(window, nullptr) << "the installed program showed no window titled \"Vazorevuviz OV\"";
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Wait(60000), 0u);
  }

  UninstallAsRegistered(where);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUninstallKey));
  EXPECT_FALSE(fs::exists(where.programs / kShortcut));
  if (GetParam() == Mode::kChosenFolder) {
    EXPECT_EQ(FileNames(where.folder), std::set<std::wstring>{L"Messung000.TXT"});
  } else {
    EXPECT_FALSE(fs::exists(where.folder)) << "left behind: " << Narrow(where.folder.wstring());
  }
  // The settings, saved once more by the window when it closed, and every file of the user's.
  EXPECT_EQ(RegText(HKEY_CURRENT_USER, std::wstring(kSettingsKey) + L"\\COMPort", L"Nr"), std::wstring(L"5"));
  for (const auto& file : usersFiles) EXPECT_TRUE(fs::exists(file)) << "removed: " << Narrow(file.wstring());
  EXPECT_EQ(zrtest::ReadFileBytes(archive_ / L"dump.bin"), "a dump that the user keeps");
}

INSTANTIATE_TEST_SUITE_P(Modes, InstallerTest,
                         testing::Values(Mode::kAllUsers, Mode::kCurrentUser, Mode::kChosenFolder),
                         [](const testing::TestParamInfo<Mode>& info) {
                           switch (info.param) {
                             case Mode::kAllUsers:
                               return std::string("AllUsers");
                             case Mode::kCurrentUser:
                               return std::string("CurrentUser");
                             case Mode::kChosenFolder:
                               break;
                           }
                           return std::string("ChosenFolder");
                         });

using RunningProgramTest = InstallerFixture;

// A program that runs from the installation keeps its files: the installer over it and the
// uninstaller stop with an error and change nothing; once it has ended, both work.
TEST_F(RunningProgramTest, StopsTheInstallerAndTheUninstallerUntilItEnds) {
  const Installation where = Describe(Mode::kCurrentUser);
  ASSERT_EQ(Install(where), 0u);
  const std::string program = zrtest::ReadFileBytes(where.folder / L"VazorevuvizOV.exe");
  {
    Process running(Quoted(where.folder / L"VazorevuvizOV.exe"));
    const HWND window = StartWindow(running);
    ASSERT_NE(window, nullptr);

    EXPECT_NE(Install(where), 0u) << "the installer went over a running program";
    // The uninstaller in a copy of its own, told its folder, as it runs itself; so that its
    // exit status comes back here.
    const fs::path copy = work_ / L"Uninstall.exe";
    fs::copy_file(where.folder / L"Uninstall.exe", copy);
    EXPECT_NE(RunToEnd(Quoted(copy) + L" /CurrentUser /S _?=" + where.folder.wstring()), 0u)
        << "the uninstaller went on while the program ran";
    EXPECT_EQ(FileNames(where.folder), kInstalledFiles);
    EXPECT_EQ(zrtest::ReadFileBytes(where.folder / L"VazorevuvizOV.exe"), program);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kUninstallKey));
    EXPECT_TRUE(fs::exists(where.programs / kShortcut));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(running.Wait(60000), 0u);
  }
  // Installing again over the installation (an update) works once the program has ended.
  EXPECT_EQ(Install(where), 0u);
  ExpectInstalled(where);
  UninstallAsRegistered(where);
  EXPECT_FALSE(fs::exists(where.folder));
}

}  // namespace
