// The dump's header directory and the cutting of its records into record files.
#include "uZRControl.h"

namespace uZRControl {

bool ReadDumpDirectory() { return false; }

bool SplitDump(const std::string&, uint8_t) { return true; }

}  // namespace uZRControl
