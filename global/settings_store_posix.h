// The POSIX settings store: the settings file in the user's config folder (not for Windows builds).
#pragma once

#include <memory>
#include <string>

#include "settings_store.h"

namespace uGlobal {

// The settings store in the file at path. The file is read at every Read and Write and
// replaced as a whole at every Write through a temporary file in the same folder, so a crash
// leaves either the old or the new file. A missing file reads as an
// empty key; a file that cannot be read raises ERegistryError::CannotRead(name) from Read
// and ERegistryError::CannotWrite(name) from Write, which then leaves it untouched. Writers,
// in this process or others, take turns over a lock on its folder, so none
// loses another's value. A link named path keeps its link, and the file keeps its permissions.
// Only a regular file (a link to one followed) of at most 1 MiB is read, never a device or a
// FIFO; and only in a folder of the user's own that nobody else may write (no link): else
// every Read raises CannotRead and every Write CannotWrite, as for a file that cannot be read.
std::unique_ptr<SettingsStore> OpenSettingsFile(const std::string& path);

// Where the user's settings file lies: $XDG_CONFIG_HOME/LUP/DUZORUZU.ini, or
// ~/.config/LUP/DUZORUZU.ini when that variable is unset, empty or not an absolute path.
// Empty when no home folder is known.
std::string SettingsFilePath();

}  // namespace uGlobal
