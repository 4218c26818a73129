// Choice of the settings store: the platform's own, or one put in place for the run.
#include "settings_store.h"

#include <utility>

#include "settings_store_platform.h"

namespace uGlobal {

namespace {
std::function<std::unique_ptr<SettingsStore>()>& Factory() {
  static std::function<std::unique_ptr<SettingsStore>()> factory;
  return factory;
}
}  // namespace

std::unique_ptr<SettingsStore> OpenSettingsStore() {
  if (Factory()) return Factory()();
  return OpenPlatformSettingsStore();
}

void SetSettingsStoreFactory(std::function<std::unique_ptr<SettingsStore>()> factory) {
  Factory() = std::move(factory);
}

}  // namespace uGlobal
