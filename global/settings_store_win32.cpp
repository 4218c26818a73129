// Windows settings store: the registry key HKEY_CURRENT_USER\LUP\DUZORUZU, values as REG_SZ.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "errors.h"
#include "settings_store_platform.h"
#include "win32_text.h"

namespace uGlobal {

namespace {

constexpr const wchar_t* kKeyPath = L"LUP\\DUZORUZU";

// A registry key closed when it goes out of scope, so no path leaves a key open.
class Key {
 public:
  Key() = default;
  ~Key() {
    // The handle is still null when the open or create call failed, and then there is nothing to
    // close.
    if (h_) RegCloseKey(h_);
  }
  // A copy would close the same handle a second time.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  // Meant for one open call on a fresh Key: a second one would overwrite the first handle without
  // closing it.
  HKEY* Out() { return &h_; }
  HKEY Get() const { return h_; }

 private:
  HKEY h_ = nullptr;
};

std::string CutAtNul(const std::string& text) { return text.substr(0, text.find('\0')); }

// Takes over the handle given to it and closes it at its end. Each Read and Write opens the subkey
// anew below it, with just the access right that step needs.
class RegistrySettingsStore final : public SettingsStore {
 public:
  explicit RegistrySettingsStore(HKEY key) : key_(key) {}
  ~RegistrySettingsStore() override { RegCloseKey(key_); }

  std::optional<std::string> Read(const std::string& subkey, const std::string& name) override {
    Key sub;
    if (RegOpenKeyExW(key_, Widen(subkey).c_str(), 0, KEY_QUERY_VALUE, sub.Out()) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    const std::wstring wideName = Widen(name);
    std::vector<BYTE> data;
    DWORD type = REG_NONE;
    // For the text "3", stored in 4 bytes, the first call has no buffer and reports size 4; 4 is
    // more than 0, so data grows to 4 and the second call fills it. Empty data reports 0 and ends
    // the loop at once.
    for (;;) {
      DWORD size = static_cast<DWORD>(data.size());
      const LSTATUS rc =
          RegQueryValueExW(sub.Get(), wideName.c_str(), nullptr, &type, data.empty() ? nullptr : data.data(), &size);
      if (rc == ERROR_FILE_NOT_FOUND) return std::nullopt;
      if (rc == ERROR_SUCCESS && (size <= data.size() || size == 0)) {
        data.resize(size);
        break;
      }
      // The first call only asks for the size; the value may also grow between two calls.
      if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) throw ERegistryError::CannotRead(name);
      data.resize(size);
    }
    // This stands before the type check, so empty data of whatever type reads as an empty text.
    if (data.empty()) return std::string();
    // REG_EXPAND_SZ is taken as it is: its %references% stay unexpanded.
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw ERegistryError::InvalidType(name);
    // The division drops an odd last byte: 5 bytes give 2 characters, and the copy takes only 4.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    // Registry data need not end in a NUL; without one the whole text counts.
    text.resize(text.find(L'\0') == std::wstring::npos ? text.size() : text.find(L'\0'));
    return Narrow(text);
  }

  void Write(const std::string& subkey, const std::string& name, const std::string& text) override {
    const std::wstring wideSubkey = Widen(subkey);
    {
      // This call opens the subkey if it exists and creates it otherwise. Its handle may only
      // create subkeys, so it is closed at the end of the block and the value is set through a
      // second one.
      Key created;
      if (RegCreateKeyExW(key_, wideSubkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_CREATE_SUB_KEY,
                          nullptr, created.Out(), nullptr) != ERROR_SUCCESS) {
        throw ERegistryError::CannotCreateKey(subkey);
      }
    }
    Key sub;
    if (RegOpenKeyExW(key_, wideSubkey.c_str(), 0, KEY_SET_VALUE, sub.Out()) != ERROR_SUCCESS) return;
    const std::wstring wideText = Widen(CutAtNul(text));
    // The size of a REG_SZ value counts its closing NUL: "3" takes (1 + 1) * 2 = 4 bytes.
    const DWORD bytes = static_cast<DWORD>((wideText.size() + 1) * sizeof(wchar_t));  // with one NUL
    if (RegSetValueExW(sub.Get(), Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wideText.c_str()),
                       bytes) != ERROR_SUCCESS) {
      throw ERegistryError::CannotWrite(name);
    }
  }

  std::string Location() const override { return "HKEY_CURRENT_USER\\LUP\\DUZORUZU"; }

 private:
  HKEY key_;
};

}  // namespace

std::unique_ptr<SettingsStore> OpenPlatformSettingsStore() {
  HKEY key = nullptr;
  // Creates missing levels of the path too, and opens the key when it is already there. The store
  // made below then owns the handle.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    throw ERegistryError::CannotCreateKey("LUP\\DUZORUZU");
  }
  return std::make_unique<RegistrySettingsStore>(key);
}

}  // namespace uGlobal
