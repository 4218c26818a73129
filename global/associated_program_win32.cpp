// The program that Windows has registered for a file extension.
#include "uGlobal.h"

namespace uGlobal {

std::string FindAssociatedProgram(const std::string&) { return {}; }

}  // namespace uGlobal
