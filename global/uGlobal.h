// uGlobal: the settings and the services that every part of the program shares.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "errors.h"
#include "files.h"
#include "main_frame.h"
#include "settings_store.h"
#include "text.h"

namespace uGlobal {

// ---- Settings (held for the run; 0 or empty until LoadSettings) ----------------------------

extern int32_t ComPortNr;      // COM port number of the logger
extern int32_t BaudRate;       // line speed in baud
extern int32_t FilterIndex;    // save dialog's file type: 1 TXT, 2 CSV
extern std::string LastFile;   // output file confirmed last
extern std::string DecimalsDiagnosisText;  // digits as stored, one per value column
extern std::string DecimalsDeviceText;
extern CheckedArray<uint8_t, 21> DecimalsDiagnosis;  // decimal places of value k, diagnosis records
extern CheckedArray<uint8_t, 21> DecimalsDevice;     // decimal places of value k, device records
extern std::string FieldSeparator;  // text between two fields of an output row
extern std::string DecimalChar;     // its first character replaces every "." of an output file

// Reads every setting from the store into its global and parses the two digit texts.
// Errors (a value of the wrong type, a non-digit in a digit text) end it where they occur.
// A settings key that can be neither opened nor created is no error here: every setting
// takes its default, and SaveSettings reports the key at the end of the run.
void LoadSettings();
// Writes the settings back. After a LoadSettings that ended with an error (or found no key),
// only the values that it read, and those that the run changed since, are written, so a
// broken value never wipes the user's other settings.
void SaveSettings();

// Fills table from a decimal-places text as LoadSettings does: the (k+1)-th character is
// entry k, entries beyond the text are 0, characters beyond the 21st are ignored. A character
// that is no digit raises EConvertError with that character; the entries before it are set.
void ParseDecimalsText(const std::string& text, CheckedArray<uint8_t, 21>& table);

// ---- The stored settings, one row each -----------------------------------------------------

// How a setting's text is taken.
enum class SettingKind {
  kInteger,    // by ParseSettingInteger; a text that is none reads as the default; stored as
               // its decimal digits
  kText,       // as it is
  kFileName,   // only when it names an existing file; else the global keeps what it holds
  kDigitText,  // as it is, and parsed into a table of decimal places, one digit per entry
};

// One stored setting: where it lies, the text it reads as when missing, how it is taken,
// and the global that holds it for the run.
struct SettingInfo {
  const char* subkey;
  const char* name;
  const char* defaultText;
  SettingKind kind;
  int32_t* integer;                   // the global of a kInteger setting, else nullptr
  std::string* text;                  // the global of every other kind, else nullptr
  CheckedArray<uint8_t, 21>* table;   // the table of a kDigitText setting, else nullptr
};

// The stored settings, in the order LoadSettings reads and SaveSettings writes them.
extern const SettingInfo kSettings[8];

// "SUBKEY/NAME" of a setting, as messages and the command-line tool name it.
std::string SettingKey(const SettingInfo& setting);

// The setting of that value name (compared without regard to case), or nullptr.
const SettingInfo* FindSetting(const std::string& name);

// The integer of a setting's text: leading blanks, an optional sign, then decimal digits or
// hexadecimal digits after "$" or "0x"; the whole text must be such a number and fit in a
// signed 32-bit integer. nullopt otherwise (the setting then reads as its default).
std::optional<int32_t> ParseSettingInteger(const std::string& text);

// The integer of text by the rules of ParseSettingInteger; a text that is no such integer
// raises EConvertError(text), the run time's conversion error.
int32_t IntegerOf(const std::string& text);

// What LoadSettings takes for one setting from store.
struct SettingReading {
  std::string value;   // the effective value as text (an integer as its decimal digits)
  bool stored = false; // true when value comes from the store, false when it is the default
  std::optional<std::string> storedText;  // the stored text as it is, when there is one
};

// Reads one setting as LoadSettings does: an integer whose text is no integer reads as the
// default; a file name counts only when it names an existing file, else its value is empty.
// A value of the wrong type raises ERegistryError::InvalidType(name).
SettingReading ReadSetting(SettingsStore& store, const SettingInfo& setting);

// Writes one setting as the user means it. An integer setting takes text by the rules of
// ParseSettingInteger and is stored as decimal digits; a text that is no integer raises
// EConvertError(text). A digit text whose first 21 characters are not all decimal digits
// raises EConvertError with the first that is not, as loading it would. Any other text is
// stored as it is. Store errors pass through.
void WriteSetting(SettingsStore& store, const SettingInfo& setting, const std::string& text);

// ---- Shared routines ---------------------------------------------------------------------

// The file name without its extension: cut at the last "." when no "\", "/" or ":" follows it.
std::string StripExtension(const std::string& fileName);

// Sets the decimal character in a text file in place: every "." becomes the first character
// of DecimalChar (as Windows-1252), every line end becomes CR LF. Nothing when the file is
// missing.
void ApplyDecimalChar(const std::string& fileName);

// The text as ApplyDecimalChar leaves a file of it, with decimalChar in place of the
// DecimalChar setting: text is Windows-1252, and so is the result.
std::string ApplyDecimalCharToText(std::string_view text, const std::string& decimalChar);

// The program registered for opening files of extension (without its dot), cleaned down
// to the program's path; empty when none is registered.
std::string FindAssociatedProgram(const std::string& extension);

}  // namespace uGlobal
