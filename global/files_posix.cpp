// POSIX files: open/read/write with errno mapped to the program's I/O error numbers.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

#include "errors.h"
#include "files.h"
#include "files_platform.h"

namespace uGlobal {

namespace {
// The exit status when the standard streams cannot be made safe: an error of the program.
constexpr int kNoStandardStreamsStatus = 1;
}  // namespace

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
    case ETXTBSY:
    case EBUSY: return EInOutError::kAccessDenied;  // a serial line that another program holds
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
  // heldLine: a serial line held for this file alone (HoldSerialLine), let go again on closing.
  explicit PosixFile(int fd, bool pollReads = false, bool heldLine = false)
      : fd_(fd), pollReads_(pollReads), heldLine_(heldLine) {}
  ~PosixFile() override {
    if (fd_ < 0) return;
    if (heldLine_) ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
  }
  std::size_t Read(uint8_t* buffer, std::size_t size) override {
    // Silence ended the input once: the next read does not wait for it again.
    if (silent_) return 0;
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno == EINTR) continue;
      if (!pollReads_ || errno != EAGAIN) ThrowErrno(errno);
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(kSilentInputMs));
      if (ready == 0) {
        silent_ = true;
        return 0;
      }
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
    if (heldLine_) ::ioctl(fd, TIOCNXCL);
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
  }

 private:
  int fd_;
  bool pollReads_;
  bool heldLine_;
  bool silent_ = false;
};

// True when the tty open as fd is the terminal the user works at: this process's controlling
// terminal, or one that a standard stream is.
bool IsUsersTerminal(int fd, const struct stat& st) {
  const pid_t session = ::tcgetsid(fd);
  if (session >= 0 && session == ::getsid(0)) return true;
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat s {};
    if (::fstat(stream, &s) == 0 && S_ISCHR(s.st_mode) && s.st_rdev == st.st_rdev) return true;
  }
  return false;
}

// A serial line read as a dump is taken as the reception takes its port: for this program
// alone (TIOCEXCL, and the advisory lock that other serial tools take too), raw 8N1 with the
// receiver on, no modem control and no flow control of either kind, so that every byte comes
// as it was sent; the line's speed stays as it is set. A line that another program holds is
// refused (access denied). The settings are not put back afterwards: the line is this open's.
void HoldSerialLine(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) throw EInOutError(EInOutError::kAccessDenied);
    ThrowErrno(errno);
  }
  if (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL) ThrowErrno(errno);
  termios tio {};
  const auto fail = [fd](int err) {
    ::ioctl(fd, TIOCNXCL);
    ThrowErrno(err);
  };
  if (::tcgetattr(fd, &tio) != 0) fail(errno);
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNBRK | BRKINT | PARMRK);
  // A read waits for a byte, so that one without (O_NONBLOCK) fails with EAGAIN and the
  // silence rule waits in poll; VMIN 0 would make it return 0, the end of the input.
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) fail(errno);
}

// The number of standard output or error when st is the file it writes to, else -1.
int StandardStreamOf(const struct stat& st) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (::fstat(fd, &stream) == 0 && stream.st_dev == st.st_dev && stream.st_ino == st.st_ino) return fd;
  }
  return -1;
}

bool IsStandardStream(const struct stat& st) { return StandardStreamOf(st) >= 0; }

// Opens a device or a FIFO for writing as it stands. A FIFO's open never blocks: without a
// reader it fails at once (ENXIO), and is tried again until one comes or kSilentInputMs have
// passed; the writes then wait for the reader as on any pipe.
std::unique_ptr<OsFile> OpenWriteThrough(const std::string& path) {
  timespec start {};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      // The file behind standard output ("> out.html", ">> log") is written where the stream
      // stands, as the shell opened it, not from its start.
      struct stat st {};
      if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const int stream = StandardStreamOf(st);
        ::close(fd);
        if (stream < 0) throw EInOutError(EInOutError::kAccessDenied);
        fd = ::fcntl(stream, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) ThrowErrno(errno);
        return std::make_unique<PosixFile>(fd);
      }
      const int status = ::fcntl(fd, F_GETFL);
      if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
        const int err = errno;
        ::close(fd);
        ThrowErrno(err);
      }
      return std::make_unique<PosixFile>(fd);
    }
    if (errno == EINTR) continue;
    if (errno != ENXIO) ThrowErrno(errno);
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long waited = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
    // No reader: a FIFO nobody reads from is an error the user sees, never a hang.
    if (waited >= OsFile::kSilentInputMs) throw EInOutError(EInOutError::kAccessDenied);
    const timespec pause{0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
}

}  // namespace

std::unique_ptr<OsFile> OsFile::Open(const std::string& path, Mode mode) {
  if (path.empty()) throw EInOutError(EInOutError::kFileNotFound);
  int flags = O_RDONLY;
  switch (mode) {
    // A FIFO opened for reading waits for a writer; opened without waiting, it reads as empty
    // when there is none. The reads themselves wait again, as on any file, except from a FIFO
    // or socket given as any dump (kReadAny), whose silence ends the input.
    case Mode::kRead:
    case Mode::kReadAny: flags = O_RDONLY | O_NONBLOCK | O_NOCTTY; break;
    case Mode::kCreate: flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW; break;
    case Mode::kCreateNew: flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    case Mode::kWriteThrough: flags = O_WRONLY; break;
  }
  if (mode == Mode::kWriteThrough) return OpenWriteThrough(path);
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) ThrowErrno(errno);
  const bool reading = mode == Mode::kRead || mode == Mode::kReadAny;
  if (!reading) return std::make_unique<PosixFile>(fd);  // a folder cannot be opened for writing (EISDIR)
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw EInOutError(EInOutError::kAccessDenied);
  }
  // A device (a serial line) is read as a FIFO is: its silence ends it, as it ends a reception.
  const bool pollReads =
      mode == Mode::kReadAny && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISCHR(st.st_mode));
  if ((flags & O_NONBLOCK) != 0 && !pollReads) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
      const int err = errno;
      ::close(fd);
      ThrowErrno(err);
    }
  }
  // A serial line is held for the dump before a byte is read from it; the user's own terminal
  // (typed into as standard input) is read as it stands.
  const bool line = pollReads && S_ISCHR(st.st_mode) && ::isatty(fd) && !IsUsersTerminal(fd, st);
  if (line) {
    try {
      HoldSerialLine(fd);
    } catch (...) {
      ::close(fd);
      throw;
    }
  }
  return std::make_unique<PosixFile>(fd, pollReads, line);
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

namespace {

[[noreturn]] void Refuse() { throw EInOutError(EInOutError::kAccessDenied); }

// True when the folder that holds path is the user's.
bool FolderIsOwn(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && st.st_uid == ::geteuid();
}

// A device or a FIFO that the name leads to: written through only when the user named it, a
// FIFO only when it is the user's; a block device (a disk) never.
void WriteThroughOrRefuse(const struct stat& st, OutputName name) {
  if (name != OutputName::kGiven || S_ISBLK(st.st_mode)) Refuse();
  if (S_ISFIFO(st.st_mode) && st.st_uid != ::geteuid()) Refuse();
}

}  // namespace

FileTarget PlatformFileTarget(const std::string& path, OutputName name) {
  FileTarget target;
  target.replace = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return target;
  if (S_ISREG(st.st_mode)) {
    // Another user's file (in a shared folder, or a root run over a user's) is not ours to replace.
    if (st.st_uid != ::geteuid()) Refuse();
    target.keepMode = true;
    target.mode = st.st_mode & 07777;
    return target;
  }
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISBLK(st.st_mode)) {
    WriteThroughOrRefuse(st, name);
    target.writeThrough = true;
    return target;
  }
  if (S_ISLNK(st.st_mode)) {
    // A link to a device or a FIFO (/dev/stdout) is written through, never replaced by a file.
    struct stat behind {};
    if (::stat(path.c_str(), &behind) == 0 &&
        (S_ISCHR(behind.st_mode) || S_ISFIFO(behind.st_mode) || S_ISBLK(behind.st_mode) || S_ISSOCK(behind.st_mode))) {
      if (S_ISSOCK(behind.st_mode)) Refuse();
      WriteThroughOrRefuse(behind, name);
      target.writeThrough = true;
      return target;
    }
    // A link to the file that standard output or error is (/dev/stdout with "> out.html")
    // writes into that stream, never replaces the system's link.
    if (S_ISREG(behind.st_mode) && IsStandardStream(behind)) {
      if (name != OutputName::kGiven) Refuse();
      target.writeThrough = true;
      return target;
    }
    // Any other link is replaced itself, never followed, and only where it is the user's own.
    if (st.st_uid != ::geteuid() || !FolderIsOwn(path)) Refuse();
    return target;
  }
  // A socket is no file to write; a folder is refused by the rename.
  if (S_ISSOCK(st.st_mode)) Refuse();
  return target;
}

uint32_t NameCount(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<uint32_t>(st.st_nlink) : 0;
}

bool IsStandardOutput(const std::string& path) {
  struct stat named {};
  struct stat out {};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 && named.st_dev == out.st_dev &&
         named.st_ino == out.st_ino;
}

bool MakeReadOnly(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && ::chmod(path.c_str(), st.st_mode & 07555) == 0;
}

void PlatformSetMode(const std::string& path, uint32_t mode) { ::chmod(path.c_str(), static_cast<mode_t>(mode)); }

namespace {

// The temporary files being filled, for a signal's handler: fixed slots, claimed and freed by
// atomic flags, so that the handler reads them without a lock.
constexpr std::size_t kTempSlots = 16;
struct TempSlot {
  std::atomic<int> state{0};  // 0 free, 1 claimed and being written, 2 watched
  char path[PATH_MAX + 1];
};
TempSlot tempSlots[kTempSlots];

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RemoveTempsAndEnd(int signal) {
  for (TempSlot& slot : tempSlots) {
    if (slot.state.load() == 2) ::unlink(slot.path);
  }
  // The signal's own way of ending the program, so that the caller sees what ended it.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

}  // namespace

void PlatformWatchTemp(const std::string& path) {
  if (path.size() > PATH_MAX) return;
  for (TempSlot& slot : tempSlots) {
    int free = 0;
    if (!slot.state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.state.store(2);
    return;
  }
}

void PlatformUnwatchTemp(const std::string& path) {
  for (TempSlot& slot : tempSlots) {
    if (slot.state.load() == 2 && path == slot.path) {
      slot.state.store(0);
      return;
    }
  }
}

void RemoveTempFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveTempsAndEnd;
  sigemptyset(&action.sa_mask);
  for (const int signal : kEndingSignals) {
    // A signal ignored when the program began (nohup) stays ignored.
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

NewName RenameFileNew(const std::string& from, const std::string& to, int* osError) {
  // A second name that only a free name takes, then the first one goes.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return NewName::kGiven;
  }
  int error = errno;
  if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK) {
    // A file system without hard links: the name is claimed by an empty file made
    // exclusively, which only this run may then replace.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      if (::rename(from.c_str(), to.c_str()) == 0) return NewName::kGiven;
      error = errno;
      ::unlink(to.c_str());
    } else {
      error = errno;
    }
  }
  if (error == EEXIST) return NewName::kTaken;
  if (osError) *osError = error;
  return NewName::kFailed;
}

FileLock::FileLock(const std::string& path) : FileLock(path, true, nullptr) {}

FileLock::FileLock(const std::string& path, bool wait, bool* taken) : path_(path), handle_(-1) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw EInOutError(InOutCodeFromOs(errno), path);
  // flock waits for the holder; a signal that breaks the wait only makes it wait again.
  while (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
    if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      if (!wait && error == EWOULDBLOCK) return;
      throw EInOutError(InOutCodeFromOs(error), path);
    }
  }
  handle_ = fd;
  if (taken) *taken = true;
}

FileLock::~FileLock() { Release(); }

void FileLock::Release() {
  // Closing the file lets go of the lock.
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

std::unique_ptr<FileLock> FileLock::TryLock(const std::string& path) {
  bool taken = false;
  std::unique_ptr<FileLock> lock(new FileLock(path, false, &taken));
  if (!taken) lock.reset();
  return lock;
}

std::string FileLock::Read() {
  const int fd = static_cast<int>(handle_);
  std::string text;
  char chunk[4096];
  // A note is a few lines; anything beyond 64 KiB is no note of ours.
  for (off_t at = 0; text.size() < 65536;) {
    const ssize_t got = ::pread(fd, chunk, sizeof chunk, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EInOutError(InOutCodeFromOs(errno), path_);
    if (got == 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
    at += got;
  }
  return text;
}

void FileLock::Write(const std::string& text) {
  const int fd = static_cast<int>(handle_);
  if (::ftruncate(fd, 0) != 0) throw EInOutError(InOutCodeFromOs(errno), path_);
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t put = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw EInOutError(put < 0 ? InOutCodeFromOs(errno) : EInOutError::kDiskFull, path_);
    done += static_cast<std::size_t>(put);
  }
  if (::fdatasync(fd) != 0) throw EInOutError(InOutCodeFromOs(errno), path_);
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

void OpenStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open returns the lowest free number, which is fd: every one below it is open by now.
    const int opened = ::open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY));
    // Without even /dev/null nothing may be opened safely: the program stops here.
    if (opened != fd) ::_exit(kNoStandardStreamsStatus);
  }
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

// Makes the folders that the user's base folder needs, as far as it can: the private folder
// made inside it tells any failure.
void MakeBaseFolders(const std::string& base) {
  try {
    MakeFolders(base);
  } catch (const EInOutError&) {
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
  MakeBaseFolders(base);
  const std::string folder = base + "/vazorevuviz";
  MakePrivateFolder(folder);
  return folder;
}

std::string PlatformDataFolder() {
  std::string base;
  if (const char* xdg = ::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else {
    base = HomeFolder() + "/.local/share";
  }
  MakeBaseFolders(base);
  const std::string folder = base + "/vazorevuviz";
  MakePrivateFolder(folder);
  return folder;
}

}  // namespace uGlobal
