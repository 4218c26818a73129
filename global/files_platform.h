// What the platform's file code provides to the shared file code (not for other units).
#pragma once

#include <string>

namespace uGlobal {

// The user's own scratch folder, made when missing.
std::string PlatformScratchFolder();

// The user's own folder of the program's data, made when missing.
std::string PlatformDataFolder();

}  // namespace uGlobal
