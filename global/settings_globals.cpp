// The settings globals: the process's own settings, as the parameterless LoadSettings() and
// SaveSettings() and the core's adapters keep them.
#include <cstddef>

#include "uGlobal.h"

namespace uGlobal {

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
}

}  // namespace uGlobal
