// What a folder holds, by name, for the tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zrtest {

// The names (UTF-8) of everything directly in folder, files and folders alike, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);

}  // namespace zrtest
