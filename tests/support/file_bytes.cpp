// Whole files for the tests.
#include "file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace zrtest {

namespace fs = std::filesystem;

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  // Binary mode keeps Windows from writing "\n" as "\r\n".
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failing ASSERT_TRUE leaves only this function; the calling test runs on unless it checks for
  // the failure.
  ASSERT_TRUE(out.good()) << "cannot write " << path.string();
}

void WriteFileBytes(const fs::path& path, const uZRControl::Bytes& bytes) {
  WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // EXPECT_TRUE, since ASSERT_TRUE cannot be used in a function that returns a value.
  EXPECT_TRUE(in.good()) << "cannot read " << path.string();
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zrtest
