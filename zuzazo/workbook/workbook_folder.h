// The name by which libxlsxwriter reaches a folder of the program's: the library opens its
// files with the C library's narrow calls, which take UTF-8 on POSIX and the ANSI code page on
// Windows.
#pragma once

#include <string>

namespace uZRControl {

// The existing folder (UTF-8) as the library must be given it: on POSIX as it is; on Windows
// its short name (8.3) in the ANSI code page where its long name has a character that code
// page lacks, else its long name in that code page. A folder with no such name raises
// EInOutError 3 (invalid file name) naming it.
std::string WorkbookLibraryFolder(const std::string& folder);

}  // namespace uZRControl
