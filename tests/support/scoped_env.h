// An environment variable set for a scope, for tests of what the environment decides (the
// language of a command-line run from the locale).
#pragma once

#include <optional>
#include <string>

namespace zrtest {

// Sets name to value (unsets it for nullopt) for the object's lifetime and puts the value
// before back afterwards (a variable that was not set is left unset, or empty where the
// platform cannot tell the two apart, which every reader here takes as not set).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// The languages of the locale for a run without --lang and without a stored Fenster/Sprache.
// The suites that were written for German runs of the command line hold one of these.
struct GermanLocale {
  ScopedEnv lcAll{"LC_ALL", "de_DE.UTF-8"};
};

}  // namespace zrtest
