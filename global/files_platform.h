// What the platform's file code provides to the shared file code (not for other units).
#pragma once

#include <string>

namespace uGlobal {

// The user's own scratch folder, made when missing.
std::string PlatformScratchFolder();

// The I/O error number for an OS error code of this platform.
int InOutCodeFromOs(int osError);

}  // namespace uGlobal
