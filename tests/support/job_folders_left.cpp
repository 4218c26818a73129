// The job folders that jobs left in a scratch folder.
#include "job_folders_left.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files.h"

namespace zrtest {

std::vector<std::string> JobFoldersLeft(const std::string& scratch) {
  std::vector<std::string> folders;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(uGlobal::PathOf(scratch), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = uGlobal::Utf8Of(it->path().filename());
    std::error_code typeError;
    // Named as the job named it: the scratch folder, the separator, the folder's name.
    if (name.rfind("job-", 0) == 0 && it->is_directory(typeError)) {
      folders.push_back(scratch + uGlobal::PathSeparator() + name);
    }
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

std::string JobFolderLeft(const std::string& scratch) {
  const std::vector<std::string> folders = JobFoldersLeft(scratch);
  EXPECT_LE(folders.size(), 1u) << "one job folder left at most in " << scratch;
  return folders.empty() ? std::string() : folders.front();
}

}  // namespace zrtest
