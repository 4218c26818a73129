// Whole files for the tests: written and read back byte for byte.
#pragma once

#include <filesystem>
#include <string>

#include "dump_format.h"

namespace zrtest {

// Writes bytes as the whole file, replacing it; fails the test when it cannot be written.
void WriteFileBytes(const std::filesystem::path& path, const uZRControl::Bytes& bytes);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// The whole file as a byte string; fails the test when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace zrtest
