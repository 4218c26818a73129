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

}  // namespace

Settings GlobalSettings() {
  Settings s;
  s.comPortNr = ComPortNr;
  s.portDevice = PortDevice;
  s.baudRate = BaudRate;
  s.filterIndex = FilterIndex;
  s.lastFile = LastFile;
  s.decimalsDiagnosisText = DecimalsDiagnosisText;
  s.decimalsDeviceText = DecimalsDeviceText;
  s.decimalsDiagnosis = DecimalsDiagnosis;
  s.decimalsDevice = DecimalsDevice;
  s.fieldSeparator = FieldSeparator;
  s.decimalChar = DecimalChar;
  s.interfaceLanguage = InterfaceLanguage;
  s.archiveSize = ArchiveSize;
  s.columnNamesDevice = ColumnNamesDevice;
  s.columnNamesDiagnosis = ColumnNamesDiagnosis;
  s.channelProfile = ChannelProfile;
  for (std::size_t k = 0; k < kProfileSlots; ++k) {
    s.profileNames[k] = ProfileNames[k];
    s.profileDevice[k] = ProfileDevice[k];
    s.profileDiagnosis[k] = ProfileDiagnosis[k];
  }
  s.activationEnergy = ActivationEnergy;
  s.startDate = StartDate;
  s.unreadAtLoad = unreadAtLoad;
  return s;
}

void SetGlobalSettings(const Settings& s) {
  ComPortNr = s.comPortNr;
  PortDevice = s.portDevice;
  BaudRate = s.baudRate;
  FilterIndex = s.filterIndex;
  LastFile = s.lastFile;
  DecimalsDiagnosisText = s.decimalsDiagnosisText;
  DecimalsDeviceText = s.decimalsDeviceText;
  DecimalsDiagnosis = s.decimalsDiagnosis;
  DecimalsDevice = s.decimalsDevice;
  FieldSeparator = s.fieldSeparator;
  DecimalChar = s.decimalChar;
  InterfaceLanguage = s.interfaceLanguage;
  ArchiveSize = s.archiveSize;
  ColumnNamesDevice = s.columnNamesDevice;
  ColumnNamesDiagnosis = s.columnNamesDiagnosis;
  ChannelProfile = s.channelProfile;
  for (std::size_t k = 0; k < kProfileSlots; ++k) {
    ProfileNames[k] = s.profileNames[k];
    ProfileDevice[k] = s.profileDevice[k];
    ProfileDiagnosis[k] = s.profileDiagnosis[k];
  }
  ActivationEnergy = s.activationEnergy;
  StartDate = s.startDate;
  unreadAtLoad = s.unreadAtLoad;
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
