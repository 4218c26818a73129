// UTF-8 <-> UTF-16 at the Win32 ...W calls (Windows code only).
#pragma once

#include <windows.h>

#include <string>

namespace uGlobal {

inline std::wstring Widen(const std::string& utf8) {
  // The API treats a length of 0 as an error, so an empty text never reaches it.
  if (utf8.empty()) return {};
  // The first call only measures: "é", two bytes, gives n = 1. The explicit length leaves no
  // terminator in n.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

inline std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  // CP_UTF8 requires both default-character arguments to be null. A surrogate pair, two units,
  // gives n = 4.
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr,
                      nullptr);
  return utf8;
}

}  // namespace uGlobal
