// Choice of the settings store: the platform's own, or one put in place for the run.
#include "settings_store.h"

#include "errors.h"

namespace uGlobal {

std::unique_ptr<SettingsStore> OpenSettingsStore() { throw ERegistryError::CannotCreateKey("LUP\\DUZORUZU"); }

void SetSettingsStoreFactory(std::function<std::unique_ptr<SettingsStore>()>) {}

}  // namespace uGlobal
