// The fixture of the suites that split and convert dumps into tables.
#pragma once

#include <string>

#include "sandbox.h"

namespace zrtest {

// The sandbox, with every device channel written without decimal places (the tables of
// SmallTable); Made(name) is the path of name in the test's folder, where a job's files go.
class JobSandbox : public Sandbox {
 protected:
  JobSandbox();
  std::string Made(const std::string& name) const { return folder_.File(name); }
};

}  // namespace zrtest
