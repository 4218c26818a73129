// The program that Windows has registered for a file extension, read from HKEY_CLASSES_ROOT.
#include <windows.h>

#include <vector>

#include "uGlobal.h"
#include "win32_text.h"

namespace uGlobal {

namespace {

// A key under HKEY_CLASSES_ROOT opened for reading only (never created); closed when the
// holder goes, also when reading its value raises.
class ClassesKey {
 public:
  explicit ClassesKey(const std::string& path) {
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, Widen(path).c_str(), 0, KEY_QUERY_VALUE, &key_) != ERROR_SUCCESS) {
      key_ = nullptr;
    }
  }
  ~ClassesKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  ClassesKey(const ClassesKey&) = delete;
  ClassesKey& operator=(const ClassesKey&) = delete;

  bool IsOpen() const { return key_ != nullptr; }

  // The key's default value, cut at its first NUL; empty when the key has none or it cannot
  // be read. A value of another type than text raises the registry error with an empty name.
  std::string DefaultValue() const {
    for (;;) {
      DWORD type = 0;
      DWORD size = 0;
      if (RegQueryValueExW(key_, nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0) {
        return {};
      }
      if (type != REG_SZ && type != REG_EXPAND_SZ) throw ERegistryError::InvalidType("");
      // One spare character, so a value stored without its terminating NUL still ends in one.
      std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
      DWORD got = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
      const LONG rc = RegQueryValueExW(key_, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &got);
      if (rc == ERROR_MORE_DATA) continue;  // the value grew between the two calls
      if (rc != ERROR_SUCCESS) return {};
      if (type != REG_SZ && type != REG_EXPAND_SZ) throw ERegistryError::InvalidType("");
      return Narrow(std::wstring(buffer.data()));
    }
  }

 private:
  HKEY key_ = nullptr;
};

// The open command of the association, or empty: the extension's own open command when it
// has one, else the open command of the file class that the extension names.
std::string OpenCommand(const std::string& extension) {
  {
    const ClassesKey direct("." + extension + "\\shell\\open\\command");
    if (direct.IsOpen()) return direct.DefaultValue();
  }
  std::string className;
  {
    const ClassesKey ext("." + extension);
    if (!ext.IsOpen()) return {};
    className = ext.DefaultValue();
  }
  if (className.empty()) return {};
  const ClassesKey command(className + "\\shell\\open\\command");
  return command.IsOpen() ? command.DefaultValue() : std::string();
}

// Cuts the command down to the program's path: "C:\R\r.exe" "%1" and C:\R\r.exe %1 both give
// C:\R\r.exe. Parameters before the first "%" stay.
std::string CleanCommand(std::string command) {
  const std::size_t percent = command.find('%');
  if (percent != std::string::npos) command.erase(percent);
  if (!command.empty() && command.front() == '"') command.erase(0, 1);
  if (!command.empty() && command.back() == '"') command.pop_back();
  while (!command.empty() && (command.back() == ' ' || command.back() == '"')) command.pop_back();
  return command;
}

}  // namespace

std::string FindAssociatedProgram(const std::string& extension) {
  return CleanCommand(OpenCommand(extension));
}

}  // namespace uGlobal
