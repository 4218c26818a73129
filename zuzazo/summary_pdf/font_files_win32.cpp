// The TrueType fonts of a Windows system that the summary's PDF takes for texts beyond code
// page 1252: Arial from the Windows folder's fonts.
#include <windows.h>

#include "summary_pdf.h"

namespace uZRControl {

FontFiles SystemFontFiles() {
  char folder[MAX_PATH];
  // The library opens fonts by ANSI names: a Windows folder that has none gives no font.
  const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  const std::string fonts = std::string(folder) + "\\Fonts\\";
  const auto regularFile = [](const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  };
  const std::string regular = fonts + "arial.ttf", bold = fonts + "arialbd.ttf";
  if (!regularFile(regular)) return {};
  return {regular, regularFile(bold) ? bold : regular};
}

}  // namespace uZRControl
