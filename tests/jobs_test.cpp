// Tests of the two readout jobs: what each outcome shows and leaves on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dump_builder.h"
#include "fake_clock.h"
#include "recording_frame.h"
#include "scripted_port.h"
#include "uZRControl.h"

namespace uZRControl {
namespace {

namespace fs = std::filesystem;
using uGlobal::EInOutError;
using zrtest::AsString;
using zrtest::ReadFileBytes;
using zrtest::WriteFileBytes;

const char* const kFinished = "Übertragung beendet.";

using zrtest::SmallRecord;
using zrtest::SmallTable;

class JobsTest : public testing::Test {
 protected:
  void SetUp() override {
    uGlobal::FieldSeparator = ";";
    uGlobal::DecimalChar = ".";
    for (std::size_t k = 0; k < 21; ++k) uGlobal::DecimalsDevice[k] = 0;
    RecordFiles.clear();
  }

  std::string Chosen(const std::string& name = "Messung.txt") const { return folder_.File(name); }
  std::string Made(const std::string& name) const { return folder_.File(name); }
  // Every file in the test's folder, by name, sorted.
  std::vector<std::string> FilesOnDisk() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  zrtest::TempFolder folder_;
  zrtest::RecordingFrame frame_{1};
};

TEST_F(JobsTest, SuccessKeepsOnlyTheTables) {
  WriteFileBytes(uGlobal::DumpFilePath(), BuildDump({SmallRecord(1), SmallRecord(2)}));
  WriteFileBytes(Made("Messung001"), std::string("a file of a record's name"));
  ConvertStoredDump(1, 9600, Chosen(), 1);
  EXPECT_EQ(frame_.lines, std::vector<std::string>{kFinished});
  EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"Messung000.TXT", "Messung001.TXT"}));
  EXPECT_EQ(ReadFileBytes(Made("Messung001.TXT")), SmallTable(2));
  EXPECT_EQ(RecordFiles, (std::vector<std::string>{Made("Messung000"), Made("Messung001")}));
}

TEST_F(JobsTest, SuccessMessageByLanguage) {
  const struct {
    int language;
    std::vector<std::string> lines;
  } cases[] = {
      {1, {"Übertragung beendet."}},
      {2, {"Transfer finished."}},
      {3, {"Transfert terminé."}},
      {0, {}},
      {7, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    frame_.Language = c.language;
    frame_.lines.clear();
    WriteFileBytes(uGlobal::DumpFilePath(), BuildDump({SmallRecord(5)}));
    ConvertStoredDump(3, 19200, Chosen("x.csv"), 2);  // port and baud play no part
    EXPECT_EQ(frame_.lines, c.lines);
    EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"x000.CSV"});
  }
}

TEST_F(JobsTest, NoDumpDoesNothing) {
  frame_.lines = {"before"};
  ConvertStoredDump(1, 9600, Chosen(), 1);
  EXPECT_EQ(frame_.lines, std::vector<std::string>{"before"});
  EXPECT_TRUE(FilesOnDisk().empty());
}

TEST_F(JobsTest, RejectedDumpStaysForTheNextTry) {
  Bytes dump = BuildDump({SmallRecord(1)});
  dump[0] = 0;  // header byte 0
  WriteFileBytes(uGlobal::DumpFilePath(), dump);
  frame_.lines = {"before"};
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    ConvertStoredDump(1, 9600, Chosen(), 1);
    EXPECT_EQ(frame_.lines, std::vector<std::string>{"before"});
    EXPECT_EQ(ReadFileBytes(uGlobal::DumpFilePath()), AsString(dump));
    EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"LUPTEMP.DAT"});
  }
}

TEST_F(JobsTest, AcceptedDumpWithoutRecords) {
  WriteFileBytes(uGlobal::DumpFilePath(), BuildDump({}));
  WriteFileBytes(uGlobal::TextFilePath(), std::string("left by an earlier job"));
  RecordFiles = {Made("alt000")};
  ConvertStoredDump(1, 9600, Chosen(), 1);
  EXPECT_EQ(frame_.lines, std::vector<std::string>{kFinished});
  EXPECT_TRUE(RecordFiles.empty());
  EXPECT_TRUE(FilesOnDisk().empty());
}

TEST_F(JobsTest, ErrorLeavesAllThatWasMade) {
  // The second record has no line feed: its conversion reads past its end.
  const Bytes dump = BuildDump({SmallRecord(1), Bytes{'k', 'a', 'p', 'u', 't', 't'}, SmallRecord(3)});
  WriteFileBytes(uGlobal::DumpFilePath(), dump);
  frame_.lines = {"before"};
  EXPECT_THROW(ConvertStoredDump(1, 9600, Chosen("A.txt"), 1), EInOutError);
  EXPECT_EQ(frame_.lines, std::vector<std::string>{"before"});
  EXPECT_EQ(FilesOnDisk(),
            (std::vector<std::string>{"A000", "A000.TXT", "A001", "A001.TXT", "LUPTEMP.DAT", "LUPTEMP2.DAT"}));
  EXPECT_EQ(ReadFileBytes(uGlobal::DumpFilePath()), AsString(dump));

  // A later job deletes only its own record files; the failed job's stay.
  WriteFileBytes(uGlobal::DumpFilePath(), BuildDump({SmallRecord(4)}));
  ConvertStoredDump(1, 9600, Chosen("B.txt"), 1);
  EXPECT_EQ(frame_.lines.back(), kFinished);
  EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"A000", "A000.TXT", "A001", "A001.TXT", "B000.TXT"}));
}

// ---- The readout from the logger -----------------------------------------------------------

class ReadOutTest : public JobsTest {
 protected:
  void TearDown() override { SetPortOpener({}); }

  // Runs a readout on port 2 at 9600 baud while the logger sends bytes at once.
  void ReadOut(const Bytes& bytes, const std::string& chosen) {
    zrtest::FakeClock clock;
    zrtest::ScriptedFrame frame(clock, 1);
    std::vector<zrtest::PortScript::Arrival> arrivals;
    if (!bytes.empty()) arrivals.push_back({100, bytes});
    zrtest::PortScript script(clock, arrivals);
    script.InstallOpener();
    uGlobal::MainFrm = &frame;
    zrtest::ClockInPlace inPlace(clock);
    try {
      ReadOutZuzazo(2, 9600, chosen, 2);
    } catch (...) {
      uGlobal::MainFrm = &frame_;
      throw;
    }
    uGlobal::MainFrm = &frame_;
    lines = frame.lines;
  }

  std::vector<std::string> lines;
};

TEST_F(ReadOutTest, ReceivedDumpBecomesTables) {
  ReadOut(BuildDump({SmallRecord(1), SmallRecord(2)}), Chosen("Z.csv"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kFinished), 1);
  EXPECT_EQ(lines.back(), kFinished);
  EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"Z000.CSV", "Z001.CSV"}));
  EXPECT_EQ(ReadFileBytes(Made("Z000.CSV")), SmallTable(1));
}

TEST_F(ReadOutTest, NothingReceivedEndsTheJob) {
  ReadOut({}, Chosen("Z.csv"));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back(), kFinished);
  EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"LUPTEMP.DAT"});
  EXPECT_EQ(ReadFileBytes(uGlobal::DumpFilePath()), "");
}

TEST_F(ReadOutTest, RejectedDumpStays) {
  Bytes dump = BuildDump({SmallRecord(1)});
  dump[1] = dump[2] = dump[3] = 0;  // entry 0 empty
  ReadOut(dump, Chosen("Z.csv"));
  const std::vector<std::string> shown = lines;
  EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"LUPTEMP.DAT"});
  EXPECT_EQ(ReadFileBytes(uGlobal::DumpFilePath()), AsString(dump));
  // The debug command meets the same dump and ends the same way.
  frame_.lines.clear();
  ConvertStoredDump(2, 9600, Chosen("Z.csv"), 2);
  EXPECT_TRUE(frame_.lines.empty());
  EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"LUPTEMP.DAT"});
  // A reception that ends by silence shows no end line, and the job adds none.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), kFinished), 0);
}

}  // namespace
}  // namespace uZRControl
