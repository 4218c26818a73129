// POSIX files: open/read/write with errno mapped to the program's I/O error numbers.
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "errors.h"
#include "files.h"
#include "files_platform.h"

namespace uGlobal {

int InOutCodeFromOs(int osError) {
  switch (osError) {
    case ENOENT: return EInOutError::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL: return EInOutError::kInvalidFileName;
    case EMFILE:
    case ENFILE: return EInOutError::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return EInOutError::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return EInOutError::kDiskFull;
    default: return osError;
  }
}

namespace {

[[noreturn]] void ThrowErrno(int err) { throw EInOutError(InOutCodeFromOs(err)); }

class PosixFile final : public OsFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  std::size_t Read(uint8_t* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) ThrowErrno(errno);
    }
  }
  void Write(const uint8_t* data, std::size_t size) override {
    while (size > 0) {
      const ssize_t n = ::write(fd_, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowErrno(errno);
      }
      if (n == 0) throw EInOutError(EInOutError::kDiskFull);
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }
  void SeekToStart() override {
    if (::lseek(fd_, 0, SEEK_SET) < 0) ThrowErrno(errno);
  }
  int64_t Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) ThrowErrno(errno);
    return st.st_size;
  }
  void Close() override {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<OsFile> OsFile::Open(const std::string& path, Mode mode) {
  if (path.empty()) throw EInOutError(EInOutError::kFileNotFound);
  // A FIFO opened for reading waits for a writer; opened without waiting, it reads as empty
  // when there is none. The reads themselves wait again, as on any file.
  const int flags = mode == Mode::kRead ? (O_RDONLY | O_NONBLOCK) : (O_WRONLY | O_CREAT | O_TRUNC);
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) ThrowErrno(errno);
  if (mode == Mode::kRead) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
      const int err = errno;
      ::close(fd);
      ThrowErrno(err);
    }
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw EInOutError(EInOutError::kAccessDenied);
  }
  return std::make_unique<PosixFile>(fd);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DeleteFileAt(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool CopyFileTo(const std::string& from, const std::string& to, int* osError) {
  // Copied through a temporary beside the target and renamed over it, so a failed copy
  // leaves the target as it was.
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    if (osError) *osError = errno;
    return false;
  }
  const std::string temp = to + ".part";
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    if (osError) *osError = errno;
    ::close(in);
    return false;
  }
  int err = 0;
  static constexpr std::size_t kChunk = 65536;
  auto buffer = std::make_unique<uint8_t[]>(kChunk);
  for (;;) {
    const ssize_t n = ::read(in, buffer.get(), kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    if (n == 0) break;
    ssize_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(out, buffer.get() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        err = w < 0 ? errno : ENOSPC;
        break;
      }
      done += w;
    }
    if (err != 0) break;
  }
  ::close(in);
  if (::close(out) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), to.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    if (osError) *osError = err;
    return false;
  }
  return true;
}

void RenameFileOver(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowErrno(errno);
}

char PathSeparator() { return '/'; }

std::string PlatformScratchFolder() {
  std::string base;
  if (const char* xdg = ::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = ::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.cache";
  } else {
    base = "/tmp";
  }
  ::mkdir(base.c_str(), 0700);
  const std::string folder = base + "/vazorevuviz";
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

}  // namespace uGlobal
