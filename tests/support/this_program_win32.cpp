// Where this test program lies.
#include "this_program_win32.h"

#include <windows.h>

#include <string>

namespace zrtest {

std::filesystem::path ThisProgram() {
  std::wstring buffer(4096, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(n);
  return std::filesystem::path(buffer);
}

}  // namespace zrtest
