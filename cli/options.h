// Option parsing shared by the zuzazo commands, and the options of one run that override
// the stored settings (language, table format, separator, decimal character, decimals).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "table_settings.h"
#include "settings_check.h"
#include "spreadsheet_presets.h"

namespace zuzazo {

// Bad usage of a command: what() says what is wrong, in the language that the run speaks.
// RunCommandLine prints it with a hint to the command's --help and exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The columns that a UTF-8 text takes on a terminal: one per character.
std::size_t Columns(std::string_view utf8);

// The widest line of help, in columns: a terminal of 80 shows every line whole.
constexpr std::size_t kHelpWidth = 80;

// Help text filled to kHelpWidth columns. A paragraph (lines of one indent; an option or
// status line "  TERM  description" with the lines indented to its description) that has a
// line wider than that is filled anew, continuing at its indent; a usage line ("usage: ",
// "Aufruf: " or "usage : " and "zuzazo COMMAND ...") continues after "zuzazo COMMAND ".
// Paragraphs that fit are left as they are.
std::string FitHelp(const std::string& text);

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

// The line speed that option --baud was given as text, in decimal digits: one of the speeds
// of the setting COMPort/Baudrate; anything else raises UsageError.
int32_t BaudOption(const std::string& text);

// The language of a locale's name in LC_ALL, LC_MESSAGES or LANG (the first that is set and
// not empty): 1 for "de...", 3 for "fr...", 2 (English) for any other and when none is set.
int32_t LocaleLanguage(const char* lcAll, const char* lcMessages, const char* lang);

// The language of a run without --lang: the stored Fenster/Sprache (any number but 2 and 3
// German, as the window reads it), else the user's locale (LocaleLanguage), else, when no
// locale variable is set, the system's (SystemLanguage). A store that cannot be read counts
// as none.
int32_t RunLanguage();

// A refusal of the settings check as the command line tells it, in the language that the run
// speaks: name (an option, or a setting's SUBKEY/NAME), then the reason; a number that the
// setting does not offer as "NAME takes one of LIST, not 'TEXT'"; a rule between two values
// names both as values holds them.
std::string CommandLineRefusal(const uGlobal::SettingProblem& problem, const std::string& name,
                               const uGlobal::SettingValues& values);

// The settings of one run that the command line overrides; nothing here is ever saved.
struct RunOptions {
  int32_t language = 1;                   // --lang de|en|fr: 1, 2, 3; after TakeRunLanguage
                                          // the run's
  bool languageGiven = false;             // --lang was given (else RunLanguage decides)
  bool quiet = false;                     // -q, --quiet: errors only
  bool json = false;                      // --json: the result as one JSON document
  std::optional<uint8_t> filterIndex;     // --format txt|csv|xlsx: 1, 2, 3
  std::optional<std::string> separator;   // --separator TEXT
  std::optional<std::string> decimalChar; // --decimal-char TEXT
  bool separatorOfPreset = false;         // separator and decimalChar come from --preset
  bool decimalCharOfPreset = false;       // de|fr|en, not from an option of their own
  std::optional<std::string> decimalsDevice;     // --decimals-device DIGITS
  std::optional<std::string> decimalsDiagnosis;  // --decimals-diagnosis DIGITS
  std::optional<std::string> columnNamesDevice;     // --column-names-device NAMES
  std::optional<std::string> columnNamesDiagnosis;  // --column-names-diagnosis NAMES
  std::optional<std::string> start;                 // --start DATE
  std::optional<std::string> profile;               // --profile NAME
  std::optional<std::string> activationEnergy;      // --delta-h KJ_MOL
  // The port settings, for a command that opens the logger's port (zuzazo read): whether
  // it does at all, and whether its --port and --baud stand in for the stored ones.
  bool usesPort = false;
  bool portGiven = false;
  bool baudGiven = false;
};

// Adds --lang de|en|fr to parser: the language of the run, which RunCommandLine has settled
// before the parser reads it (a value that is none of the three raises UsageError).
void AddLanguageOption(ArgParser& parser, RunOptions& options);

// Adds --lang, --format, --separator, --decimal-char, --preset, --decimals-device,
// --decimals-diagnosis, --column-names-device and --column-names-diagnosis to parser, each held to its setting's own rules of the settings check
// as it is read (a value that breaks one raises UsageError).
void AddRunOptions(ArgParser& parser, RunOptions& options);

// The lines of a command's help that describe the options of AddRunOptions, in the language
// that the run speaks.
std::string RunOptionsHelp();

// The spreadsheet preset of the user's number format: by the first of LC_ALL, LC_NUMERIC and
// LANG that is set (PresetOfLocaleName), else by the system's (SystemNumberFormat, with
// language choosing between German and French). nullptr when none of the presets fits it.
const uGlobal::SpreadsheetPreset* LocalePreset(int32_t language);

// One line on err, in the run's language, when a run writes tables (TXT or CSV) with settings
// that a spreadsheet of the user's number format (LocalePreset) does not read as numbers: it
// names the preset that it does read. Nothing with --quiet, for a workbook, or when the user's
// format fits no preset.
void TellSpreadsheetPreset(const uZRControl::TableSettings& settings, const RunOptions& options, std::ostream& err);

// Adds -q/--quiet and --json to parser, for a command that runs a job into tables.
void AddResultOptions(ArgParser& parser, RunOptions& options);
// The lines of a command's help that describe the options of AddResultOptions, in the language
// that the run speaks.
std::string ResultOptionsHelp();

// Settles the language of the run once its options are parsed: --lang when given, else the one
// that RunCommandLine settled (SpokenLanguage).
void TakeRunLanguage(RunOptions& options);

// Puts the overrides into the settings globals, after LoadSettings: FieldSeparator,
// DecimalChar, the digit texts with their tables, and the column names.
void ApplyRunOptions(const RunOptions& options);

// The table format of the run: --format, else the stored FilterIndex. A stored value other
// than 1, 2 or 3 (TXT, CSV, the workbook) is taken as 1 (TXT), the save dialog's first file
// type: any other filter index would make the job delete the dump and write nothing.
uint8_t ChosenFilterIndex(const RunOptions& options);

// Loads the stored settings as the window does at its start, then puts the command line's
// values in their place, and returns the run's filter index. Nothing is saved. A stored
// setting that could not be used (ESettingsError) stops the run before any job: nullopt,
// with each such setting, its error text and how to mend it on err (command names the
// command there). Only a setting that the run does without lets it go on, with a note on
// err: one that an option of the run gives, or one that the command never uses.
// A value given for the run that breaks a rule between values of the settings check (with a
// stored value or another option's) raises UsageError. Before a run goes on, the values in use
// pass the check of every job's start (CheckSettingsInUse).
std::optional<uint8_t> LoadSettingsForRun(const RunOptions& options, const char* command, std::ostream& err);

// The table settings of a job of the run, built once from the stored settings and the command
// line as LoadSettingsForRun takes them (nullopt when it stops the run); the job's tables, its
// report and the archive's sidecar all take this one value.
std::optional<uZRControl::TableSettings> TableSettingsForRun(const RunOptions& options, const char* command,
                                                             std::ostream& err);

// "cannot open DEVICE: " (in the language that the run speaks) and the system's text for the
// OS error that OpenSerialDevice left.
std::string PortOpenFailure(const std::string& device, int osError);


// The dump that a command's DUMP argument names: a file (or device, or FIFO) of that name,
// else the archive entry of that name or number, else the name itself (the command then
// finds no such dump). Without one, the newest dump in the archive; "" when it is empty.
// A file that bears the name or number of an entry is taken, and err says so, with the path
// of the entry's dump, which names it without doubt ("zuzazo COMMAND: ...").
std::string DumpNamedBy(const std::optional<std::string>& given, const char* command, std::ostream& err);

// A text for the terminal: control characters (C0, DEL and C1) shown as \xNN, so that bytes
// from the logger's memory or a settings store cannot drive the terminal.
std::string Printable(const std::string& utf8);

// A stored text in double quotes as C writes it, so that no two texts look alike: a tab as \t,
// a line feed as \n, a carriage return as \r, a backslash as \\, a quote as \", every other
// control character as \xNN. A separator of one tab reads "\t", a backslash and a t "\\t".
std::string Quoted(const std::string& utf8);

// Prints the tables that a job wrote, one a line.
void ListTablesWritten(const std::vector<std::string>& tables, std::ostream& out);

}  // namespace zuzazo
