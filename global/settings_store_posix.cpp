// POSIX settings store: the file LUP/DUZORUZU.ini in the user's config folder.
#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "errors.h"
#include "settings_file.h"
#include "settings_store_posix.h"
#include "settings_store_platform.h"

namespace uGlobal {

namespace {

constexpr const char* kKeyName = "LUP\\DUZORUZU";

std::string HomeFolder() {
  const char* home = getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

std::string ParentFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes folder and every missing folder above it, each one only for the user (0700).
bool MakeFolders(const std::string& folder) {
  struct stat st {};
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (errno != ENOENT) return false;
  const std::string parent = ParentFolder(folder);
  if (parent != folder && !MakeFolders(parent)) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

enum class Load { kOk, kMissing, kFailed };

// A settings file is a few kilobytes; one larger than this is none.
constexpr off_t kLargestSettingsFile = 1 << 20;

// Reads the settings file whole. Only a regular file (a link to one followed) of at most
// kLargestSettingsFile bytes is read: a device or a FIFO under its name (a link to /dev/zero)
// fails at once, never filling the memory or waiting for a writer.
Load ReadWholeFile(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Load::kMissing : Load::kFailed;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestSettingsFile) {
    close(fd);
    return Load::kFailed;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return Load::kFailed;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    // A file that grows while it is read is bounded all the same.
    if (text.size() > static_cast<std::size_t>(kLargestSettingsFile)) {
      close(fd);
      return Load::kFailed;
    }
  }
  close(fd);
  return Load::kOk;
}

// True when the folder of the settings file is a real folder (no link) of the user's that
// nobody else may write: in a shared folder, another user could plant settings (an archive
// cap of 1) or swap the file, as in a cache or data folder.
bool FolderIsPrivate(const std::string& folder) {
  struct stat st {};
  return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The file that path stands for: the file a link named path leads to (the user keeps the
// settings elsewhere and links them here), else path itself.
std::string FileBehindLink(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string file = resolved;
  free(resolved);
  return file;
}

// Replaces the file at path by text: a temporary file beside it is written and synced, then
// renamed over it, so that a crash at any point leaves either the old or the new file whole.
// A link named path keeps its link, and the file replaced keeps its permissions.
bool ReplaceFile(const std::string& given, const std::string& text) {
  const std::string path = FileBehindLink(given);
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());  // made with mode 0600
  if (fd < 0) return false;
  struct stat old {};
  if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
  const bool written = WriteAll(fd, text) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  // The rename itself is made durable by syncing the folder; a failure there loses nothing.
  const int dir = open(ParentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

// An exclusive lock on the settings file's folder while the object lives: the folder stays when
// the file is replaced, and no file of the lock's own lies beside the settings.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    while (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      close(fd_);
      fd_ = -1;
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

class FileSettingsStore final : public SettingsStore {
 public:
  explicit FileSettingsStore(std::string path) : path_(std::move(path)) {}

  std::optional<std::string> Read(const std::string& subkey, const std::string& name) override {
    if (!FolderIsPrivate(ParentFolder(path_))) throw ERegistryError::CannotRead(name);
    std::string text;
    switch (ReadWholeFile(path_, text)) {
      case Load::kMissing: return std::nullopt;
      case Load::kFailed: throw ERegistryError::CannotRead(name);
      case Load::kOk: break;
    }
    return SettingsFile::Parse(text).Find(subkey, name);
  }

  void Write(const std::string& subkey, const std::string& name, const std::string& text) override {
    // Writers take turns over reading, changing and replacing the file, so that two of them at
    // once (two `zuzazo settings set`) lose neither's value.
    if (!FolderIsPrivate(ParentFolder(path_))) throw ERegistryError::CannotWrite(name);
    const FolderLock lock(ParentFolder(path_));
    if (!lock.Held()) throw ERegistryError::CannotWrite(name);
    std::string old;
    // A file that cannot be read is not replaced: its other values would be lost.
    if (ReadWholeFile(path_, old) == Load::kFailed) throw ERegistryError::CannotWrite(name);
    SettingsFile file = SettingsFile::Parse(old);
    file.Set(subkey, name, text);
    if (!ReplaceFile(path_, file.Text())) throw ERegistryError::CannotWrite(name);
  }

  std::string Location() const override { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::string SettingsFilePath() {
  std::string config;
  const char* xdg = getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') {
    config = xdg;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    config = home + "/.config";
  }
  return config + "/LUP/DUZORUZU.ini";
}

std::unique_ptr<SettingsStore> OpenSettingsFile(const std::string& path) {
  return std::make_unique<FileSettingsStore>(path);
}

std::unique_ptr<SettingsStore> OpenPlatformSettingsStore() {
  const std::string path = SettingsFilePath();
  if (path.empty() || !MakeFolders(ParentFolder(path))) throw ERegistryError::CannotCreateKey(kKeyName);
  return OpenSettingsFile(path);
}

}  // namespace uGlobal
