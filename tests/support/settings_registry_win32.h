// Test helpers for the settings in the real registry (HKEY_CURRENT_USER\LUP\DUZORUZU).
#pragma once

#include <optional>
#include <string>

namespace zrtest {

// Removes the whole settings key, as on a first start.
void ClearStoredSettings();

// Stores subkey/name as text (REG_SZ), creating the subkey; fails the test when it cannot.
void StoreSetting(const std::string& subkey, const std::string& name, const std::string& text);

// The stored text of subkey/name; nullopt when it is not there (or is no text).
std::optional<std::string> StoredSetting(const std::string& subkey, const std::string& name);

}  // namespace zrtest
