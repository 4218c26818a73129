// The settings a job's tables are written with, taken from the settings globals.
#include "table_settings.h"

namespace uZRControl {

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
  return s;
}

}  // namespace uZRControl
