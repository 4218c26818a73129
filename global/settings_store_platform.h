// What the platform's settings store code provides to the shared store choice (not for other units).
#pragma once

#include <memory>

#include "settings_store.h"

namespace uGlobal {

// The user's real settings key: the registry on Windows, the settings file elsewhere.
// Raises ERegistryError::CannotCreateKey("LUP\DUZORUZU") when it can be neither opened nor made.
std::unique_ptr<SettingsStore> OpenPlatformSettingsStore();

}  // namespace uGlobal
