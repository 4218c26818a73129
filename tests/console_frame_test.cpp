// Tests of the console frame: its status lines and its live progress line.
#include <gtest/gtest.h>

#include <sstream>

#include "cli_run.h"
#include "console_frame.h"

namespace zuzazo {
namespace {

TEST(ConsoleProgress, Text) {
  const struct {
    const char* name;
    int32_t language;
    uint32_t total, receivingMs, sinceLastMs;
    bool anyData;
    uint32_t announced;
    const char* text;
  } cases[] = {
      {"waiting for the logger", 2, 0, 0, 12400, false, 0, "0 bytes, waiting for the logger 12 s"},
      {"receiving, header not in yet", 2, 960, 1000, 0, true, 0, "960 bytes, 960 B/s, last byte 0.0 s ago"},
      {"first turn with data", 2, 25, 0, 300, true, 0, "25 bytes, 0 B/s, last byte 0.3 s ago"},
      {"share of the announced size", 2, 5000, 5000, 1500, true, 20000,
       "5000 bytes, 1000 B/s, last byte 1.5 s ago, 25 % of 20000"},
      {"more than announced", 2, 30000, 1000, 0, true, 20000,
       "30000 bytes, 30000 B/s, last byte 0.0 s ago, 150 % of 20000"},
      {"German, waiting", 1, 0, 0, 12400, false, 0, "0 Byte, warte auf den Logger 12 s"},
      {"German, with a decimal comma", 1, 5000, 5000, 1500, true, 20000,
       "5000 Byte, 1000 B/s, letztes Byte vor 1,5 s, 25 % von 20000"},
      {"French", 3, 5000, 5000, 1500, true, 5000,
       "5000 octets, 1000 o/s, dernier octet il y a 1,5 s, 100 % de 5000"},
      {"French, waiting", 3, 0, 0, 2000, false, 0, "0 octets, attente de l'enregistreur 2 s"},
      {"any other language is English", 7, 10, 1000, 12345, true, 0, "10 bytes, 10 B/s, last byte 12.3 s ago"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConsoleFrame::ProgressText(c.language, c.total, c.receivingMs, c.sinceLastMs, c.anyData, c.announced),
              c.text);
  }
}

TEST(ConsoleFrameLines, StatusLinesStandOnLinesOfTheirOwn) {
  std::ostringstream out;
  {
    ConsoleFrame frame(out, uZRControl::SystemClock());
    frame.SetStatusLine("PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...");
    frame.SetStatusLine("10 Byte übertragen");
    frame.ProcessPendingMessages();  // no live line unless asked for
  }
  EXPECT_EQ(out.str(), "PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...\n10 Byte übertragen\n");
}

class ConsoleFrameProgress : public zrtest::CliSandbox {};

TEST_F(ConsoleFrameProgress, ProgressLinesAndTheLiveLine) {
  UseFakeClock();
  std::ostringstream out;
  ConsoleFrame frame(out, clock_);
  frame.Language = 2;
  frame.ShowLiveProgress(true);
  clock_.Advance(3000);
  frame.ProcessPendingMessages();
  EXPECT_EQ(out.str(), "\r\x1b[K0 bytes, waiting for the logger 3 s");

  // The window's byte-count lines are not printed: the live line tells the same.
  out.str("");
  clock_.Advance(1000);
  frame.SetProgress(1000, 0);
  EXPECT_EQ(out.str(), "");
  clock_.Advance(500);
  frame.SetProgress(2005, 4000);
  EXPECT_EQ(out.str(), "");
  clock_.Advance(1500);
  frame.ProcessPendingMessages();
  EXPECT_EQ(out.str(), "\r\x1b[K2005 bytes, 445 B/s, last byte 1.5 s ago, 50 % of 4000");

  // A whole dump: the live line ends at 100 % with its last figures and stays above the news.
  out.str("");
  clock_.Advance(100);
  frame.SetProgress(4000, 4000);
  clock_.Advance(2000);
  frame.SetStatusLine("Transfer finished.");
  EXPECT_EQ(out.str(), "\r\x1b[K4000 bytes, 655 B/s, last byte 2.0 s ago, 100 % of 4000\nTransfer finished.\n");

  // Without a terminal the console shows no progress at all, and quiet not even the news.
  std::ostringstream plain;
  ConsoleFrame piped(plain, clock_);
  piped.Language = 1;
  piped.ShowLiveProgress(false);
  piped.SetProgress(20, 0);
  piped.ProcessPendingMessages();
  piped.SetStatusLine("Übertragung beendet.");
  EXPECT_EQ(plain.str(), "Übertragung beendet.\n");
  std::ostringstream silent;
  ConsoleFrame quiet(silent, clock_);
  quiet.SetQuiet(true);
  quiet.ShowLiveProgress(true);
  quiet.SetProgress(20, 40);
  clock_.Advance(1000);
  quiet.ProcessPendingMessages();
  quiet.SetStatusLine("Übertragung beendet.");
  EXPECT_EQ(silent.str(), "");
}

// Waiting in vain leaves no live line behind: the news stands alone.
TEST_F(ConsoleFrameProgress, ALiveLineWithoutDataIsWipedForTheNews) {
  UseFakeClock();
  std::ostringstream out;
  ConsoleFrame frame(out, clock_);
  frame.Language = 1;
  frame.ShowLiveProgress(true);
  clock_.Advance(30000);
  frame.ProcessPendingMessages();
  frame.SetStatusLine("Timeaus-Fehler");
  EXPECT_EQ(out.str(), "\r\x1b[K0 Byte, warte auf den Logger 30 s\r\x1b[KTimeaus-Fehler\n");
}

}  // namespace
}  // namespace zuzazo
