// Tests of `zuzazo read` run in-process: its usage, and its ending when no logger answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <system_error>

#include "cli.h"
#include "fake_clock.h"
#include "uZRControl.h"

namespace zuzazo {
namespace {

namespace fs = std::filesystem;

class ReadCommand : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("zr-read-" + zrtest::RunTag());
    fs::create_directories(folder_);
    uGlobal::SetScratchFolder(folder_.string());
  }
  void TearDown() override {
    uGlobal::SetScratchFolder("");
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    Console console{out_, err_};
    return RunCommandLine(args, console);
  }
  fs::path folder_;
  std::ostringstream out_, err_;
};

TEST_F(ReadCommand, BadUsage) {
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"no output name", {"read"}},
      {"two output names", {"read", "a.txt", "b.txt"}},
      {"speed that is no number", {"read", "--baud", "fast", "a.txt"}},
      {"unknown option", {"read", "--parity", "even", "a.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.args), kExitUsage);
    EXPECT_NE(err_.str().find("zuzazo read --help"), std::string::npos) << err_.str();
  }
}

TEST_F(ReadCommand, NoLoggerEndsWithTheTimeoutStatus) {
  // A port that no machine has; every reading of the clock moves it on a second, so the 30 s
  // for the first bytes pass at once.
  zrtest::FakeClock clock;
  clock.stepPerReading = 1000;
  zrtest::ClockInPlace inPlace(clock);
  const std::string output = (folder_ / "Messung.txt").string();
  EXPECT_EQ(Run({"read", "--port", "COM250", "--lang", "en", output}), kExitTimeout);
  EXPECT_EQ(out_.str(), "PC is ready to receive data... ESC to abort.\nTimeout error\n");
  EXPECT_NE(err_.str().find("no data came"), std::string::npos) << err_.str();
  // The empty dump stays as the reception left it; no table is written.
  EXPECT_TRUE(fs::exists(uGlobal::DumpFilePath()));
  EXPECT_EQ(fs::file_size(uGlobal::DumpFilePath()), 0u);
  EXPECT_FALSE(fs::exists(folder_ / "Messung000.TXT"));
  ASSERT_EQ(clock.sleeps.size(), 1u);
  EXPECT_EQ(clock.sleeps[0].ms, 1000u);
}

}  // namespace
}  // namespace zuzazo
