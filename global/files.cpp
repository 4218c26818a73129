// Buffered input and output files over the platform's file, job folders and the scratch file names.
#include "files.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <system_error>

#include "errors.h"
#include "files_platform.h"
#include "text.h"

namespace uGlobal {

namespace {

// Runs one call on the file at path; an I/O error it raises leaves naming that file.
template <typename Call>
auto NamingFile(const std::string& path, Call&& call) -> decltype(call()) {
  try {
    return call();
  } catch (EInOutError& e) {
    e.NameFile(path);
    throw;
  }
}

}  // namespace

namespace {

// Bytes in memory as a file that is only read.
class MemoryFile final : public OsFile {
 public:
  MemoryFile(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Read(uint8_t* buffer, std::size_t size) override {
    const std::size_t n = std::min(size, size_ - pos_);
    if (n > 0) std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    return n;
  }
  void Write(const uint8_t*, std::size_t) override { throw EInOutError(EInOutError::kAccessDenied); }
  void SeekToStart() override { pos_ = 0; }
  int64_t Size() override { return static_cast<int64_t>(size_); }
  void Sync() override {}
  void Close() override {}

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace

InputFile::InputFile(const std::string& path, const uint8_t* data, std::size_t size)
    : path_(path), file_(std::make_unique<MemoryFile>(data, size)), buffer_(65536) {}

InputFile::InputFile(const std::string& path, OsFile::Mode mode)
    : path_(path), file_(NamingFile(path, [&] { return OsFile::Open(path, mode); })), buffer_(65536) {}

bool InputFile::Refill() {
  bufferAtStart_ = readFromStart_ == 0;
  pos_ = 0;
  end_ = NamingFile(path_, [&] { return file_->Read(buffer_.data(), buffer_.size()); });
  readFromStart_ += end_;
  return end_ > 0;
}

uint8_t InputFile::ReadByte() {
  if (pos_ == end_ && !Refill()) throw EInOutError(EInOutError::kReadPastEnd, path_);
  return buffer_[pos_++];
}

std::size_t InputFile::Read(uint8_t* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    if (pos_ == end_) {
      // A piece of the buffer's size or more goes straight to the caller, without a copy.
      if (size - done >= buffer_.size()) {
        const std::size_t n = NamingFile(path_, [&] { return file_->Read(buffer + done, size - done); });
        if (n == 0) break;
        bufferAtStart_ = false;  // the buffer no longer holds what is read next after a seek
        readFromStart_ += n;
        done += n;
        continue;
      }
      if (!Refill()) break;
    }
    const std::size_t n = std::min(size - done, end_ - pos_);
    std::memcpy(buffer + done, buffer_.data() + pos_, n);
    pos_ += n;
    done += n;
  }
  return done;
}

void InputFile::SeekToStart() {
  // A record's heading is read twice: the second time it comes from the buffer, which still
  // holds the file's first bytes, without a call to the file.
  if (bufferAtStart_) {
    pos_ = 0;
    return;
  }
  NamingFile(path_, [&] { file_->SeekToStart(); });
  pos_ = end_ = 0;
  readFromStart_ = 0;
}

int64_t InputFile::Size() {
  return NamingFile(path_, [&] { return file_->Size(); });
}

void InputFile::Close() {
  if (file_) {
    auto file = std::move(file_);
    NamingFile(path_, [&] { file->Close(); });
  }
}

OutputFile::OutputFile(const std::string& path, std::size_t bufferSize, OsFile::Mode mode)
    : path_(path),
      file_(NamingFile(path, [&] { return OsFile::Open(path, mode); })),
      buffer_(std::max<std::size_t>(bufferSize, 1)) {}

OutputFile::~OutputFile() {
  if (!file_) return;
  try {
    Flush();
  } catch (...) {
    // The error that is already on its way to the user is the one that counts.
  }
  file_.reset();
}

void OutputFile::Flush() {
  if (used_ == 0) return;
  const std::size_t n = used_;
  used_ = 0;
  NamingFile(path_, [&] { file_->Write(buffer_.data(), n); });
}

void OutputFile::WriteByte(uint8_t byte) {
  if (used_ == buffer_.size()) Flush();
  buffer_[used_++] = byte;
}

void OutputFile::WriteThrough(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    if (used_ == buffer_.size()) Flush();
    const std::size_t n = std::min(size, buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, bytes, n);
    used_ += n;
    bytes += n;
    size -= n;
  }
}

void OutputFile::Close(bool sync) {
  if (!file_) return;
  auto file = std::move(file_);
  const std::size_t n = used_;
  used_ = 0;
  NamingFile(path_, [&] {
    try {
      if (n > 0) file->Write(buffer_.data(), n);
      if (sync) file->Sync();
    } catch (...) {
      try {
        file->Close();
      } catch (...) {
      }
      throw;
    }
    file->Close();
  });
}

namespace {

// The folder part of path with its separator ("" for a bare name): where a file made to take
// path's place must lie, to be renamed over it.
std::string FolderPartOf(const std::string& path) {
  const std::size_t last = PathSeparator() == '/' ? path.rfind('/') : path.find_last_of("/\\:");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

// A temporary file watched for signals for the time of one WriteFileWhole.
class WatchedTemp {
 public:
  explicit WatchedTemp(const std::string& path) : path_(path) { PlatformWatchTemp(path_); }
  ~WatchedTemp() { PlatformUnwatchTemp(path_); }
  WatchedTemp(const WatchedTemp&) = delete;
  WatchedTemp& operator=(const WatchedTemp&) = delete;

 private:
  std::string path_;
};

}  // namespace

void WriteFileWhole(const std::string& path, std::size_t bufferSize, bool sync,
                    const std::function<void(OutputFile&)>& write, OutputName name) {
  const FileTarget target = NamingFile(path, [&] { return PlatformFileTarget(path, name); });
  if (target.writeThrough) {
    try {
      OutputFile out(path, bufferSize, OsFile::Mode::kWriteThrough);
      write(out);
      if (out.IsOpen()) out.Close(false);
    } catch (const EInOutError& e) {
      if (e.Path().empty()) throw EInOutError(e.Code(), path);
      throw;
    }
    return;
  }
  // A short name in the folder of the file replaced, whatever the length of its own name.
  const std::string prefix = FolderPartOf(target.replace) + ".~";
  std::string temp;
  std::unique_ptr<OutputFile> out;
  for (int attempt = 0; !out; ++attempt) {
    temp = UniqueName(prefix);
    try {
      out = std::make_unique<OutputFile>(temp, bufferSize, OsFile::Mode::kCreateNew);
    } catch (const EInOutError& e) {
      // A name taken meanwhile is passed over; any other failure is the user's to see.
      if (attempt == 10 || !FileExists(temp)) throw EInOutError(e.Code(), path);
    }
  }
  const WatchedTemp watched(temp);
  try {
    write(*out);
    if (out->IsOpen()) out->Close(sync);
    out.reset();
    if (target.keepMode) PlatformSetMode(temp, target.mode);
    int osError = 0;
    if (!RenameFile(temp, target.replace, &osError)) throw EInOutError(InOutCodeFromOs(osError), path);
  } catch (const EInOutError& e) {
    out.reset();
    DeleteFileAt(temp);
    if (e.Path() == temp || e.Path() == target.replace) throw EInOutError(e.Code(), path);
    throw;
  } catch (...) {
    out.reset();
    DeleteFileAt(temp);
    throw;
  }
}

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

namespace {

bool FileOrFolderExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(PathOf(path), ec).type() != std::filesystem::file_type::not_found && !ec;
}

std::string& ScratchOverride() {
  static std::string folder;
  return folder;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(PathOf(a), PathOf(b), ec) && !ec;
}

void MakeFolders(const std::string& path) {
  if (path.empty() || FileOrFolderExists(path)) return;
  std::string parent = FolderPart(path);
  while (!parent.empty() && (parent.back() == '/' || parent.back() == '\\')) parent.pop_back();
  if (!parent.empty() && parent.back() != ':') MakeFolders(parent);
  int osError = 0;
  // Another run may make the same folder meanwhile: a folder of that name is as good.
  if (!MakeFolderExclusive(path, &osError) && !FileOrFolderExists(path)) {
    throw EInOutError(InOutCodeFromOs(osError), path);
  }
}

bool FolderIsEmpty(const std::string& folder) {
  std::error_code ec;
  return std::filesystem::is_empty(PathOf(folder), ec) && !ec;
}

bool RemoveFolder(const std::string& folder) {
  std::error_code ec;
  const std::filesystem::path path = PathOf(folder);
  // Links are removed as names; nothing behind one is touched, and folders below are left.
  for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code statError;
    if (it->symlink_status(statError).type() == std::filesystem::file_type::directory) continue;
    // A read-only file (a shared archived dump) goes as well.
    DeleteFileAt(Utf8Of(it->path()));
  }
  std::error_code removeError;
  return std::filesystem::remove(path, removeError) && !removeError;
}

uint64_t CopyBounded(const std::string& from, const std::string& to, uint64_t maxBytes, bool* cut) {
  if (cut) *cut = false;
  InputFile in(from, OsFile::Mode::kReadAny);
  uint64_t total = 0;
  bool created = false;
  try {
    // The new file is closed (by its destructor) before an error reaches the deletion below.
    OutputFile out(to, 65536, OsFile::Mode::kCreateNew);
    created = true;
    std::vector<uint8_t> chunk(65536);
    for (;;) {
      // One byte more than allowed tells a source that is longer from one that ends there.
      const uint64_t room = maxBytes - total + 1;
      const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(chunk.size(), room));
      const std::size_t got = in.Read(chunk.data(), want);
      if (got == 0) break;
      const std::size_t keep = static_cast<std::size_t>(std::min<uint64_t>(got, maxBytes - total));
      out.Write(chunk.data(), keep);
      total += keep;
      if (keep < got) {
        if (cut) *cut = true;
        break;
      }
    }
    out.Close();
  } catch (...) {
    if (created) DeleteFileAt(to);  // never a file of that name that was there before
    throw;
  }
  in.Close();
  return total;
}

SharedFile ShareBounded(const std::string& from, const std::string& to, uint64_t maxBytes, bool* cut) {
  if (cut) *cut = false;
  const int64_t linked = PlatformLinkBounded(from, to, maxBytes);
  if (linked >= 0) return {static_cast<uint64_t>(linked), true};
  return {CopyBounded(from, to, maxBytes, cut), false};
}

bool UnshareFile(const std::string& path) {
  const std::string copy = UniqueName(path + ".~");
  try {
    CopyBounded(path, copy, std::numeric_limits<uint64_t>::max() / 2, nullptr);
  } catch (const Error&) {
    return false;
  }
  if (RenameFile(copy, path)) return true;
  // A read-only file (an archived dump) is not replaced by a rename on Windows: its name goes
  // first, the file itself stays under its other name.
  if (DeleteFileAt(path) && RenameFile(copy, path)) return true;
  DeleteFileAt(copy);
  return false;
}

std::string FileNamePart(const std::string& path) { return path.substr(FolderPart(path).size()); }

std::string FolderPart(const std::string& path) {
  const std::size_t last = path.find_last_of("/\\:");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string UniqueName(const std::string& prefix) {
  static std::random_device device;
  std::string name = prefix;
  for (int i = 0; i < 3; ++i) {
    const uint32_t r = device();
    for (int j = 0; j < 2; ++j) AppendHexByte(name, static_cast<uint8_t>(r >> (8 * j)));
  }
  return name;
}

void SetScratchFolder(const std::string& folder) { ScratchOverride() = folder; }

std::string ScratchFolder() {
  if (!ScratchOverride().empty()) return ScratchOverride();
  return PlatformScratchFolder();
}

std::string UserDataFolder() { return PlatformDataFolder(); }

JobFolder::JobFolder() : JobFolder(ScratchFolder()) {}

JobFolder::JobFolder(const std::string& base) {
  const std::string stem = base + PathSeparator() + "job-";
  int osError = 0;
  // A name that exists already (another run's folder, a planted link) is passed over. The lock
  // is taken before the folder is made, so that no run ever sees the folder without it.
  for (int attempt = 0;; ++attempt) {
    const std::string path = UniqueName(stem);
    std::unique_ptr<FileLock> lock;
    bool lockFileMade = false;
    if (!FileOrFolderExists(JobFolderLock(path))) {
      lock = FileLock::TryLock(JobFolderLock(path));
      lockFileMade = lock != nullptr;
    }
    if (lock && MakeFolderExclusive(path, &osError)) {
      path_ = path;
      lock_ = std::move(lock);
      break;
    }
    if (lockFileMade) {
      lock.reset();  // first: Windows deletes no file that is open
      DeleteFileAt(JobFolderLock(path));
    }
    if (attempt == 20 || (lockFileMade && !FileOrFolderExists(path))) throw EInOutError(InOutCodeFromOs(osError), path);
  }
}

JobFolder::~JobFolder() {
  // A folder that stays is marked kept: the job that made it ended and told of it.
  if (lock_ && FileOrFolderExists(path_)) {
    try {
      lock_->Write(note_ + (note_.empty() || note_.back() == '\n' ? "" : "\n") + kJobFolderKept + "\n");
    } catch (const Error&) {
      // A run that finds the folder then takes it for one whose job never ended.
    }
  }
}

std::string JobFolder::File(const std::string& name) const { return path_ + PathSeparator() + name; }

std::string JobFolder::DumpFile() const { return File("LUPTEMP.DAT"); }

bool JobFolder::Remove() {
  if (!RemoveFolder(path_)) return false;
  // The lock goes with the folder; on Windows an open file cannot be deleted.
  if (lock_) lock_->Release();
  lock_.reset();
  DeleteFileAt(JobFolderLock(path_));
  return true;
}

void JobFolder::Note(const std::string& text) {
  note_ = text;
  if (!lock_) return;
  try {
    lock_->Write(note_);
  } catch (const Error&) {
    // Passed over, as the header says.
  }
}

std::string JobFolderLock(const std::string& folder) { return folder + ".lock"; }

bool JobFolder::RemoveAllButDump() {
  namespace fs = std::filesystem;
  const fs::path dump = PathOf(DumpFile());
  bool all = true;
  std::error_code ec;
  for (fs::directory_iterator it(PathOf(path_), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path() == dump) continue;
    std::error_code statError;
    if (it->symlink_status(statError).type() == fs::file_type::directory) {
      std::error_code removeError;
      fs::remove(it->path(), removeError);
      all = all && !removeError;
      continue;
    }
    all = DeleteFileAt(Utf8Of(it->path())) && all;
  }
  return all && !ec;
}

std::string DumpFilePath() { return ScratchFolder() + PathSeparator() + "LUPTEMP.DAT"; }

std::string TextFilePath() { return TextFilePath(DumpFilePath()); }

std::string TextFilePath(const std::string& dumpFile) {
  return dumpFile.substr(0, dumpFile.size() - FileNamePart(dumpFile).size()) + "LUPTEMP2.DAT";
}

}  // namespace uGlobal
