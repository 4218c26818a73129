// Tests of the console frame: its status lines and its live progress line.
#include <gtest/gtest.h>

#include <sstream>

#include "console_frame.h"
#include "sandbox.h"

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

class ConsoleFrameProgress : public zrtest::Sandbox {};

TEST_F(ConsoleFrameProgress, ProgressLinesAndTheLiveLine) {
  UseFakeClock();
  std::ostringstream out;
  ConsoleFrame frame(out);
  frame.Language = 2;
  frame.ShowLiveProgress(true);
  clock_.Advance(3000);
  frame.ProcessPendingMessages();
  EXPECT_EQ(out.str(), "\r\x1b[K0 bytes, waiting for the logger 3 s");

  // Progress that has a progress line prints it where the live line stood.
  out.str("");
  clock_.Advance(1000);
  frame.SetProgress(1000, 0);
  EXPECT_EQ(out.str(), "\r\x1b[K1000 bytes transfered\n");
  out.str("");
  clock_.Advance(500);
  frame.SetProgress(2005, 4000);
  EXPECT_EQ(out.str(), "") << "2005 has no progress line";
  clock_.Advance(1500);
  frame.ProcessPendingMessages();
  EXPECT_EQ(out.str(), "\r\x1b[K2005 bytes, 445 B/s, last byte 1.5 s ago, 50 % of 4000");

  // Without a terminal the console shows the progress lines alone.
  std::ostringstream plain;
  ConsoleFrame quiet(plain);
  quiet.Language = 1;
  quiet.ShowLiveProgress(false);
  quiet.SetProgress(20, 0);
  quiet.SetProgress(25, 0);
  quiet.ProcessPendingMessages();
  EXPECT_EQ(plain.str(), "20 Byte übertragen\n");
}

}  // namespace
}  // namespace zuzazo
