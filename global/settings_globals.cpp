// The settings globals: the process's own settings, as the parameterless LoadSettings() and
// SaveSettings() and the core's adapters keep them. The one file of uGlobal that reads or
// writes them.
#include <array>
#include <cstddef>
#include <optional>

#include "uGlobal.h"

namespace uGlobal {

int32_t ComPortNr = 0;
std::string PortDevice;
int32_t BaudRate = 0;
int32_t FilterIndex = 0;
std::string LastFile;
std::string DecimalsDiagnosisText;
std::string DecimalsDeviceText;
CheckedArray<uint8_t, 21> DecimalsDiagnosis;
CheckedArray<uint8_t, 21> DecimalsDevice;
std::string FieldSeparator;
std::string DecimalChar;
int32_t InterfaceLanguage = 0;
int32_t ArchiveSize = 0;
std::string ColumnNamesDevice;
std::string ColumnNamesDiagnosis;
std::string StartDate;
std::string ChannelProfile;
std::string ProfileNames[kProfileSlots];
std::string ProfileDevice[kProfileSlots];
std::string ProfileDiagnosis[kProfileSlots];
std::string ActivationEnergy;

namespace {

// What the last LoadSettings() could not read, beside the globals (Settings::unreadAtLoad).
// Before any loading every value counts as read, and SaveSettings() writes them all.
std::array<std::optional<std::string>, kSettingCount> unreadAtLoad;

// Calls pair(member, global) for each setting: the member of s and the global that holds it
// for the process, one list for both ways.
template <typename SettingsValue, typename Pair>
void EachSettingWithItsGlobal(SettingsValue& s, Pair&& pair) {
  pair(s.comPortNr, ComPortNr);
  pair(s.portDevice, PortDevice);
  pair(s.baudRate, BaudRate);
  pair(s.filterIndex, FilterIndex);
  pair(s.lastFile, LastFile);
  pair(s.decimalsDiagnosisText, DecimalsDiagnosisText);
  pair(s.decimalsDeviceText, DecimalsDeviceText);
  pair(s.decimalsDiagnosis, DecimalsDiagnosis);
  pair(s.decimalsDevice, DecimalsDevice);
  pair(s.fieldSeparator, FieldSeparator);
  pair(s.decimalChar, DecimalChar);
  pair(s.interfaceLanguage, InterfaceLanguage);
  pair(s.archiveSize, ArchiveSize);
  pair(s.columnNamesDevice, ColumnNamesDevice);
  pair(s.columnNamesDiagnosis, ColumnNamesDiagnosis);
  pair(s.channelProfile, ChannelProfile);
  for (std::size_t k = 0; k < kProfileSlots; ++k) {
    pair(s.profileNames[k], ProfileNames[k]);
    pair(s.profileDevice[k], ProfileDevice[k]);
    pair(s.profileDiagnosis[k], ProfileDiagnosis[k]);
  }
  pair(s.activationEnergy, ActivationEnergy);
  pair(s.startDate, StartDate);
  pair(s.unreadAtLoad, unreadAtLoad);
}

}  // namespace

Settings GlobalSettings() {
  Settings s;
  EachSettingWithItsGlobal(s, [](auto& member, const auto& global) { member = global; });
  return s;
}

void SetGlobalSettings(const Settings& s) {
  EachSettingWithItsGlobal(s, [](const auto& member, auto& global) { global = member; });
}

void LoadSettings() {
  // A file name that names no file keeps what its global holds.
  Settings settings = GlobalSettings();
  try {
    LoadSettings(settings);
  } catch (...) {
    SetGlobalSettings(settings);
    throw;
  }
  SetGlobalSettings(settings);
}

void SaveSettings() { SaveSettings(GlobalSettings()); }

void ApplyDecimalChar(const std::string& fileName) { ApplyDecimalChar(fileName, DecimalChar); }

}  // namespace uGlobal
