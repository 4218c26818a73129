// The settings of one run: the stored settings with the options of the command line laid over
// them, its language, and the options that give them; nothing here is ever saved.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "arg_parser.h"
#include "platform.h"
#include "settings_check.h"
#include "spreadsheet_presets.h"
#include "table_settings.h"
#include "uGlobal.h"

namespace zuzazo {

// The line speed that option --baud was given as text, in decimal digits: one of the speeds
// of the setting COMPort/Baudrate; anything else raises UsageError.
int32_t BaudOption(const std::string& text);

// The language of a locale's name in LC_ALL, LC_MESSAGES or LANG (the first that is set and
// not empty): 1 for "de...", 3 for "fr...", 2 (English) for any other and when none is set.
int32_t LocaleLanguage(const char* lcAll, const char* lcMessages, const char* lang);

// The language of a run without --lang: the stored Fenster/Sprache (any number but 2 and 3
// German, as the window reads it), else the user's locale (LocaleLanguage), else, when no
// locale variable is set, the system's (SystemLanguage). The store is the platform's; one that
// cannot be read counts as none.
int32_t RunLanguage(const Platform& platform);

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
  // it does at all, and the port and speed that its --port and --baud give in place of the
  // stored ones: a device (empty for a port named by its number) and the number, when the
  // port names one.
  bool usesPort = false;
  std::optional<std::string> portDevice;  // --port given: its device, or "" for a number
  std::optional<int32_t> portNumber;      // --port given as a number (COMn, n)
  std::optional<int32_t> baud;            // --baud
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

// settings with the values that the run's options give in their place: the separator, the
// decimal character, the digit texts with their tables, the column names, the start, the
// profile, the activation energy, and the port (--port: its device, or its number with no
// device) and speed (--baud). The file type stays as stored: ChosenFilterIndex gives the run's.
uGlobal::Settings WithRunOptions(uGlobal::Settings settings, const RunOptions& options);

// The table format of the run: --format, else the FilterIndex of settings. A stored value
// other than 1, 2 or 3 (TXT, CSV, the workbook) is taken as 1 (TXT), the save dialog's first
// file type: any other filter index would make the job delete the dump and write nothing.
uint8_t ChosenFilterIndex(const RunOptions& options, const uGlobal::Settings& settings);

// The settings of the run: the stored settings, loaded from the platform's store as the window
// loads its own at its start, with
// the command line's values laid over them (WithRunOptions). Nothing is saved, and no
// global is set. A stored setting that could not be used (ESettingsError) stops the run
// before any job: nullopt, with each such setting, its error text and how to mend it on err
// (command names the command there). Only a setting that the run does without lets it go on,
// with a note on err: one that an option of the run gives, or one that the command never uses.
// A value given for the run that breaks a rule between values of the settings check (with a
// stored value or another option's) raises UsageError. Before a run goes on, the values in use
// pass the check of every job's start (CheckSettingsInUse); the port that --port names is the
// reception's to judge, not the check's.
std::optional<uGlobal::Settings> SettingsForRun(const RunOptions& options, const char* command, const Platform& platform,
                                                std::ostream& err);

// The table settings of a job of the run, built once from the run's settings (SettingsForRun)
// in the run's format (ChosenFilterIndex); the job's tables, its report and the archive's
// sidecar all take this one value.
uZRControl::TableSettings TableSettingsForRun(const RunOptions& options, const uGlobal::Settings& settings);

}  // namespace zuzazo
