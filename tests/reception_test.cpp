// Tests of the dump reception on a fake clock with a scripted logger and the fake main frame.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <system_error>

#include "file_size_limit.h"
#include "process_routines.h"
#include "sandbox.h"
#include "scripted_port.h"
#include "serial_port.h"
#include "uZRControl.h"

namespace {

namespace fs = std::filesystem;
using uZRControl::ReceiveDump;
using uZRControl::ReceptionResult;
using zrtest::AsString;
using zrtest::PortScript;
using zrtest::ReadFileBytes;
using Action = zrtest::FakeFrame::Action;
using Progress = zrtest::FakeFrame::Progress;
using Bytes = std::vector<uint8_t>;

const char* const kReady = "PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...";
const char* const kEnd = "Übertragung beendet.";
const char* const kTimeout = "Timeaus-Fehler";
const char* const kBreak = "Abbruch durch Benutzer.";

Bytes Counting(std::size_t n, uint8_t first = 0) {
  Bytes bytes(n);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

// One reception's world: the sandbox's folder, fake clock and frame, and a scripted logger.
class Reception : public zrtest::Sandbox {
 protected:
  // Runs one reception on COM port 2 at 9600 baud with the given logger and frame actions,
  // on a clock and a frame started anew.
  ReceptionResult Run(std::vector<PortScript::Arrival> arrivals, std::vector<Action> actions = {},
                      int32_t language = 1, uint32_t clockStart = 1000) {
    Prepare(std::move(arrivals), std::move(actions), language, clockStart);
    return Receive(2, 9600);
  }
  // One reception on COM port `port` at `baud` as a job hands it its context: the frame, the
  // fake clock and the scripted logger's opener, into the dump file DumpFile().
  ReceptionResult Receive(int32_t port, int32_t baud) {
    uZRControl::JobContext context;
    context.frame = &frame_;
    context.clock = &clock_;
    context.openPort = script_->Opener();
    return ReceiveDump(context, port, baud, dumpFile_);
  }
  // The same world without running the reception.
  void Prepare(std::vector<PortScript::Arrival> arrivals, std::vector<Action> actions = {}, int32_t language = 1,
               uint32_t clockStart = 1000) {
    UseFakeClock(clockStart);
    frame_.Reset();
    frame_.Language = language;
    frame_.actions = std::move(actions);
    script_ = std::make_unique<PortScript>(clock_, std::move(arrivals));
  }

  fs::path DumpFile() const { return uGlobal::PathOf(dumpFile_); }
  // The moment at which the end pause began: the end of the loop.
  uint64_t LoopEnd() const {
    return clock_.sleeps.empty() ? UINT64_MAX : clock_.sleeps.front().at;
  }

  std::unique_ptr<PortScript> script_;
  std::string dumpFile_ = folder_.File("LUPTEMP.DAT");
};

TEST_F(Reception, EveryWayTheLoopCanEnd) {
  const struct {
    const char* name;
    std::vector<PortScript::Arrival> arrivals;
    std::vector<Action> actions;
    std::vector<std::string> lines;
    bool timedOut;
    bool userBreak;
    uint32_t stored;
  } cases[] = {
      {"time-out, nothing came", {}, {}, {kReady, kTimeout}, true, false, 0},
      {"time-out after data, no total a multiple of 10: the first count is shown",
       {{100, Counting(25)}}, {}, {kReady, "25 Byte übertragen"}, true, false, 25},
      {"time-out after data, the final count is shown",
       {{100, Counting(20)}, {300, Counting(5)}}, {}, {kReady, "20 Byte übertragen", "25 Byte übertragen"}, true,
       false, 25},
      {"Esc before any byte", {}, {{Action::kKey, 50}}, {kReady, kEnd, kBreak}, false, true, 0},
      {"Esc in the middle of a dump",
       {{100, Counting(30)}, {5000, Counting(30)}}, {{Action::kKey, 1500}},
       {kReady, "30 Byte übertragen", kEnd, kBreak}, false, true, 30},
      {"Esc in the turn that times out, nothing came",
       {}, {{Action::kDialog, 29990, 0, 20}, {Action::kKey, 29990}}, {kReady, kTimeout, kBreak}, true, true, 0},
      {"Esc in the turn that times out, after data",
       {{100, Counting(7)}}, {{Action::kDialog, 2000, 0, 200}, {Action::kKey, 2000}},
       {kReady, "7 Byte übertragen", kBreak}, true, true, 7},
      {"Esc followed by another key in the same turn goes on",
       {{100, Counting(3)}}, {{Action::kKey, 500}, {Action::kKey, 500, 'A'}}, {kReady, "3 Byte übertragen"}, true,
       false, 3},
      // The port is drained in the dialog: the bytes that came are kept, and the silence
      // after them ends the reception once the dialog is closed.
      {"a dialog that outlasts the first limit",
       {{20000, Counting(10)}}, {{Action::kDialog, 10, 0, 31000}}, {kReady, "10 Byte übertragen"}, true, false, 10},
      {"a dialog that outlasts the silence limit, the port silent meanwhile",
       {{100, Counting(4)}, {3000, Counting(4)}}, {{Action::kDialog, 200, 0, 2500}}, {kReady, "4 Byte übertragen"},
       true, false, 4},
      {"a dialog of 3 s while the logger goes on sending",
       {{100, Counting(10)}, {1000, Counting(10)}, {2000, Counting(10)}, {3000, Counting(10)}},
       {{Action::kDialog, 200, 0, 3000}}, {kReady, "10 Byte übertragen", "20 Byte übertragen", "30 Byte übertragen",
        "40 Byte übertragen"}, true, false, 40},
      {"a handler that holds the thread 3 s while bytes wait",
       {{100, Counting(10)}, {1000, Counting(10)}}, {{Action::kBusy, 200, 0, 3000}},
       {kReady, "10 Byte übertragen", "20 Byte übertragen"}, true, false, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReceptionResult result = Run(c.arrivals, c.actions);
    EXPECT_EQ(result.bytes, c.stored);
    EXPECT_EQ(result.timedOut, c.timedOut);
    EXPECT_EQ(result.userBreak, c.userBreak);
    EXPECT_EQ(frame_.lines, c.lines);
    EXPECT_EQ(ReadFileBytes(DumpFile()).size(), c.stored);
    ASSERT_EQ(clock_.sleeps.size(), 1u);
    EXPECT_EQ(clock_.sleeps[0].ms, 1000u);
    EXPECT_TRUE(script_->closed);
    EXPECT_EQ(uZRControl::ComHandle, nullptr);
  }
}

TEST_F(Reception, OpensThePortItIsGivenAndStoresEveryByteUnchanged) {
  Bytes all = Counting(256);
  const Bytes special = {0x00, 0x0D, 0x0A, 0x1A, 0x0D, 0x0A, 0x00, 0x1A};  // NUL, CR LF, Ctrl-Z
  Bytes dump = all;
  dump.insert(dump.end(), special.begin(), special.end());
  EXPECT_EQ(Run({{10, Bytes(all)}, {40, Bytes(special)}}).bytes, dump.size());
  EXPECT_EQ(script_->openedPortNr, 2);
  EXPECT_TRUE(script_->configured);
  EXPECT_EQ(script_->configuredBaud, 9600u);
  EXPECT_EQ(ReadFileBytes(DumpFile()), AsString(dump));
}

TEST_F(Reception, FirstLimitIsThirtySecondsAfterTheFileWasMade) {
  EXPECT_TRUE(Run({}).timedOut);
  // Ends at the first reading more than 30000 ms after the start; the idle waits are short.
  EXPECT_GT(LoopEnd(), 30000u);
  EXPECT_LE(LoopEnd(), 30010u);
  // And it waited instead of spinning: few turns for 30 s.
  EXPECT_LT(frame_.turns, 30000u);
}

TEST_F(Reception, SilenceLimitCountsFromTheTurnThatFoundTheBytes) {
  const struct {
    const char* name;
    std::vector<PortScript::Arrival> arrivals;
    uint64_t lastFound;
  } cases[] = {
      {"25 bytes in one turn", {{100, Counting(25)}}, 100},
      {"a pause of 1999 ms inside the dump keeps it going", {{100, Counting(5)}, {2099, Counting(5)}}, 2099},
      {"bytes that come 2001 ms later are too late", {{100, Counting(5)}, {2110, Counting(5)}}, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(Run(c.arrivals).bytes, 0u);
    EXPECT_GT(LoopEnd(), c.lastFound + 2000);
    EXPECT_LE(LoopEnd(), c.lastFound + 2010);
  }
}

TEST_F(Reception, ProgressLinesOnceAMultipleOfTenIsPassed) {
  const struct {
    const char* name;
    std::vector<PortScript::Arrival> arrivals;
    std::vector<uint32_t> reads;
    std::vector<std::string> lines;
  } cases[] = {
      {"four reads of 250",
       {{10, Counting(250)}, {200, Counting(250)}, {400, Counting(250)}, {600, Counting(250)}},
       {250, 250, 250, 250},
       {kReady, "250 Byte übertragen", "500 Byte übertragen", "750 Byte übertragen", "1000 Byte übertragen"}},
      {"2000 waiting at once are read in two turns of 1000",
       {{10, Counting(2000)}},
       {1000, 1000},
       {kReady, "1000 Byte übertragen", "2000 Byte übertragen"}},
      {"25 bytes in one read: the first count, at once", {{10, Counting(25)}}, {25}, {kReady, "25 Byte übertragen"}},
      // Reads of every size, each far enough from the one before: a line for each that passed
      // a multiple of 10, and the final count.
      {"reads of 7, 7, 1, 13, 2 and 1 bytes",
       {{10, Counting(7)}, {200, Counting(7)}, {400, Counting(1)}, {600, Counting(13)}, {800, Counting(2)},
        {1000, Counting(1)}},
       {7, 7, 1, 13, 2, 1},
       {kReady, "7 Byte übertragen", "14 Byte übertragen", "28 Byte übertragen", "30 Byte übertragen",
        "31 Byte übertragen"}},
      {"reads of 333, 1, 666 and 999 bytes",
       {{10, Counting(333)}, {200, Counting(1)}, {400, Counting(666)}, {600, Counting(999)}},
       {333, 1, 666, 999},
       {kReady, "333 Byte übertragen", "1000 Byte übertragen", "1999 Byte übertragen"}},
      // Reads that come faster than the screen can use: the count is shown at most every
      // 100 ms, the one reached when the time has come, and the last one always.
      {"a read of 11 bytes every 30 ms",
       {{10, Counting(11)}, {40, Counting(11)}, {70, Counting(11)}, {100, Counting(11)}, {130, Counting(11)},
        {160, Counting(11)}, {190, Counting(11)}, {220, Counting(11)}},
       {11, 11, 11, 11, 11, 11, 11, 11},
       {kReady, "11 Byte übertragen", "44 Byte übertragen", "77 Byte übertragen", "88 Byte übertragen"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(Run(c.arrivals).bytes, 0u);
    EXPECT_EQ(script_->readSizes, c.reads);
    EXPECT_EQ(frame_.lines, c.lines);
  }
}

TEST_F(Reception, ProgressTellsTheAnnouncedSizeOnceTheHeaderIsWhole) {
  // A header that announces a dump of 1500 bytes, arriving in three parts.
  std::array<uint32_t, uZRControl::kDirectoryEntries> entries{};
  entries[0] = 1500;
  entries[2] = 1500;
  Bytes dump = uZRControl::BuildDumpHeader(entries);
  dump.resize(1500, 0x41);
  const Bytes first(dump.begin(), dump.begin() + 1000);
  const Bytes second(dump.begin() + 1000, dump.begin() + 1023);
  const Bytes rest(dump.begin() + 1023, dump.end());
  EXPECT_EQ(Run({{10, first}, {210, second}, {410, rest}}).bytes, 1500u);
  // The size is known from the turn that completes the header on.
  EXPECT_EQ(frame_.progress, (std::vector<Progress>{{1000, 0}, {1023, 0}, {1500, 1500}}));
  EXPECT_EQ(frame_.lines,
            (std::vector<std::string>{kReady, "1000 Byte übertragen", "1023 Byte übertragen", "1500 Byte übertragen"}));

  // A header that announces nothing leaves the size unknown.
  EXPECT_EQ(Run({{10, Bytes(1100, 0)}}).bytes, 1100u);
  EXPECT_EQ(frame_.progress, (std::vector<Progress>{{1000, 0}, {1100, 0}}));
}

TEST_F(Reception, TextsByLanguage) {
  const struct {
    int32_t language;
    std::vector<std::string> timeoutLines;
    std::vector<std::string> breakLines;
  } cases[] = {
      {2, {"PC is ready to receive data... ESC to abort.", "Timeout error"},
       {"PC is ready to receive data... ESC to abort.", "10 bytes transfered", "Transfer finished.", "User break."}},
      {3, {"PC est prêt à recevoir des données... ESC pour abandonner.", "Erreur timeout"},
       {"PC est prêt à recevoir des données... ESC pour abandonner.", "10 bytes transférés", "Transfert terminé",
        "Interruption utilisateur"}},
      {0, {}, {}},  // no text for a language the program does not know
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(Run({}, {}, c.language).bytes, 0u);
    EXPECT_EQ(frame_.lines, c.timeoutLines);
    const ReceptionResult stopped = Run({{10, Counting(10)}}, {{Action::kKey, 100}}, c.language);
    EXPECT_EQ(stopped.bytes, 10u);
    EXPECT_TRUE(stopped.userBreak);
    EXPECT_EQ(frame_.lines, c.breakLines);
  }
}

TEST_F(Reception, CounterWrapEndsNothingEarly) {
  const struct {
    const char* name;
    uint32_t start;
    std::vector<PortScript::Arrival> arrivals;
    uint32_t stored;
    uint64_t limitFrom;
    uint32_t limit;
  } cases[] = {
      {"waiting across the wrap", 0xFFFFFFFFu - 5000, {}, 0, 0, 30000},
      {"receiving across the wrap", 0xFFFFFFFFu - 1000,
       {{500, Counting(10)}, {1500, Counting(10)}, {2500, Counting(10)}}, 30, 2500, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReceptionResult result = Run(c.arrivals, {}, 1, c.start);
    EXPECT_EQ(result.bytes, c.stored);
    EXPECT_TRUE(result.timedOut);
    EXPECT_GT(LoopEnd(), c.limitFrom + c.limit);
    EXPECT_LE(LoopEnd(), c.limitFrom + c.limit + 10);
  }
}

TEST_F(Reception, FailedReadCountsAsNoBytes) {
  // The read fails, but the turn found bytes waiting: the limit is now 2000 ms and the total
  // of 0 is a multiple of 10.
  Prepare({{100, Counting(5)}});
  script_->failReads = true;
  // Every turn finds the 5 bytes still waiting, so each resets the limit; Esc ends it.
  frame_.actions = {{Action::kKey, 3000}};
  const ReceptionResult result = Receive(1, 9600);
  EXPECT_EQ(result.bytes, 0u);
  EXPECT_TRUE(result.userBreak);
  ASSERT_GE(frame_.lines.size(), 2u);
  EXPECT_EQ(frame_.lines[1], "0 Byte übertragen");
  EXPECT_EQ(frame_.lines.back(), kBreak);
}

TEST_F(Reception, PortThatCannotBeOpenedIsToldAtOnceAndLeavesTheDump) {
  using uZRControl::PortFault;
  const struct {
    PortFault fault;
    int osError;
    int32_t language;
    const char* line;
  } cases[] = {
      {PortFault::kNotPresent, 2, 1, "COM7 lässt sich nicht öffnen: nicht vorhanden."},
      {PortFault::kInUse, 5, 1, "COM7 lässt sich nicht öffnen: von einem anderen Programm belegt."},
      {PortFault::kNotSerial, 25, 1, "COM7 lässt sich nicht öffnen: keine serielle Schnittstelle."},
      {PortFault::kAccessDenied, 13, 1, "COM7 lässt sich nicht öffnen: Zugriff verweigert."},
      {PortFault::kOther, 1234, 1, "COM7 lässt sich nicht öffnen: Systemfehler 1234."},
      {PortFault::kNotPresent, 2, 2, "COM7 cannot be opened: not present."},
      {PortFault::kInUse, 5, 2, "COM7 cannot be opened: in use by another program."},
      {PortFault::kNotSerial, 25, 2, "COM7 cannot be opened: not a serial port."},
      {PortFault::kOther, 1234, 2, "COM7 cannot be opened: system error 1234."},
      {PortFault::kNotPresent, 2, 3, "Impossible d'ouvrir COM7 : absent."},
      {PortFault::kInUse, 5, 3, "Impossible d'ouvrir COM7 : utilisé par un autre programme."},
      {PortFault::kNotSerial, 25, 3, "Impossible d'ouvrir COM7 : pas un port série."},
      {PortFault::kAccessDenied, 13, 3, "Impossible d'ouvrir COM7 : accès refusé."},
  };
  { std::ofstream(DumpFile(), std::ios::binary) << "an older dump"; }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Prepare({{10, Counting(10)}}, {}, c.language);
    script_->failOpen = true;
    script_->openFailure = {"COM7", c.fault, c.osError, {}};
    const ReceptionResult result = Receive(7, 9600);
    EXPECT_FALSE(result.portOpened);
    EXPECT_EQ(result.portFailure.fault, c.fault);
    EXPECT_EQ(result.bytes, 0u);
    EXPECT_EQ(script_->openedPortNr, 7);
    EXPECT_EQ(frame_.lines, (std::vector<std::string>{c.line}));
    // At once: no wait for the logger, no pause.
    EXPECT_EQ(clock_.Elapsed(), 0u);
    EXPECT_TRUE(clock_.sleeps.empty());
    EXPECT_EQ(ReadFileBytes(DumpFile()), "an older dump");
  }
}

// A device refused for lack of rights names the group that owns it and how to join it, in the
// run's language; without a group (a COM port) the reason stays as it was.
TEST(PortNotOpened, AccessDeniedNamesTheGroupToJoin) {
  using uZRControl::PortFault;
  const struct {
    int32_t language;
    std::string group;
    const char* line;
  } cases[] = {
      {1, "dialout",
       "/dev/ttyUSB0 lässt sich nicht öffnen: Zugriff verweigert; das Gerät gehört der Gruppe „dialout“: "
       "beitreten mit „sudo usermod -aG dialout $USER“, dann neu anmelden."},
      {2, "uucp",
       "/dev/ttyUSB0 cannot be opened: access denied; the device belongs to group 'uucp': join it with "
       "'sudo usermod -aG uucp $USER', then log in again."},
      {3, "dialout",
       "Impossible d'ouvrir /dev/ttyUSB0 : accès refusé ; le périphérique appartient au groupe « dialout » : "
       "rejoignez-le avec « sudo usermod -aG dialout $USER », puis reconnectez-vous."},
      {2, "", "/dev/ttyUSB0 cannot be opened: access denied."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    uZRControl::PortOpenFailure failure{"/dev/ttyUSB0", PortFault::kAccessDenied, 13, c.group};
    EXPECT_EQ(uZRControl::PortNotOpenedLine(c.language, failure), c.line);
  }
}

TEST_F(Reception, StoresAtMostTheLargestDumpAndSaysSo) {
  const uint32_t largest = uZRControl::kLargestDump;
  const struct {
    const char* name;
    uint32_t sent;
    bool full;
  } cases[] = {
      {"exactly the largest dump is a whole one", largest, false},
      {"one byte more stops it", largest + 1, true},
  };
  const std::string fullLine =
      "Empfang beendet: der Abzug hat seine größte Länge erreicht, weitere Bytes wurden nicht gespeichert.";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReceptionResult result = Run({{10, Bytes(c.sent, 0x5A)}});
    EXPECT_EQ(result.bytes, largest);
    EXPECT_EQ(result.full, c.full);
    EXPECT_EQ(result.timedOut, !c.full);
    EXPECT_EQ(fs::file_size(DumpFile()), largest);
    EXPECT_EQ(frame_.LastLine() == fullLine, c.full);
  }
  // In English and French too.
  Run({{10, Bytes(largest + 1, 0)}}, {}, 2);
  EXPECT_EQ(frame_.LastLine(), "Reception stopped: the dump reached its largest size; further bytes were not stored.");
  Run({{10, Bytes(largest + 1, 0)}}, {}, 3);
  EXPECT_EQ(frame_.LastLine(),
            "Réception arrêtée : le dump a atteint sa taille maximale ; les octets suivants n'ont pas été enregistrés.");
}

TEST_F(Reception, DrainInTheWindowKeepsTheLoopsLimitsAndFile) {
  // The window's timer drains 2000 waiting bytes inside a dialog; the file holds them in
  // order and the progress went on meanwhile.
  const Bytes first = Counting(1500, 0);
  const Bytes second = Counting(1500, 7);
  EXPECT_EQ(Run({{100, first}, {400, second}}, {{Action::kDialog, 150, 0, 1000}}).bytes, 3000u);
  Bytes both = first;
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(ReadFileBytes(DumpFile()), AsString(both));
  EXPECT_GT(frame_.backgroundRuns, 0u);
  // The task is taken away when the reception ends.
  EXPECT_FALSE(frame_.HasBackgroundTask());
  // The silence counts from the last bytes found, inside the dialog (at 400 ms).
  EXPECT_GT(LoopEnd(), 2400u);
  EXPECT_LE(LoopEnd(), 2460u);
}

TEST_F(Reception, WriteErrorInTheWindowsDrainEndsTheReceptionAfterTheDialog) {
  // The disk is full once the dump file holds 100 bytes.
  zrtest::FileSizeLimit full(100);
  if (!full.Active()) GTEST_SKIP() << "no file size limit on this system";
  Prepare({{300, Counting(1000)}}, {{Action::kDialog, 100, 0, 1000}});
  try {
    Receive(1, 9600);
    ADD_FAILURE() << "no error";
  } catch (const uGlobal::EInOutError& e) {
    EXPECT_STREQ(e.what(), "Zu wenig Speicherplatz");
  }
  EXPECT_TRUE(script_->closed);
  EXPECT_FALSE(frame_.HasBackgroundTask());
}

TEST_F(Reception, OlderDumpIsReplaced) {
  { std::ofstream(DumpFile(), std::ios::binary) << "an older dump"; }
  EXPECT_EQ(Run({}).bytes, 0u);
  EXPECT_EQ(fs::file_size(DumpFile()), 0u);
}

TEST_F(Reception, NegativeBaudRaisesAfterOpeningAndClosesThePort) {
  Prepare({});
  EXPECT_THROW(Receive(1, -9600), uGlobal::ERangeError);
  EXPECT_EQ(script_->opens, 1);
  EXPECT_FALSE(script_->configured);
  EXPECT_TRUE(script_->closed);
  EXPECT_TRUE(frame_.lines.empty());
  EXPECT_FALSE(fs::exists(DumpFile()));
}

TEST_F(Reception, DumpFileThatCannotBeMadeClosesThePortAndShowsNothing) {
  dumpFile_ = folder_.File("missing") + uGlobal::PathSeparator() + "folder" + uGlobal::PathSeparator() + "LUPTEMP.DAT";
  Prepare({{10, Counting(10)}});
  EXPECT_THROW(Receive(1, 9600), uGlobal::EInOutError);
  EXPECT_TRUE(script_->closed);
  EXPECT_TRUE(frame_.lines.empty());
  EXPECT_TRUE(clock_.sleeps.empty());
}

TEST_F(Reception, FailedWriteEndsTheReceptionWithItsError) {
  // The disk is full once the dump file holds 100 bytes.
  zrtest::FileSizeLimit full(100);
  if (!full.Active()) GTEST_SKIP() << "no file size limit on this system";
  Prepare({{10, Counting(1000)}});
  try {
    Receive(1, 9600);
    FAIL() << "no error";
  } catch (const uGlobal::EInOutError& e) {
    EXPECT_STREQ(e.what(), "Zu wenig Speicherplatz");
  }
  EXPECT_TRUE(script_->closed);
  // No end line and no pause after the error.
  EXPECT_EQ(frame_.lines, (std::vector<std::string>{kReady}));
  EXPECT_TRUE(clock_.sleeps.empty());
}

}  // namespace
