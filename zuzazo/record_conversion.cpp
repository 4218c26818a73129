// Conversion of one record file into its text table.
#include "uZRControl.h"

namespace uZRControl {

void ConvertRecordFile(const std::string&, uint8_t) {}

}  // namespace uZRControl
