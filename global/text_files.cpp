// File names and text files: StripExtension and ApplyDecimalChar.
#include "uGlobal.h"

namespace uGlobal {

std::string StripExtension(const std::string& fileName) { return fileName; }

void ApplyDecimalChar(const std::string&) {}

}  // namespace uGlobal
