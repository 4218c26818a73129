// The settings key of the registry, read and written by tests.
#include "settings_registry_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "win32_text.h"

namespace zrtest {

namespace {
// Reads and writes the program's stored settings straight in the registry, so that a test can
// prepare them or look at them without the program's own store. Text is widened on the way in and
// narrowed on the way out.
constexpr wchar_t kSettingsKey[] = L"LUP\\DUZORUZU";

std::wstring SubkeyPath(const std::string& subkey) {
  return std::wstring(kSettingsKey) + L"\\" + uGlobal::Widen(subkey);
}
}  // namespace

void ClearStoredSettings() { RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey); }

void StoreSetting(const std::string& subkey, const std::string& name, const std::string& text) {
  const std::wstring wide = uGlobal::Widen(text);
  // The size counts bytes with the closing null: "abc" gives (3 + 1) * 2 = 8.
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, SubkeyPath(subkey).c_str(), uGlobal::Widen(name).c_str(), REG_SZ,
                            wide.c_str(), static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

std::optional<std::string> StoredSetting(const std::string& subkey, const std::string& name) {
  wchar_t buffer[4096];
  DWORD size = sizeof buffer;
  // A text that does not fit the buffer, null included, fails here too and gives nullopt.
  if (RegGetValueW(HKEY_CURRENT_USER, SubkeyPath(subkey).c_str(), uGlobal::Widen(name).c_str(), RRF_RT_REG_SZ,
                   nullptr, buffer, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return uGlobal::Narrow(buffer);
}

}  // namespace zrtest
