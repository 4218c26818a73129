// The file size limit of the test process on Windows: there is none, so the tests that need
// it skip.
#include "file_size_limit.h"

namespace zrtest {

FileSizeLimit::FileSizeLimit(uint64_t) {}
FileSizeLimit::~FileSizeLimit() = default;

}  // namespace zrtest
