// Files as the program uses them: byte-wise reading and buffered writing with I/O errors,
// existence, deletion, copying, and the per-user scratch folder. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace uGlobal {

// True only for an existing file; a folder is no file.
bool FileExists(const std::string& path);

// Deletes a file. Returns false when it could not; the program's jobs pass such failures over.
bool DeleteFileAt(const std::string& path);

// Copies from to to, replacing an existing to. Returns false when the copy failed; the OS
// error is left in *osError when given.
bool CopyFileTo(const std::string& from, const std::string& to, int* osError = nullptr);

// Renames from to to in the same folder, replacing a file to that exists. A failure raises
// EInOutError with the OS error of the rename, and from stays where it was.
void RenameFileOver(const std::string& from, const std::string& to);

// The I/O error number (see errors.h) for an OS error code of this platform, such as the one
// CopyFileTo leaves in *osError.
int InOutCodeFromOs(int osError);

// The platform's open file. Every failing call throws EInOutError with the I/O error
// number of the failing call (see errors.h), taken at the moment it failed.
class OsFile {
 public:
  enum class Mode {
    kRead,          // existing file, read access, others may read and write
    kCreate,        // created anew (an existing file is emptied), write access, others may only read
  };
  static std::unique_ptr<OsFile> Open(const std::string& path, Mode mode);
  virtual ~OsFile() = default;
  // Reads up to size bytes; returns how many were read, 0 only at the end of the file.
  virtual std::size_t Read(uint8_t* buffer, std::size_t size) = 0;
  // Writes all size bytes; a short write raises I/O error 101.
  virtual void Write(const uint8_t* data, std::size_t size) = 0;
  virtual void SeekToStart() = 0;
  virtual int64_t Size() = 0;
  // Closes the file; a failure raises its I/O error. The destructor closes silently.
  virtual void Close() = 0;
};

// A file read byte by byte through a buffer. Opening a missing file raises I/O error 2.
// Every I/O error it raises names its path.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  // The next byte; at the end of the file raises I/O error 100.
  uint8_t ReadByte();
  // Up to size bytes into buffer; returns how many, fewer only at the end of the file.
  std::size_t Read(uint8_t* buffer, std::size_t size);
  void SeekToStart();
  int64_t Size();
  void Close();

 private:
  bool Refill();
  std::string path_;
  std::unique_ptr<OsFile> file_;
  std::vector<uint8_t> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

// A file created anew for writing, through a write buffer of bufferSize bytes: a full buffer
// goes to disk when the next byte comes, the rest at Close. Destroying an OutputFile that
// was not closed writes what it can and closes without raising. Every I/O error it raises
// names its path.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path, std::size_t bufferSize = 65536);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  void WriteByte(uint8_t byte);
  void Write(const void* data, std::size_t size);
  void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
  // Writes the buffer out and closes the file; raises the I/O error of either.
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  void Flush();
  std::string path_;
  std::unique_ptr<OsFile> file_;
  std::vector<uint8_t> buffer_;
  std::size_t used_ = 0;
};

// The per-user folder of the scratch files, made (mode 0700 on POSIX) when missing.
// On Windows the user's temp folder; on POSIX $XDG_CACHE_HOME/vazorevuviz or
// ~/.cache/vazorevuviz. SetScratchFolder (tests, tools) replaces it for the run.
std::string ScratchFolder();
void SetScratchFolder(const std::string& folder);

// The raw dump as received: LUPTEMP.DAT in the scratch folder.
std::string DumpFilePath();
// The text of the record being converted: LUPTEMP2.DAT in the scratch folder.
std::string TextFilePath();

// The folder separator of this platform's paths.
char PathSeparator();

}  // namespace uGlobal
