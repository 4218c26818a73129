// File types in the registry's classes for the tests.
#include "file_association_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <utility>

#include "win32_text.h"

namespace zrtest {

namespace {

const wchar_t* const kOpenCommand = L"\\shell\\open\\command";

}  // namespace

// The results are ignored on purpose: a key that is not there is already in the wanted state.
void DeleteClassesKey(const std::wstring& path) {
  RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
  RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + path).c_str());
}

void SetDefaultText(const std::wstring& path, const std::string& text) {
  const std::wstring wide = uGlobal::Widen(text);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS)
      << uGlobal::Narrow(path);
  // The registry counts bytes, not characters, and REG_SZ includes the NUL: "abc" is stored as (3
  // + 1) * 2 = 8 bytes on Windows.
  const LONG set = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                                  static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
  // Closed before the check, because a failing ASSERT_EQ returns at once and would leave the key
  // open.
  RegCloseKey(key);
  ASSERT_EQ(set, ERROR_SUCCESS) << uGlobal::Narrow(path);
}

std::string ReadDefaultText(const std::wstring& path) {
  wchar_t value[1024] = {};
  DWORD size = sizeof value - sizeof(wchar_t);
  // A missing key, a value of another type and a text too long for the buffer all end here and
  // read as empty.
  if (RegGetValueW(HKEY_CLASSES_ROOT, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return {};
  }
  return uGlobal::Narrow(value);
}

TestAssociation::TestAssociation(std::wstring type, std::wstring testClass)
    : type_(std::move(type)), class_(std::move(testClass)) {}

// Has to run before Clear or Register, which remove or replace what is read here.
void TestAssociation::Save() {
  savedClass_ = ReadDefaultText(type_);
  savedCommand_ = ReadDefaultText(type_ + kOpenCommand);
}

void TestAssociation::Clear() const {
  DeleteClassesKey(type_);
  DeleteClassesKey(class_);
}

// The lookup takes two steps: the default text of ".PDF" names the class, and the class's
// shell\open\command holds the command.
void TestAssociation::Register(const std::string& command) const {
  SetDefaultText(type_, uGlobal::Narrow(class_));
  SetDefaultText(class_ + kOpenCommand, command);
}

void TestAssociation::Restore() const {
  Clear();
  // An empty saved text counts as nothing registered, so no key is created for it.
  if (!savedClass_.empty()) SetDefaultText(type_, savedClass_);
  if (!savedCommand_.empty()) SetDefaultText(type_ + kOpenCommand, savedCommand_);
}

}  // namespace zrtest
