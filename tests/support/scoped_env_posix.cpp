// ScopedEnv on POSIX: setenv and unsetenv.
#include <stdlib.h>

#include "scoped_env.h"

namespace zrtest {

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
  // Copies the old value into old_ before setenv or unsetenv runs, since either may invalidate the
  // storage that getenv's pointer refers to.
  if (const char* old = getenv(name)) old_ = old;
  if (value) setenv(name, value->c_str(), 1);
  else unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (old_) setenv(name_.c_str(), old_->c_str(), 1);
  else unsetenv(name_.c_str());
}

}  // namespace zrtest
