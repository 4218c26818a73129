// What the platform's file code provides to the shared file code (not for other units).
#pragma once

#include <cstdint>
#include <string>

#include "files.h"

namespace uGlobal {

// The user's own scratch folder, made when missing.
std::string PlatformScratchFolder();

// The user's own folder of the program's data, made when missing.
std::string PlatformDataFolder();

// Gives the regular file from (a link to it followed) the new name to on its own file system
// when it holds at most maxBytes; returns its size. Returns -1 and leaves no name to when it
// cannot (another file system or one without such names, no right, not a regular file, too
// large, to taken).
// What WriteFileWhole does with the path it is given.
struct FileTarget {
  bool writeThrough = false;  // an existing device, FIFO or console: written as it stands
  std::string replace;        // else the regular file to replace, or to make: path itself, or the
                              // file that a link named path leads to
  bool keepMode = false;      // replace exists: the new file takes its permissions
  uint32_t mode = 0;          // those permissions (POSIX mode bits)
};
// Raises EInOutError 5 for a path that may not be written (see WriteFileWhole).
FileTarget PlatformFileTarget(const std::string& path, OutputName name);

// Gives the new file path the permissions of the file it replaces; failure is no error.
void PlatformSetMode(const std::string& path, uint32_t mode);

// The temporary file path is being filled: a signal that ends the program removes it. Slots
// are few and lock-free; when none is free the file is simply not watched.
void PlatformWatchTemp(const std::string& path);
void PlatformUnwatchTemp(const std::string& path);

int64_t PlatformLinkBounded(const std::string& from, const std::string& to, uint64_t maxBytes);

}  // namespace uGlobal
