// The settings dialog "Einstellungen…": line speed, table format, column names and interface
// language.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "spreadsheet_presets.h"
#include "uGlobal.h"

// The values the dialog shows when it opens and hands back when the user confirms them, as
// the settings hold them (texts UTF-8).
struct SettingsChoice {
  int32_t baudRate = 9600;
  std::string fieldSeparator;
  std::string decimalChar;
  std::string decimalsDeviceText;     // one digit per value column of device records
  std::string decimalsDiagnosisText;  // the same for diagnosis records
  std::string columnNamesDevice;      // the names of device records' value columns, ";" between two
  std::string columnNamesDiagnosis;   // the same for diagnosis records
  std::string start;                  // where a record without a date in its heading starts
                                      // (Datum/Beginn); empty: none
  // The channel profiles (Profile/Name1 ...), the one used (Kanaele/Profil) and ΔH (Kanaele/DeltaH).
  std::string profileNames[3];
  std::string profileDevice[3];
  std::string profileDiagnosis[3];
  std::string profile;
  std::string activationEnergy = "83.144";
  int32_t filterIndex = 1;            // default table type: 1 TXT, 2 CSV, 3 the workbook
  int32_t language = 1;               // 1 German, 2 English, 3 French
};

// The dialog's controls, in tab order (tests reach them by these numbers).
enum : WORD {
  kIdSettingsBaudRate = 1001,
  kIdSettingsSeparator,
  kIdSettingsDecimalChar,
  kIdSettingsDecimalsDevice,
  kIdSettingsDecimalsDiagnosis,
  kIdSettingsFileType,
  kIdSettingsLanguage,
  kIdSettingsSample,  // read-only: a row of each record kind as the table would hold it
  kIdSettingsHint,    // which choices a spreadsheet set to German opens as numbers
  kIdSettingsPreset,  // a spreadsheet's locale, which sets separator and decimal character
  kIdSettingsColumnNamesDevice,
  kIdSettingsColumnNamesDiagnosis,
  kIdSettingsNamesSample,  // read-only: the sample row's values under their column names
  kIdSettingsStart,        // the start of records whose heading holds no date
  kIdSettingsProfileName1,  // then the device and the diagnosis channels of profile 1, and the
  kIdSettingsProfileDevice1,  // same of profiles 2 and 3
  kIdSettingsProfileDiagnosis1,
  kIdSettingsProfileName2,
  kIdSettingsProfileDevice2,
  kIdSettingsProfileDiagnosis2,
  kIdSettingsProfileName3,
  kIdSettingsProfileDevice3,
  kIdSettingsProfileDiagnosis3,
  kIdSettingsProfile,           // the profile that workbooks and reports use, by its name
  kIdSettingsActivationEnergy,  // ΔH of the mean kinetic temperature, kJ/mol
};

// The spreadsheet presets the dialog offers (the core's, which --preset takes as well), each
// setting separator and decimal character as a spreadsheet of that locale opens a CSV table as
// numbers.
using uGlobal::kSpreadsheetPresets;
using uGlobal::SpreadsheetPreset;

// The dialog's values of settings (its file type and language those of settings), and
// settings with the values of choice in their place (the digit tables read from their texts,
// which the dialog has checked).
SettingsChoice ChoiceOf(const uGlobal::Settings& settings);
void TakeChoice(const SettingsChoice& choice, uGlobal::Settings& settings);

// Shows the modal settings dialog, owned by owner, in language (1 to 3), over settings: a copy
// of the settings in use, which it starts from (ChoiceOf). Enter confirms, Esc cancels. A value
// that a later start would reject is refused with a message box, and the dialog stays open with
// that control focused. Returns true when the user confirmed: settings then holds the values
// confirmed (TakeChoice), and is otherwise as it was.
bool ExecuteSettingsDialog(HWND owner, int32_t language, uGlobal::Settings& settings);

// Why the dialog would refuse choice, in language, by the settings check: empty when it takes
// it. inUse holds the values that the dialog opened with: a value unchanged from those is kept
// as it is in use (a stored speed that the list lacks), a changed one is held to every rule.
// settings holds the values that the dialog does not show (the port), which the rules between
// values judge as they are. *control, when given, receives the control that holds the value
// refused, the first in tab order.
std::string SettingsChoiceProblem(const SettingsChoice& choice, const SettingsChoice& inUse,
                                  const uGlobal::Settings& settings, int32_t language, WORD* control = nullptr);

// The sample the dialog shows for choice: a device row and a diagnosis row, each exactly as
// the table would hold it (separator, decimal places, decimal character), one a line (UTF-8,
// CR LF between them). Empty when a digit text holds something other than digits. It takes
// time in proportion to the texts' length.
std::string SettingsSampleRows(const SettingsChoice& choice);

// The sample the dialog shows of the column names of choice: a line for device and one for
// diagnosis records, the kind's name in language and then "name: value" for each value column
// that the names reach and one more (at least two), the values as SettingsSampleRows shows
// them (a column that shows no numbers by its name alone), "…" when columns are left; CR LF
// between the lines. Empty when a digit text holds something other than digits.
std::string SettingsSampleNames(const SettingsChoice& choice, int32_t language);
