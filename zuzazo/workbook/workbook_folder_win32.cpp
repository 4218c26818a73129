// The folder names of libxlsxwriter on Windows: the library's fopen takes the ANSI code page,
// so a folder whose name that code page cannot spell (a user name in another script) is
// given by its short name, which is plain ASCII where the file system keeps short names.
#include <windows.h>

#include "uGlobal.h"
#include "win32_text.h"
#include "workbook_folder.h"

namespace uZRControl {

namespace {

// The wide name in the ANSI code page; false when a character has no place in it.
bool InAnsiCodePage(const std::wstring& wide, std::string& ansi) {
  if (wide.empty()) return false;
  BOOL lossy = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, &lossy);
  if (n <= 0 || lossy) return false;
  ansi.assign(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), ansi.data(), n,
                      nullptr, &lossy);
  return !lossy;
}

}  // namespace

std::string WorkbookLibraryFolder(const std::string& folder) {
  const std::wstring wide = uGlobal::Widen(folder);
  std::string ansi;
  if (InAnsiCodePage(wide, ansi)) return ansi;
  const DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (size > 0) {
    std::wstring shortName(size, L'\0');
    const DWORD n = GetShortPathNameW(wide.c_str(), shortName.data(), size);
    shortName.resize(n < size ? n : 0);
    if (InAnsiCodePage(shortName, ansi)) return ansi;
  }
  throw uGlobal::EInOutError(uGlobal::EInOutError::kInvalidFileName, folder);
}

}  // namespace uZRControl
