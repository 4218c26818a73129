// No registry of file associations on POSIX: no program is ever found.
#include "uGlobal.h"

namespace uGlobal {

std::string FindAssociatedProgram(const std::string&) { return {}; }

}  // namespace uGlobal
