// Tests of the console frame's live progress line and of the size a dump's header announces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "console_frame.h"
#include "dump_format.h"
#include "fake_clock.h"

namespace zuzazo {
namespace {

TEST(ConsoleProgress, Text) {
  const struct {
    const char* name;
    uint32_t total, receivingMs, sinceLastMs;
    bool anyData;
    uint32_t announced;
    const char* text;
  } cases[] = {
      {"waiting for the logger", 0, 0, 12400, false, 0, "0 bytes, waiting for the logger 12 s"},
      {"receiving, header not in yet", 960, 1000, 0, true, 0, "960 bytes, 960 B/s, last byte 0.0 s ago"},
      {"first turn with data", 25, 0, 300, true, 0, "25 bytes, 0 B/s, last byte 0.3 s ago"},
      {"share of the announced size", 5000, 5000, 1500, true, 20000,
       "5000 bytes, 1000 B/s, last byte 1.5 s ago, 25 % of 20000"},
      {"more than announced", 30000, 1000, 0, true, 20000, "30000 bytes, 30000 B/s, last byte 0.0 s ago, 150 % of 20000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConsoleFrame::ProgressText(c.total, c.receivingMs, c.sinceLastMs, c.anyData, c.announced), c.text);
  }
}

TEST(ConsoleProgress, AnnouncedSizeIsTheLargestRecordEnd) {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / ("zr-announced-" + zrtest::RunTag() + ".dat");
  std::array<uint32_t, uZRControl::kDirectoryEntries> entries{};
  entries[0] = 1400;  // the end of the last record
  entries[2] = 1100;  // record 0
  entries[3] = 1400;  // record 1
  const uZRControl::Bytes header = uZRControl::BuildDumpHeader(entries);
  const struct {
    const char* name;
    std::size_t bytes;
    uint32_t announced;
  } cases[] = {
      {"whole header", header.size(), 1400},
      {"header cut short", 1000, 0},
      {"nothing", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream out(file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(c.bytes));
    }
    EXPECT_EQ(AnnouncedDumpSize(file.string()), c.announced);
  }
  std::error_code ignored;
  fs::remove(file, ignored);
  EXPECT_EQ(AnnouncedDumpSize(file.string()), 0u);
}

TEST(ConsoleFrameLines, StatusLinesStandOnLinesOfTheirOwn) {
  std::ostringstream out;
  {
    ConsoleFrame frame(out);
    frame.SetStatusLine("PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...");
    frame.SetStatusLine("10 Byte übertragen");
    frame.ProcessPendingMessages();  // no live line unless asked for
  }
  EXPECT_EQ(out.str(), "PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...\n10 Byte übertragen\n");
}

}  // namespace
}  // namespace zuzazo
