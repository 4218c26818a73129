// Files as the program uses them: byte-wise reading and buffered writing with I/O errors,
// existence, deletion, copying, renaming, the per-user scratch folder and the private folder
// of each job. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace uGlobal {

// A UTF-8 path as the standard library's path, and back: std::filesystem takes a narrow
// string in the system's code page on Windows, so every path goes through these two.
std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// True only for an existing file; a folder is no file.
bool FileExists(const std::string& path);

// Deletes a file, also a read-only one (MakeReadOnly), whose other names (hard links) stay
// read-only. Returns false when it could not; the program's jobs pass such failures over.
bool DeleteFileAt(const std::string& path);

// Copies from to to, replacing an existing to. Returns false when the copy failed; the OS
// error is left in *osError when given.
bool CopyFileTo(const std::string& from, const std::string& to, int* osError = nullptr);

// The I/O error number (see errors.h) for an OS error code of this platform, such as the one
// CopyFileTo leaves in *osError.
int InOutCodeFromOs(int osError);

// The bytes of a file's buffer: not cleared when made, since every byte is written before it
// is read.
class ByteBuffer {
 public:
  explicit ByteBuffer(std::size_t size) : bytes_(std::make_unique_for_overwrite<uint8_t[]>(size)), size_(size) {}
  uint8_t* data() { return bytes_.get(); }
  std::size_t size() const { return size_; }
  uint8_t& operator[](std::size_t i) { return bytes_[i]; }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  std::size_t size_;
};

// The platform's open file. Every failing call throws EInOutError with the I/O error
// number of the failing call (see errors.h), taken at the moment it failed.
class OsFile {
 public:
  enum class Mode {
    kRead,          // existing file, read access, others may read and write
    kCreate,        // created anew (an existing file is emptied), write access, others may only read;
                    // a symlink of that name is not followed (POSIX: an error)
    kCreateNew,     // created exclusively: a file, folder or link of that name already there is an
                    // error (POSIX EEXIST, Windows ERROR_FILE_EXISTS); nothing is followed
    kWriteThrough,  // an existing file that is no regular file (a device, a FIFO, a console),
                    // written as it stands: never created, emptied or replaced; a FIFO without
                    // a reader within kSilentInputMs is an error (POSIX ENXIO), never a hang
    kReadAny,       // any file a user may name as a dump: a file, a device or a FIFO. Opening
                    // never waits for a FIFO's writer or a line's carrier; a read from a FIFO, a
                    // socket or a device (a serial line) that stays silent for kSilentInputMs
                    // ends the input (Read returns 0)
  };
  static constexpr unsigned kSilentInputMs = 2000;
  static std::unique_ptr<OsFile> Open(const std::string& path, Mode mode);
  virtual ~OsFile() = default;
  // Reads up to size bytes; returns how many were read, 0 only at the end of the file.
  virtual std::size_t Read(uint8_t* buffer, std::size_t size) = 0;
  // Writes all size bytes; a short write raises I/O error 101.
  virtual void Write(const uint8_t* data, std::size_t size) = 0;
  virtual void SeekToStart() = 0;
  virtual int64_t Size() = 0;
  // Writes what the OS holds of the file to the disk; a failure raises its I/O error.
  virtual void Sync() = 0;
  // Closes the file; a failure raises its I/O error. The destructor closes silently.
  virtual void Close() = 0;
};

// A file read byte by byte through a buffer. Opening a missing file raises I/O error 2.
// Every I/O error it raises names its path.
class InputFile {
 public:
  explicit InputFile(const std::string& path, OsFile::Mode mode = OsFile::Mode::kRead);
  // The size bytes at data, read as the file path would be (its errors name path); they must
  // stay while it reads them.
  InputFile(const std::string& path, const uint8_t* data, std::size_t size);
  // The next byte; at the end of the file raises I/O error 100.
  uint8_t ReadByte();
  // Up to size bytes into buffer; returns how many, fewer only at the end of the file.
  std::size_t Read(uint8_t* buffer, std::size_t size);
  // The next byte read is the file's first again; while the buffer still holds it, no call
  // to the file is made.
  void SeekToStart();
  int64_t Size();
  void Close();

 private:
  bool Refill();
  std::string path_;
  std::unique_ptr<OsFile> file_;
  ByteBuffer buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  uint64_t readFromStart_ = 0;  // bytes the file gave since its start
  bool bufferAtStart_ = false;  // buffer_ holds the file's bytes from its start on
};

// A file created anew for writing, through a write buffer of bufferSize bytes: a full buffer
// goes to disk when the next byte comes, the rest at Close. Destroying an OutputFile that
// was not closed writes what it can and closes without raising. Every I/O error it raises
// names its path.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path, std::size_t bufferSize = 65536,
                      OsFile::Mode mode = OsFile::Mode::kCreate);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  void WriteByte(uint8_t byte);
  void Write(const void* data, std::size_t size) {
    // A piece that fits the buffer, as nearly every row of a table does, costs no call.
    if (size <= buffer_.size() - used_) {
      if (size > 0) std::memcpy(buffer_.data() + used_, data, size);
      used_ += size;
      return;
    }
    WriteThrough(data, size);
  }
  void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
  // Room for up to size bytes (at most the buffer's size) behind what the buffer holds, which
  // is written out first when the room is lacking. The caller fills the room and then hands
  // the count of bytes it wrote to Commit; a text built in place costs no copy.
  uint8_t* Reserve(std::size_t size) {
    if (size > buffer_.size() - used_) Flush();
    return buffer_.data() + used_;
  }
  void Commit(std::size_t size) { used_ += size; }
  // Writes the buffer out and closes the file; raises the I/O error of either. With sync, the
  // file reaches the disk before it is closed (for a file that is renamed into place).
  void Close(bool sync = false);
  bool IsOpen() const { return file_ != nullptr; }

 private:
  void Flush();
  // Write for a piece that does not fit what is left of the buffer.
  void WriteThrough(const void* data, std::size_t size);
  std::string path_;
  std::unique_ptr<OsFile> file_;
  ByteBuffer buffer_;
  std::size_t used_ = 0;
};

// How the name of a file that WriteFileWhole writes came about.
enum class OutputName {
  kGiven,    // the user named this very file (-o FILE): a device or a FIFO of theirs is written through
  kDerived,  // the program made the name (a table, a workbook, a sidecar): only a regular file is
             // made or replaced, and a device or a FIFO that holds the name is refused
};

// Writes the file path whole or not at all. write(out) fills a new file, created exclusively
// in path's folder under a short name of its own (so every name the system allows for path
// works, and no file or link of another run is written through), with a write buffer of
// bufferSize bytes; write may close it itself. The new file is closed (with sync, put on the
// disk first) and renamed over path, replacing an older regular file of that name and taking
// its permissions. Only the user's own regular files are replaced, and a link only when it and
// its folder are the user's (the link itself is replaced, never the file it names). A device
// or a FIFO that the user named (kGiven), or that a link so named leads to (/dev/stdout), is
// written through as it stands, never waited on: a FIFO must be the user's own and have a
// reader within OsFile::kSilentInputMs; a block device is never written. Anything else is
// refused with EInOutError 5 naming path, before any byte is written. On any error the new
// file goes and an older file stays; an I/O error of the new file is told as path's, the file
// the user knows. A signal that ends the program meanwhile removes the new file as well
// (RemoveTempFilesOnSignals).
void WriteFileWhole(const std::string& path, std::size_t bufferSize, bool sync,
                    const std::function<void(OutputFile&)>& write, OutputName name = OutputName::kDerived);

// Takes every right to write from the file path (POSIX: its write bits; Windows: the read-only
// attribute), so that neither the user's tools nor a slip of ours change it; DeleteFileAt
// still deletes it. Returns false when it could not.
bool MakeReadOnly(const std::string& path);

// Renames from to to, replacing a file to (a symlink named to is replaced, not followed).
// Returns false with the OS error in *osError when it could not.
bool RenameFile(const std::string& from, const std::string& to, int* osError = nullptr);

// How RenameFileNew went.
enum class NewName {
  kGiven,   // from now has the name to
  kTaken,   // a file, a folder or a link already holds the name to; from is left as it was
  kFailed,  // another error, whose OS error is in *osError; from is left as it was
};

// Gives from the name to only when nothing holds that name: never replaces, never follows a
// link, and of two runs that try the same name at once exactly one succeeds.
NewName RenameFileNew(const std::string& from, const std::string& to, int* osError = nullptr);

// An exclusive lock on the file path (created when missing, readable and writable by the user
// alone), held until the object goes. A second holder, in this process or another, waits
// until the first lets go. Raises EInOutError naming path when the file cannot be opened.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // The lock on path when nobody holds it, without waiting; nullptr while another holder (in
  // this process or another) has it. A holder that ended, killed or not, holds nothing. Raises
  // as the constructor does.
  static std::unique_ptr<FileLock> TryLock(const std::string& path);

  // The file's text, written by the holder (Write replaces it, on the disk): what a job notes
  // beside its folder for the run that finds the folder after it. Errors raise EInOutError.
  std::string Read();
  void Write(const std::string& text);

  // Lets go of the lock at once, before the object goes.
  void Release();

 private:
  FileLock(const std::string& path, bool wait, bool* taken);
  std::string path_;
  intptr_t handle_;
};

// Makes the folder path, readable and writable by the user alone (POSIX mode 0700). Returns
// false with the OS error in *osError when it could not, also when the name exists already.
bool MakeFolderExclusive(const std::string& path, int* osError = nullptr);

// How many names (hard links) the file path has; 0 when it cannot be told or does not exist.
uint32_t NameCount(const std::string& path);

// True when a and b name one file: the same name, a link to it, or a second name of it (a
// hard link). False when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// Makes the folder path and each folder above it that is missing, each readable and writable
// by the user alone (POSIX mode 0700); a folder that exists is left as it is. Raises
// EInOutError naming the folder that could not be made.
void MakeFolders(const std::string& path);

// Deletes the files in folder (not in folders below it, never through a link) and then the
// folder itself. Returns false when something stayed.
bool RemoveFolder(const std::string& folder);

// True when path names the file, pipe or terminal that standard output goes to (/dev/stdout,
// /dev/fd/1, or the file it was redirected to), so that what is written there is no second
// text beside a result.
bool IsStandardOutput(const std::string& path);

// True for a folder that holds no file or folder.
bool FolderIsEmpty(const std::string& folder);

// Copies the file, device or FIFO from (Mode::kReadAny) into a new file to (Mode::kCreateNew),
// at most maxBytes of it; returns the bytes copied and sets *cut when from held more. Errors
// raise EInOutError; a new file made before the error is deleted again.
uint64_t CopyBounded(const std::string& from, const std::string& to, uint64_t maxBytes, bool* cut);

// CopyBounded without the copy where it can: a regular file from (a link to it followed) of at
// most maxBytes on the same file system gets to as a second name (a hard link), which costs
// no byte. The file under to is then the very file from (shared): it may only be read and
// deleted, or made a file of its own by UnshareFile.
struct SharedFile {
  uint64_t size = 0;
  bool shared = false;
};
SharedFile ShareBounded(const std::string& from, const std::string& to, uint64_t maxBytes, bool* cut);

// Makes path, a second name of another file (ShareBounded), a file of its own with the same
// bytes: a copy renamed over it. What is done to it afterwards leaves the other file as it
// was. Returns false when it could not; path then names the other file, or nothing.
bool UnshareFile(const std::string& path);

// The last part of a path, behind its last folder separator ("/", "\" or ":").
std::string FileNamePart(const std::string& path);
// The folder part of a path: up to and including its last folder separator; empty without one.
// FolderPart(path) + FileNamePart(path) is path.
std::string FolderPart(const std::string& path);

// A name that no file of this run or of another is likely to hold: prefix, then 12 random
// hexadecimal digits. The random part comes from the OS; exclusive creation still decides.
std::string UniqueName(const std::string& prefix);

// The per-user base folder of the job folders, made when missing and checked each time:
// on POSIX $XDG_CACHE_HOME/vazorevuviz, else .cache/vazorevuviz in $HOME or in the home
// folder of the account database, never a shared folder such as /tmp; it must be a real
// folder (no link), owned by the user, and writable by nobody else, or EInOutError 5
// ("Dateizugriff verweigert") is raised. On Windows the user's temp folder.
// SetScratchFolder (tests, tools) replaces it for the run.
std::string ScratchFolder();
void SetScratchFolder(const std::string& folder);

// The per-user folder of the program's own data (the dump archive lies in it), made when
// missing and checked as ScratchFolder is: on POSIX $XDG_DATA_HOME/vazorevuviz, else
// .local/share/vazorevuviz in the home folder; on Windows "Vazorevuviz OV" in the user's
// local application data folder.
std::string UserDataFolder();

// The private folder of one job, created exclusively inside base (ScratchFolder() when none
// is given) under a new random name. It holds the job's dump (DumpFile), its scratch text
// (TextFile) and its record files; jobs at once each have their own. The destructor leaves the
// folder on disk (a failed job keeps what it made there for the user); Remove() deletes it with
// its files after a job that succeeded.
//
// Beside the folder lies its lock file, the folder's name and ".lock" (JobFolderLock), held as
// long as the job runs: a folder whose lock nobody holds belongs to no running job. The lock
// file holds the job's note (Note); a folder that a job keeps when it ends (its destructor,
// without Remove) gets "kept" as the note's last line, so that a folder that the note does not
// call kept was left by a job that never ended (killed, or the machine lost its power).
class JobFolder {
 public:
  JobFolder();
  explicit JobFolder(const std::string& base);
  ~JobFolder();
  JobFolder(const JobFolder&) = delete;
  JobFolder& operator=(const JobFolder&) = delete;
  const std::string& Path() const { return path_; }
  // The name of a file inside the folder.
  std::string File(const std::string& name) const;
  // The job's dump, LUPTEMP.DAT in the folder.
  std::string DumpFile() const;
  // Deletes the folder and its files, and then its lock file; returns false when something
  // stayed.
  bool Remove();
  // Replaces the job's note in the lock file (one line a fact, e.g. "read COM3 9600"). Failure
  // to write it is passed over: the folder then tells less to the run that finds it.
  void Note(const std::string& text);
  // Deletes every file in the folder but the job's dump, for a folder that stays because its
  // dump is the only copy; returns false when something else stayed.
  bool RemoveAllButDump();

 private:
  std::string path_;
  std::string note_;
  std::unique_ptr<FileLock> lock_;
};

// The lock file of the job folder folder: its name and ".lock", beside it.
std::string JobFolderLock(const std::string& folder);
// The note's line that a job folder kept at its job's end carries last.
inline constexpr const char* kJobFolderKept = "kept";

// The scratch dump of the reception and conversion steps called on their own, outside a job:
// LUPTEMP.DAT in ScratchFolder(). A job's dump lies in its JobFolder instead.
std::string DumpFilePath();
// The text of the record being converted: LUPTEMP2.DAT in the folder of the dump dumpFile
// (DumpFilePath() when none is given).
std::string TextFilePath();
std::string TextFilePath(const std::string& dumpFile);

// The folder separator of this platform's paths.
char PathSeparator();

// A name under which the program's standard input opens as a file ("/dev/stdin"), for "-"
// where a dump is named; empty where the platform has none (Windows).
std::string StandardInputName();

// From now on, a signal that ends the program by default (Ctrl-C, Ctrl-\\, a closed terminal,
// kill) first removes the temporary files that WriteFileWhole is filling, and then ends the
// program as the signal would have. A handler set later for such a signal (the console
// frame's break) takes its place for that time. On Windows it does nothing.
void RemoveTempFilesOnSignals();

// Makes sure that standard input, output and error are open, before the program opens
// anything else: a stream that was closed gets the null device, opened the other way round
// (standard input for writing, standard output and error for reading), so that the first
// file or port the program opens never takes its number, and a write to a closed output
// still fails as it would have. Call it first in main; on Windows it does nothing, since no
// handle there can become a standard stream by its number.
void OpenStandardStreams();

}  // namespace uGlobal
