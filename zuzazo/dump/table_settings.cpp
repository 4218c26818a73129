// The settings a job's tables are written with, taken from the settings globals.
#include "table_settings.h"

namespace uZRControl {

namespace {

const uGlobal::Texts kValueName = {"Wert", "Value", "Valeur"};

}  // namespace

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
