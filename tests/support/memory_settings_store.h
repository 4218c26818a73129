// An in-memory settings store for tests, which can also play a wrong-typed value, a subkey
// that cannot be created or opened, and a value that cannot be written.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "settings_store.h"

namespace uGlobal {

// The key's contents and the faults to play; shared by every store that Install hands out,
// so that what SaveSettings writes is there for the next LoadSettings.
class MemorySettings {
 public:
  // Subkeys and names are compared without regard to case, as the registry does.
  void Set(const std::string& subkey, const std::string& name, const std::string& text);
  std::optional<std::string> Get(const std::string& subkey, const std::string& name) const;
  void Clear() { values_.clear(); }
  std::size_t Count() const { return values_.size(); }

  // Faults: reading name raises InvalidType; creating subkey raises CannotCreateKey;
  // subkey cannot be opened for writing (the write is skipped); writing name raises
  // CannotWrite; opening the key itself raises CannotCreateKey("LUP\DUZORUZU").
  std::set<std::string> wrongType;
  std::set<std::string> uncreatableSubkeys;
  std::set<std::string> unopenableSubkeys;
  std::set<std::string> unwritableNames;
  bool keyFails = false;

  // Every value written, in order: "Subkey/Name=text".
  std::vector<std::string> writes;
  // How many stores were opened and how many of them are still open.
  int opened = 0;
  int open = 0;

 private:
  friend class MemorySettingsStore;
  static std::string Key(const std::string& subkey, const std::string& name);
  std::map<std::string, std::string> values_;
};

class MemorySettingsStore final : public SettingsStore {
 public:
  explicit MemorySettingsStore(std::shared_ptr<MemorySettings> settings);
  ~MemorySettingsStore() override;
  std::optional<std::string> Read(const std::string& subkey, const std::string& name) override;
  void Write(const std::string& subkey, const std::string& name, const std::string& text) override;
  std::string Location() const override { return "memory"; }

 private:
  std::shared_ptr<MemorySettings> settings_;
};

// An opener of stores over settings, for a caller that is handed its store as the command line
// is; opening plays keyFails.
SettingsStoreOpener OpenerOf(std::shared_ptr<MemorySettings> settings);

// Makes OpenSettingsStore hand out stores over settings until the returned guard goes.
class ScopedMemorySettings {
 public:
  ScopedMemorySettings();
  ~ScopedMemorySettings();
  ScopedMemorySettings(const ScopedMemorySettings&) = delete;
  ScopedMemorySettings& operator=(const ScopedMemorySettings&) = delete;
  MemorySettings& operator*() { return *settings_; }
  MemorySettings* operator->() { return settings_.get(); }
  // A store of its own over the same contents, for calls that take a store.
  MemorySettingsStore Store() const { return MemorySettingsStore(settings_); }
  // An opener of stores over the same contents, to hand a caller in place of OpenSettingsStore.
  SettingsStoreOpener Opener() const { return OpenerOf(settings_); }

 private:
  std::shared_ptr<MemorySettings> settings_;
};

}  // namespace uGlobal
