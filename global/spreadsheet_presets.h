// The spreadsheet presets: the separator and decimal character with which a spreadsheet of a
// locale opens a table as numbers, as the settings dialog, --preset and settings set offer them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace uGlobal {

struct SpreadsheetPreset {
  const char* code;            // as --preset and settings set take it: "de", "fr", "en"
  const char* name;            // as the dialog's list shows it, the same in every language
  const char* fieldSeparator;  // the locale's list separator, with which a CSV file opens in columns
  const char* decimalChar;     // the locale's decimal character, with which a value opens as a number
};

// German, French, English, in the dialog's order.
extern const SpreadsheetPreset kSpreadsheetPresets[3];

// The preset of a code, compared without regard to case; nullptr for any other text.
const SpreadsheetPreset* FindSpreadsheetPreset(std::string_view code);

// Whether a spreadsheet of the preset's locale opens a table written with fieldSeparator and
// decimalChar (its first character; "." when empty) as numbers in columns: the decimal
// character is the locale's, and the separator its list separator.
bool ReadsAsNumbers(const SpreadsheetPreset& preset, const std::string& fieldSeparator, const std::string& decimalChar);

// The preset that fits a spreadsheet of the number locale given by its decimal character and
// list separator (as Windows names them for the user), with language (1 German, 2 English,
// 3 French) choosing between the two presets of one form: nullptr when none fits.
const SpreadsheetPreset* PresetOfLocale(const std::string& decimal, const std::string& listSeparator, int32_t language);

// The preset of a POSIX locale name such as "de_DE.UTF-8", "fr_CH", "en_US" or "C": by its
// language, German "de", French "fr", English "en" and "C"/"POSIX"; nullptr for another
// language, whose forms are not the presets' to guess.
const SpreadsheetPreset* PresetOfLocaleName(std::string_view name);

}  // namespace uGlobal
