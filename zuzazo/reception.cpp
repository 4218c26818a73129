// Reception of the logger's dump into the dump file.
#include "uZRControl.h"

namespace uZRControl {

bool ReceiveDump(int32_t, int32_t) { return false; }

}  // namespace uZRControl
