// What the platform's file code provides to the shared file code (not for other units).
#pragma once

#include <cstdint>
#include <string>

namespace uGlobal {

// The user's own scratch folder, made when missing.
std::string PlatformScratchFolder();

// The user's own folder of the program's data, made when missing.
std::string PlatformDataFolder();

// Gives the regular file from (a link to it followed) the new name to on its own file system
// when it holds at most maxBytes; returns its size. Returns -1 and leaves no name to when it
// cannot (another file system or one without such names, no right, not a regular file, too
// large, to taken).
int64_t PlatformLinkBounded(const std::string& from, const std::string& to, uint64_t maxBytes);

}  // namespace uGlobal
