// The file size limit of the test process on POSIX: RLIMIT_FSIZE, with SIGXFSZ ignored.
#include <signal.h>
#include <sys/resource.h>

#include "file_size_limit.h"

namespace zrtest {

FileSizeLimit::FileSizeLimit(uint64_t maxBytes) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < maxBytes) return;
  oldSoft_ = limit.rlim_cur;
  // Ignored, the signal leaves the write to fail with EFBIG, as the program then sees it.
  const sighandler_t old = ::signal(SIGXFSZ, SIG_IGN);
  if (old == SIG_ERR) return;
  oldHandler_ = old;
  limit.rlim_cur = static_cast<rlim_t>(maxBytes);
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    ::signal(SIGXFSZ, old);
    return;
  }
  active_ = true;
}

FileSizeLimit::~FileSizeLimit() {
  if (!active_) return;
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(oldSoft_);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, oldHandler_);
}

}  // namespace zrtest
