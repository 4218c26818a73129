// Option parsing shared by the zuzazo commands, and the options of one run that override
// the stored settings (language, table format, separator, decimal character, decimals).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zuzazo {

// Bad usage of a command: what() says what is wrong, in English. RunCommandLine prints it
// with a hint to the command's --help and exits with status 2.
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
  explicit ArgParser(std::string usage) : usage_(std::move(usage)) {}

  void Flag(const std::string& name, bool* target);
  // take receives the option's text; it throws UsageError when the text is no good.
  void Value(const std::string& name, std::function<void(const std::string&)> take);
  void Value(const std::string& name, std::optional<std::string>* target);

  // Parses args into the options and the positional words. Returns false when --help was
  // asked (nothing else is then checked). An unknown option, a missing value or a flag
  // given a value throws UsageError.
  bool Parse(const std::vector<std::string>& args);

  const std::vector<std::string>& Positionals() const { return positionals_; }
  const std::string& Usage() const { return usage_; }
  // Throws UsageError unless between min and max positional words were given.
  void ExpectPositionals(std::size_t min, std::size_t max, const char* what) const;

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

// The settings of one run that the command line overrides; nothing here is ever saved.
struct RunOptions {
  int32_t language = 1;                   // --lang de|en|fr: 1, 2, 3
  std::optional<uint8_t> filterIndex;     // --format txt|csv: 1, 2
  std::optional<std::string> separator;   // --separator TEXT
  std::optional<std::string> decimalChar; // --decimal-char TEXT
  std::optional<std::string> decimalsDevice;     // --decimals-device DIGITS
  std::optional<std::string> decimalsDiagnosis;  // --decimals-diagnosis DIGITS
};

// Adds --lang, --format, --separator, --decimal-char, --decimals-device and
// --decimals-diagnosis to parser, each checked as it is read.
void AddRunOptions(ArgParser& parser, RunOptions& options);

// The lines of a command's help that describe the options of AddRunOptions.
extern const char* const kRunOptionsHelp;

// Puts the overrides into the settings globals, after LoadSettings: FieldSeparator,
// DecimalChar, and the digit texts with their tables.
void ApplyRunOptions(const RunOptions& options);

// The table format of the run: --format, else the stored FilterIndex. A stored value other
// than 1 or 2 is taken as 1 (TXT), the save dialog's first file type: any other filter
// index would make the job delete the dump and write no table.
uint8_t ChosenFilterIndex(const RunOptions& options);

// Loads the stored settings as the window does at its start (a broken setting is reported
// on err in the error box's words and the run goes on with what was read), then puts the
// command line's values in their place. Returns the run's filter index. Nothing is saved.
uint8_t LoadSettingsForRun(const RunOptions& options, std::ostream& err);

// Prints the table of every record file of the latest split that exists, one a line.
void ListTablesWritten(uint8_t filterIndex, std::ostream& out);

}  // namespace zuzazo
