// The table of settings values that the settings check refuses (and the edges that it takes),
// which every way in runs: the check itself, loading a stored value, the command line's
// options, zuzazo settings set, and the settings dialog.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings_check.h"

namespace zrtest {

struct RefusedSetting {
  const char* label;
  uGlobal::SettingId setting;     // the value given
  std::string text;
  // Another value in use beside it (stored, or kept in the dialog); the rest are defaults.
  std::optional<std::pair<uGlobal::SettingId, std::string>> beside;
  std::optional<uGlobal::SettingRefusal> refusal;  // nullopt: the value is taken
  uGlobal::SettingId refused;     // the value that the check names (the dialog's field)
  // Whether a start that finds the value stored reports it (the rules that keep a table
  // readable); a number or digit text beyond what a user may choose has its old reading.
  bool reportedWhenStored;
  // Whether a user can type it into the dialog's box (no control character).
  bool typed;
};

inline std::vector<RefusedSetting> RefusedSettings() {
  using uGlobal::SettingId;
  using R = uGlobal::SettingRefusal;
  const SettingId kSeparator = SettingId::kFieldSeparator;
  const SettingId kDecimal = SettingId::kDecimalChar;
  const SettingId kDevice = SettingId::kDecimalsDevice;
  const SettingId kDiagnosis = SettingId::kDecimalsDiagnosis;
  const SettingId kNamesDevice = SettingId::kColumnNamesDevice;
  const SettingId kNamesDiagnosis = SettingId::kColumnNamesDiagnosis;
  const SettingId kStart = SettingId::kStartDate;
  const SettingId kName1 = SettingId::kProfileName1;
  const SettingId kDevice1 = SettingId::kProfileDevice1;
  const SettingId kDiagnosis1 = SettingId::kProfileDiagnosis1;
  return {
      // The separator: the values of a row must stay apart.
      {"empty separator: 08:00-5.0-37", kSeparator, "", {}, R::kEmpty, kSeparator, true, true},
      {"separator of a digit", kSeparator, "1", {}, R::kDigitOrMinus, kSeparator, true, true},
      {"separator holding a digit", kSeparator, "a0", {}, R::kDigitOrMinus, kSeparator, true, true},
      {"separator holding the sign", kSeparator, " - ", {}, R::kDigitOrMinus, kSeparator, true, true},
      {"separator holding a point (kept as a point)", kSeparator, "x.y", {}, R::kDecimalInSeparator, kDecimal, true,
       true},
      {"separator holding a point (made a comma)", kSeparator, ".", {{kDecimal, ","}}, R::kPoint, kSeparator, true,
       true},
      {"separator holding a line end", kSeparator, "a\nb", {}, R::kLineEnd, kSeparator, true, false},
      {"separator of 17 characters", kSeparator, std::string(17, '|'), {}, R::kTooLong, kSeparator, true, true},
      {"separator of 300 characters", kSeparator, std::string(300, '#'), {}, R::kTooLong, kSeparator, true, true},
      {"separator beyond code page 1252", kSeparator, "\u2713", {}, R::kNotInCodePage, kSeparator, true, true},
      {"separator of 16 characters", kSeparator, std::string(16, '|'), {}, std::nullopt, kSeparator, true, true},
      {"separator of a tab", kSeparator, "\t", {}, std::nullopt, kSeparator, true, false},
      {"separator of three characters", kSeparator, " | ", {}, std::nullopt, kSeparator, true, true},
      // The decimal character: one character that no number holds otherwise.
      {"decimal character of a digit: -550 for -5.0", kDecimal, "5", {}, R::kDecimalDigit, kDecimal, true, true},
      {"decimal character of the sign: -4-5", kDecimal, "-", {}, R::kDecimalMinus, kDecimal, true, true},
      {"decimal character of two characters", kDecimal, "ab", {}, R::kDecimalTooLong, kDecimal, true, true},
      {"decimal character of a line end", kDecimal, "\r", {}, R::kLineEnd, kDecimal, true, false},
      {"decimal character beyond code page 1252", kDecimal, "\u03BB", {}, R::kNotInCodePage, kDecimal, true, true},
      {"decimal character of the separator", kDecimal, ";", {}, R::kDecimalInSeparator, kDecimal, true, true},
      {"decimal character inside the separator", kDecimal, "/", {{kSeparator, "//"}}, R::kDecimalInSeparator, kDecimal,
       true, true},
      {"empty decimal character, point in the separator", kDecimal, "", {{kSeparator, "."}}, R::kDecimalInSeparator,
       kDecimal, true, true},
      {"empty decimal character keeps the point", kDecimal, "", {}, std::nullopt, kDecimal, true, true},
      {"decimal comma", kDecimal, ",", {}, std::nullopt, kDecimal, true, true},
      // The decimal places: a digit per value column.
      {"letter among the device's places", kDevice, "1x0", {}, R::kNotDigit, kDevice, true, true},
      {"blank among the diagnosis places", kDiagnosis, "12 ", {}, R::kNotDigit, kDiagnosis, true, true},
      {"40 digits for 21 columns", kDevice, std::string(40, '1'), {}, R::kTooManyDigits, kDevice, false, true},
      {"21 digits", kDiagnosis, std::string(21, '2'), {}, std::nullopt, kDiagnosis, true, true},
      {"no digit at all", kDiagnosis, "", {}, std::nullopt, kDiagnosis, true, true},
      // The column names: one line each, one name per value column.
      {"column names split by a line break", kNamesDevice, "Temperatur\r\nFeuchte", {}, R::kNameCharacter,
       kNamesDevice, true, false},
      {"column name holding a tab", kNamesDiagnosis, "Spannung\t[V]", {}, R::kNameCharacter, kNamesDiagnosis, true,
       false},
      {"column name holding a C1 control", kNamesDevice, "Druck\u0085", {}, R::kNameCharacter, kNamesDevice, true,
       false},
      {"22 column names for 21 columns", kNamesDiagnosis, std::string(21, ';'), {}, R::kTooManyNames,
       kNamesDiagnosis, false, true},
      {"21 column names, the last empty", kNamesDevice, std::string(20, ';'), {}, std::nullopt, kNamesDevice, true,
       true},
      {"column names of signs and scripts", kNamesDevice, "Temperatur [°C]; Feuchte [%] ;Δp (Pa);✓", {},
       std::nullopt, kNamesDevice, true, true},
      {"no column names: the defaults", kNamesDiagnosis, "", {}, std::nullopt, kNamesDiagnosis, true, true},
      // The numbers: what the program offers.
      {"speed the logger lacks", SettingId::kBaudRate, "12345", {}, R::kNotAChoice, SettingId::kBaudRate, false,
       true},
      {"file type 7", SettingId::kFilterIndex, "7", {}, R::kNotAChoice, SettingId::kFilterIndex, false, true},
      {"language 4", SettingId::kInterfaceLanguage, "4", {}, R::kNotAChoice, SettingId::kInterfaceLanguage, false,
       true},
      {"archive count below 0", SettingId::kArchiveSize, "-1", {}, R::kNegative, SettingId::kArchiveSize, false, true},
      {"archive count 0 keeps all", SettingId::kArchiveSize, "0", {}, std::nullopt, SettingId::kArchiveSize, true,
       true},
      {"port number of words", SettingId::kComPortNr, "drei", {}, R::kNoInteger, SettingId::kComPortNr, false, true},
      // The port as a device: a path; a stored one is tried as it is when a readout opens it.
      {"port device without its folder", SettingId::kPortDevice, "ttyUSB0", {}, R::kNotADevicePath,
       SettingId::kPortDevice, false, true},
      {"port device of a number", SettingId::kPortDevice, "3", {}, R::kNotADevicePath, SettingId::kPortDevice, false,
       true},
      {"port device holding a line end", SettingId::kPortDevice, "/dev/ttyUSB0\n", {}, R::kNotADevicePath,
       SettingId::kPortDevice, false, false},
      {"port device by its path", SettingId::kPortDevice, "/dev/ttyUSB0", {}, std::nullopt, SettingId::kPortDevice,
       true, true},
      {"port device by its stable name", SettingId::kPortDevice, "/dev/serial/by-id/usb-FTDI_FT232R_A9X3-if00-port0",
       {}, std::nullopt, SettingId::kPortDevice, true, true},
      {"port device of Windows' device space", SettingId::kPortDevice, "\\\\.\\CNCA0", {}, std::nullopt,
       SettingId::kPortDevice, true, true},
      {"no port device: the number names the port", SettingId::kPortDevice, "", {}, std::nullopt,
       SettingId::kPortDevice, true, true},
      // The start of records without a date: a date that can be true, of a form taken.
      {"start on 31 February", kStart, "31.02.2024", {}, R::kImpossibleDate, kStart, true, true},
      {"start on 29 February of a common year", kStart, "2023-02-29 08:00", {}, R::kImpossibleDate, kStart, true,
       true},
      {"start in month 13", kStart, "2024-13-01", {}, R::kImpossibleDate, kStart, true, true},
      {"start at 24:00", kStart, "14.05.2024 24:00", {}, R::kImpossibleDate, kStart, true, true},
      {"start at minute 60", kStart, "14.05.2024 08:60", {}, R::kImpossibleDate, kStart, true, true},
      {"start in the year 1850", kStart, "1850-05-14", {}, R::kImpossibleDate, kStart, true, true},
      {"start of words", kStart, "gestern", {}, R::kNoStart, kStart, true, true},
      {"start of a date in the American order", kStart, "05/14/2024", {}, R::kNoStart, kStart, true, true},
      {"start with a time and more", kStart, "2024-05-14 08:00 Uhr", {}, R::kNoStart, kStart, true, true},
      {"start on 29 February of a leap year", kStart, "29.02.2024 23:59", {}, std::nullopt, kStart, true, true},
      {"start in ISO 8601", kStart, "2024-05-14T08:00", {}, std::nullopt, kStart, true, true},
      {"start of a date alone", kStart, "14.5.2024", {}, std::nullopt, kStart, true, true},
      {"no start: day 1, day 2, ...", kStart, "", {}, std::nullopt, kStart, true, true},
      // The channel profiles: units, factors, offsets and limits that mean something.
      {"channels with a factor of 0", kDevice1, "°C|0", {}, R::kChannels, kDevice1, true, true},
      {"channels with a factor of words", kDevice1, "°C|zehn", {}, R::kChannels, kDevice1, true, true},
      {"channels with crossed limits", kDiagnosis1, "°C|1|0|8|2", {}, R::kChannels, kDiagnosis1, true, true},
      {"channels with equal limits", kDiagnosis1, "°C|1|0|5|5", {}, R::kChannels, kDiagnosis1, true, true},
      {"channels of six fields", kDevice1, "°C|1|0|2|8|9", {}, R::kChannels, kDevice1, true, true},
      {"channels of 22 columns", kDevice1, std::string(21, ';'), {}, R::kChannels, kDevice1, true, true},
      {"a unit holding a tab", kDevice1, "°\tC", {}, R::kChannels, kDevice1, true, false},
      {"channels of units, factors with a comma, limits", kDevice1, "°C|0,1|-0.5|2|8;%rF||||80;;hPa", {}, std::nullopt,
       kDevice1, true, true},
      {"no channels", kDevice1, "", {}, std::nullopt, kDevice1, true, true},
      {"a profile's name holding a semicolon", kName1, "Kühl;raum", {}, R::kProfileName, kName1, true, true},
      {"a profile's name holding a line end", kName1, "Kühl\nraum", {}, R::kProfileName, kName1, true, false},
      {"two profiles of one name", SettingId::kProfileName2, "Kühlraum", {{kName1, "Kühlraum"}}, R::kProfileTwice,
       SettingId::kProfileName2, true, true},
      {"a profile chosen that none is named", SettingId::kChannelProfile, "Brutschrank", {{kName1, "Kühlraum"}},
       R::kNoSuchProfile, SettingId::kChannelProfile, true, true},
      {"the profile of its name", SettingId::kChannelProfile, "Kühlraum", {{kName1, "Kühlraum"}}, std::nullopt,
       SettingId::kChannelProfile, true, true},
      {"an activation energy of 0", SettingId::kActivationEnergy, "0", {}, R::kActivationEnergy,
       SettingId::kActivationEnergy, true, true},
      {"an activation energy of words", SettingId::kActivationEnergy, "hoch", {}, R::kActivationEnergy,
       SettingId::kActivationEnergy, true, true},
      {"an activation energy with a comma", SettingId::kActivationEnergy, "83,144", {}, std::nullopt,
       SettingId::kActivationEnergy, true, true},
  };
}

}  // namespace zrtest
