// Option parsing shared by the zuzazo commands, and the overrides of one run.
#include "options.h"

#include <algorithm>

#include "uGlobal.h"
#include "uZRControl.h"

namespace zuzazo {

// Turns a command's words into values in two steps: Flag and Value register options, each with a
// callback, and Parse then walks the words and runs the callback of each option it meets. The
// callbacks hold pointers or references to the caller's variables, so these must outlive the
// parsing. AddRunOptions registers the options that fill a RunOptions in this way;
// LoadSettingsForRun loads the stored settings, lays those values over the global ones and returns
// the table format.
void ArgParser::Flag(const std::string& name, bool* target) {
  options_.push_back({name, false, [target](const std::string&) { *target = true; }});
}

void ArgParser::Value(const std::string& name, std::function<void(const std::string&)> take) {
  options_.push_back({name, true, std::move(take)});
}

// The target is written only when the option is met, so a given empty text differs from none.
void ArgParser::Value(const std::string& name, std::optional<std::string>* target) {
  Value(name, [target](const std::string& text) { *target = text; });
}

const ArgParser::Option* ArgParser::Find(const std::string& name) const {
  for (const Option& option : options_) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Returns false when help is asked for, before any callback has run. Callbacks run in the order of
// the words, so a UsageError thrown midway leaves the earlier targets already written.
bool ArgParser::Parse(const std::vector<std::string>& args) {
  // --help wins over everything else, also over mistakes around it.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") return false;
  }
  positionals_.clear();
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A negative number ("-1") is a word, not an option.
    const bool word = arg.size() < 2 || arg[0] != '-' || (arg[1] >= '0' && arg[1] <= '9');
    if (optionsEnded || word) {
      positionals_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Only the first '=' splits: "--separator=a=b" gives the name "--separator" and the value
    // "a=b". Without one, substr takes the whole word as the name.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const Option* option = Find(name);
    if (!option) throw UsageError("unknown option '" + name + "'");
    if (!option->takesValue) {
      if (equals != std::string::npos) throw UsageError("option '" + name + "' takes no value");
      option->take({});
      continue;
    }
    if (equals != std::string::npos) {
      option->take(arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      // The next word is the value whatever it looks like, even with a leading '-', and ++i keeps
      // the loop from reading it again.
      option->take(args[++i]);
    } else {
      throw UsageError("option '" + name + "' needs a value");
    }
  }
  return true;
}

void ArgParser::ExpectPositionals(std::size_t min, std::size_t max, const char* what) const {
  if (positionals_.size() < min) throw UsageError(std::string("missing ") + what);
  // Index max is the first surplus word: with max 1 and the words a and b, the message names b.
  if (positionals_.size() > max) throw UsageError("unexpected argument '" + positionals_[max] + "'");
}

int64_t NumberOption(const std::string& option, const std::string& text, int64_t min, int64_t max) {
  // The minus sign is taken off only where min allows negatives; otherwise it stays among the
  // digits and is refused there. A lone "-" leaves no digits and is refused too.
  const bool negative = min < 0 && !text.empty() && text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
    throw UsageError(option + " wants a whole number, not '" + text + "'");
  }
  // Past 2^40 the number is beyond any limit a caller gives; stopping there keeps the sum
  // clear of overflow.
  int64_t magnitude = 0;
  for (const char c : digits) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > (int64_t{1} << 40)) break;
  }
  // After the early stop the magnitude is not the number given but still past 2^40, so the checks
  // below refuse it as long as min and max lie within 2^40 either way.
  const int64_t number = negative ? -magnitude : magnitude;
  if (number < min) throw UsageError(option + " is too small: " + text);
  if (number > max) throw UsageError(option + " is too large: " + text);
  return number;
}

namespace {

// Digit texts must hold digits only: any other character would stop the settings' loading
// with an error, and the conversion reads one digit per value column.
std::string DigitText(const std::string& option, const std::string& text) {
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    throw UsageError("option '" + option + "' takes decimal digits only, one per value column");
  }
  return text;
}

}  // namespace

// Describes the options that AddRunOptions registers; a change to one needs the same change in the
// other.
const char* const kRunOptionsHelp =
    "  --lang de|en|fr           language of status lines and captions (default de)\n"
    "  --format txt|csv          table format (default: the stored FilterIndex)\n"
    "  --separator TEXT          text between two fields of a row\n"
    "  --decimal-char TEXT       its first character replaces every '.' of a table\n"
    "  --decimals-device DIGITS  decimal places of device records, one digit per column\n"
    "  --decimals-diagnosis DIGITS  the same for diagnosis records\n"
    "  These override the stored settings for this run only; they are never saved.\n";

void AddRunOptions(ArgParser& parser, RunOptions& options) {
  parser.Value("--lang", [&options](const std::string& text) {
    if (text == "de") options.language = 1;
    else if (text == "en") options.language = 2;
    else if (text == "fr") options.language = 3;
    else throw UsageError("option '--lang' takes de, en or fr");
  });
  parser.Value("--format", [&options](const std::string& text) {
    const std::string upper = uGlobal::UpperAsciiLetters(text);
    if (upper == "TXT") options.filterIndex = 1;
    else if (upper == "CSV") options.filterIndex = 2;
    else throw UsageError("option '--format' takes txt or csv");
  });
  parser.Value("--separator", &options.separator);
  parser.Value("--decimal-char", &options.decimalChar);
  parser.Value("--decimals-device", [&options](const std::string& text) {
    options.decimalsDevice = DigitText("--decimals-device", text);
  });
  parser.Value("--decimals-diagnosis", [&options](const std::string& text) {
    options.decimalsDiagnosis = DigitText("--decimals-diagnosis", text);
  });
}

void ApplyRunOptions(const RunOptions& options) {
  if (options.separator) uGlobal::FieldSeparator = *options.separator;
  if (options.decimalChar) uGlobal::DecimalChar = *options.decimalChar;
  // The text and the values parsed from it are set together, so that the two forms agree.
  if (options.decimalsDevice) {
    uGlobal::DecimalsDeviceText = *options.decimalsDevice;
    uGlobal::ParseDecimalsText(*options.decimalsDevice, uGlobal::DecimalsDevice);
  }
  if (options.decimalsDiagnosis) {
    uGlobal::DecimalsDiagnosisText = *options.decimalsDiagnosis;
    uGlobal::ParseDecimalsText(*options.decimalsDiagnosis, uGlobal::DecimalsDiagnosis);
  }
}

uint8_t ChosenFilterIndex(const RunOptions& options) {
  if (options.filterIndex) return *options.filterIndex;
  // A stored value other than 2 counts as text: 0 or 3 gives 1.
  return uGlobal::FilterIndex == 2 ? 2 : 1;
}

uint8_t LoadSettingsForRun(const RunOptions& options, std::ostream& err) {
  try {
    uGlobal::LoadSettings();
  } catch (const uGlobal::Error& e) {
    // A failed load is told but does not end the run. The overrides come after the load, so that
    // stored values cannot replace them.
    err << uGlobal::ErrorBoxText(e.what()) << '\n';
  }
  ApplyRunOptions(options);
  return ChosenFilterIndex(options);
}

void ListTablesWritten(uint8_t filterIndex, std::ostream& out) {
  const char* extension = filterIndex == 2 ? ".CSV" : ".TXT";
  for (const std::string& recordFile : uZRControl::RecordFiles) {
    // The extension is added to the record's name, not put in place of one; a record without such
    // a file is passed over.
    const std::string table = recordFile + extension;
    if (uGlobal::FileExists(table)) out << table << '\n';
  }
}

}  // namespace zuzazo
