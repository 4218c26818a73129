// The parser of a command's options and words, and the refusal of bad usage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "terminal_text.h"
#include "uGlobal.h"

namespace zuzazo {

// Bad usage of a command: what() says what is wrong, in the language that the run speaks.
// RunCommandLine prints it with a hint to the command's --help and exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The options and positional words of one command. Options are "--name VALUE",
// "--name=VALUE" or "--name" alone for a flag; "--" ends the options, so that a file
// named "-x" can be given; "-" and negative numbers are words. "--help" and "-h" are
// always known.
class ArgParser {
 public:
  // usage is the command's help text, printed for --help.
  // usage is the command's help; it is shown filled to the width of a terminal (FitHelp).
  explicit ArgParser(const std::string& usage) : usage_(FitHelp(usage)) {}

  void Flag(const std::string& name, bool* target);
  // take receives the option's text; it throws UsageError when the text is no good.
  void Value(const std::string& name, std::function<void(const std::string&)> take);
  void Value(const std::string& name, std::optional<std::string>* target);

  // Parses args into the options and the positional words. Returns false when --help was
  // asked (nothing else is then checked). An unknown option, a missing value, a flag given a
  // value or an option with a value given twice throws UsageError.
  bool Parse(const std::vector<std::string>& args);

  const std::vector<std::string>& Positionals() const { return positionals_; }
  const std::string& Usage() const { return usage_; }
  // Throws UsageError unless between min and max positional words were given; what names the
  // words that are missing: names of arguments (DUMP), the same in every language, or a text
  // for each language.
  void ExpectPositionals(std::size_t min, std::size_t max, const char* what) const;
  void ExpectPositionals(std::size_t min, std::size_t max, const uGlobal::Texts& what) const;
  // The one positional word OUTPUT of read and convert; throws UsageError when it is missing,
  // more than one word is given, or it is empty (the tables would be named "000.TXT" ...).
  std::string Output() const;

 private:
  struct Option {
    std::string name;
    bool takesValue;
    std::function<void(const std::string&)> take;
  };
  const Option* Find(const std::string& name) const;

  std::string usage_;
  std::vector<Option> options_;
  std::vector<std::string> positionals_;
};

// The whole number that option was given as text: decimal digits, with a "-" before them
// when min is below 0, from min to max (both within 2^40 of 0). Anything else raises UsageError naming option.
// Stricter than a stored setting's integer (ParseSettingInteger), which skips leading blanks,
// takes hexadecimal digits and reads as its default when it is none: a stored text must keep
// reading as it always has, while a number typed for one run that does not plainly say what
// it means stops the run before anything happens.
int64_t NumberOption(const std::string& option, const std::string& text, int64_t min, int64_t max);

}  // namespace zuzazo
