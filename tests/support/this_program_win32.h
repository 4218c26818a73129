// Where this test program lies, for the files and programs that are built beside it.
#pragma once

#include <filesystem>

namespace zrtest {

// The full file name of this test program.
std::filesystem::path ThisProgram();

}  // namespace zrtest
