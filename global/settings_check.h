// The one check of a set of settings values: each value's own rule and the rules between values.
#pragma once

#include <array>
#include <iterator>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "uGlobal.h"

namespace uGlobal {

// The most characters a field separator may hold: enough for any separator a spreadsheet
// reads, and a row of 21 values stays short.
constexpr std::size_t kSeparatorMaxCharacters = 16;

// A set of settings values as texts, one per row (an integer as its decimal digits), each
// marked whether it is given now (typed, chosen, an option of the command line, settings set)
// or is in use already (stored, or the run's value).
class SettingValues {
 public:
  // The values of settings, as a run uses them (a digit text as its table's digits); none given.
  static SettingValues Of(const Settings& settings);
  // Every row's default text; none given.
  static SettingValues Defaults();

  const std::string& Text(SettingId id) const { return texts_[Index(id)]; }
  bool Given(SettingId id) const { return given_[Index(id)]; }
  // Sets a value that is given now: every rule holds for it.
  void Give(SettingId id, std::string text);
  // Sets a value that is in use already (stored, or the run's value).
  void Keep(SettingId id, std::string text);

 private:
  static std::size_t Index(SettingId id) { return static_cast<std::size_t>(id); }
  std::array<std::string, std::size(kSettings)> texts_;
  std::array<bool, std::size(kSettings)> given_{};
};

// Why a value is refused.
enum class SettingRefusal {
  kNoInteger,           // an integer row's text is no integer (argument: the text)
  kNotAChoice,          // a number given that the row does not offer (argument: the text)
  kNegative,            // an archive count given below 0 (argument: the text)
  kNotDigit,            // a digit text holds a character that is no digit (argument: it)
  kTooManyDigits,       // a digit text given with more digits than value columns
  kNotInCodePage,       // a character that code page 1252, the tables' code, lacks (argument: it)
  kEmpty,               // an empty separator: the values of a row would run together
  kTooLong,             // a separator of more than kSeparatorMaxCharacters characters
  kDigitOrMinus,        // a separator holding a digit or "-", as the values do (argument: it)
  kLineEnd,             // a separator or decimal character holding CR or LF
  kPoint,               // a separator holding ".", which the decimal character's pass replaces
  kDecimalDigit,        // a decimal character that is a digit
  kDecimalMinus,        // a decimal character "-", the values' sign
  kDecimalTooLong,      // a decimal character of more than one character (argument: the text)
  kDecimalInSeparator,  // the decimal character (a point when empty) is part of the separator
  kNameCharacter,       // column names holding a control character (a line break, a tab) or a
                        // byte that is no UTF-8: a name is one line of a cell, a legend, a label
  kTooManyNames,        // column names given with more names than value columns
  kNotADevicePath,      // a port device given that is no device path (argument: the text)
  kNoStart,             // a start that is no date of the forms taken (argument: the text)
  kImpossibleDate,      // a start whose date or time cannot be true, 31.02. (argument: the text)
  kChannels,            // a channels text that ParseChannels refuses (argument: the text)
  kProfileName,         // a profile's name holding a control character or ";"
  kProfileTwice,        // a profile's name that an earlier profile has (argument: the name)
  kNoSuchProfile,       // a profile chosen that no profile is named (argument: the name)
  kActivationEnergy,    // an activation energy that is no number above 0 (argument: the text)
};

// One value refused, and why.
struct SettingProblem {
  SettingId setting;             // the value refused (where the user mends it)
  SettingRefusal refusal;
  std::string argument;          // what the reason names, when it names something
  std::optional<SettingId> other;  // the other value of a rule between two values
};

// Checks values: each value's own rule, then the rules between values (only between values
// that pass their own). A value in use already is held to the rules that keep a table
// readable; only a value given now is held besides to what a user may choose (an integer, the
// offered speeds, languages and file types, a digit per value column, an archive count from
// 0): a stored number outside them has long had its reading (a text that is no integer is
// the default, a speed is used as it is, another language is German, another file type is
// TXT, surplus digits are never read, a count below 0 keeps every dump). Returns every problem, each value's own in the order of the
// rows, then those between values; empty when the values pass. Fast for a text of any length.
std::vector<SettingProblem> CheckSettings(const SettingValues& values);

// Whether text names a port by its device path, as COMPort/Pfad holds it: it begins with "/"
// (/dev/ttyUSB0, /dev/serial/by-id/...) or "\" (Windows' \\.\CNCA0) and holds no control
// character.
bool IsDevicePath(const std::string& text);

// The reason for problem in language (1 German, 2 English, 3 French; German for any other),
// a sentence that names the field, as the settings dialog and a start show it.
std::string RefusalText(const SettingProblem& problem, int32_t language);

// The check before a job starts: settings as the job will use them. A problem raises
// ESettingsError naming each value (its German reason), so no job runs on values that the
// settings would refuse.
void CheckSettingsInUse(const Settings& settings);

}  // namespace uGlobal
