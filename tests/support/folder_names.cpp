// What a folder holds, by name.
#include "folder_names.h"

#include <algorithm>

#include "files.h"

namespace zrtest {

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(uGlobal::Utf8Of(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zrtest
