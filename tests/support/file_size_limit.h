// A limit on how large the test process may make a file, so that writes fail as on a full disk.
#pragma once

#include <cstdint>

namespace zrtest {

// For its lifetime, a write that would make a file of this process larger than maxBytes fails
// as a full disk does (POSIX: RLIMIT_FSIZE, the write fails with EFBIG instead of raising
// SIGXFSZ); the limit and the signal's handling before are put back afterwards. Where the
// platform has no such limit (Windows) it does nothing and Active() is false: such a test
// skips.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t maxBytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  uint64_t oldSoft_ = 0;
  void (*oldHandler_)(int) = nullptr;  // the SIGXFSZ handling before
};

}  // namespace zrtest
