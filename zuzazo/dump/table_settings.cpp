// The settings a job's tables are written with, taken from the settings globals.
#include "table_settings.h"

namespace uZRControl {

namespace {

const uGlobal::Texts kValueName = {"Wert", "Value", "Valeur"};

}  // namespace

void SetProfile(TableSettings& s, const std::string& name) {
  s.profile.clear();
  s.channelsDevice.clear();
  s.channelsDiagnosis.clear();
  std::string wanted = name;
  while (!wanted.empty() && wanted.front() == ' ') wanted.erase(wanted.begin());
  while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
  if (wanted.empty()) return;
  for (std::size_t k = 0; k < uGlobal::kProfileSlots; ++k) {
    std::string slot = uGlobal::ProfileNames[k];
    while (!slot.empty() && slot.front() == ' ') slot.erase(slot.begin());
    while (!slot.empty() && slot.back() == ' ') slot.pop_back();
    if (slot != wanted) continue;
    s.profile = wanted;
    s.channelsDevice = uGlobal::ParseChannels(uGlobal::ProfileDevice[k]).channels;
    s.channelsDiagnosis = uGlobal::ParseChannels(uGlobal::ProfileDiagnosis[k]).channels;
    return;
  }
}

TableSettings TableSettings::Current() { return Current(static_cast<uint8_t>(uGlobal::FilterIndex)); }

TableSettings TableSettings::Current(uint8_t filterIndex) {
  TableSettings s;
  s.filterIndex = filterIndex;
  s.fieldSeparator = uGlobal::FieldSeparator;
  s.decimalChar = uGlobal::DecimalChar;
  s.decimalsDevice = uGlobal::DecimalsDevice;
  s.decimalsDiagnosis = uGlobal::DecimalsDiagnosis;
  s.decimalsDeviceText = uGlobal::DecimalsDeviceText;
  s.decimalsDiagnosisText = uGlobal::DecimalsDiagnosisText;
  s.columnNamesDevice = uGlobal::ColumnNamesDevice;
  s.columnNamesDiagnosis = uGlobal::ColumnNamesDiagnosis;
  s.start = uGlobal::StartDate;
  SetProfile(s, uGlobal::ChannelProfile);
  s.activationEnergyText = uGlobal::ActivationEnergy;
  if (const auto energy = uGlobal::ParseSettingNumber(uGlobal::ActivationEnergy); energy && *energy > 0) {
    s.activationEnergy = *energy;
  }
  return s;
}

std::string ColumnName(const TableSettings& settings, RecordKind kind, std::size_t j, int32_t language) {
  const std::string& names = kind == RecordKind::kDiagnosis ? settings.columnNamesDiagnosis : settings.columnNamesDevice;
  std::size_t begin = 0;
  for (std::size_t k = 0; k < j && begin != std::string::npos; ++k) {
    const std::size_t semicolon = names.find(';', begin);
    begin = semicolon == std::string::npos ? std::string::npos : semicolon + 1;
  }
  if (begin != std::string::npos) {
    std::size_t end = names.find(';', begin);
    if (end == std::string::npos) end = names.size();
    while (begin < end && names[begin] == ' ') ++begin;
    while (end > begin && names[end - 1] == ' ') --end;
    if (end > begin) return names.substr(begin, end - begin);
  }
  const char* value = uGlobal::ByLanguage(language, kValueName);
  return std::string(value ? value : kValueName.de) + " " + std::to_string(j + 1);
}

}  // namespace uZRControl
