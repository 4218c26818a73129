// The fixture of the suites that split and convert dumps into tables.
#include "job_sandbox.h"

#include "uGlobal.h"

namespace zrtest {

JobSandbox::JobSandbox() {
  for (std::size_t k = 0; k < 21; ++k) uGlobal::DecimalsDevice[k] = 0;
}

}  // namespace zrtest
