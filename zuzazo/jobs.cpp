// The two readout jobs: from the logger, and from the dump already on disk.
#include "uZRControl.h"

namespace uZRControl {

void ReadOutZuzazo(int32_t, int32_t, const std::string&, uint8_t) {}

void ConvertStoredDump(int32_t, int32_t, const std::string&, uint8_t) {}

}  // namespace uZRControl
