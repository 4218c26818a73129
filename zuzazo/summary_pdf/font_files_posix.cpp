// The TrueType fonts of a Linux system that the summary's PDF takes for texts beyond code
// page 1252: DejaVu Sans, as Debian and most distributions install it.
#include <sys/stat.h>

#include "summary_pdf.h"

namespace uZRControl {

FontFiles SystemFontFiles() {
  const auto regularFile = [](const char* path) {
    struct stat st{};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
  };
  for (const char* folder : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/"}) {
    const std::string regular = std::string(folder) + "DejaVuSans.ttf";
    const std::string bold = std::string(folder) + "DejaVuSans-Bold.ttf";
    if (regularFile(regular.c_str())) return {regular, regularFile(bold.c_str()) ? bold : regular};
  }
  return {};
}

}  // namespace uZRControl
