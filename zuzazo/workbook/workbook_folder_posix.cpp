// The folder names of libxlsxwriter on POSIX: UTF-8, as the program's own.
#include "workbook_folder.h"

namespace uZRControl {

std::string WorkbookLibraryFolder(const std::string& folder) { return folder; }

}  // namespace uZRControl
