// Tests of the two readout jobs: what each outcome returns, shows and leaves on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "dump_archive.h"
#include "files.h"
#include "folder_names.h"
#include "job_sandbox.h"
#include "process_routines.h"
#include "sandbox.h"
#include "scripted_port.h"
#include "sha256.h"
#include "uZRControl.h"
#include "workbook.h"

namespace uZRControl {
namespace {

namespace fs = std::filesystem;
using uGlobal::EInOutError;
using zrtest::AsString;
using zrtest::NamesIn;
using zrtest::ReadFileBytes;
using zrtest::SmallRecord;
using zrtest::SmallTable;
using zrtest::WriteFileBytes;

const char* const kFinished = "Übertragung beendet.";

class JobsTest : public zrtest::JobSandbox {
 protected:
  // Puts a dump into the archive as a reception stores it; the newest is the stored dump.
  std::string StoreDump(const Bytes& dump) {
    const std::string path = archive_.File("20260101-000000-COM1-" + std::to_string(1000 + ++stored_) + ".dat");
    WriteFileBytes(path, dump);
    return path;
  }
  int stored_ = 0;

  std::string Chosen(const std::string& name = "Messung.txt") const { return folder_.File(name); }
  // Every file in the test's folder, by name, sorted.
  std::vector<std::string> FilesOnDisk() const { return NamesIn(folder_.Path()); }

  // The context of a job of the test (JobContextFor), with the test's archive (Archive()).
  JobContext Context(const std::string& name, uint8_t filterIndex) {
    JobContext context = JobContextFor(name, filterIndex);
    context.archiveFolder = Archive();
    return context;
  }
  // The job on the archive's newest dump, and on the dump file dumpFile.
  JobResult Stored(const std::string& name, uint8_t filterIndex) {
    return RunJob(Context(name, filterIndex), [](const JobContext& context) { return ConvertNewestDump(context); });
  }
  JobResult FromFile(const std::string& dumpFile, const std::string& name, uint8_t filterIndex) {
    return RunJob(Context(name, filterIndex), [&](const JobContext& context) { return ConvertDump(context, dumpFile); });
  }
  // The archive that the test's jobs are handed: archive_, unless the test names another.
  std::string Archive() const { return archiveFolder_.empty() ? archive_.Path() : archiveFolder_; }
  std::string archiveFolder_;
};

TEST_F(JobsTest, SuccessKeepsOnlyTheTables) {
  const Bytes dump = BuildDump({SmallRecord(1), SmallRecord(2)});
  const std::string stored = StoreDump(dump);
  WriteFileBytes(Made("Messung001"), std::string("a file of a record's name"));
  const JobResult job = Stored(Chosen(), 1);
  EXPECT_EQ(job.outcome, JobOutcome::kDone);
  EXPECT_EQ(job.tables, (std::vector<std::string>{Made("Messung000.TXT"), Made("Messung001.TXT")}));
  EXPECT_EQ(job.header.verdict, HeaderVerdict::kAccepted);
  EXPECT_EQ(job.bytesReceived, 0u);
  EXPECT_EQ(job.dumpFile, stored);
  EXPECT_EQ(ReadFileBytes(stored), AsString(dump)) << "the stored dump stays as it was";
  EXPECT_EQ(job.jobFolder, "") << "the job folder is gone";
  EXPECT_EQ(frame_.lines, std::vector<std::string>{kFinished});
  // The user's folder gets the tables alone: a file of a record file's name is not touched,
  // since the record files lie in the job folder, which is gone.
  EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"Messung000.TXT", "Messung001", "Messung001.TXT"}));
  EXPECT_EQ(ReadFileBytes(Made("Messung001")), "a file of a record's name");
  EXPECT_EQ(ReadFileBytes(Made("Messung001.TXT")), SmallTable(2));
  ASSERT_EQ(job.recordFiles.size(), 2u);
  EXPECT_EQ(fs::path(job.recordFiles[1]).filename(), "Messung001");
  EXPECT_FALSE(fs::exists(job.recordFiles[1]));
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
    StoreDump(BuildDump({SmallRecord(5)}));
    const JobResult job = ConvertStoredDump(3, 19200, Chosen("x.csv"), 2);  // port and baud play no part
    EXPECT_EQ(job.outcome, JobOutcome::kDone);
    EXPECT_EQ(job.tables, std::vector<std::string>{Made("x000.CSV")});
    EXPECT_EQ(frame_.lines, c.lines);
    EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"x000.CSV"});
  }
}

TEST_F(JobsTest, NoDumpDoesNothing) {
  const JobResult job = Stored(Chosen(), 1);
  EXPECT_EQ(job.outcome, JobOutcome::kNoData);
  EXPECT_EQ(job.header.verdict, HeaderVerdict::kNoFile);
  EXPECT_TRUE(job.tables.empty());
  EXPECT_TRUE(frame_.lines.empty());
  EXPECT_TRUE(FilesOnDisk().empty());
}

TEST_F(JobsTest, RejectedDumpStaysForTheNextTry) {
  Bytes dump = BuildDump({SmallRecord(1)});
  dump[0] = 0;  // header byte 0
  const std::string stored = StoreDump(dump);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    const JobResult job = Stored(Chosen(), 1);
    EXPECT_EQ(job.outcome, JobOutcome::kNotAccepted);
    EXPECT_EQ(job.header.verdict, HeaderVerdict::kByte0Zero);
    EXPECT_EQ(job.dumpFile, stored);
    EXPECT_TRUE(frame_.lines.empty());
    EXPECT_EQ(ReadFileBytes(stored), AsString(dump));
    EXPECT_TRUE(FilesOnDisk().empty());
  }
}

TEST_F(JobsTest, AcceptedDumpWithoutRecordsIsNoSuccessAndKeepsTheDump) {
  const Bytes dump = BuildDump({});
  const std::string stored = StoreDump(dump);
  RecordFiles = {Made("alt000")};
  const JobResult job = ConvertStoredDump(1, 9600, Chosen(), 1);
  EXPECT_EQ(job.outcome, JobOutcome::kNoRecords);
  EXPECT_TRUE(job.tables.empty());
  // The front end shows what OutcomeLine says; the job shows no success.
  EXPECT_TRUE(frame_.lines.empty());
  EXPECT_EQ(OutcomeLine(1, job), "Der Abzug enthält keinen Datensatz; es wurde keine Tabelle geschrieben.");
  EXPECT_TRUE(RecordFiles.empty());
  EXPECT_TRUE(FilesOnDisk().empty()) << "the job folder is gone";
  EXPECT_EQ(job.jobFolder, "");
  EXPECT_EQ(job.dumpFile, stored);
  EXPECT_EQ(ReadFileBytes(stored), AsString(dump));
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
      {"in the first record", 1030, 0, {}},
      {"right behind the header", 1024, 0, {}},
      {"at the end of the first", firstEnd, 1, {"M000.TXT"}},
      {"one byte short", whole.size() - 1, 2, {"M000.TXT", "M001.TXT"}},
      {"in the second", secondEnd - 2, 1, {"M000.TXT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : FilesOnDisk()) fs::remove(folder_.File(name));
    const Bytes dump(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size));
    const std::string stored = StoreDump(dump);
    frame_.lines.clear();

    const JobResult job = FromFile(stored, Chosen("M.txt"), 1);

    EXPECT_EQ(job.outcome, JobOutcome::kCut);
    EXPECT_EQ(job.cutRecord, c.cutRecord);
    std::vector<std::string> tables;
    for (int n = 0; n < c.cutRecord; ++n) tables.push_back(Made("M00" + std::to_string(n) + ".TXT"));
    EXPECT_EQ(job.tables, tables);
    // The job folder with the record files and the scratch text is gone; the dump stays as
    // it was, and the outcome names it.
    EXPECT_EQ(FilesOnDisk(), c.files);
    EXPECT_EQ(job.jobFolder, "");
    EXPECT_EQ(job.dumpFile, stored);
    EXPECT_EQ(ReadFileBytes(stored), AsString(dump));
    EXPECT_NE(OutcomeLine(2, job).find("The dump is kept in " + stored + "."), std::string::npos);
    EXPECT_TRUE(frame_.lines.empty()) << "no success is shown";
  }
}

// A device record of three rows, of one, two and one value, each row but the last ended by a
// marker: heading (3 bytes), row 0 (6), marker, row 1 (8), marker, row 2 (6).
Bytes ThreeRowRecord(const std::string& heading) {
  return BuildRecord(heading, RecordKind::kDevice,
                     {{12, 30, {RawValue(10)}}, {12, 31, {RawValue(20), RawValue(-3)}}, {12, 32, {RawValue(40)}}});
}

// The first `lines` lines of a table, each with its CR LF.
std::string FirstLines(const std::string& table, std::size_t lines) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < lines; ++n) end = table.find("\r\n", end) + 2;
  return table.substr(0, end);
}

TEST_F(JobsTest, CutRecordsWholeRowsGoIntoATableOfTheirOwn) {
  const Bytes whole = BuildDump({ThreeRowRecord("R0"), ThreeRowRecord("R1")});
  const std::size_t recordSize = ThreeRowRecord("R0").size();
  // The tables of the whole dump: the lines that the cut record's table takes its own from.
  const std::string stored = StoreDump(whole);
  ASSERT_EQ(FromFile(stored, Chosen("M.txt"), 1).outcome, JobOutcome::kDone);
  const std::string table0 = ReadFileBytes(Made("M000.TXT"));
  const std::string table1 = ReadFileBytes(Made("M001.TXT"));
  ASSERT_EQ(FirstLines(table0, 5), table0) << "heading, caption and three rows";
  const struct {
    const char* what;
    int record;          // the record the dump ends in
    std::size_t into;    // bytes of it that are there
    int rows;            // its whole rows in the cut table; -1: no cut table
  } cases[] = {
      {"in the first record, inside its last row", 0, 3 + 8 + 10 + 3, 2},
      {"in a later record, inside its second row", 1, 3 + 8 + 5, 1},
      {"right behind the marker of a row", 1, 3 + 8, 1},
      {"right behind the marker of the second row", 0, 3 + 8 + 10, 2},
      {"behind a row's values, before its marker", 1, 3 + 6, -1},
      {"inside the first row", 0, 3 + 4, -1},
      {"inside the heading", 1, 2, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : FilesOnDisk()) fs::remove(folder_.File(name));
    const std::size_t size = 1024 + static_cast<std::size_t>(c.record) * recordSize + c.into;
    const Bytes dump(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));

    const JobResult job = FromFile(StoreDump(dump), Chosen("M.txt"), 1);

    ASSERT_EQ(job.outcome, JobOutcome::kCut);
    EXPECT_EQ(job.cutRecord, c.record);
    const std::string cutTable = Made("M00" + std::to_string(c.record) + "-cut.TXT");
    std::vector<std::string> files;
    if (c.record == 1) files.push_back("M000.TXT");
    if (c.rows >= 0) files.push_back("M00" + std::to_string(c.record) + "-cut.TXT");
    EXPECT_EQ(FilesOnDisk(), files);
    // The tables of the whole records are those of the whole dump, byte for byte, and the cut
    // table is not among them.
    EXPECT_EQ(job.tables, c.record == 1 ? std::vector<std::string>{Made("M000.TXT")} : std::vector<std::string>{});
    if (c.record == 1) {
      EXPECT_EQ(ReadFileBytes(Made("M000.TXT")), table0);
    }
    ASSERT_EQ(job.records.size(), static_cast<std::size_t>(c.record) + 1);
    EXPECT_EQ(job.records.back().table, "");
    if (c.rows < 0) {
      EXPECT_EQ(job.records.back().cutTable, "");
      EXPECT_EQ(CutTableOf(job), "");
      EXPECT_EQ(OutcomeLine(2, job).find("whole rows"), std::string::npos);
      continue;
    }
    EXPECT_EQ(job.records.back().cutTable, cutTable);
    EXPECT_EQ(CutTableOf(job), cutTable);
    // Heading, caption and the whole rows, as the record's table has them.
    EXPECT_EQ(ReadFileBytes(cutTable), FirstLines(c.record == 0 ? table0 : table1, 2 + static_cast<std::size_t>(c.rows)));
    EXPECT_NE(OutcomeLine(2, job).find("The whole rows of record 00" + std::to_string(c.record) + " are in " +
                                       cutTable + ". The dump is kept in "),
              std::string::npos);
  }
}

TEST_F(JobsTest, CutTableNamesAreFixedAndNoWholeRecordsTable) {
  const struct {
    std::string name;
    int number;
    uint8_t filterIndex;
    std::string table;
  } cases[] = {
      {"C:\\Daten\\Messung.txt", 7, 1, "C:\\Daten\\Messung007-cut.TXT"},
      {"/daten/m.csv", 297, 2, "/daten/m297-cut.CSV"},
      {"/daten/m.txt", 0, 3, ""},  // the workbook: no tables of records
      {"/daten/m.txt", 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(CutTableFileName(c.name, c.number, c.filterIndex), c.table);
    // A whole record's table of any name ends in its three digits.
    if (!c.table.empty()) {
      EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(c.table[c.table.size() - 5])));
    }
  }
}

TEST_F(JobsTest, OutcomeLinesByLanguage) {
  JobResult cut;
  cut.outcome = JobOutcome::kCut;
  cut.cutRecord = 3;
  cut.dumpFile = "C:\\Temp\\LUPTEMP.DAT";
  JobResult cutFirst = cut;
  cutFirst.cutRecord = 0;
  JobResult cutRows = cut;
  cutRows.records.resize(4);
  cutRows.records[3].number = 3;
  cutRows.records[3].cutTable = "C:\\M003-cut.TXT";
  JobResult cutFirstRows = cutFirst;
  cutFirstRows.records.resize(1);
  cutFirstRows.records[0].cutTable = "C:\\M000-cut.TXT";
  JobResult none;
  none.outcome = JobOutcome::kNoRecords;
  JobResult done;
  done.outcome = JobOutcome::kDone;
  const struct {
    const JobResult& job;
    int language;
    std::string line;
  } cases[] = {
      {cut, 1, "Der Abzug bricht in Datensatz 003 ab. Die Tabellen der ganzen Datensätze 000 bis 002 davor sind "
               "geschrieben. Der Abzug bleibt in C:\\Temp\\LUPTEMP.DAT."},
      {cut, 2, "The dump is cut in record 003. The tables of the whole records 000 to 002 before it are written. "
               "The dump is kept in C:\\Temp\\LUPTEMP.DAT."},
      {cut, 3, "Le dump est coupé dans l'enregistrement 003. Les tables des enregistrements complets 000 à 002 sont "
               "écrites. Le dump est conservé dans C:\\Temp\\LUPTEMP.DAT."},
      {cutFirst, 1, "Der Abzug bricht in Datensatz 000 ab. Davor liegt kein ganzer Datensatz: keine Tabelle "
                    "geschrieben. Der Abzug bleibt in C:\\Temp\\LUPTEMP.DAT."},
      {cutFirst, 2, "The dump is cut in record 000. No whole record lies before it: no table was written. "
                    "The dump is kept in C:\\Temp\\LUPTEMP.DAT."},
      {cutFirst, 3, "Le dump est coupé dans l'enregistrement 000. Aucun enregistrement complet ne le précède : "
                    "aucune table écrite. Le dump est conservé dans C:\\Temp\\LUPTEMP.DAT."},
      {cutRows, 1, "Der Abzug bricht in Datensatz 003 ab. Die Tabellen der ganzen Datensätze 000 bis 002 davor sind "
                   "geschrieben. Die ganzen Zeilen des Datensatzes 003 stehen in C:\\M003-cut.TXT. Der Abzug bleibt in "
                   "C:\\Temp\\LUPTEMP.DAT."},
      {cutRows, 2, "The dump is cut in record 003. The tables of the whole records 000 to 002 before it are written. "
                   "The whole rows of record 003 are in C:\\M003-cut.TXT. The dump is kept in C:\\Temp\\LUPTEMP.DAT."},
      {cutRows, 3, "Le dump est coupé dans l'enregistrement 003. Les tables des enregistrements complets 000 à 002 "
                   "sont écrites. Les lignes complètes de l'enregistrement 003 sont dans C:\\M003-cut.TXT. Le dump "
                   "est conservé dans C:\\Temp\\LUPTEMP.DAT."},
      {cutFirstRows, 1, "Der Abzug bricht in Datensatz 000 ab. Davor liegt kein ganzer Datensatz. Die ganzen Zeilen "
                        "des Datensatzes 000 stehen in C:\\M000-cut.TXT. Der Abzug bleibt in C:\\Temp\\LUPTEMP.DAT."},
      {cutFirstRows, 2, "The dump is cut in record 000. No whole record lies before it. The whole rows of record 000 "
                        "are in C:\\M000-cut.TXT. The dump is kept in C:\\Temp\\LUPTEMP.DAT."},
      {cutFirstRows, 3, "Le dump est coupé dans l'enregistrement 000. Aucun enregistrement complet ne le précède. "
                        "Les lignes complètes de l'enregistrement 000 sont dans C:\\M000-cut.TXT. Le dump est "
                        "conservé dans C:\\Temp\\LUPTEMP.DAT."},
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

TEST_F(JobsTest, KeptAfterErrorLinesByLanguage) {
  JobResult both;
  both.dumpFile = "C:\\Archiv\\d.dat";
  both.jobFolder = "C:\\Temp\\job-1";
  JobResult dumpOnly = both;
  dumpOnly.jobFolder.clear();
  JobResult folderOnly = both;
  folderOnly.dumpFile.clear();
  const JobResult nothing;
  const struct {
    const JobResult& job;
    int language;
    std::string line;
  } cases[] = {
      {both, 1, "Der Abzug bleibt in C:\\Archiv\\d.dat. Die Dateien des Auftrags bleiben in C:\\Temp\\job-1."},
      {both, 2, "The dump is kept in C:\\Archiv\\d.dat. The job's files stay in C:\\Temp\\job-1."},
      {both, 3, "Le dump est conservé dans C:\\Archiv\\d.dat. Les fichiers de la tâche restent dans C:\\Temp\\job-1."},
      {dumpOnly, 2, "The dump is kept in C:\\Archiv\\d.dat."},
      {folderOnly, 2, "The job's files stay in C:\\Temp\\job-1."},
      {nothing, 1, ""},
      {both, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(KeptAfterErrorLine(c.language, c.job), c.line);
  }
}

TEST_F(JobsTest, ErrorLeavesAllThatWasMade) {
  // The second record has no line feed: its conversion reads past its end.
  const Bytes dump = BuildDump({SmallRecord(1), Bytes{'k', 'a', 'p', 'u', 't', 't'}, SmallRecord(3)});
  const std::string stored = StoreDump(dump);
  EXPECT_THROW(Stored(Chosen("A.txt"), 1), EInOutError);
  EXPECT_TRUE(frame_.lines.empty());
  // The whole table made before stays; the cut one never appears. The job folder stays with
  // the record files, beside its lock file, and the job's result names it; it keeps no copy
  // of the dump, which the archive holds.
  const std::string kept = failedJob_.jobFolder;
  ASSERT_FALSE(kept.empty());
  const std::string keptName = fs::path(kept).filename().string();
  EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"A000.TXT", keptName, keptName + ".lock"}));
  EXPECT_EQ(NamesIn(kept), (std::vector<std::string>{"A000", "A001"}));
  EXPECT_EQ(ReadFileBytes(kept + "/A000"), AsString(SmallRecord(1)));
  EXPECT_EQ(ReadFileBytes(kept + "/A001"), "kaputt");
  EXPECT_EQ(ReadFileBytes(stored), AsString(dump));
  EXPECT_EQ(failedJob_.dumpFile, stored);
  EXPECT_EQ(KeptAfterErrorLine(2, failedJob_), "The dump is kept in " + stored + ". The job's files stay in " + kept + ".");

  // A later job works in a folder of its own and touches nothing of the failed one.
  StoreDump(BuildDump({SmallRecord(4)}));
  const JobResult later = Stored(Chosen("B.txt"), 1);
  EXPECT_EQ(later.outcome, JobOutcome::kDone);
  EXPECT_EQ(later.tables, std::vector<std::string>{Made("B000.TXT")});
  EXPECT_EQ(frame_.lines.back(), kFinished);
  EXPECT_EQ(FilesOnDisk(), (std::vector<std::string>{"A000.TXT", "B000.TXT", keptName, keptName + ".lock"}));
  EXPECT_TRUE(fs::exists(kept + "/A001"));
}

TEST_F(JobsTest, NoTableForAFilterIndexWithoutAFileType) {
  StoreDump(BuildDump({SmallRecord(1)}));
  const JobResult job = Stored(Chosen(), 4);
  EXPECT_EQ(job.outcome, JobOutcome::kDone);
  EXPECT_TRUE(job.tables.empty());
  EXPECT_TRUE(FilesOnDisk().empty());
}

// ---- What a job returns: every record it met --------------------------------------------------

// A record as a test expects it in a job's result.
struct ExpectedRecord {
  int number;
  RecordKind kind;
  const char* table;       // file name in the test's folder; "" for none
  const char* whyNoTable;  // the start of why not; "" with a table
};

TEST_F(JobsTest, ResultNamesEveryRecordWithItsTableOrWhyNot) {
  const Bytes device = SmallRecord(1);
  const Bytes diagnosis = BuildRecord("D1", RecordKind::kDiagnosis, {{1, 2, {RawValue(5)}}});
  const Bytes unknown = BuildUnknownRecord("U1", 'X', "body");
  const Bytes three = BuildDump({device, diagnosis, unknown});
  Bytes rejected = three;
  rejected[0] = 0;  // header byte 0
  const struct {
    const char* what;
    Bytes dump;
    uint8_t filterIndex;
    JobOutcome outcome;
    std::vector<ExpectedRecord> records;
  } cases[] = {
      {"done",
       three,
       1,
       JobOutcome::kDone,
       {{0, RecordKind::kDevice, "R000.TXT", ""},
        {1, RecordKind::kDiagnosis, "R001.TXT", ""},
        {2, RecordKind::kUnknown, "R002.TXT", ""}}},
      {"done, no table type", BuildDump({device}), 0, JobOutcome::kDone,
       {{0, RecordKind::kDevice, "", "the table type makes no table"}}},
      // The dump ends two bytes into the diagnosis record: its heading is not whole.
      {"cut",
       Bytes(three.begin(), three.begin() + static_cast<std::ptrdiff_t>(1024 + device.size() + 2)),
       2,
       JobOutcome::kCut,
       {{0, RecordKind::kDevice, "R000.CSV", ""}, {1, RecordKind::kUnknown, "", "the dump ends inside it"}}},
      // The dump ends behind the diagnosis record's type byte: its kind is known.
      {"cut behind the type byte",
       Bytes(three.begin(), three.begin() + static_cast<std::ptrdiff_t>(1024 + device.size() + 4)),
       2,
       JobOutcome::kCut,
       {{0, RecordKind::kDevice, "R000.CSV", ""}, {1, RecordKind::kDiagnosis, "", "the dump ends inside it"}}},
      {"not accepted", rejected, 1, JobOutcome::kNotAccepted, {}},
      {"no record", BuildDump({}), 1, JobOutcome::kNoRecords, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : FilesOnDisk()) fs::remove(folder_.File(name));
    WriteFileBytes(Made("dump.bin"), c.dump);
    const JobResult job = FromFile(Made("dump.bin"), Chosen("R.txt"), c.filterIndex);
    EXPECT_EQ(job.outcome, c.outcome);
    ASSERT_EQ(job.records.size(), c.records.size());
    std::vector<std::string> tables;
    for (std::size_t n = 0; n < c.records.size(); ++n) {
      SCOPED_TRACE(n);
      const RecordResult& got = job.records[n];
      const ExpectedRecord& want = c.records[n];
      EXPECT_EQ(got.number, want.number);
      EXPECT_EQ(got.kind, want.kind);
      const std::string table = *want.table ? Made(want.table) : std::string();
      EXPECT_EQ(got.table, table);
      if (!table.empty()) {
        tables.push_back(table);
        EXPECT_TRUE(fs::exists(table));
      }
      EXPECT_EQ(got.whyNoTable.rfind(want.whyNoTable, 0), 0u) << got.whyNoTable;
      EXPECT_EQ(got.whyNoTable.empty(), !table.empty());
      // The job folder went after the job, and the record files with it.
      EXPECT_EQ(got.recordFile, "");
    }
    EXPECT_EQ(job.tables, tables) << "the tables are those of the records";
  }
}

TEST_F(JobsTest, ErrorCarriesWhatTheJobDidUpToIt) {
  // The second record has no line feed: its conversion reads past its end.
  const Bytes dump = BuildDump({SmallRecord(1), Bytes{'k', 'a', 'p', 'u', 't', 't'}, SmallRecord(3)});
  WriteFileBytes(Made("dump.bin"), dump);
  zrtest::FakeFrame own(2);
  JobContext context = Context(Chosen("A.txt"), 1);
  context.frame = &own;
  context.tables.language = 2;
  std::optional<EJobFailed> failed;
  try {
    ConvertDump(context, Made("dump.bin"));
  } catch (const EJobFailed& e) {
    failed.emplace(e);
  }
  ASSERT_TRUE(failed.has_value());
  // The error's own text, and the error itself to raise again.
  EXPECT_EQ(std::string(failed->what()), EInOutError(EInOutError::kReadPastEnd).what());
  EXPECT_THROW(failed->Raise(), EInOutError);
  const JobResult& job = failed->Job();
  EXPECT_EQ(job.dumpFile, Made("dump.bin"));
  ASSERT_FALSE(job.jobFolder.empty());
  // No copy of the dump that the user still has stays in the folder.
  EXPECT_FALSE(fs::exists(job.jobFolder + "/LUPTEMP.DAT"));
  EXPECT_EQ(ReadFileBytes(Made("dump.bin")), AsString(dump));
  EXPECT_EQ(job.tables, std::vector<std::string>{Made("A000.TXT")});
  ASSERT_EQ(job.records.size(), 2u) << "the records met, the one it failed in last";
  EXPECT_EQ(job.records[0].table, Made("A000.TXT"));
  EXPECT_EQ(job.records[0].recordFile, job.jobFolder + uGlobal::PathSeparator() + "A000");
  EXPECT_EQ(job.records[1].number, 1);
  EXPECT_EQ(job.records[1].table, "");
  EXPECT_EQ(job.records[1].recordFile, job.jobFolder + uGlobal::PathSeparator() + "A001");
  EXPECT_EQ(ReadFileBytes(job.records[1].recordFile), "kaputt");
  EXPECT_EQ(job.records[1].whyNoTable, std::string("error: ") + failed->what());
  EXPECT_EQ(KeptAfterErrorLine(2, job), "The dump is kept in " + Made("dump.bin") + ". The job's files stay in " +
                                            job.jobFolder + ".");
  // Nothing went to the process's frame: the job has its own.
  EXPECT_TRUE(frame_.lines.empty());
}

TEST_F(JobsTest, TheWorkbooksTypeWritesTheWorkbookInPlaceOfTheTables) {
  // The records before a cut are whole and get their sheets; a dump without records, none.
  const Bytes whole = BuildDump({SmallRecord(1), SmallRecord(2)});
  const struct {
    const char* what;
    Bytes dump;
    JobOutcome outcome;
    bool workbook;
  } cases[] = {
      {"a whole dump", whole, JobOutcome::kDone, true},
      {"a dump cut in its second record", Bytes(whole.begin(), whole.end() - 2), JobOutcome::kCut, true},
      {"a dump without records", BuildDump({}), JobOutcome::kNoRecords, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Made("Messung.xlsx"));
    StoreDump(c.dump);
    const JobResult job = Stored(Made("Messung.txt"), kWorkbookFilterIndex);
    EXPECT_EQ(job.outcome, c.outcome);
    const std::vector<std::string> made = c.workbook ? std::vector<std::string>{"Messung.xlsx"} : std::vector<std::string>{};
    EXPECT_EQ(FilesOnDisk(), made);
    EXPECT_EQ(job.tables, c.workbook ? std::vector<std::string>{Made("Messung.xlsx")} : std::vector<std::string>{});
    if (c.workbook) {
      EXPECT_EQ(zrtest::ReadFileBytes(Made("Messung.xlsx")).substr(0, 2), "PK");  // a zip, as a workbook is
    }
  }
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
    return Read(*script_, chosen);
  }
  // A readout on port 2 at 9600 baud, on the fake clock, of the logger that script plays.
  JobResult Read(zrtest::PortScript& script, const std::string& chosen) {
    JobContext context = Context(chosen, 2);
    context.clock = &clock_;
    context.openPort = script.Opener();
    context.port = 2;
    context.baud = 9600;
    return RunJob(context, [](const JobContext& readout) { return ReadOutLogger(readout); });
  }

  std::unique_ptr<zrtest::PortScript> script_;
};

TEST_F(ReadOutTest, JobTakesItsCollaboratorsFromItsContext) {
  // The process's own stay as the sandbox set them: frame_ as MainFrm, the system's clock, the
  // default opener, folder_ and archive_. The job is handed others and uses those alone.
  clock_.Reset(1000);
  zrtest::FakeFrame own(2);
  own.clock = &clock_;
  zrtest::TempFolder jobs;
  zrtest::TempFolder archive;
  const Bytes dump = BuildDump({SmallRecord(1)});
  zrtest::PortScript script(clock_, {{100, dump}});
  JobContext context;
  context.frame = &own;
  context.clock = &clock_;
  context.openPort = [&script](int32_t portNr, PortOpenFailure& failure) {
    script.openedPortNr = portNr;
    failure.port = "COM" + std::to_string(portNr);
    return script.Open();
  };
  context.jobFolders = jobs.Path();
  context.archiveFolder = archive.Path();
  context.archiveKeep = 5;

  context.tables = TableRequest{Chosen("K.txt"), ProcessTableSettings(1), 2};
  context.port = 4;
  context.baud = 9600;
  const JobResult job = ReadOutLogger(context);

  EXPECT_EQ(job.outcome, JobOutcome::kDone);
  EXPECT_EQ(script.openedPortNr, 4);
  EXPECT_EQ(own.LastLine(), "Transfer finished.");
  EXPECT_TRUE(frame_.lines.empty());
  EXPECT_EQ(ListArchive(archive.Path()).size(), 1u);
  EXPECT_EQ(fs::path(job.dumpFile).parent_path(), fs::path(archive.Path()));
  EXPECT_TRUE(ListArchive(ArchiveFolder()).empty()) << "the process's archive is not touched";
  EXPECT_EQ(ReadFileBytes(Made("K000.TXT")), "R1\r\nrecord: orvi ZR\r\n01:02;1\r\n");
  EXPECT_TRUE(fs::is_empty(jobs.Path())) << "its job folder was made there and is gone";
}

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
  // The dump is kept in the archive, with a sidecar that tells what became of it.
  const std::vector<ArchiveEntry> entries = ListArchive(Archive());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(job.dumpFile, entries[0].dumpFile);
  EXPECT_EQ(ReadFileBytes(entries[0].dumpFile), AsString(dump));
  const ArchiveSidecar sidecar = LoadSidecar(entries[0]);
  EXPECT_EQ(sidecar.size, dump.size());
  EXPECT_EQ(sidecar.baud, 9600);
  // Named after the port as its opener named it.
  EXPECT_EQ(sidecar.port, "COM2");
  EXPECT_EQ(entries[0].name.substr(entries[0].name.size() - 5), "-COM2") << entries[0].name;
  EXPECT_EQ(sidecar.verdict, "header accepted");
  EXPECT_EQ(sidecar.outcome, "converted");
  EXPECT_EQ(sidecar.tables, job.tables);
  EXPECT_EQ(sidecar.sha256, uGlobal::Sha256::HexOf(dump.data(), dump.size()));
  EXPECT_EQ(sidecar.settings.size(), std::size(uGlobal::kSettings));
}

TEST_F(ReadOutTest, SidecarListsTheCutRecordsTableBehindThoseOfTheWholeRecords) {
  // The logger stops inside record 001, behind the marker of its second row.
  const Bytes whole = BuildDump({SmallRecord(1), ThreeRowRecord("R1")});
  const Bytes dump(whole.begin(), whole.end() - 6);
  const JobResult job = ReadOut(dump, Chosen("Z.csv"));
  ASSERT_EQ(job.outcome, JobOutcome::kCut);
  EXPECT_EQ(job.tables, std::vector<std::string>{Made("Z000.CSV")});
  EXPECT_EQ(CutTableOf(job), Made("Z001-cut.CSV"));
  EXPECT_EQ(ReadFileBytes(Made("Z001-cut.CSV")), "R1\r\nDatensatz: orvi ZR\r\n12:30;10\r\n12:31;20;-3\r\n");
  const std::vector<ArchiveEntry> entries = ListArchive(Archive());
  ASSERT_EQ(entries.size(), 1u);
  const ArchiveSidecar sidecar = LoadSidecar(entries[0]);
  EXPECT_EQ(sidecar.outcome, "cut in record 001");
  EXPECT_EQ(sidecar.tables, (std::vector<std::string>{Made("Z000.CSV"), Made("Z001-cut.CSV")}));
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
    EXPECT_EQ(job.dumpFile, "") << "nothing to keep";
    EXPECT_EQ(frame_.LastLine(), c.lastLine);
    EXPECT_TRUE(FilesOnDisk().empty()) << "the job folder is gone";
    EXPECT_TRUE(ListArchive(Archive()).empty()) << "an empty dump is not archived";
  }
}

TEST_F(ReadOutTest, PortThatCannotBeOpenedEndsTheJobAtOnceWithoutADump) {
  UseFakeClock();
  script_ = std::make_unique<zrtest::PortScript>(clock_, std::vector<zrtest::PortScript::Arrival>{});
  script_->failOpen = true;
  script_->openFailure = {"COM2", uZRControl::PortFault::kInUse, 5, {}};
  const JobResult job = Read(*script_, Chosen("Z.csv"));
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
  ASSERT_EQ(ListArchive(Archive()).size(), 1u);
  EXPECT_EQ(job.dumpFile, ListArchive(Archive())[0].dumpFile);
  EXPECT_EQ(LoadSidecar(ListArchive(Archive())[0]).outcome, "not accepted");
  const std::vector<std::string> shown = frame_.lines;
  EXPECT_TRUE(FilesOnDisk().empty());
  EXPECT_EQ(ReadFileBytes(job.dumpFile), AsString(dump));
  // The debug command meets the same dump and ends the same way.
  frame_.lines.clear();
  const JobResult again = Stored(Chosen("Z.csv"), 2);
  EXPECT_EQ(again.outcome, JobOutcome::kNotAccepted);
  EXPECT_EQ(again.header.verdict, HeaderVerdict::kEntry0NotAbove1024);
  EXPECT_TRUE(frame_.lines.empty());
  EXPECT_TRUE(FilesOnDisk().empty());
  EXPECT_EQ(ReadFileBytes(job.dumpFile), AsString(dump));
  // A reception that ends by silence shows no end line, and the job adds none.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), kFinished), 0);
}

TEST_F(ReadOutTest, ArchiveKeepsTheNewestDumpsOfEveryKind) {
  uGlobal::ArchiveSize = 2;
  Bytes rejected = BuildDump({SmallRecord(2)});
  rejected[0] = 0;
  const Bytes dumps[] = {BuildDump({SmallRecord(1)}), rejected, BuildDump({SmallRecord(3)})};
  for (const Bytes& dump : dumps) {
    frame_.Reset();
    ReadOut(dump, Chosen("Z.csv"));
  }
  const std::vector<ArchiveEntry> entries = ListArchive(Archive());
  ASSERT_EQ(entries.size(), 2u) << "the oldest went once the third was stored";
  EXPECT_EQ(ReadFileBytes(entries[0].dumpFile), AsString(dumps[2]));
  EXPECT_EQ(ReadFileBytes(entries[1].dumpFile), AsString(dumps[1]));
  EXPECT_EQ(LoadSidecar(entries[1]).verdict, "header byte 0 is 0");
  EXPECT_EQ(LoadSidecar(entries[0]).outcome, "converted");

  // The stored-dump job takes the newest and leaves the archive as it was.
  const JobResult again = Stored(Chosen("Y.txt"), 1);
  EXPECT_EQ(again.outcome, JobOutcome::kDone);
  EXPECT_EQ(again.dumpFile, entries[0].dumpFile);
  EXPECT_EQ(ListArchive(Archive()).size(), 2u);
}

TEST_F(ReadOutTest, ArchiveThatCannotTakeTheDumpStopsNoTable) {
  // The archive's folder cannot be made where it is named: the job converts from its own copy,
  // which stays in its folder as the only one, alone, and the job says so.
  WriteFileBytes(archive_.File("plain file"), std::string("not a folder"));
  const struct {
    const char* what;
    std::string archive;
  } cases[] = {
      {"a file holds the archive's name", archive_.File("plain file")},
      {"a file holds the name of a folder above it", archive_.File("plain file") + "/archive"},
  };
  const Bytes dump = BuildDump({SmallRecord(1), SmallRecord(2)});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    frame_.Reset();
    archiveFolder_ = c.archive;
    const JobResult job = ReadOut(dump, Chosen("Z.csv"));
    EXPECT_EQ(job.outcome, JobOutcome::kDone);
    EXPECT_EQ(job.tables, (std::vector<std::string>{Made("Z000.CSV"), Made("Z001.CSV")}));
    EXPECT_EQ(ReadFileBytes(Made("Z001.CSV")), SmallTable(2));
    EXPECT_NE(job.archiveError.find(archive_.File("plain file")), std::string::npos) << job.archiveError;
    ASSERT_FALSE(job.jobFolder.empty()) << "the only copy stays";
    EXPECT_EQ(job.dumpFile, job.jobFolder + uGlobal::PathSeparator() + "LUPTEMP.DAT");
    EXPECT_EQ(ReadFileBytes(job.dumpFile), AsString(dump));
    EXPECT_EQ(NamesIn(job.jobFolder), std::vector<std::string>{"LUPTEMP.DAT"}) << "the folder holds the dump alone";
    EXPECT_EQ(frame_.LastLine(), kFinished);
    EXPECT_EQ(ArchiveWarningLine(2, job),
              "The dump could not be archived (" + job.archiveError + "); its only copy is " + job.dumpFile + ".");
    EXPECT_EQ(ReadFileBytes(archive_.File("plain file")), "not a folder");
    fs::remove_all(job.jobFolder);
  }
}

TEST_F(ReadOutTest, ArchiveFoldersAreMadeAsNeeded) {
  const std::string archive = archive_.File("a") + uGlobal::PathSeparator() + "b" + uGlobal::PathSeparator() + "archive";
  archiveFolder_ = archive;
  const Bytes dump = BuildDump({SmallRecord(1)});
  const JobResult job = ReadOut(dump, Chosen("Z.csv"));
  EXPECT_EQ(job.outcome, JobOutcome::kDone);
  EXPECT_EQ(job.archiveError, "");
  EXPECT_EQ(job.jobFolder, "");
  ASSERT_EQ(ListArchive(Archive()).size(), 1u);
  EXPECT_EQ(ReadFileBytes(ListArchive(Archive())[0].dumpFile), AsString(dump));
  EXPECT_EQ(ArchiveWarningLine(1, job), "");
}

// A frame that, when the job tells that it converted the dump, puts a folder with a file in
// it where the archive's sidecar is: the sidecar's update after the tables cannot succeed.
class SidecarBreakingFrame : public zrtest::FakeFrame {
 public:
  using FakeFrame::FakeFrame;
  std::string archive;
  std::string broken;
  void SetStatusLine(const std::string& text) override {
    FakeFrame::SetStatusLine(text);
    if (text != kFinished || !broken.empty()) return;
    const std::vector<ArchiveEntry> entries = ListArchive(archive);
    if (entries.empty()) return;
    broken = entries[0].sidecarFile;
    fs::remove(broken);
    fs::create_directory(broken);
    WriteFileBytes(fs::path(broken) / "inside", std::string("x"));
  }
};

TEST_F(ReadOutTest, SidecarThatCannotBeUpdatedLeavesTheOutcomeAndIsNamed) {
  UseFakeClock();
  SidecarBreakingFrame frame(1);
  frame.clock = &clock_;
  frame.archive = archive_.Path();
  const Bytes dump = BuildDump({SmallRecord(1)});
  zrtest::PortScript script(clock_, {{100, dump}});
  JobContext context = Context(Chosen("Z.txt"), 1);
  context.frame = &frame;
  context.clock = &clock_;
  context.openPort = script.Opener();
  context.tables.language = 1;
  context.port = 2;
  context.baud = 9600;
  const JobResult job = ReadOutLogger(context);
  ASSERT_FALSE(frame.broken.empty());
  EXPECT_EQ(job.outcome, JobOutcome::kDone);
  EXPECT_EQ(job.tables, std::vector<std::string>{Made("Z000.TXT")});
  EXPECT_EQ(job.dumpFile, ListArchive(Archive())[0].dumpFile) << "the dump is archived";
  EXPECT_EQ(job.archiveError, "");
  EXPECT_NE(job.sidecarError.find(frame.broken), std::string::npos) << job.sidecarError;
  EXPECT_EQ(ArchiveWarningLine(2, job),
            "The dump's sidecar in the archive was not brought up to date (" + job.sidecarError + ").");
  EXPECT_EQ(job.jobFolder, "");
}

// The sidecar holds each record's first and last row in ISO 8601: by its heading's date, by the
// settings' start for one without, "" for one of no rows or no start; none at all when no
// record's start is known.
TEST_F(ReadOutTest, SidecarTellsEachRecordsPeriod) {
  UseFakeClock();
  const Bytes dated = BuildRecord("Messung 2024-12-31 23:50", RecordKind::kDevice,
                                  zrtest::Rows({{23, 50}, {0, 0}, {0, 10}}, {{1}, {2}, {3}}));
  const Bytes undated = BuildRecord("Lager", RecordKind::kDiagnosis, zrtest::Rows({{9, 0}, {9, 30}}, {{4}, {5}}));
  const Bytes dump = BuildDump({dated, undated, BuildRecord("Fremd", RecordKind::kUnknown, {})});
  const struct {
    const char* what;
    const char* start;
    std::vector<std::string> starts, ends;
  } cases[] = {
      {"no start in the settings", "", {"2024-12-31T23:50", "", ""}, {"2025-01-01T00:10", "", ""}},
      {"a start in the settings", "14.05.2024 08:00", {"2024-12-31T23:50", "2024-05-14T09:00", ""},
       {"2025-01-01T00:10", "2024-05-14T09:30", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zrtest::PortScript script(clock_, {{clock_.Elapsed() + 100, dump}});
    JobContext context = Context(Chosen("P.txt"), 1);
    context.clock = &clock_;
    context.openPort = [&](int32_t, PortOpenFailure&) { return script.Open(); };
    TableSettings settings = context.tables.settings;
    settings.start = c.start;
    context.tables = TableRequest{Chosen("P.txt"), settings, 1};
    context.port = 4;
    context.baud = 9600;
    const JobResult job = ReadOutLogger(context);
    ASSERT_EQ(job.outcome, JobOutcome::kDone);
    const std::vector<ArchiveEntry> entries = ListArchive(Archive());
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const ArchiveEntry& e) {
      return uGlobal::FileNamePart(e.dumpFile) == uGlobal::FileNamePart(job.dumpFile);
    });
    ASSERT_NE(entry, entries.end());
    const ArchiveSidecar sidecar = LoadSidecar(*entry);
    EXPECT_EQ(sidecar.recordStarts, c.starts);
    EXPECT_EQ(sidecar.recordEnds, c.ends);
    ASSERT_EQ(job.records.size(), 3u);
    EXPECT_EQ(job.records[0].start, c.starts[0]);
    EXPECT_EQ(job.records[1].end, c.ends[1]);
  }
}

TEST_F(ReadOutTest, SidecarTellsTheSettingsTheRunUsed) {
  // The stored settings say one thing; the run was given others, and the sidecar holds those.
  uGlobal::ComPortNr = 1;
  uGlobal::BaudRate = 9600;
  uGlobal::FilterIndex = 1;
  uGlobal::FieldSeparator = ";";
  uGlobal::InterfaceLanguage = 1;
  UseFakeClock();
  const Bytes dump = BuildDump({SmallRecord(1)});
  std::unique_ptr<zrtest::PortScript> script;
  JobContext context = Context(Chosen("Q.csv"), 2);
  context.clock = &clock_;
  context.archiveKeep = 7;
  const struct {
    const char* what;
    std::string opened;  // as the opener names the port
    std::string port;    // COMPort/Nr in the sidecar
    std::string device;  // COMPort/Pfad in the sidecar
  } cases[] = {
      {"a port by its number", "COM4", "4", ""},
      {"a device", "/dev/ttyUSB9", "/dev/ttyUSB9", "/dev/ttyUSB9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    script = std::make_unique<zrtest::PortScript>(clock_, std::vector<zrtest::PortScript::Arrival>{{clock_.Elapsed() + 100, dump}});
    context.openPort = [&](int32_t, PortOpenFailure& failure) {
      failure.port = c.opened;
      return script->Open();
    };
    TableSettings settings = ProcessTableSettings(2);
    settings.fieldSeparator = "|";
    settings.columnNamesDevice = "Temperatur [°C];Feuchte [%]";
    context.tables = TableRequest{Chosen("Q.csv"), settings, 3};
    context.port = 4;
    context.baud = 19200;
    const JobResult job = ReadOutLogger(context);
    ASSERT_EQ(job.outcome, JobOutcome::kDone);
    // Both runs store within one second, so the entry is found by its dump, not by its place
    // in the list (the names of the same second sort by the port's part, which differs by
    // platform).
    const std::vector<ArchiveEntry> entries = ListArchive(Archive());
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const ArchiveEntry& e) {
      return uGlobal::FileNamePart(e.dumpFile) == uGlobal::FileNamePart(job.dumpFile);
    });
    ASSERT_NE(entry, entries.end()) << job.dumpFile;
    const ArchiveSidecar sidecar = LoadSidecar(*entry);
    EXPECT_EQ(sidecar.port, c.opened);
    EXPECT_EQ(sidecar.baud, 19200);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"COMPort/Nr", c.port},
        {"COMPort/Baudrate", "19200"},
        {"SaveDialog/FilterIndex", "2"},
        {"SaveDialog/LastFile", Chosen("Q.csv")},
        {"Kommatabelle/D", settings.decimalsDiagnosisText},
        {"Kommatabelle/ZR", settings.decimalsDeviceText},
        {"Format/Trennzeichen", "|"},
        {"Format/Dezimalzeichen", settings.decimalChar},
        {"Fenster/Sprache", "3"},
        {"Archiv/Anzahl", "7"},
        {"Spaltennamen/Geraet", "Temperatur [°C];Feuchte [%]"},
        {"Spaltennamen/Diagnose", ""},
        {"COMPort/Pfad", c.device},
        {"Datum/Beginn", ""},
        {"Kanaele/Profil", ""},
        {"Profile/Name1", ""},
        {"Profile/Geraet1", ""},
        {"Profile/Diagnose1", ""},
        {"Profile/Name2", ""},
        {"Profile/Geraet2", ""},
        {"Profile/Diagnose2", ""},
        {"Profile/Name3", ""},
        {"Profile/Geraet3", ""},
        {"Profile/Diagnose3", ""},
        {"Kanaele/DeltaH", "83.144"},
    };
    EXPECT_EQ(sidecar.settings, expected);
  }
}

TEST_F(ReadOutTest, LineThatHangsUpEndsTheReceptionAtOnce) {
  const struct {
    const char* what;
    bool bytesFirst;
    JobOutcome outcome;
    const char* sidecarOutcome;  // nullptr: nothing archived
  } cases[] = {
      {"before any byte", false, JobOutcome::kLineLost, nullptr},
      {"in the middle of a record", true, JobOutcome::kCut, "line lost, cut in record 001"},
  };
  Bytes dump = BuildDump({SmallRecord(1), SmallRecord(2)});
  dump.resize(dump.size() - 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    frame_.Reset();
    UseFakeClock();
    std::vector<zrtest::PortScript::Arrival> arrivals;
    if (c.bytesFirst) arrivals.push_back({100, dump});
    zrtest::PortScript script(clock_, arrivals);
    script.hangUpAtMs = 500;
    const JobResult job = Read(script, Chosen("H.csv"));
    EXPECT_EQ(job.outcome, c.outcome);
    EXPECT_LT(clock_.Elapsed(), 2000u) << "no limit waited out";
    EXPECT_NE(std::find(frame_.lines.begin(), frame_.lines.end(), "Verbindung zum Logger unterbrochen: die Leitung ist weg."),
              frame_.lines.end());
    EXPECT_EQ(std::count(frame_.lines.begin(), frame_.lines.end(), std::string("Timeaus-Fehler")), 0);
    if (!c.sidecarOutcome) {
      EXPECT_TRUE(ListArchive(Archive()).empty());
      EXPECT_EQ(job.dumpFile, "");
      continue;
    }
    ASSERT_FALSE(ListArchive(Archive()).empty());
    EXPECT_EQ(LoadSidecar(ListArchive(Archive())[0]).outcome, c.sidecarOutcome);
  }
}

TEST_F(JobsTest, NoTableReplacesTheDumpBeingConverted) {
  // The dump bears the name of one of the tables, or a second name of it does: the job is
  // refused before anything is written, and the user's file stays as it was.
  const Bytes dump = BuildDump({SmallRecord(1), SmallRecord(2)});
  const struct {
    const char* what;
    std::string dumpName;   // where the dump lies
    std::string hardLink;   // a second name of it; "" for none
    std::string chosen;
    uint8_t filterIndex;
    std::string refused;    // the table that would have been the dump
  } cases[] = {
      {"the first table's name", "M000.TXT", "", "M.txt", 1, "M000.TXT"},
      {"the second table's name", "M001.CSV", "", "M.csv", 2, "M001.CSV"},
      {"a second name of the dump", "dump.bin", "M001.TXT", "M.txt", 1, "M001.TXT"},
      {"the workbook's name", "M.xlsx", "", "M.txt", kWorkbookFilterIndex, "M.xlsx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(folder_.Path())) fs::remove_all(entry.path());
    WriteFileBytes(Made(c.dumpName), dump);
    if (!c.hardLink.empty()) fs::create_hard_link(Made(c.dumpName), Made(c.hardLink));
    const std::vector<std::string> before = FilesOnDisk();
    EXPECT_THROW(FromFile(Made(c.dumpName), Chosen(c.chosen), c.filterIndex), ETableIsTheDump);
    EXPECT_EQ(failedJob_.tableIsTheDump, Made(c.refused));
    EXPECT_EQ(ReadFileBytes(Made(c.dumpName)), AsString(dump));
    EXPECT_EQ(FilesOnDisk(), before) << "nothing written, no job folder left";
    EXPECT_EQ(failedJob_.jobFolder, "");
    EXPECT_EQ(KeptAfterErrorLine(2, failedJob_), "The table " + Made(c.refused) +
                                                  " would be the dump being converted; nothing was written, another "
                                                  "name will do. The dump is kept in " + Made(c.dumpName) + ".");
  }
}

TEST_F(JobsTest, OlderTablesOfTheNameAreKeptAndNamed) {
  // An earlier run of four records wrote M000 to M003, and one cut in its third record the
  // table of that record's whole rows; this dump has two, or is cut in its second: the older
  // tables stay as they are, and the job names those it did not write, never its own.
  Bytes cut = BuildDump({SmallRecord(1), SmallRecord(2)});
  cut.pop_back();
  const struct {
    const char* what;
    Bytes dump;
    std::vector<std::string> older;
    std::string line;  // English
  } cases[] = {
      {"two whole records", BuildDump({SmallRecord(1), SmallRecord(2)}), {"M002.TXT", "M002-cut.TXT", "M003.TXT"},
       "Beside them lie 3 older tables of this name that this run did not write: " + Made("M002.TXT") + " to " +
           Made("M003.TXT") + "."},
      {"cut in the second", cut, {"M001.TXT", "M002.TXT", "M002-cut.TXT", "M003.TXT"},
       "Beside them lie 4 older tables of this name that this run did not write: " + Made("M001.TXT") + " to " +
           Made("M003.TXT") + "."},
      {"four records", BuildDump({SmallRecord(1), SmallRecord(2), SmallRecord(3), SmallRecord(4)}), {"M002-cut.TXT"},
       "Beside them lies an older table of this name that this run did not write: " + Made("M002-cut.TXT") + "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(fs::path(Made("M001-cut.TXT")));  // of the case before
    for (const char* name : {"M000.TXT", "M001.TXT", "M002.TXT", "M002-cut.TXT", "M003.TXT"}) {
      WriteFileBytes(Made(name), std::string("older"));
    }
    WriteFileBytes(Made("dump.bin"), c.dump);
    const JobResult job = FromFile(Made("dump.bin"), Chosen("M.txt"), 1);
    std::vector<std::string> older;
    for (const std::string& name : c.older) older.push_back(Made(name));
    EXPECT_EQ(job.olderTables, older);
    for (const std::string& table : older) EXPECT_EQ(ReadFileBytes(table), "older");
    EXPECT_EQ(OlderTablesLine(2, job), c.line);
  }
  JobResult one;
  one.olderTables = {Made("M009.TXT")};
  EXPECT_EQ(OlderTablesLine(1, one),
            "Daneben liegt eine ältere Tabelle dieses Namens, die dieser Lauf nicht geschrieben hat: " + Made("M009.TXT") + ".");
}

TEST_F(JobsTest, GivenDumpIsTakenUpToTheLargestALoggerSends) {
  // Longer than the largest dump: the job takes that much and says so; a file that is
  // missing is no dump.
  Bytes dump = BuildDump({SmallRecord(1)});
  dump.resize(kLargestDump + 5000, 0x55);
  WriteFileBytes(Made("long.bin"), dump);
  const JobResult job = FromFile(Made("long.bin"), Chosen("L.txt"), 1);
  EXPECT_EQ(job.outcome, JobOutcome::kDone);
  EXPECT_TRUE(job.dumpFull);
  EXPECT_EQ(fs::file_size(Made("long.bin")), dump.size());
  const std::string taken = std::to_string(kLargestDump);
  EXPECT_EQ(TakenInPartLine(1, job), "Die Datei ist länger, als ein Abzug des Datenloggers sein kann; umgewandelt wurden "
                                     "ihre ersten " + taken + " Bytes.");
  EXPECT_EQ(TakenInPartLine(2, job), "The file is longer than a logger's dump can be; its first " + taken +
                                         " bytes were converted.");
  EXPECT_EQ(TakenInPartLine(3, job), "Le fichier est plus long qu'un dump de l'enregistreur ; ses " + taken +
                                         " premiers octets ont été convertis.");
  EXPECT_EQ(TakenInPartLine(0, job), "");
  // A reception that reached the largest size says so itself; a dump within it, nothing.
  JobResult received = job;
  received.bytesReceived = kLargestDump + 1;
  EXPECT_EQ(TakenInPartLine(1, received), "");
  WriteFileBytes(Made("short.bin"), BuildDump({SmallRecord(1)}));
  EXPECT_EQ(TakenInPartLine(1, FromFile(Made("short.bin"), Chosen("S.txt"), 1)), "");

  const JobResult missing = FromFile(Made("fehlt.bin"), Chosen("L.txt"), 1);
  EXPECT_EQ(missing.outcome, JobOutcome::kNoData);
  EXPECT_EQ(missing.jobFolder, "");
}

}  // namespace
}  // namespace uZRControl
