// Win32 files: CreateFileW/ReadFile/WriteFile with the Windows error code as I/O error number.
#include <windows.h>

#include "errors.h"
#include "files.h"
#include "files_platform.h"
#include "win32_text.h"

namespace uGlobal {

int InOutCodeFromOs(int osError) {
  switch (osError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return EInOutError::kDiskFull;
    default: return osError;  // 2 to 5 are the Windows codes themselves
  }
}

namespace {

[[noreturn]] void ThrowLastError(DWORD err) { throw EInOutError(InOutCodeFromOs(static_cast<int>(err))); }

class Win32File final : public OsFile {
 public:
  explicit Win32File(HANDLE h) : h_(h) {}
  ~Win32File() override {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  std::size_t Read(uint8_t* buffer, std::size_t size) override {
    DWORD got = 0;
    const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!ReadFile(h_, buffer, want, &got, nullptr)) ThrowLastError(GetLastError());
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
  void Close() override {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(h)) ThrowLastError(GetLastError());
  }

 private:
  HANDLE h_;
};

}  // namespace

std::unique_ptr<OsFile> OsFile::Open(const std::string& path, Mode mode) {
  if (path.empty()) throw EInOutError(EInOutError::kFileNotFound);
  const std::wstring wide = Widen(path);
  HANDLE h = mode == Mode::kRead
                 ? CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr)
                 : CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) ThrowLastError(GetLastError());
  return std::make_unique<Win32File>(h);
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFileAt(const std::string& path) { return DeleteFileW(Widen(path).c_str()) != 0; }

bool CopyFileTo(const std::string& from, const std::string& to, int* osError) {
  if (CopyFileW(Widen(from).c_str(), Widen(to).c_str(), FALSE)) return true;
  if (osError) *osError = static_cast<int>(GetLastError());
  return false;
}

void RenameFileOver(const std::string& from, const std::string& to) {
  if (!MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ThrowLastError(GetLastError());
  }
}

char PathSeparator() { return '\\'; }

std::string PlatformScratchFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
  std::wstring folder(buffer, n);
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  CreateDirectoryW(folder.c_str(), nullptr);
  return Narrow(folder);
}

}  // namespace uGlobal
