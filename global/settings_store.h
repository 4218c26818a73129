// Where the settings live: a store of text values in subkeys, and the platform's real one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace uGlobal {

// An open settings key "LUP\DUZORUZU": text values named by subkey and value name, compared
// without regard to case. Stores only get and put texts; names, defaults and parsing live in
// the settings code. Texts are UTF-8.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The text of subkey/name; nullopt when the subkey or the value does not exist. A value
  // whose data is empty reads as "". The text ends at the first NUL of the data. A value of a
  // type other than text raises ERegistryError::InvalidType(name).
  virtual std::optional<std::string> Read(const std::string& subkey, const std::string& name) = 0;

  // Sets subkey/name to text, creating the subkey when missing. A subkey that cannot be
  // created raises ERegistryError::CannotCreateKey(subkey); a subkey that then cannot be
  // opened makes the call write nothing; a value that cannot be set raises
  // ERegistryError::CannotWrite(name).
  virtual void Write(const std::string& subkey, const std::string& name, const std::string& text) = 0;

  // Where the store lives, for messages: the registry key or the file's path.
  virtual std::string Location() const = 0;
};

// Opens the user's settings key, creating it when missing: the registry key
// HKEY_CURRENT_USER\LUP\DUZORUZU on Windows, the file LUP/DUZORUZU.ini in the user's config
// folder elsewhere. A key that can be neither opened nor created raises
// ERegistryError::CannotCreateKey("LUP\DUZORUZU").
std::unique_ptr<SettingsStore> OpenSettingsStore();

// How a caller that is handed its settings store opens it: OpenSettingsStore, or a test's
// in-memory store. It raises ERegistryError as OpenSettingsStore does.
using SettingsStoreOpener = std::function<std::unique_ptr<SettingsStore>()>;

// Replaces OpenSettingsStore for the run (tests);
// an empty function restores the platform's store.
void SetSettingsStoreFactory(std::function<std::unique_ptr<SettingsStore>()> factory);

}  // namespace uGlobal
