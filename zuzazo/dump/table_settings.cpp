// The settings a job's tables are written with, taken from a value of settings.
#include "table_settings.h"

namespace uZRControl {

namespace {

// Builds the settings value of a job's tables and names their value columns from it.
// TableSettingsOf copies the stored fields and then has SetProfile turn the texts of the chosen
// profile into channels. ColumnName reads the finished value and falls back on these words,
// numbered from 1, where no name is given.
const uGlobal::Texts kValueName = {"Wert", "Value", "Valeur"};

}  // namespace

void SetProfile(TableSettings& s, const uGlobal::Settings& from, const std::string& name) {
  // Cleared before the search, so that a blank or unmatched name leaves no profile or channels of
  // an earlier call behind.
  s.profile.clear();
  s.channelsDevice.clear();
  s.channelsDiagnosis.clear();
  std::string wanted = name;
  while (!wanted.empty() && wanted.front() == ' ') wanted.erase(wanted.begin());
  while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
  if (wanted.empty()) return;
  for (std::size_t k = 0; k < uGlobal::kProfileSlots; ++k) {
    std::string slot = from.profileNames[k];
    while (!slot.empty() && slot.front() == ' ') slot.erase(slot.begin());
    while (!slot.empty() && slot.back() == ' ') slot.pop_back();
    // The comparison is exact apart from the outer spaces, upper and lower case included; of two
    // slots with the same name the first one wins.
    if (slot != wanted) continue;
    s.profile = wanted;
    s.channelsDevice = uGlobal::ParseChannels(from.profileDevice[k]).channels;
    s.channelsDiagnosis = uGlobal::ParseChannels(from.profileDiagnosis[k]).channels;
    return;
  }
}

TableSettings TableSettingsOf(const uGlobal::Settings& from, uint8_t filterIndex) {
  TableSettings s;
  s.filterIndex = filterIndex;
  s.fieldSeparator = from.fieldSeparator;
  s.decimalChar = from.decimalChar;
  s.decimalsDevice = from.decimalsDevice;
  s.decimalsDiagnosis = from.decimalsDiagnosis;
  s.decimalsDeviceText = from.decimalsDeviceText;
  s.decimalsDiagnosisText = from.decimalsDiagnosisText;
  s.columnNamesDevice = from.columnNamesDevice;
  s.columnNamesDiagnosis = from.columnNamesDiagnosis;
  s.start = from.startDate;
  for (std::size_t k = 0; k < uGlobal::kProfileSlots; ++k) {
    s.profileNames[k] = from.profileNames[k];
    s.profileDevice[k] = from.profileDevice[k];
    s.profileDiagnosis[k] = from.profileDiagnosis[k];
  }
  SetProfile(s, from, from.channelProfile);
  s.activationEnergyText = from.activationEnergy;
  // A text that yields no number above 0 leaves activationEnergy at its default.
  if (const auto energy = uGlobal::ParseSettingNumber(from.activationEnergy); energy && *energy > 0) {
    s.activationEnergy = *energy;
  }
  return s;
}

std::string ColumnName(const TableSettings& settings, RecordKind kind, std::size_t j, int32_t language) {
  const std::string& names = kind == RecordKind::kDiagnosis ? settings.columnNamesDiagnosis : settings.columnNamesDevice;
  std::size_t begin = 0;
  // Steps over j semicolons; npos means that the list ends before name j. In "A;;C", j = 1 finds
  // an empty name and takes the default, while j = 2 gives "C".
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
  // German for a language without texts.
  return uGlobal::Text(uGlobal::LanguageOr(language, 1), kValueName) + " " + std::to_string(j + 1);
}

}  // namespace uZRControl
