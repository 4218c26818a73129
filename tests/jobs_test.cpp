// Tests of the two readout jobs: what each outcome returns, shows and leaves on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "sandbox.h"
#include "scripted_port.h"
#include "uZRControl.h"

namespace uZRControl {
namespace {

namespace fs = std::filesystem;
using uGlobal::EInOutError;
using zrtest::AsString;
using zrtest::ReadFileBytes;
using zrtest::SmallRecord;
using zrtest::SmallTable;
using zrtest::WriteFileBytes;

const char* const kFinished = "Übertragung beendet.";

class JobsTest : public zrtest::Sandbox {
 protected:
  JobsTest() {
    for (std::size_t k = 0; k < 21; ++k) uGlobal::DecimalsDevice[k] = 0;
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
};

TEST_F(JobsTest, SuccessKeepsOnlyTheTables) {
  WriteFileBytes(uGlobal::DumpFilePath(), BuildDump({SmallRecord(1), SmallRecord(2)}));
  WriteFileBytes(Made("Messung001"), std::string("a file of a record's name"));
  const JobResult job = ConvertStoredDump(1, 9600, Chosen(), 1);
  EXPECT_EQ(job.outcome, JobOutcome::kDone);
  EXPECT_EQ(job.tables, (std::vector<std::string>{Made("Messung000.TXT"), Made("Messung001.TXT")}));
  EXPECT_EQ(job.header.verdict, HeaderVerdict::kAccepted);
  EXPECT_EQ(job.bytesReceived, 0u);
  EXPECT_EQ(job.dumpFile, uGlobal::DumpFilePath());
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
    const JobResult job = ConvertStoredDump(3, 19200, Chosen("x.csv"), 2);  // port and baud play no part
    EXPECT_EQ(job.outcome, JobOutcome::kDone);
    EXPECT_EQ(job.tables, std::vector<std::string>{Made("x000.CSV")});
    EXPECT_EQ(frame_.lines, c.lines);
    EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"x000.CSV"});
  }
}

TEST_F(JobsTest, NoDumpDoesNothing) {
  const JobResult job = ConvertStoredDump(1, 9600, Chosen(), 1);
  EXPECT_EQ(job.outcome, JobOutcome::kNoData);
  EXPECT_EQ(job.header.verdict, HeaderVerdict::kNoFile);
  EXPECT_TRUE(job.tables.empty());
  EXPECT_TRUE(frame_.lines.empty());
  EXPECT_TRUE(FilesOnDisk().empty());
}

TEST_F(JobsTest, RejectedDumpStaysForTheNextTry) {
  Bytes dump = BuildDump({SmallRecord(1)});
  dump[0] = 0;  // header byte 0
  WriteFileBytes(uGlobal::DumpFilePath(), dump);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    const JobResult job = ConvertStoredDump(1, 9600, Chosen(), 1);
    EXPECT_EQ(job.outcome, JobOutcome::kNotAccepted);
    EXPECT_EQ(job.header.verdict, HeaderVerdict::kByte0Zero);
    EXPECT_EQ(job.dumpFile, uGlobal::DumpFilePath());
    EXPECT_TRUE(frame_.lines.empty());
    EXPECT_EQ(ReadFileBytes(uGlobal::DumpFilePath()), AsString(dump));
    EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"LUPTEMP.DAT"});
  }
}

TEST_F(JobsTest, AcceptedDumpWithoutRecordsIsNoSuccessAndKeepsTheDump) {
  const Bytes dump = BuildDump({});
  WriteFileBytes(uGlobal::DumpFilePath(), dump);
  WriteFileBytes(uGlobal::TextFilePath(), std::string("left by an earlier job"));
  RecordFiles = {Made("alt000")};
  const JobResult job = ConvertStoredDump(1, 9600, Chosen(), 1);
  EXPECT_EQ(job.outcome, JobOutcome::kNoRecords);
  EXPECT_TRUE(job.tables.empty());
  // The front end shows what OutcomeLine says; the job shows no success.
  EXPECT_TRUE(frame_.lines.empty());
  EXPECT_EQ(OutcomeLine(1, job), "Der Dump enthält keinen Datensatz; es wurde keine Tabelle geschrieben.");
  EXPECT_TRUE(RecordFiles.empty());
  EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"LUPTEMP.DAT"});
  EXPECT_EQ(ReadFileBytes(uGlobal::DumpFilePath()), AsString(dump));
}

TEST_F(JobsTest, DumpCutInsideARecordConvertsTheWholeRecordsBeforeIt) {
  const Bytes whole = BuildDump({SmallRecord(1), SmallRecord(2), SmallRecord(3)});
  const std::size_t firstEnd = 1024 + SmallRecord(1).size();
  const std::size_t secondEnd = firstEnd + SmallRecord(2).size();
  const struct {
    const char* what;
    std::size_t size;  // bytes of the dump that are there
    int cutRecord;
    std::vector<std::string> files;  // left in the folder
  } cases[] = {
      {"in the first record", 1030, 0, {"LUPTEMP.DAT"}},
      {"right behind the header", 1024, 0, {"LUPTEMP.DAT"}},
      {"at the end of the first", firstEnd, 1, {"LUPTEMP.DAT", "M000.TXT"}},
      {"one byte short", whole.size() - 1, 2, {"LUPTEMP.DAT", "M000.TXT", "M001.TXT"}},
      {"in the second", secondEnd - 2, 1, {"LUPTEMP.DAT", "M000.TXT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : FilesOnDisk()) fs::remove(folder_.File(name));
    const Bytes dump(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size));
    WriteFileBytes(uGlobal::DumpFilePath(), dump);
    frame_.lines.clear();

    const JobResult job = ConvertStoredDump(1, 9600, Chosen("M.txt"), 1);

    EXPECT_EQ(job.outcome, JobOutcome::kCut);
    EXPECT_EQ(job.cutRecord, c.cutRecord);
    std::vector<std::string> tables;
    for (int n = 0; n < c.cutRecord; ++n) tables.push_back(Made("M00" + std::to_string(n) + ".TXT"));
    EXPECT_EQ(job.tables, tables);
    // The record files and the scratch text are gone; the dump stays as it was.
    EXPECT_EQ(FilesOnDisk(), c.files);
    EXPECT_EQ(ReadFileBytes(uGlobal::DumpFilePath()), AsString(dump));
    EXPECT_TRUE(frame_.lines.empty()) << "no success is shown";
  }
}

TEST_F(JobsTest, OutcomeLinesByLanguage) {
  JobResult cut;
  cut.outcome = JobOutcome::kCut;
  cut.cutRecord = 3;
  cut.dumpFile = "C:\\Temp\\LUPTEMP.DAT";
  JobResult cutFirst = cut;
  cutFirst.cutRecord = 0;
  JobResult none;
  none.outcome = JobOutcome::kNoRecords;
  JobResult done;
  done.outcome = JobOutcome::kDone;
  const struct {
    const JobResult& job;
    int language;
    std::string line;
  } cases[] = {
      {cut, 1, "Der Dump bricht in Datensatz 003 ab. Die Tabellen der ganzen Datensätze 000 bis 002 davor sind "
               "geschrieben. Der Dump bleibt in C:\\Temp\\LUPTEMP.DAT."},
      {cut, 2, "The dump is cut in record 003. The tables of the whole records 000 to 002 before it are written. "
               "The dump is kept in C:\\Temp\\LUPTEMP.DAT."},
      {cut, 3, "Le dump est coupé dans l'enregistrement 003. Les tables des enregistrements complets 000 à 002 sont "
               "écrites. Le dump est conservé dans C:\\Temp\\LUPTEMP.DAT."},
      {cutFirst, 1, "Der Dump bricht in Datensatz 000 ab. Davor liegt kein ganzer Datensatz: keine Tabelle "
                    "geschrieben. Der Dump bleibt in C:\\Temp\\LUPTEMP.DAT."},
      {cutFirst, 2, "The dump is cut in record 000. No whole record lies before it: no table was written. "
                    "The dump is kept in C:\\Temp\\LUPTEMP.DAT."},
      {cutFirst, 3, "Le dump est coupé dans l'enregistrement 000. Aucun enregistrement complet ne le précède : "
                    "aucune table écrite. Le dump est conservé dans C:\\Temp\\LUPTEMP.DAT."},
      {none, 2, "The dump holds no record; no table was written."},
      {none, 3, "Le dump ne contient aucun enregistrement ; aucune table n'a été écrite."},
      {cut, 0, ""},
      {none, 4, ""},
      {done, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(OutcomeLine(c.language, c.job), c.line);
  }
}

TEST_F(JobsTest, ErrorLeavesAllThatWasMade) {
  // The second record has no line feed: its conversion reads past its end.
  const Bytes dump = BuildDump({SmallRecord(1), Bytes{'k', 'a', 'p', 'u', 't', 't'}, SmallRecord(3)});
  WriteFileBytes(uGlobal::DumpFilePath(), dump);
  EXPECT_THROW(ConvertStoredDump(1, 9600, Chosen("A.txt"), 1), EInOutError);
  EXPECT_TRUE(frame_.lines.empty());
  EXPECT_EQ(FilesOnDisk(),
            (std::vector<std::string>{"A000", "A000.TXT", "A001", "A001.TXT", "LUPTEMP.DAT", "LUPTEMP2.DAT"}));
  EXPECT_EQ(ReadFileBytes(uGlobal::DumpFilePath()), AsString(dump));

  // A later job deletes only its own record files; the failed job's stay.
  WriteFileBytes(uGlobal::DumpFilePath(), BuildDump({SmallRecord(4)}));
  const JobResult later = ConvertStoredDump(1, 9600, Chosen("B.txt"), 1);
  EXPECT_EQ(later.outcome, JobOutcome::kDone);
  EXPECT_EQ(later.tables, std::vector<std::string>{Made("B000.TXT")});
  EXPECT_EQ(frame_.lines.back(), kFinished);
  EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"A000", "A000.TXT", "A001", "A001.TXT", "B000.TXT"}));
}

TEST_F(JobsTest, NoTableForAFilterIndexWithoutAFileType) {
  WriteFileBytes(uGlobal::DumpFilePath(), BuildDump({SmallRecord(1)}));
  const JobResult job = ConvertStoredDump(1, 9600, Chosen(), 3);
  EXPECT_EQ(job.outcome, JobOutcome::kDone);
  EXPECT_TRUE(job.tables.empty());
  EXPECT_TRUE(FilesOnDisk().empty());
}

// ---- The readout from the logger -----------------------------------------------------------

class ReadOutTest : public JobsTest {
 protected:
  // Runs a readout on port 2 at 9600 baud while the logger sends bytes 100 ms after the
  // start, and Esc is pressed at escAtMs (never when 0).
  JobResult ReadOut(const Bytes& bytes, const std::string& chosen, uint64_t escAtMs = 0) {
    UseFakeClock();
    std::vector<zrtest::PortScript::Arrival> arrivals;
    if (!bytes.empty()) arrivals.push_back({100, bytes});
    if (escAtMs != 0) frame_.actions.push_back({zrtest::FakeFrame::Action::kKey, escAtMs});
    script_ = std::make_unique<zrtest::PortScript>(clock_, arrivals);
    script_->InstallOpener();
    return ReadOutZuzazo(2, 9600, chosen, 2);
  }

  std::unique_ptr<zrtest::PortScript> script_;
};

TEST_F(ReadOutTest, ReceivedDumpBecomesTables) {
  const Bytes dump = BuildDump({SmallRecord(1), SmallRecord(2)});
  const JobResult job = ReadOut(dump, Chosen("Z.csv"));
  EXPECT_EQ(job.outcome, JobOutcome::kDone);
  EXPECT_EQ(job.bytesReceived, dump.size());
  EXPECT_FALSE(job.userBreak);
  EXPECT_EQ(job.tables, (std::vector<std::string>{Made("Z000.CSV"), Made("Z001.CSV")}));
  EXPECT_EQ(std::count(frame_.lines.begin(), frame_.lines.end(), kFinished), 1);
  EXPECT_EQ(frame_.LastLine(), kFinished);
  EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"Z000.CSV", "Z001.CSV"}));
  EXPECT_EQ(ReadFileBytes(Made("Z000.CSV")), SmallTable(1));
}

TEST_F(ReadOutTest, NothingReceivedEndsTheJob) {
  const struct {
    const char* what;
    uint64_t escAtMs;
    JobOutcome outcome;
    const char* lastLine;
  } cases[] = {
      {"the logger never sends", 0, JobOutcome::kTimeOut, "Timeaus-Fehler"},
      {"Esc before any byte", 500, JobOutcome::kUserBreak, "Abbruch durch Benutzer."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    frame_.Reset();
    const JobResult job = ReadOut({}, Chosen("Z.csv"), c.escAtMs);
    EXPECT_EQ(job.outcome, c.outcome);
    EXPECT_EQ(job.bytesReceived, 0u);
    EXPECT_EQ(job.header.verdict, HeaderVerdict::kNoFile) << "no header check";
    EXPECT_EQ(job.dumpFile, uGlobal::DumpFilePath());
    EXPECT_EQ(frame_.LastLine(), c.lastLine);
    EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"LUPTEMP.DAT"});
    EXPECT_EQ(ReadFileBytes(uGlobal::DumpFilePath()), "");
  }
}

TEST_F(ReadOutTest, PortThatCannotBeOpenedEndsTheJobAtOnceWithoutADump) {
  UseFakeClock();
  script_ = std::make_unique<zrtest::PortScript>(clock_, std::vector<zrtest::PortScript::Arrival>{});
  script_->failOpen = true;
  script_->openFailure = {"COM2", uZRControl::PortFault::kInUse, 5};
  script_->InstallOpener();
  const JobResult job = ReadOutZuzazo(2, 9600, Chosen("Z.csv"), 2);
  EXPECT_EQ(job.outcome, JobOutcome::kPortNotOpened);
  EXPECT_EQ(job.portFailure.port, "COM2");
  EXPECT_EQ(job.portFailure.fault, uZRControl::PortFault::kInUse);
  EXPECT_EQ(job.bytesReceived, 0u);
  EXPECT_EQ(job.header.verdict, HeaderVerdict::kNoFile) << "no header check";
  EXPECT_EQ(frame_.lines, std::vector<std::string>{"COM2 lässt sich nicht öffnen: von einem anderen Programm belegt."});
  EXPECT_EQ(clock_.Elapsed(), 0u);
  EXPECT_TRUE(FilesOnDisk().empty());
}

TEST_F(ReadOutTest, DumpBeyondTheLargestSizeIsCutAndTheJobGoesOn) {
  // A whole dump of one record, then the logger goes on sending far beyond what a dump can be.
  Bytes dump = BuildDump({SmallRecord(1)});
  dump.resize(uZRControl::kLargestDump + 1000, 0x55);
  const JobResult job = ReadOut(dump, Chosen("Z.csv"));
  EXPECT_EQ(job.outcome, JobOutcome::kDone);
  EXPECT_TRUE(job.dumpFull);
  EXPECT_EQ(job.bytesReceived, uZRControl::kLargestDump);
  EXPECT_EQ(job.tables, std::vector<std::string>{Made("Z000.CSV")});
  EXPECT_NE(std::find(frame_.lines.begin(), frame_.lines.end(),
                      "Empfang beendet: der Abzug hat seine größte Länge erreicht, weitere Bytes wurden nicht gespeichert."),
            frame_.lines.end());
}

TEST_F(ReadOutTest, EscInTheMiddleGoesOnWithWhatCame) {
  Bytes dump = BuildDump({SmallRecord(1)});
  const JobResult job = ReadOut(dump, Chosen("Z.csv"), 1000);
  EXPECT_EQ(job.outcome, JobOutcome::kDone);
  EXPECT_TRUE(job.userBreak);
  EXPECT_EQ(job.bytesReceived, dump.size());
  EXPECT_EQ(job.tables, std::vector<std::string>{Made("Z000.CSV")});
  EXPECT_EQ(frame_.LastLine(), kFinished);
}

TEST_F(ReadOutTest, RejectedDumpStays) {
  Bytes dump = BuildDump({SmallRecord(1)});
  dump[1] = dump[2] = dump[3] = 0;  // entry 0 empty
  const JobResult job = ReadOut(dump, Chosen("Z.csv"));
  EXPECT_EQ(job.outcome, JobOutcome::kNotAccepted);
  EXPECT_EQ(job.header.verdict, HeaderVerdict::kEntry0NotAbove1024);
  EXPECT_EQ(job.bytesReceived, dump.size());
  EXPECT_EQ(job.dumpFile, uGlobal::DumpFilePath());
  const std::vector<std::string> shown = frame_.lines;
  EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"LUPTEMP.DAT"});
  EXPECT_EQ(ReadFileBytes(uGlobal::DumpFilePath()), AsString(dump));
  // The debug command meets the same dump and ends the same way.
  frame_.lines.clear();
  const JobResult again = ConvertStoredDump(2, 9600, Chosen("Z.csv"), 2);
  EXPECT_EQ(again.outcome, JobOutcome::kNotAccepted);
  EXPECT_EQ(again.header.verdict, HeaderVerdict::kEntry0NotAbove1024);
  EXPECT_TRUE(frame_.lines.empty());
  EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"LUPTEMP.DAT"});
  // A reception that ends by silence shows no end line, and the job adds none.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), kFinished), 0);
}

}  // namespace
}  // namespace uZRControl
