// Tests of the readout's workbook: read back with openpyxl (Debian's python3-openpyxl) and held
// against the tables that the same run wrote, cell by cell, with its charts read from its parts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "process_routines.h"
#include "sandbox.h"
#include "uZRControl.h"
#include "record_timing.h"
#include "workbook.h"

#ifndef ZR_SOURCE_DIR
// Must be a string literal: Check joins it to "/tests/workbook_check.py" by literal concatenation.
// The fallback "." finds the script only when the test runs from the source root.
#define ZR_SOURCE_DIR "."
#endif

namespace uZRControl {
namespace {

namespace fs = std::filesystem;
using zrtest::ReadFileBytes;
using zrtest::Rows;
using zrtest::WriteFileBytes;

// Debian's interpreter, which has openpyxl; the one first on PATH may be another.
constexpr const char* kPython = "/usr/bin/python3";

std::string Json(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // Six characters of the escape and the terminator need seven bytes.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Json(const std::vector<std::string>& texts) {
  std::string out = "[";
  // A length above 1 means that an item already stands behind the bracket. This holds for an empty
  // text too, as its two quotes are written all the same.
  for (const std::string& t : texts) out += (out.size() > 1 ? "," : "") + Json(t);
  return out + "]";
}

// The output and exit status of a command.
std::pair<std::string, int> RunCommand(const std::string& command) {
  // Standard error joins the output, so that a Python traceback ends up in the failure message of
  // the test.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {"popen failed", -1};
  std::string out;
  char chunk[4096];
  // Read until the end before pclose, so that the command can't block on a full pipe or fail
  // writing to a closed one.
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  // pclose gives a wait status, not an exit code. A command ended by a signal has no exit code and
  // gives -1, which no caller takes for success.
  const int status = pclose(pipe);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// For the shell that popen starts: blanks and characters such as $ in a path stay literal. The
// path must hold no single quote of its own.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// What one record of a case must give in the workbook.
struct Sheet {
  std::string name;                // the sheet's name
  std::vector<std::string> names;  // the header's column names (device and diagnosis)
  int series = 0;                  // series of its chart; none: no chart
};

// Runs one dump through two writers, ConvertFile for the text tables and WriteWorkbookOfDumpFile
// for the workbook, and lets a Python script compare them. The folder and the frame come from the
// Sandbox.
class WorkbookTest : public zrtest::Sandbox {
 protected:
  // The cases are filled in by position, so the order of the fields counts. A new field belongs at
  // the end with a default, as cutBytes has, or every case must be changed.
  struct Case {
    const char* what;
    int32_t language;
    const char* separator;
    const char* decimalChar;
    const char* decimalsDevice;
    const char* decimalsDiagnosis;
    const char* namesDevice;
    const char* namesDiagnosis;
    std::vector<Bytes> records;
    // One per record and in the records' order, unknown, empty and cut ones included: Check pairs
    // sheet, table and record by index.
    std::vector<Sheet> sheets;
    std::vector<std::string> header;  // "Tag", "Zeit" in the case's language
    std::size_t cutBytes = 0;         // bytes taken off the dump's end: the last record is cut
  };

  // Converts the case's dump into tables as the stored-dump job does and writes its workbook
  // with the same settings; then the checker holds the one against the other.
  void Check(const Case& c) {
    // An ASSERT that fails in Check leaves only Check; the caller's loop goes on with the next
    // case. The trace tells which case a failure belongs to.
    SCOPED_TRACE(c.what);
    // Every case sets all of these anew, because one test runs the cases in a row and the values
    // of the case before would still stand in uGlobal.
    frame_.Language = c.language;
    uGlobal::FieldSeparator = c.separator;
    uGlobal::DecimalChar = c.decimalChar;
    uGlobal::ParseDecimalsText(c.decimalsDevice, uGlobal::DecimalsDevice);
    uGlobal::ParseDecimalsText(c.decimalsDiagnosis, uGlobal::DecimalsDiagnosis);
    const fs::path out = fs::path(folder_.Path()) / "out";
    // The cases share their file names. Without this, a table or workbook of the case before could
    // be taken for this one's.
    fs::remove_all(out);
    fs::create_directories(out / "work");
    Bytes dump = BuildDump(c.records);
    // cutBytes must not exceed the dump's size, as the subtraction is unsigned. The bytes in
    // memory are shortened too, so the description made from them below fits the file.
    dump.resize(dump.size() - c.cutBytes);
    WriteFileBytes((out / "dump.bin").string(), dump);
    // With index 1 the job writes text tables; with 3, as a test below shows, it writes the
    // workbook itself.
    const JobResult job = ConvertFile((out / "dump.bin").string(), (out / "Messung.txt").string(), 1);
    ASSERT_EQ(job.outcome, c.cutBytes > 0 ? JobOutcome::kCut : JobOutcome::kDone);
    // The sheet of the cut record's whole rows is held against the table of its whole rows.
    std::vector<std::string> tables = job.tables;
    // job.tables leaves out the cut record's table. That record is the dump's last, so appending
    // its table keeps the indexes of tables, sheets and records in step.
    if (c.cutBytes > 0) tables.push_back(CutTableOf(job));
    // An ASSERT, as the loop below reads tables[i] for each sheet.
    ASSERT_EQ(tables.size(), c.sheets.size());

    // The same index as for ConvertFile, so both writers start from the same settings. The column
    // names are put only into this copy, not into uGlobal.
    TableSettings settings = ProcessTableSettings(1);
    settings.columnNamesDevice = c.namesDevice;
    settings.columnNamesDiagnosis = c.namesDiagnosis;
    const std::string workbook = WorkbookPathBesideTables((out / "Messung.txt").string());
    EXPECT_EQ(workbook, (out / "Messung.xlsx").string());
    // The result tells whether the dump was cut; the workbook is written in either case.
    EXPECT_EQ(WriteWorkbookOfDumpFile((out / "dump.bin").string(), settings, c.language, (out / "work").string(), workbook),
              c.cutBytes > 0);
    EXPECT_TRUE(fs::is_empty(out / "work")) << "the library's scratch files stay behind";

    const DumpDescription description = DescribeDumpBytes(dump);
    // What the checker is to find, as one JSON object. The words are spelled out here instead of
    // being fetched from the program's texts, so a changed text shows up as a failure. A language
    // other than 2 and 3 expects German.
    std::string expected = "{\"separator\":" + Json(c.separator) + ",\"decimalChar\":" + Json(c.decimalChar) +
                           ",\"header\":" + Json(c.header) + ",\"dateHeader\":" +
                           Json(std::string(c.language == 2   ? "Date and time"
                                            : c.language == 3 ? "Date et heure"
                                                              : "Datum und Zeit")) +
                           ",\"gapWord\":" +
                           Json(std::string(c.language == 2 ? "Gap" : c.language == 3 ? "Écart" : "Lücke")) +
                           ",\"overview\":" +
                           Json(std::string(c.language == 2   ? "Overview"
                                            : c.language == 3 ? "Vue d'ensemble"
                                                              : "Übersicht")) +
                           ",\"sheets\":[";
    for (std::size_t i = 0; i < c.sheets.size(); ++i) {
      const Sheet& s = c.sheets[i];
      // For a cut record the description covers its whole rows only, as its "-cut" sheet does;
      // otherwise size and period would be held against rows that the sheet lacks.
      const RecordDescription record =
          description.records[i].cut ? *DescribeWholeRows(dump, description.records[i]) : description.records[i];
      expected += i > 0 ? "," : "";
      // A sheet has one chart if any column gives a series, and none otherwise, however many
      // columns it has.
      expected += "{\"name\":" + Json(s.name) + ",\"table\":" + Json(tables[i]) + ",\"kind\":\"" +
                  RecordKindName(record.kind) + "\",\"names\":" + Json(s.names) +
                  ",\"charts\":" + std::to_string(s.series > 0 ? 1 : 0) + ",\"series\":" + std::to_string(s.series) +
                  ",\"size\":" + std::to_string(record.size);
      // A heading's date dates the rows: the first row's moment.
      const std::optional<RecordPeriod> period = PeriodOf(record, settings.start);
      // A record without a known period gets a bare null, not a quoted text, so the checker can
      // tell it from a date.
      expected += ",\"start\":" + (period ? Json(uGlobal::IsoMinuteText(period->first)) : std::string("null")) + "}";
    }
    expected += "]}";
    const std::string expectedFile = (out / "expected.json").string();
    WriteFileBytes(expectedFile, Bytes(expected.begin(), expected.end()));
    // The script gets the workbook first and the expectations second. Its exit status alone
    // decides; its output is only shown on failure.
    const auto [output, status] =
        RunCommand(std::string(kPython) + " " + Quoted(ZR_SOURCE_DIR "/tests/workbook_check.py") + " " + Quoted(workbook) +
            " " + Quoted(expectedFile));
    EXPECT_EQ(status, 0) << output;
  }
};

TEST_F(WorkbookTest, EveryCellIsTheTablesAndTyped) {
  std::vector<int> wide;  // 21 columns, the limits among them
  // For k = 0, 1, 2 this gives -32767, 32766 and -778; the last, k = 20, gives 1220. Neighbouring
  // columns thus differ widely in sign and size, and a swapped column shows.
  for (int k = 0; k < 21; ++k) wide.push_back(k % 3 == 0 ? -32767 + k : k % 3 == 1 ? 32767 - k : k * 111 - 1000);
  std::vector<std::string> wideNames;
  // The case gives no names, so each column takes the default, counted from 1.
  for (int k = 1; k <= 21; ++k) wideNames.push_back("Wert " + std::to_string(k));
  const std::vector<std::string> german = {"Tag", "Zeit"};
  // The number of series may be below that of the columns: decimals "0123" give four columns but
  // three series, "19" two columns but one. A column with no name of its own is expected as "Wert
  // 3" or the like, by its position. Unknown and empty records still use up a sheet number, so the
  // device record after two of them is "002 Gerät".
  const Case cases[] = {
      {"decimal places 0, 1, 2 and none; names given for some columns", 1, ";", ",", "0123", "21",
       "Temperatur [°C]; Feuchte [%] ;", "Spannung [V]",
       {BuildRecord("Messung 1.5 am 14.05.2024", RecordKind::kDevice,
                    Rows({{8, 0}, {8, 10}, {8, 20}}, {{234, -50, 5, 7}, {-5, 0, -32767, 1}, {32767, 1, 2, 3}})),
        BuildRecord("Diagnose", RecordKind::kDiagnosis, Rows({{8, 0}, {9, 0}}, {{1234, 5}, {-1, -7}}))},
       {{"000 Gerät", {"Temperatur [°C]", "Feuchte [%]", "Wert 3", "Wert 4"}, 3},
        {"001 Diagnose", {"Spannung [V]", "Wert 2"}, 2}},
       german},
      {"a label crossing midnight, twice", 1, ";", ".", "1", "0", "", "",
       {BuildRecord("Nacht", RecordKind::kDevice,
                    Rows({{23, 50}, {23, 59}, {0, 0}, {0, 9}, {23, 0}, {1, 0}, {1, 0}}, {{1}, {2}, {3}, {4}, {5}, {6}, {7}}))},
       {{"000 Gerät", {"Wert 1"}, 1}},
       german},
      {"dated rows across midnight and into the next year, a label that is no clock's", 3, ";", ",", "1", "0", "", "",
       {BuildRecord("Nuit 2024-12-31 23:50", RecordKind::kDevice,
                    Rows({{23, 50}, {0, 5}, {12, 75}, {200, 5}}, {{1}, {2}, {3}, {4}}))},
       {{"000 appareil", {"Valeur 1"}, 1}},
       {"Jour", "Heure"}},
      {"a record of one row", 1, ";", ",", "2", "0", "", "",
       {BuildRecord("Eine Zeile", RecordKind::kDevice, Rows({{12, 30}}, {{-1}}))}, {{"000 Gerät", {"Wert 1"}, 1}}, german},
      {"21 columns", 1, ";", ",", "012012012012012012012", "0", "", "",
       {BuildRecord("Breit", RecordKind::kDevice, Rows({{6, 5}, {6, 6}}, {wide, wide}))}, {{"000 Gerät", wideNames, 21}},
       german},
      {"rows of different lengths, a column without numbers only", 1, ";", ",", "19", "0", "", "",
       {BuildRecord("Kurz", RecordKind::kDevice, Rows({{9, 0}, {9, 1}, {9, 2}}, {{1, 2}, {3}, {4, 5}}))},
       {{"000 Gerät", {"Wert 1", "Wert 2"}, 1}},
       german},
      {"an unknown record and an empty one beside a device record", 1, ";", ",", "1", "0", "", "",
       {BuildUnknownRecord("Fremd 2.0", 0x58, "A.B\r\nC"), Bytes{},
        BuildRecord("Gerät 1.0", RecordKind::kDevice, Rows({{0, 0}}, {{10}}))},
       {{"000 unbekannt", {}, 0}, {"001 unbekannt", {}, 0}, {"002 Gerät", {"Wert 1"}, 1}},
       german},
      {"English, a tab between fields and a point", 2, "\t", ".", "11", "0", "Temperature [°F]", "", 
       {BuildRecord("Run 3", RecordKind::kDevice, Rows({{8, 0}, {8, 1}}, {{234, -50}, {-5, 0}}))},
       {{"000 device", {"Temperature [°F]", "Value 2"}, 2}},
       {"Day", "Time"}},
      {"a dump that ends inside the second row of its second record", 1, ";", ",", "1", "0", "", "",
       {BuildRecord("Ganz", RecordKind::kDevice, Rows({{8, 0}}, {{1}})),
        BuildRecord("Abgerissen", RecordKind::kDevice, Rows({{9, 0}, {9, 1}, {9, 2}}, {{2, 3}, {4, 5}, {6, 7}}))},
       {{"000 Gerät", {"Wert 1"}, 1}, {"001-cut Gerät", {"Wert 1", "Wert 2"}, 2}},
       german, 3},
      {"French, a comma between fields", 3, ",", ".", "2", "1", "", "",
       {BuildRecord("Essai", RecordKind::kDevice, Rows({{8, 0}}, {{-5}})),
        BuildRecord("Essai", RecordKind::kDiagnosis, Rows({{8, 0}}, {{-5}}))},
       {{"000 appareil", {"Valeur 1"}, 1}, {"001 diagnostic", {"Valeur 1"}, 1}},
       {"Jour", "Heure"}},
  };
  // One test for all cases, which works because Check clears the folder and sets the settings each
  // time.
  for (const Case& c : cases) Check(c);
}

TEST_F(WorkbookTest, TheJobNamesTheWorkbookThatHoldsTheCutRecordsWholeRows) {
  Bytes dump = BuildDump({BuildRecord("Ganz", RecordKind::kDevice, Rows({{8, 0}}, {{1}})),
                          BuildRecord("Abgerissen", RecordKind::kDevice, Rows({{9, 0}, {9, 1}}, {{2}, {4}}))});
  // A single missing byte is enough to make the second record cut, while its first row stays
  // whole.
  dump.resize(dump.size() - 1);
  WriteFileBytes(folder_.File("dump.bin"), dump);
  const JobResult job = ConvertFile(folder_.File("dump.bin"), folder_.File("Messung.txt"), 3);
  ASSERT_EQ(job.outcome, JobOutcome::kCut);
  const std::string workbook = folder_.File("Messung.xlsx");
  // The workbook is named once, although it also holds the cut record's whole rows. With text
  // tables these have a file of their own, which CutTableOf names; here it must name the workbook.
  EXPECT_EQ(job.tables, std::vector<std::string>{workbook});
  EXPECT_EQ(CutTableOf(job), workbook);
  // Records are counted from 0, so 001 is the second one, the cut one.
  EXPECT_NE(OutcomeLine(1, job).find("Die ganzen Zeilen des Datensatzes 001 stehen in " + workbook + "."),
            std::string::npos)
      << OutcomeLine(1, job);
}

TEST(WorkbookNames, SheetAndColumnNames) {
  EXPECT_EQ(SheetName(0, RecordKind::kDevice, 1), "000 Gerät");
  EXPECT_EQ(SheetName(297, RecordKind::kDiagnosis, 1), "297 Diagnose");
  EXPECT_EQ(SheetName(7, RecordKind::kUnknown, 2), "007 unknown");
  EXPECT_EQ(SheetName(7, RecordKind::kDevice, 9), "007 Gerät");  // a language without texts: German
  EXPECT_EQ(CutSheetName(3, RecordKind::kDevice, 1), "003-cut Gerät");
  EXPECT_EQ(CutSheetName(297, RecordKind::kDiagnosis, 3), "297-cut diagnostic");
  TableSettings s;
  // Covers the ways a name can be absent: the second field is empty and the fourth, behind the
  // last semicolon, too. These columns become "Wert 2" and "Value 4", while "  C  " loses its
  // blanks.
  s.columnNamesDevice = "A;;  C  ;";
  s.columnNamesDiagnosis = "D";
  // The column counts from 0 and the default name from 1, so column 20 in French is "Valeur 21".
  // Columns past the end of the list take the default as well.
  const struct {
    RecordKind kind;
    std::size_t column;
    int32_t language;
    const char* name;
  } cases[] = {
      {RecordKind::kDevice, 0, 1, "A"},        {RecordKind::kDevice, 1, 1, "Wert 2"},
      {RecordKind::kDevice, 2, 1, "C"},        {RecordKind::kDevice, 3, 2, "Value 4"},
      {RecordKind::kDevice, 20, 3, "Valeur 21"}, {RecordKind::kDiagnosis, 0, 1, "D"},
      {RecordKind::kDiagnosis, 1, 1, "Wert 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(ColumnName(s, c.kind, c.column, c.language), c.name);
  }
  // A job's settings take the names that the settings hold (stored, or the run's options).
  uGlobal::ColumnNamesDevice = "Temperatur [°C];Feuchte [%]";
  uGlobal::ColumnNamesDiagnosis = "Spannung [V]";
  // Must follow the two assignments, since the names are taken over at the call. A given name
  // holds in every language: "Spannung [V]" is expected with language 2 too.
  const TableSettings current = ProcessTableSettings(kWorkbookFilterIndex);
  EXPECT_EQ(ColumnName(current, RecordKind::kDevice, 1, 1), "Feuchte [%]");
  EXPECT_EQ(ColumnName(current, RecordKind::kDiagnosis, 0, 2), "Spannung [V]");
  // This test has no Sandbox, and uGlobal outlives it: names left here would reach later tests in
  // the same process.
  uGlobal::ColumnNamesDevice.clear();
  uGlobal::ColumnNamesDiagnosis.clear();
}

}  // namespace
}  // namespace uZRControl

namespace uZRControl {
namespace {

// With a profile: the header names the units, the values are measured, the cells outside the
// limits are red, and the overview counts the rows below and above and at ±32767.
TEST_F(WorkbookTest, AProfileColoursTheCellsOutsideAndTheOverviewCountsThem) {
  const fs::path out = fs::path(folder_.Path()) / "profile";
  fs::create_directories(out / "work");
  // 1.0, 9.0, fault, 3.0 °C (one decimal place); limits 2 to 8.
  const Bytes dump = BuildDump({BuildRecord("Kühlraum 14.05.2024 08:00", RecordKind::kDevice,
                                            zrtest::Rows({{8, 0}, {8, 10}, {8, 20}, {8, 30}},
                                                         {{10}, {90}, {32767}, {30}}))});
  WriteFileBytes((out / "dump.bin").string(), dump);
  TableSettings settings = ProcessTableSettings(3);
  // One decimal place divides the raw numbers by ten: 10, 90, 32767 and 30 become 1, 9, 3276.7 and
  // 3.
  settings.decimalsDevice[0] = 1;
  // Given without a unit, so the "[°C]" expected in the header can only come from the channel.
  settings.columnNamesDevice = "Temperatur";
  // The first field is the unit and the last two are the limits, 2 and 8.
  settings.channelsDevice = uGlobal::ParseChannels("°C|1|0|2|8").channels;
  settings.profile = "Kühlraum";
  const std::string workbook = (out / "M.xlsx").string();
  WriteWorkbookOfDumpFile((out / "dump.bin").string(), settings, 1, (out / "work").string(), workbook);
  // Sheet 0 is the overview and sheet 1 the only record. There the header is in row 3, the four
  // data rows are 4 to 7, and the values are in column C.
  const std::string script =
      "import openpyxl,sys\n"
      "b=openpyxl.load_workbook(sys.argv[1])\n"
      "o,s=b.worksheets[0],b.worksheets[1]\n"
      "red=lambda c: c.fill.fgColor.rgb=='FFF4B6B6'\n"
      "print(b.sheetnames[0], s['C3'].value, [(s.cell(r,3).value, red(s.cell(r,3))) for r in range(4,8)])\n"
      "print([o.cell(6,c).value for c in (7,8,9,12,13,14,15)], red(o.cell(6,13)), red(o.cell(6,14)))\n";
  const std::string file = (out / "check.py").string();
  WriteFileBytes(file, Bytes(script.begin(), script.end()));
  const auto [output, status] = RunCommand(std::string(kPython) + " " + Quoted(file) + " " + Quoted(workbook));
  // Checked before the output is compared, so that a script that failed shows its own message.
  ASSERT_EQ(status, 0) << output;
  // 1 is below 2 and 9 above 8, so both are red; 3 lies inside. The raw 32767 counts as a fault:
  // 3276.7 is above the limit but not red, and the overview gives 9 as the largest value. Its
  // counts are one row below, one above and one at ±32767.
  EXPECT_EQ(output,
            "Übersicht Temperatur [°C] [(1, True), (9, True), (3276.7, False), (3, False)]\n"
            "['Temperatur [°C]', 1, 9, 1, 1, 1, 20] True True\n");
}

// A heading whose date cannot be true, and a step of 30 minutes among steps of 10: the record's
// sheet says why beside the heading and marks the row after the step; the overview says both.
TEST_F(WorkbookTest, TheGapsAndADateThatCannotBeTrueAreTold) {
  const fs::path out = fs::path(folder_.Path()) / "gaps";
  fs::create_directories(out / "work");
  // The steps are 10, 30 and 10 minutes, so 10 is the interval and the row of 8:40 comes after the
  // gap.
  const Bytes dump = BuildDump({BuildRecord("Messung 31.02.2024 08:00", RecordKind::kDevice,
                                            zrtest::Rows({{8, 0}, {8, 10}, {8, 40}, {8, 50}}, {{1}, {2}, {3}, {4}}))});
  WriteFileBytes((out / "dump.bin").string(), dump);
  const TableSettings settings = ProcessTableSettings(1);
  const std::string workbook = (out / "M.xlsx").string();
  WriteWorkbookOfDumpFile((out / "dump.bin").string(), settings, 1, (out / "work").string(), workbook);
  // With one value column in C, the notes stand in D: the heading's beside it in row 1, the
  // column's title in row 3 and the rows' from row 4 on. In the overview, column 17 holds the
  // notes, with the title in row 4 and the record in row 5.
  const std::string script =
      "import openpyxl,sys\n"
      "b=openpyxl.load_workbook(sys.argv[1])\n"
      "o,s=b.worksheets[0],b.worksheets[1]\n"
      "print(s['A3'].value, '|', s['D1'].value, '|', s['D3'].value)\n"
      "print([s.cell(r,4).value for r in range(4,8)])\n"
      "print(o.cell(4,17).value, '|', o.cell(5,17).value)\n";
  const std::string file = (out / "check.py").string();
  WriteFileBytes(file, Bytes(script.begin(), script.end()));
  const auto [output, status] = RunCommand(std::string(kPython) + " " + Quoted(file) + " " + Quoted(workbook));
  ASSERT_EQ(status, 0) << output;
  // Only the third data row has a note; the others are empty cells, which openpyxl reads as None.
  // The overview joins the remark on the date and the number of gaps in one cell. February 2024
  // has 29 days, as it is a leap year.
  EXPECT_EQ(output,
            "Tag | Die Überschrift nennt kein gültiges Datum: 31.02.2024 08:00 ist kein Datum: der Februar 2024 hat 29 Tage. | "
            "Hinweis\n"
            "[None, None, 'Lücke: 30 min seit der Zeile davor (Intervall 10 min)', None]\n"
            "Hinweis | Die Überschrift nennt kein gültiges Datum: 31.02.2024 08:00 ist kein Datum: der Februar 2024 hat 29 "
            "Tage. 1 Lücke (ein Schritt ungleich dem Intervall von 10 min)\n");
}

}  // namespace
}  // namespace uZRControl
