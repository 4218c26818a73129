// The settings: globals, and loading and saving them through the settings store.
#include "uGlobal.h"

namespace uGlobal {

int32_t ComPortNr = 0;
int32_t BaudRate = 0;
int32_t FilterIndex = 0;
std::string LastFile;
std::string DecimalsDiagnosisText;
std::string DecimalsDeviceText;
CheckedArray<uint8_t, 21> DecimalsDiagnosis;
CheckedArray<uint8_t, 21> DecimalsDevice;
std::string FieldSeparator;
std::string DecimalChar;

void LoadSettings() {}
void SaveSettings() {}

}  // namespace uGlobal
