// Win32 files: CreateFileW/ReadFile/WriteFile with the Windows error code as I/O error number.
#include <windows.h>
#include <shlobj.h>
#include <knownfolders.h>

#include "comm_state_win32.h"
#include "errors.h"
#include "files.h"
#include "files_platform.h"
#include "win32_text.h"

namespace uGlobal {

int InOutCodeFromOs(int osError) {
  switch (osError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return EInOutError::kDiskFull;
    case ERROR_FILE_EXISTS:  // a name the program meant to create anew is taken
    case ERROR_ALREADY_EXISTS: return EInOutError::kAccessDenied;
    default: return osError;  // 2 to 5 are the Windows codes themselves
  }
}

namespace {

[[noreturn]] void ThrowLastError(DWORD err) { throw EInOutError(InOutCodeFromOs(static_cast<int>(err))); }

class Win32File final : public OsFile {
 public:
  // silenceEnds: a device whose read that returns nothing is the end of the input (a COM port
  // that stayed silent), not to be waited on again.
  explicit Win32File(HANDLE h, bool silenceEnds = false) : h_(h), silenceEnds_(silenceEnds) {}
  ~Win32File() override {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  std::size_t Read(uint8_t* buffer, std::size_t size) override {
    if (silent_) return 0;
    DWORD got = 0;
    const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!ReadFile(h_, buffer, want, &got, nullptr)) ThrowLastError(GetLastError());
    if (got == 0 && want > 0 && silenceEnds_) silent_ = true;
    return got;
  }
  void Write(const uint8_t* data, std::size_t size) override {
    while (size > 0) {
      DWORD done = 0;
      const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
      if (!WriteFile(h_, data, want, &done, nullptr)) ThrowLastError(GetLastError());
      if (done == 0) throw EInOutError(EInOutError::kDiskFull);
      data += done;
      size -= done;
    }
  }
  void SeekToStart() override {
    if (SetFilePointer(h_, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
      const DWORD err = GetLastError();
      if (err != NO_ERROR) ThrowLastError(err);
    }
  }
  int64_t Size() override {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h_, &size)) ThrowLastError(GetLastError());
    return size.QuadPart;
  }
  void Sync() override {
    if (!FlushFileBuffers(h_)) ThrowLastError(GetLastError());
  }
  void Close() override {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(h)) ThrowLastError(GetLastError());
  }

 private:
  HANDLE h_;
  bool silenceEnds_;
  bool silent_ = false;
};

}  // namespace

std::unique_ptr<OsFile> OsFile::Open(const std::string& path, Mode mode) {
  if (path.empty()) throw EInOutError(EInOutError::kFileNotFound);
  const std::wstring wide = Widen(path);
  HANDLE h = INVALID_HANDLE_VALUE;
  switch (mode) {
    case Mode::kRead:
    case Mode::kReadAny:
      h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                      nullptr);
      break;
    case Mode::kCreate:
      h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                      nullptr);
      break;
    // CREATE_NEW fails on any name that exists, a link (reparse point) included, so nothing
    // is followed.
    case Mode::kWriteThrough:
      h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
      break;
    case Mode::kCreateNew:
      h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
      break;
  }
  if (h == INVALID_HANDLE_VALUE) ThrowLastError(GetLastError());
  if (mode == Mode::kReadAny && GetFileType(h) == FILE_TYPE_CHAR) {
    // A serial line read as a dump ends as a reception does: a read that finds bytes waiting
    // returns them at once, one that finds none waits kSilentInputMs and then returns none,
    // the end of the input. Another device (NUL, CON) knows no time limits and keeps its own.
    // A COM port is taken as the reception takes its port: 8N1, binary, no flow control of
    // either kind, no byte replaced or dropped (NUL, parity errors), DTR and RTS inactive; its
    // speed stays as it is set.
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (GetCommState(h, &dcb)) {
      SetRawEightNoneOne(dcb);
      SetCommState(h, &dcb);
    }
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = kSilentInputMs;
    SetCommTimeouts(h, &timeouts);
    return std::make_unique<Win32File>(h, true);
  }
  return std::make_unique<Win32File>(h);
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFileAt(const std::string& path) {
  const std::wstring wide = Widen(path);
  if (DeleteFileW(wide.c_str())) return true;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY) ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  // The attribute belongs to the file, not to the name: a handle kept open across the deletion
  // gives it back to the file's other names (an archived dump that a job folder shares).
  HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool deleted = false;
  if (SetFileAttributesW(wide.c_str(), (attributes & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_NORMAL)) {
    deleted = DeleteFileW(wide.c_str()) != 0;
    FILE_BASIC_INFO info{};
    info.FileAttributes = attributes;
    SetFileInformationByHandle(h, FileBasicInfo, &info, sizeof info);
  }
  CloseHandle(h);
  return deleted;
}

uint32_t NameCount(const std::string& path) {
  HANDLE h = CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION info{};
  const uint32_t count = GetFileInformationByHandle(h, &info) ? info.nNumberOfLinks : 0;
  CloseHandle(h);
  return count;
}

bool IsStandardOutput(const std::string& path) {
  // CONOUT$ and CON are the console, which standard output may be; a file is compared by its
  // volume and index.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == INVALID_HANDLE_VALUE || out == nullptr) return false;
  HANDLE h = CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  const bool same = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &a) &&
                    GetFileInformationByHandle(out, &b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                    a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(h);
  return same;
}

bool MakeReadOnly(const std::string& path) {
  const std::wstring wide = Widen(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         SetFileAttributesW(wide.c_str(), (attributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_READONLY) != 0;
}

bool CopyFileTo(const std::string& from, const std::string& to, int* osError) {
  if (CopyFileW(Widen(from).c_str(), Widen(to).c_str(), FALSE)) return true;
  if (osError) *osError = static_cast<int>(GetLastError());
  return false;
}

char PathSeparator() { return '\\'; }

// No name opens the standard input of a Windows program as a file.
std::string StandardInputName() { return {}; }

FileTarget PlatformFileTarget(const std::string& path, OutputName name) {
  FileTarget target;
  target.replace = path;
  // A device (NUL, CON, a COM port) or a pipe is written through; only what lies on a disk is
  // replaced. The name is looked at without following a link.
  HANDLE h = CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return target;
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  target.writeThrough = type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
  // A name the program made ("CON.xlsx" beside the tables "CON.txt") never reaches a device.
  if (target.writeThrough && name != OutputName::kGiven) throw EInOutError(EInOutError::kAccessDenied);
  return target;
}

void PlatformSetMode(const std::string&, uint32_t) {}
void PlatformWatchTemp(const std::string&) {}
void PlatformUnwatchTemp(const std::string&) {}
void RemoveTempFilesOnSignals() {}

NewName RenameFileNew(const std::string& from, const std::string& to, int* osError) {
  // Without MOVEFILE_REPLACE_EXISTING the move fails on any name that exists.
  if (MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_WRITE_THROUGH)) return NewName::kGiven;
  const DWORD err = GetLastError();
  if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS) return NewName::kTaken;
  if (osError) *osError = static_cast<int>(err);
  return NewName::kFailed;
}

FileLock::FileLock(const std::string& path) : FileLock(path, true, nullptr) {}

FileLock::FileLock(const std::string& path, bool wait, bool* taken) : path_(path), handle_(-1) {
  HANDLE h = CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = GetLastError();
    throw EInOutError(InOutCodeFromOs(static_cast<int>(err)), path);
  }
  OVERLAPPED at{};
  // Its first byte stands for the file; without LOCKFILE_FAIL_IMMEDIATELY the call waits for the holder.
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY), 0, 1, 0, &at)) {
    const DWORD err = GetLastError();
    CloseHandle(h);
    if (!wait && err == ERROR_LOCK_VIOLATION) return;
    throw EInOutError(InOutCodeFromOs(static_cast<int>(err)), path);
  }
  handle_ = reinterpret_cast<intptr_t>(h);
  if (taken) *taken = true;
}

FileLock::~FileLock() { Release(); }

void FileLock::Release() {
  // Closing the handle lets go of the lock.
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
}

std::unique_ptr<FileLock> FileLock::TryLock(const std::string& path) {
  bool taken = false;
  std::unique_ptr<FileLock> lock(new FileLock(path, false, &taken));
  if (!taken) lock.reset();
  return lock;
}

std::string FileLock::Read() {
  const HANDLE h = reinterpret_cast<HANDLE>(handle_);
  std::string text;
  char chunk[4096];
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN)) throw EInOutError(InOutCodeFromOs(static_cast<int>(GetLastError())), path_);
  // A note is a few lines; anything beyond 64 KiB is no note of ours.
  while (text.size() < 65536) {
    DWORD got = 0;
    if (!ReadFile(h, chunk, sizeof chunk, &got, nullptr)) {
      throw EInOutError(InOutCodeFromOs(static_cast<int>(GetLastError())), path_);
    }
    if (got == 0) break;
    text.append(chunk, got);
  }
  return text;
}

void FileLock::Write(const std::string& text) {
  const HANDLE h = reinterpret_cast<HANDLE>(handle_);
  LARGE_INTEGER start{};
  DWORD put = 0;
  if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN) || !SetEndOfFile(h) ||
      !WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) || !FlushFileBuffers(h)) {
    throw EInOutError(InOutCodeFromOs(static_cast<int>(GetLastError())), path_);
  }
  if (put != text.size()) throw EInOutError(EInOutError::kDiskFull, path_);
}

bool RenameFile(const std::string& from, const std::string& to, int* osError) {
  const std::wstring target = Widen(to);
  if (MoveFileExW(Widen(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  DWORD err = GetLastError();
  // A file that another program holds open (a table in a spreadsheet) is refused as "access
  // denied", which reads as a matter of rights; what the user can act on is that it is in
  // use, the sharing violation that any opening of it meets.
  if (err == ERROR_ACCESS_DENIED) {
    HANDLE h = CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
    } else if (GetLastError() == ERROR_SHARING_VIOLATION) {
      err = ERROR_SHARING_VIOLATION;
    }
  }
  if (osError) *osError = static_cast<int>(err);
  return false;
}

int64_t PlatformLinkBounded(const std::string& from, const std::string& to, uint64_t maxBytes) {
  const std::wstring name = Widen(to);
  if (!CreateHardLinkW(name.c_str(), Widen(from).c_str(), nullptr)) return -1;
  // What the new name stands for is looked at only now: a link of a link is no regular file.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data) &&
      !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))) {
    const uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (size <= maxBytes) return static_cast<int64_t>(size);
  }
  DeleteFileW(name.c_str());
  return -1;
}

bool MakeFolderExclusive(const std::string& path, int* osError) {
  // The user's temp folder is the user's own; a new folder in it inherits that protection.
  if (CreateDirectoryW(Widen(path).c_str(), nullptr)) return true;
  if (osError) *osError = static_cast<int>(GetLastError());
  return false;
}

std::string PlatformScratchFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
  std::wstring folder(buffer, n);
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  CreateDirectoryW(folder.c_str(), nullptr);
  return Narrow(folder);
}

std::string PlatformDataFolder() {
  PWSTR local = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &local);
  if (FAILED(hr)) {
    CoTaskMemFree(local);
    throw EInOutError(EInOutError::kFileNotFound);
  }
  std::wstring folder = std::wstring(local) + L"\\Vazorevuviz OV";
  CoTaskMemFree(local);
  if (!CreateDirectoryW(folder.c_str(), nullptr)) {
    const DWORD err = GetLastError();
    if (err != ERROR_ALREADY_EXISTS) ThrowLastError(err);
  }
  return Narrow(folder);
}

void OpenStandardStreams() {}

}  // namespace uGlobal
