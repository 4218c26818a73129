// Buffered input and output files over the platform's file, and the scratch file names.
#include "files.h"

#include <algorithm>
#include <cstring>

#include "errors.h"
#include "files_platform.h"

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

InputFile::InputFile(const std::string& path)
    : path_(path), file_(NamingFile(path, [&] { return OsFile::Open(path, OsFile::Mode::kRead); })), buffer_(65536) {}

bool InputFile::Refill() {
  pos_ = 0;
  end_ = NamingFile(path_, [&] { return file_->Read(buffer_.data(), buffer_.size()); });
  return end_ > 0;
}

uint8_t InputFile::ReadByte() {
  if (pos_ == end_ && !Refill()) throw EInOutError(EInOutError::kReadPastEnd, path_);
  return buffer_[pos_++];
}

std::size_t InputFile::Read(uint8_t* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    if (pos_ == end_ && !Refill()) break;
    const std::size_t n = std::min(size - done, end_ - pos_);
    std::memcpy(buffer + done, buffer_.data() + pos_, n);
    pos_ += n;
    done += n;
  }
  return done;
}

void InputFile::SeekToStart() {
  NamingFile(path_, [&] { file_->SeekToStart(); });
  pos_ = end_ = 0;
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

OutputFile::OutputFile(const std::string& path, std::size_t bufferSize)
    : path_(path),
      file_(NamingFile(path, [&] { return OsFile::Open(path, OsFile::Mode::kCreate); })),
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

void OutputFile::Write(const void* data, std::size_t size) {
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

void OutputFile::Close() {
  if (!file_) return;
  auto file = std::move(file_);
  const std::size_t n = used_;
  used_ = 0;
  NamingFile(path_, [&] {
    try {
      if (n > 0) file->Write(buffer_.data(), n);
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
std::string& ScratchOverride() {
  static std::string folder;
  return folder;
}
}  // namespace

void SetScratchFolder(const std::string& folder) { ScratchOverride() = folder; }

std::string ScratchFolder() {
  if (!ScratchOverride().empty()) return ScratchOverride();
  return PlatformScratchFolder();
}

std::string DumpFilePath() { return ScratchFolder() + PathSeparator() + "LUPTEMP.DAT"; }
std::string TextFilePath() { return ScratchFolder() + PathSeparator() + "LUPTEMP2.DAT"; }

}  // namespace uGlobal
