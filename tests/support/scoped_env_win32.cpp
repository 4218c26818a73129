// ScopedEnv on Windows: _putenv_s, which the C runtime's getenv reads; an empty value removes
// the variable.
#include <stdlib.h>

#include "scoped_env.h"

namespace zrtest {

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
  if (const char* old = getenv(name)) old_ = old;
  _putenv_s(name, value ? value->c_str() : "");
}

ScopedEnv::~ScopedEnv() { _putenv_s(name_.c_str(), old_ ? old_->c_str() : ""); }

}  // namespace zrtest
