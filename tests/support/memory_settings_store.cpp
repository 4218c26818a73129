// The in-memory settings store of the tests.
#include "memory_settings_store.h"

#include "errors.h"
#include "text.h"

namespace uGlobal {

namespace {
// Compares entry by entry because the sets hold names in whatever case the test wrote them.
bool Has(const std::set<std::string>& names, const std::string& name) {
  for (const auto& n : names) {
    if (UpperAsciiLetters(n) == UpperAsciiLetters(name)) return true;
  }
  return false;
}
}  // namespace

std::string MemorySettings::Key(const std::string& subkey, const std::string& name) {
  // The line break keeps pairs apart that would otherwise join to the same text: "AB" with "C" and
  // "A" with "BC" become "AB\nC" and "A\nBC".
  return UpperAsciiLetters(subkey) + '\n' + UpperAsciiLetters(name);
}

void MemorySettings::Set(const std::string& subkey, const std::string& name, const std::string& text) {
  values_[Key(subkey, name)] = text;
}

std::optional<std::string> MemorySettings::Get(const std::string& subkey, const std::string& name) const {
  const auto it = values_.find(Key(subkey, name));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

MemorySettingsStore::MemorySettingsStore(std::shared_ptr<MemorySettings> settings)
    : settings_(std::move(settings)) {
  // opened only grows, while open falls again in the destructor, so a test can tell whether every
  // store was released.
  ++settings_->opened;
  ++settings_->open;
}

MemorySettingsStore::~MemorySettingsStore() { --settings_->open; }

std::optional<std::string> MemorySettingsStore::Read(const std::string& subkey, const std::string& name) {
  auto text = settings_->Get(subkey, name);
  // The fault needs a stored value: a name in wrongType without one still reads as absent. It is
  // matched by name alone, under any subkey.
  if (text && Has(settings_->wrongType, name)) throw ERegistryError::InvalidType(name);
  // The text ends at its first NUL; without one, find gives npos and substr keeps the whole text.
  if (text) text = text->substr(0, text->find('\0'));
  return text;
}

void MemorySettingsStore::Write(const std::string& subkey, const std::string& name, const std::string& text) {
  // The faults are checked before anything changes, so a refused or skipped write leaves both the
  // values and the writes list as they were. A subkey in both sets raises the error, as creation
  // is checked first.
  if (Has(settings_->uncreatableSubkeys, subkey)) throw ERegistryError::CannotCreateKey(subkey);
  if (Has(settings_->unopenableSubkeys, subkey)) return;
  if (Has(settings_->unwritableNames, name)) throw ERegistryError::CannotWrite(name);
  settings_->Set(subkey, name, text);
  // The new text replaces the wrong-typed value, so later reads of this name succeed.
  std::erase_if(settings_->wrongType, [&](const std::string& n) { return UpperAsciiLetters(n) == UpperAsciiLetters(name); });
  settings_->writes.push_back(subkey + "/" + name + "=" + text);
}

SettingsStoreOpener OpenerOf(std::shared_ptr<MemorySettings> settings) {
  return [settings]() -> std::unique_ptr<SettingsStore> {
    // Checked at each opening, so a test can switch keyFails after handing out the opener. The
    // throw comes before a store exists, and opened does not count it.
    if (settings->keyFails) throw ERegistryError::CannotCreateKey("LUP\\DUZORUZU");
    return std::make_unique<MemorySettingsStore>(settings);
  };
}

ScopedMemorySettings::ScopedMemorySettings() : settings_(std::make_shared<MemorySettings>()) {
  SetSettingsStoreFactory(OpenerOf(settings_));
}

ScopedMemorySettings::~ScopedMemorySettings() { SetSettingsStoreFactory(nullptr); }

}  // namespace uGlobal
