// POSIX files: open/read/write with errno mapped to the program's I/O error numbers.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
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
    case ELOOP:  // a link where the program makes its own file
    case EEXIST: return EInOutError::kAccessDenied;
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
  // pollReads: a FIFO or socket, read without waiting longer than kSilentInputMs of silence.
  explicit PosixFile(int fd, bool pollReads = false) : fd_(fd), pollReads_(pollReads) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  std::size_t Read(uint8_t* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno == EINTR) continue;
      if (!pollReads_ || errno != EAGAIN) ThrowErrno(errno);
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(kSilentInputMs));
      if (ready == 0) return 0;
      if (ready < 0 && errno != EINTR) ThrowErrno(errno);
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
  void Sync() override {
    if (::fsync(fd_) != 0 && errno != EINVAL) ThrowErrno(errno);
  }
  void Close() override {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
  }

 private:
  int fd_;
  bool pollReads_;
};

}  // namespace

std::unique_ptr<OsFile> OsFile::Open(const std::string& path, Mode mode) {
  if (path.empty()) throw EInOutError(EInOutError::kFileNotFound);
  int flags = O_RDONLY;
  switch (mode) {
    // A FIFO opened for reading waits for a writer; opened without waiting, it reads as empty
    // when there is none. The reads themselves wait again, as on any file, except from a FIFO
    // or socket given as any dump (kReadAny), whose silence ends the input.
    case Mode::kRead:
    case Mode::kReadAny: flags = O_RDONLY | O_NONBLOCK; break;
    case Mode::kCreate: flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW; break;
    case Mode::kCreateNew: flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW; break;
  }
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) ThrowErrno(errno);
  const bool reading = mode == Mode::kRead || mode == Mode::kReadAny;
  if (!reading) return std::make_unique<PosixFile>(fd);  // a folder cannot be opened for writing (EISDIR)
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw EInOutError(EInOutError::kAccessDenied);
  }
  const bool pollReads = mode == Mode::kReadAny && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
  if ((flags & O_NONBLOCK) != 0 && !pollReads) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
      const int err = errno;
      ::close(fd);
      ThrowErrno(err);
    }
  }
  return std::make_unique<PosixFile>(fd, pollReads);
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

char PathSeparator() { return '/'; }

std::string StandardInputName() { return "/dev/stdin"; }

bool RenameFile(const std::string& from, const std::string& to, int* osError) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  if (osError) *osError = errno;
  return false;
}

int64_t PlatformLinkBounded(const std::string& from, const std::string& to, uint64_t maxBytes) {
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) != 0) return -1;
  // What the new name stands for is looked at only now: the file from may have been replaced
  // meanwhile, and a device or a FIFO can be linked as well.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= maxBytes) {
    return st.st_size;
  }
  ::unlink(to.c_str());
  return -1;
}

bool MakeFolderExclusive(const std::string& path, int* osError) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  if (osError) *osError = errno;
  return false;
}

namespace {

// The user's home: $HOME when it is an absolute path, else the account database's.
std::string HomeFolder() {
  if (const char* home = ::getenv("HOME"); home && *home == '/') return home;
  if (const passwd* account = ::getpwuid(::geteuid()); account && account->pw_dir && *account->pw_dir == '/') {
    return account->pw_dir;
  }
  throw EInOutError(EInOutError::kFileNotFound);
}

// Makes folder when missing; either way it must be a real folder of the user's that nobody
// else may write, since other users' links or files in it could redirect the program.
void MakePrivateFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throw EInOutError(InOutCodeFromOs(errno), folder);
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) throw EInOutError(InOutCodeFromOs(errno), folder);
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    throw EInOutError(EInOutError::kAccessDenied, folder);
  }
}

}  // namespace

std::string PlatformScratchFolder() {
  std::string base;
  if (const char* xdg = ::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else {
    base = HomeFolder() + "/.cache";
  }
  // The cache folder itself may be shared as the user set it up; only our own is checked.
  ::mkdir(base.c_str(), 0700);
  const std::string folder = base + "/vazorevuviz";
  MakePrivateFolder(folder);
  return folder;
}

std::string PlatformDataFolder() {
  std::string base;
  if (const char* xdg = ::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else {
    base = HomeFolder() + "/.local";
    ::mkdir(base.c_str(), 0700);
    base += "/share";
  }
  ::mkdir(base.c_str(), 0700);
  const std::string folder = base + "/vazorevuviz";
  MakePrivateFolder(folder);
  return folder;
}

}  // namespace uGlobal
