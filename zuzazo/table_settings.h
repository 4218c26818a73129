// The settings that a job's tables are written with: one value per job, built once from the
// stored settings or the command line, and handed to the conversion, the report and the
// archive's sidecar alike.
#pragma once

#include <cstdint>
#include <string>

#include "uGlobal.h"

namespace uZRControl {

struct TableSettings {
  uint8_t filterIndex = 1;     // 1 TXT, 2 CSV; any other writes no table
  std::string fieldSeparator;  // UTF-8, as FieldSeparator
  std::string decimalChar;     // UTF-8; its first character stands for "."; none keeps "."
  uGlobal::CheckedArray<uint8_t, 21> decimalsDevice;
  uGlobal::CheckedArray<uint8_t, 21> decimalsDiagnosis;
  std::string decimalsDeviceText;     // the digits that decimalsDevice was read from, as the
  std::string decimalsDiagnosisText;  // settings hold them (the archive's sidecar shows them)

  // The settings globals as they are now, with the filter index given (FilterIndex when
  // none is).
  static TableSettings Current();
  static TableSettings Current(uint8_t filterIndex);
};

}  // namespace uZRControl
