// The job folders that jobs left in a scratch folder, for the tests that look at what a job kept.
#pragma once

#include <string>
#include <vector>

namespace zrtest {

// Full names of the job folders ("job-…", folders only: not their lock files) directly in
// scratch, sorted; none when scratch does not exist.
std::vector<std::string> JobFoldersLeft(const std::string& scratch);

// The one job folder left in scratch; "" when there is none, and a failure of the test when
// there are more.
std::string JobFolderLeft(const std::string& scratch);

}  // namespace zrtest
