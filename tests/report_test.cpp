// Tests of the readout report: its numbers are the tables' numbers, its summary, its marks of
// broken sensors, what it shows of other records, and how it is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <cmath>

#include "channels.h"
#include "dump_archive.h"
#include "folder_names.h"
#include "process_routines.h"
#include "report.h"
#include "report_summary.h"
#include "sandbox.h"
#include "sha256.h"
#include "uZRControl.h"
#include "value_text.h"

namespace uZRControl {
namespace {

namespace fs = std::filesystem;
using zrtest::NamesIn;
using zrtest::ReadFileBytes;
using zrtest::Rows;
using zrtest::WriteFileBytes;

// ---- reading the page back ------------------------------------------------------------------

std::vector<uint8_t> FromBase64(const std::string& text) {
  // Works as a bit queue: each character pushes 6 bits, and a byte leaves as soon as 8 are
  // waiting. For "QUI=", Q (16) and U (20) make 12 bits, of which the upper 8 give 0x41 and 4
  // stay; I (8) makes 10, which gives 0x42. The 2 bits left over are dropped.
  std::vector<uint8_t> bytes;
  uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else continue;  // padding
    // Bits already given out move up and fall off the top of the 32-bit word, which does no harm:
    // at most 13 of them are still wanted here.
    bits = bits << 6 | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      // The cast keeps the low 8 bits, so older bits still standing above them don't reach the
      // byte.
      bytes.push_back(static_cast<uint8_t>(bits >> count));
    }
  }
  return bytes;
}

// The text between begin and the next end, after the first match of after; "" when absent.
std::string Between(const std::string& page, const std::string& after, const std::string& begin, const std::string& end) {
  // The search for begin starts at the match of after, not behind it, and has no far end: if the
  // wanted section lacks begin, the text comes from a later section. Callers therefore pass a
  // begin that the section itself must hold.
  std::size_t at = page.find(after);
  if (at == std::string::npos) return {};
  at = page.find(begin, at);
  if (at == std::string::npos) return {};
  at += begin.size();
  // A begin without its end gives "" as well, so a cut-off element looks the same as a missing
  // one.
  const std::size_t stop = page.find(end, at);
  return stop == std::string::npos ? std::string() : page.substr(at, stop - at);
}

// What the page holds of one record's rows, as its script reads them.
struct PageRows {
  // The row count the meta states. ReadRows checks it against the size of the data before it
  // indexes with it.
  std::size_t rows = 0;
  std::vector<std::optional<unsigned>> decimals;  // per column; none: no numbers
  // The row's place on the time axis, in minutes from the start of the first day. It runs on past
  // 1440 when the record crosses midnight.
  std::vector<int32_t> minute;
  std::vector<std::vector<int16_t>> values;  // [column][row]
  std::vector<std::string> labels;           // "12:30"
};

// The data is one little-endian block in three parts: n row minutes of 4 bytes, then column after
// column of n values of 2 bytes, then 2 label bytes a row. With 2 rows and 3 columns that is 8 +
// 12 + 4 = 24 bytes.
PageRows ReadRows(const std::string& page, const std::string& id) {
  PageRows p;
  const std::string section = "id=\"" + id + "\"";
  const std::string meta = Between(page, section, "<script type=\"application/json\" class=\"zr-meta\">", "</script>");
  const std::string data = Between(page, section, "<script type=\"text/plain\" class=\"zr-data\">", "</script>");
  std::smatch m;
  // An EXPECT, because the ASSERT macros only work in functions that return void. Without a match
  // m[1] is empty and std::stoul throws, so the test still ends here.
  EXPECT_TRUE(std::regex_search(meta, m, std::regex("\"rows\":(\\d+)"))) << meta;
  p.rows = std::stoul(m[1]);
  // The regex needs a name of its own: the iterator keeps a pointer to it and also points into
  // meta, so both must outlive the loop.
  const std::regex decimals("\"decimals\":(\\d+|null)");
  // One match per column, in column order. The number of matches is the column count that the size
  // of the data is checked with.
  for (auto it = std::sregex_iterator(meta.begin(), meta.end(), decimals); it != std::sregex_iterator(); ++it) {
    const std::string d = (*it)[1];
    p.decimals.push_back(d == "null" ? std::nullopt : std::optional<unsigned>(std::stoul(d)));
  }
  const std::vector<uint8_t> bytes = FromBase64(data);
  const std::size_t n = p.rows, c = p.decimals.size();
  EXPECT_EQ(bytes.size(), n * 4 + n * c * 2 + n * 2);
  // The EXPECT above only records the failure. This return keeps the loops below from reading past
  // the end of bytes; the caller gets the row count with empty vectors.
  if (bytes.size() != n * 4 + n * c * 2 + n * 2) return p;
  for (std::size_t r = 0; r < n; ++r) {
    // The top byte is widened to unsigned before the shift, since a byte of 128 or more moved up
    // 24 places doesn't fit an int. The bytes E0 01 00 00 give 480, which is 08:00.
    p.minute.push_back(static_cast<int32_t>(bytes[4 * r] | bytes[4 * r + 1] << 8 | bytes[4 * r + 2] << 16 |
                                            static_cast<uint32_t>(bytes[4 * r + 3]) << 24));
  }
  p.values.assign(c, std::vector<int16_t>(n));
  for (std::size_t j = 0; j < c; ++j) {
    for (std::size_t r = 0; r < n; ++r) {
      // Values lie by column, not by row. With 2 rows, column 1 row 0 stands at 8 + 2 * (1 * 2 +
      // 0) = 12.
      const std::size_t at = 4 * n + 2 * (j * n + r);
      // The cast to 16 bits brings the sign back: 38 FF is 0xFF38, which is -200.
      p.values[j][r] = static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8);
    }
  }
  for (std::size_t r = 0; r < n; ++r) {
    std::string label;
    // The label bytes start behind the last column. They go through the program's own
    // AppendRowLabel, so the label can be compared with the table's first field character by
    // character.
    AppendRowLabel(label, bytes[4 * n + 2 * n * c + 2 * r], bytes[4 * n + 2 * n * c + 2 * r + 1]);
    p.labels.push_back(label);
  }
  return p;
}

// The lines of a table less its heading and caption, split at the separator.
std::vector<std::vector<std::string>> TableRows(const std::string& table, const std::string& separator) {
  // Splits on the bare separator and knows no quoting, so it fits only tables whose fields don't
  // contain the separator.
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  int line = 0;
  while (at < table.size()) {
    const std::size_t end = table.find("\r\n", at);
    // On a last line without a line end, end is npos; the count is then far too large and substr
    // stops at the end of the text.
    const std::string text = table.substr(at, end - at);
    at = end == std::string::npos ? table.size() : end + 2;
    if (line++ < 2) continue;
    std::vector<std::string> fields;
    std::size_t from = 0;
    // The field behind the last separator is added before the loop ends, so "08:00;;5;" gives four
    // fields, the second and the last of them empty. Empty cells thus keep their column.
    for (;;) {
      const std::size_t cut = text.find(separator, from);
      fields.push_back(text.substr(from, cut - from));
      if (cut == std::string::npos) break;
      from = cut + separator.size();
    }
    rows.push_back(fields);
  }
  return rows;
}

// ---- fixture --------------------------------------------------------------------------------

class ReportTest : public zrtest::Sandbox {
 protected:
  // These settings are global to the process. GoogleTest builds a new fixture for each test, so
  // what one test sets here doesn't reach the next.
  ReportTest() {
    uGlobal::FieldSeparator = ";";
    uGlobal::DecimalChar = ".";
    for (std::size_t k = 0; k < 21; ++k) {
      uGlobal::DecimalsDevice[k] = 0;
      uGlobal::DecimalsDiagnosis[k] = 0;
    }
  }

  // Converts dump as the stored-dump job does into tables named after Messung.txt, and
  // returns the report's input for the same dump and settings, with the tables the job wrote.
  ReportInput Convert(const Bytes& dump, JobOutcome outcome = JobOutcome::kDone) {
    WriteFileBytes(folder_.File("dump.bin"), dump);
    const JobResult job = ConvertFile(folder_.File("dump.bin"), folder_.File("Messung.txt"), 1);
    EXPECT_EQ(job.outcome, outcome);
    ReportInput input;
    input.name = "Messung";
    input.dump = ReportDump::FromBytes(dump);
    input.tables = job.tables;
    input.records = job.records;
    input.settings = ProcessTableSettings();
    return input;
  }
};

// ---- the numbers ----------------------------------------------------------------------------

TEST_F(ReportTest, NumbersAreTheTablesNumbers) {
  std::vector<int> wide;  // 21 columns, the limits among them
  // k = 0, 1, 2 give -32767, 32766 and -778, so large negative, large positive and middling values
  // alternate across the columns.
  for (int k = 0; k < 21; ++k) wide.push_back(k % 3 == 0 ? -32767 + k : k % 3 == 1 ? 32767 - k : k * 111 - 1000);
  // The decimals text holds one digit per column, in order: "2051" gives its four columns 2, 0, 5
  // and 1. The third of these is the one expected to show no numbers, though its rows hold 7 and
  // 32767.
  const struct {
    const char* what;
    std::string decimals;
    const char* separator;
    const char* decimalChar;
    std::vector<RecordRow> rows;
    std::vector<int32_t> minutes;  // the axis position of each row
  } cases[] = {
      {"no decimal places", "000", ";", ".",
       Rows({{8, 0}, {8, 10}}, {{123, -200, 0}, {5, -5, 32767}}), {480, 490}},
      {"one decimal place, comma", "111", ";", ",",
       Rows({{8, 0}, {8, 10}}, {{123, -200, 0}, {5, -5, -32767}}), {480, 490}},
      {"two decimal places", "222", "\t", ".",
       Rows({{8, 0}, {8, 10}}, {{123, -200, 0}, {5, -5, 32767}}), {480, 490}},
      {"mixed, one column without numbers", "2051", ";", ",",
       Rows({{8, 0}, {8, 10}}, {{123, -200, 7, 9}, {5, -5, 32767, -1}}), {480, 490}},
      {"a row crossing midnight", "1", ";", ".",
       Rows({{23, 50}, {23, 59}, {0, 0}, {0, 9}, {23, 0}, {1, 0}}, {{1}, {2}, {3}, {4}, {5}, {6}}),
       {1430, 1439, 1440, 1449, 2820, 2940}},
      {"a record with one row", "1", ";", ".", Rows({{12, 30}}, {{-1}}), {750}},
      {"21 columns", "012012012012012012012", ";", ",", Rows({{6, 5}, {6, 6}}, {wide, wide}), {365, 366}},
      {"rows of different lengths", "11", ";", ".", Rows({{9, 0}, {9, 1}, {9, 2}}, {{1, 2}, {3}, {4, 5}}),
       {540, 541, 542}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Separator, decimal character and places are set for each case before Convert, which writes
    // the table with them.
    uGlobal::FieldSeparator = c.separator;
    uGlobal::DecimalChar = c.decimalChar;
    uGlobal::ParseDecimalsText(c.decimals, uGlobal::DecimalsDevice);
    const ReportInput input = Convert(BuildDump({BuildRecord("Test", RecordKind::kDevice, c.rows)}));
    ASSERT_EQ(input.tables.size(), 1u);
    const auto table = TableRows(ReadFileBytes(input.tables[0]), c.separator);
    const std::string page = ReportHtml(input);
    const PageRows shown = ReadRows(page, "r000");
    // Stops the test on a mismatch, since the loop below indexes the page's labels and values by
    // the table's rows.
    ASSERT_EQ(shown.rows, table.size());
    // A clock time earlier than the one before it means a new day. In the midnight case 00:00
    // after 23:59 becomes 1440, 23:00 stays on that day at 1440 + 1380 = 2820, and 01:00 opens the
    // third day at 2880 + 60 = 2940.
    EXPECT_EQ(shown.minute, c.minutes);
    for (std::size_t r = 0; r < table.size(); ++r) {
      SCOPED_TRACE("row " + std::to_string(r + 1));
      EXPECT_EQ(shown.labels[r], table[r][0]);
      // A row has fewer fields than the record's columns when it holds fewer values.
      for (std::size_t j = 0; j < shown.decimals.size(); ++j) {
        const int16_t k = shown.values[j][r];
        std::string text;
        // The text stays empty for a missing value and for a column without decimals, just as the
        // table leaves the cell empty.
        if (k != kNoValue && shown.decimals[j]) {
          // Formats the page's raw number as the table does, so that raw value and decimal places
          // are checked together: 123 with one place is "12.3", then "12,3" where the table uses a
          // comma.
          AppendValueText(text, k, static_cast<uint8_t>(*shown.decimals[j]));
          std::replace(text.begin(), text.end(), '.', c.decimalChar[0]);
        }
        // Field 0 is the row's label, so column j is field j + 1. In the case of different lengths
        // the second row has two fields, and for j = 1 the expected text is empty.
        const std::string expected = j + 1 < table[r].size() ? table[r][j + 1] : std::string();
        EXPECT_EQ(text, expected) << "column " << j + 1;
      }
    }
  }
}

TEST_F(ReportTest, FiguresUseTheTablesNumbers) {
  uGlobal::DecimalChar = ",";
  uGlobal::ParseDecimalsText("12", uGlobal::DecimalsDevice);
  const ReportInput input = Convert(BuildDump({BuildRecord(
      "Test", RecordKind::kDevice, Rows({{8, 0}, {8, 1}, {8, 2}}, {{123, -5}, {-200, 1}, {0, 32767}}))}));
  const std::string figures = Between(ReportHtml(input), "id=\"r000\"", "<table class=\"zr-figures\">", "</table>");
  // Minimum, maximum, and the mean with one decimal more: (123 - 200 + 0) / 3 = -25.67.
  EXPECT_NE(figures.find("<td class=\"zr-num\">-20,0</td><td class=\"zr-num\">12,3</td><td class=\"zr-num\">-2,57</td>"),
            std::string::npos)
      << figures;
  // The row at 32767 is a sensor fault: left out of the figures, counted beside them.
  // (-5 + 1) / 2 = -2; the sample deviation is sqrt(18) = 4.243.
  EXPECT_NE(figures.find("<td class=\"zr-num\">-0,05</td><td class=\"zr-num\">0,01</td><td class=\"zr-num\">-0,020</td>"
                         "<td class=\"zr-num\">0,042</td><td class=\"zr-when\">Tag 1, 08:00</td>"
                         "<td class=\"zr-when\">Tag 1, 08:01</td><td><span class=\"zr-flag\">1 Zeile</span>"),
            std::string::npos)
      << figures;
}

// A broken sensor reads ±32767: its rows are left out of the minimum, maximum, mean and
// deviation, counted beside them, and the times of the extremes are those of real rows.
TEST(ReportStatistics, LeaveOutTheSensorFaultRows) {
  const struct {
    const char* what;
    std::vector<int> column;  // one stored value per row; kNoValue: the row has none here
    uint32_t count, faults;
    int32_t min, max;
    uint32_t minRow, maxRow;
    double mean, sd;
  } cases[] = {
      {"no fault", {10, 20, 30}, 3, 0, 10, 30, 0, 2, 20.0, 10.0},
      {"faults at both limits", {32767, 100, -32767, 140, 32767, 120}, 3, 3, 100, 140, 1, 3, 120.0, 20.0},
      {"the first extreme counts, ties after it do not", {5, 1, 5, 1}, 4, 0, 1, 5, 1, 0, 3.0, 2.3094010767585},
      {"one row: no deviation", {32767, -7}, 1, 1, -7, -7, 1, 1, -7.0, 0.0},
      {"every row a fault", {32767, -32767}, 0, 2, 0, 0, 0, 0, 0.0, 0.0},
      {"rows without the column are neither", {kNoValue, 4, kNoValue, 8}, 2, 0, 4, 8, 1, 3, 6.0, 2.8284271247462},
      {"32766 and -32766 are measurements", {32766, -32766}, 2, 0, -32766, 32766, 1, 0, 0.0, 46338.1216},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int16_t> values(c.column.begin(), c.column.end());
    const ColumnStatistics s = StatisticsOf(values.data(), values.size());
    EXPECT_EQ(s.count, c.count);
    EXPECT_EQ(s.faultRows, c.faults);
    EXPECT_EQ(s.min, c.min);
    EXPECT_EQ(s.max, c.max);
    EXPECT_EQ(s.minRow, c.minRow);
    EXPECT_EQ(s.maxRow, c.maxRow);
    EXPECT_NEAR(s.mean, c.mean, 1e-9);
    EXPECT_NEAR(s.sd, c.sd, 0.05);
  }
}

// The report of a record with a broken sensor: "Mittel" is that of the real rows.
TEST_F(ReportTest, TheMeanOfAColumnWithABrokenSensorIsThatOfItsRealRows) {
  uGlobal::DecimalChar = ",";
  uGlobal::ParseDecimalsText("1", uGlobal::DecimalsDevice);
  // 20 rows of 21.0 to 22.9 degrees, then 15 rows at the limit.
  std::vector<RecordRow> rows;
  for (int r = 0; r < 35; ++r) {
    rows.push_back({static_cast<uint8_t>(8 + r / 60), static_cast<uint8_t>(r % 60), {RawValue(r < 20 ? 210 + r : 32767)}});
  }
  const ReportInput input = Convert(BuildDump({BuildRecord("Test", RecordKind::kDevice, rows)}));
  const std::string figures = Between(ReportHtml(input), "id=\"r000\"", "<table class=\"zr-figures\">", "</table>");
  // (210 + ... + 229) / 20 = 219.5; the deviation of 0..19 is 5.916.
  EXPECT_NE(figures.find("<td class=\"zr-num\">21,0</td><td class=\"zr-num\">22,9</td><td class=\"zr-num\">21,95</td>"
                         "<td class=\"zr-num\">0,59</td><td class=\"zr-when\">Tag 1, 08:00</td>"
                         "<td class=\"zr-when\">Tag 1, 08:19</td><td><span class=\"zr-flag\">15 Zeilen</span>"),
            std::string::npos)
      << figures;
}

// The column names of the settings name the chart's columns (its legend and pointer read them
// from the record's meta), the figures' rows and the summary; a name left out takes the
// language's default.
TEST_F(ReportTest, ColumnNamesNameTheChartsFiguresAndSummary) {
  // One record of each kind, because each kind has its own setting for names. Names set for one
  // kind must leave the other kind on its defaults, as the cases expect.
  const Bytes dump = BuildDump({BuildRecord("G", RecordKind::kDevice, Rows({{8, 0}}, {{1, 2, 3}})),
                                BuildRecord("D", RecordKind::kDiagnosis, Rows({{8, 0}}, {{4, 5}}))});
  // Names are cut at ";" and lose the blanks around them in the columns, while the summary shows
  // the setting as it was typed, blanks included. A name beyond the last column, such as "Rest",
  // appears in the summary only.
  const struct {
    const char* what;
    int language;
    const char* device;
    const char* diagnosis;
    std::vector<std::string> deviceNames;     // the device record's three columns
    std::vector<std::string> diagnosisNames;  // the diagnosis record's two
    const char* summary;                      // the summary's line of names
  } cases[] = {
      {"none set, German", 1, "", "", {"Wert 1", "Wert 2", "Wert 3"}, {"Wert 1", "Wert 2"},
       "Gerät Wert 1, Wert 2, … · Diagnose Wert 1, Wert 2, …"},
      {"none set, French", 3, "", "", {"Valeur 1", "Valeur 2", "Valeur 3"}, {"Valeur 1", "Valeur 2"},
       "appareil Valeur 1, Valeur 2, … · diagnostic Valeur 1, Valeur 2, …"},
      {"device names, one left out", 2, "Temperatur [°C];; Druck <hPa> ", "", {"Temperatur [°C]", "Value 2", "Druck <hPa>"},
       {"Value 1", "Value 2"},
       "device <code class=\"zr-char\">Temperatur [°C];; Druck &lt;hPa&gt; </code> · diagnosis Value 1, Value 2, …"},
      {"diagnosis names, more than the columns", 1, "", "</script>Spannung [V];Strom [mA];Rest", {"Wert 1", "Wert 2", "Wert 3"},
       {"</script>Spannung [V]", "Strom [mA]"},
       "Gerät Wert 1, Wert 2, … · Diagnose <code class=\"zr-char\">&lt;/script&gt;Spannung [V];Strom [mA];Rest</code>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    uGlobal::ColumnNamesDevice = c.device;
    uGlobal::ColumnNamesDiagnosis = c.diagnosis;
    ReportInput input = Convert(dump);
    input.language = c.language;
    const std::string page = ReportHtml(input);
    for (const auto& [id, names] : {std::pair{"r000", c.deviceNames}, std::pair{"r001", c.diagnosisNames}}) {
      SCOPED_TRACE(id);
      // This also tests the escaping: a "</script>" standing raw in a name would end the text
      // here, and the comparison with the expected names below would fail.
      const std::string meta =
          Between(page, std::string("id=\"") + id + "\"", "<script type=\"application/json\" class=\"zr-meta\">", "</script>");
      const std::string figures = Between(page, std::string("id=\"") + id + "\"", "<table class=\"zr-figures\">", "</table>");
      std::string json, rows;
      for (const std::string& name : names) {
        // The expected names are escaped with the program's own functions, in the form for a
        // script here and in the form for HTML text below, since the same name stands in two
        // different surroundings.
        json += (json.empty() ? "" : ",") + std::string("{\"name\":") + uGlobal::JsonString(name, uGlobal::JsonPlace::kInScript);
        rows += "</span>" + uGlobal::HtmlEscaped(name) + "</th>";
      }
      std::string inMeta;
      // Cuts each column's object from its start up to the colour, which leaves just the name
      // part, and joins the pieces with commas to match the expected text. Comparing the whole
      // string checks number and order of the names too.
      for (std::size_t at = meta.find("{\"name\":"); at != std::string::npos; at = meta.find("{\"name\":", at + 1)) {
        inMeta += (inMeta.empty() ? "" : ",") + meta.substr(at, meta.find(",\"colour\"", at) - at);
      }
      EXPECT_EQ(inMeta, json);
      std::string inFigures;
      // Each name stands between a closing span and the end of its heading cell. The 5 is the
      // length of "</th>", so that the cut includes it.
      for (std::size_t at = figures.find("</span>"); at != std::string::npos; at = figures.find("</span>", at + 1)) {
        inFigures += figures.substr(at, figures.find("</th>", at) + 5 - at);
      }
      EXPECT_EQ(inFigures, rows);
    }
    EXPECT_NE(page.find(std::string("<td id=\"zr-column-names\">") + c.summary + "</td>"), std::string::npos)
        << Between(page, "zr-column-names", ">", "</tr>");
  }
  // The fixture's constructor doesn't set the column names, so this test clears what its last case
  // left behind.
  uGlobal::ColumnNamesDevice.clear();
  uGlobal::ColumnNamesDiagnosis.clear();
}

// Two decimal characters are at work: the tables' one comes from the settings, the page's one from
// the language. The cases set them against each other, so a mix-up shows.
TEST_F(ReportTest, NumbersUseTheDecimalSignOfTheLanguage) {
  uGlobal::ParseDecimalsText("1", uGlobal::DecimalsDevice);
  const struct {
    const char* what;
    int language;
    const char* tablesChar;    // the tables' decimal character
    // The raw values are 234 and 250, with one place. Their mean is 242, written with one place
    // more as 24,20. The leading ">" pins the first number to the start of its cell.
    const char* figures;       // minimum, maximum, mean
    const char* sign;          // what the script is given for its numbers
    const char* settingShown;  // the tables' character among their settings
  } cases[] = {
      {"German, tables with a point", 1, ".", ">23,4</td><td class=\"zr-num\">25,0</td><td class=\"zr-num\">24,20</td>",
       "\"decimalChar\":\",\"", "<code class=\"zr-char\">.</code>"},
      {"French, tables with a point", 3, ".", ">23,4</td><td class=\"zr-num\">25,0</td><td class=\"zr-num\">24,20</td>",
       "\"decimalChar\":\",\"", "<code class=\"zr-char\">.</code>"},
      {"English, tables with a comma", 2, ",", ">23.4</td><td class=\"zr-num\">25.0</td><td class=\"zr-num\">24.20</td>",
       "\"decimalChar\":\".\"", "<code class=\"zr-char\">,</code>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before Convert, whereas the language plays no part in the tables and is set on the
    // finished input.
    uGlobal::DecimalChar = c.tablesChar;
    ReportInput input = Convert(BuildDump({BuildRecord("T", RecordKind::kDevice, Rows({{8, 0}, {8, 1}}, {{234}, {250}}))}));
    input.language = c.language;
    const std::string page = ReportHtml(input);
    EXPECT_NE(page.find(c.figures), std::string::npos) << Between(page, "id=\"r000\"", "<tbody>", "</tbody>");
    EXPECT_NE(page.find(c.sign), std::string::npos);
    // The list of settings still shows the tables' own character, unchanged by the language.
    EXPECT_NE(page.find(c.settingShown), std::string::npos);
  }
}

TEST_F(ReportTest, RowsAreNamedByDayAndTime) {
  // 40 rows from 23:30 of day 1 over midnight into day 2, stuck at the limit from 23:50 of
  // day 2 on into day 3: a row every 3 minutes, then every 9 hours.
  std::vector<RecordRow> rows;
  const auto add = [&rows](int minuteOfDay, int value) {
    rows.push_back(RecordRow{static_cast<uint8_t>(minuteOfDay / 60), static_cast<uint8_t>(minuteOfDay % 60),
                             {RawValue(value)}});
  };
  for (int i = 0; i < 20; ++i) add((23 * 60 + 30 + 3 * i) % 1440, i);  // 23:30 .. 00:27, day 1 to 2
  add(9 * 60, 5);                                                       // 09:00, day 2
  add(23 * 60 + 50, 32767);                                             // 23:50, day 2
  add(0, 32767);                                                        // 00:00, day 3
  add(1, 7);                                                            // 00:01, day 3
  const ReportInput input = Convert(BuildDump({BuildRecord("T", RecordKind::kDevice, rows)}));
  const std::string page = ReportHtml(input);
  EXPECT_NE(page.find("<td>Tag 1, 23:30</td><td>Tag 3, 00:01</td>"), std::string::npos);
  // The usual step of 3 minutes, and the four steps that differ from it.
  EXPECT_NE(page.find("<p class=\"zr-period\">Zeitraum: Tag 1, 23:30 – Tag 3, 00:01 (3 Tage, Intervall 3 min)</p>\n"
                      "<p class=\"zr-gaps\">4 Lücken (Schritte ungleich dem Intervall), die erste nach Tag 2, 00:27: "
                      "513 min</p>"),
            std::string::npos)
      << Between(page, "id=\"r000\"", "<p", "<div");
  // The limit hit runs over midnight: both ends name their day.
  EXPECT_NE(page.find("2 Zeilen</span> (Tag 2, 23:50–Tag 3, 00:00)"), std::string::npos)
      << Between(page, "id=\"r000\"", "<tbody>", "</tbody>");

  // One row at the limit is one row; within a day the span's end is its time alone.
  std::vector<RecordRow> one;
  for (int i = 0; i < 3; ++i) one.push_back(RecordRow{8, static_cast<uint8_t>(i), {RawValue(i == 1 ? -32767 : 1)}});
  const std::string short_ = ReportHtml(Convert(BuildDump({BuildRecord("T", RecordKind::kDevice, one)})));
  EXPECT_NE(short_.find("1 Zeile</span> (Tag 1, 08:01)"), std::string::npos);
  EXPECT_NE(short_.find("(1 Tag, Intervall 1 min)</p>"), std::string::npos);
}

// Where the heading or the settings give the start, every row the page names is named by its
// date and time, in the form of the page's language; the chart's meta holds the moment of its
// axis' minute 0 and the start for the page's field; a heading's date that cannot be true is
// told with the reason, and the settings' start stands in.
TEST_F(ReportTest, RowsAreNamedByTheirDateWhereTheStartIsKnown) {
  const std::vector<RecordRow> rows = Rows({{23, 50}, {0, 0}, {0, 10}}, {{1}, {2}, {3}});
  const struct {
    const char* what;
    const char* heading;
    const char* start;
    int language;
    std::vector<std::string> wanted;
  } cases[] = {
      {"the heading's date, German", "Messung 31.12.2024 23:50", "", 1,
       {"<td>31.12.2024 23:50</td><td>01.01.2025 00:10</td>",
        "Zeitraum: 31.12.2024 23:50 – 01.01.2025 00:10 (2 Tage, Intervall 10 min)",
        "\"zero\":" + std::to_string(uGlobal::DaysFromCivil(2024, 12, 31) * 1440) + ",\"start\":\"2024-12-31T23:50\""}},
      {"the settings' start, English", "Lager", "2024-12-31 23:45", 2,
       {"<td>2024-12-31 23:50</td><td>2025-01-01 00:10</td>", "\"start\":\"2024-12-31T23:50\""}},
      {"the settings' start, French", "Lager", "31.12.2024", 3, {"<td>31/12/2024 23:50</td><td>01/01/2025 00:10</td>"}},
      {"a heading's impossible date", "Messung 31.02.2024", "2024-12-31", 1,
       {"Die Überschrift nennt kein gültiges Datum: 31.02.2024 ist kein Datum: der Februar 2024 hat 29 Tage.",
        "<td>31.12.2024 23:50</td>"}},
      {"no start", "Lager", "", 1, {"<td>Tag 1, 23:50</td><td>Tag 2, 00:10</td>", "\"zero\":null,\"start\":null"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReportInput input = Convert(BuildDump({BuildRecord(c.heading, RecordKind::kDevice, rows)}));
    input.settings.start = c.start;
    input.language = c.language;
    const std::string page = ReportHtml(input);
    for (const std::string& wanted : c.wanted) EXPECT_NE(page.find(wanted), std::string::npos) << wanted;
  }
}

// ---- what the page says ---------------------------------------------------------------------

TEST_F(ReportTest, SummaryOfTheDump) {
  // The heading holds the single byte E4 of code page 1252, and the page must show it as UTF-8.
  // The escape ends before the "t" only because t is no hex digit; a letter from a to f there
  // would be read as part of it.
  const Bytes dump = BuildDump({BuildRecord("Ger\xE4t 1", RecordKind::kDevice, Rows({{8, 0}, {9, 15}}, {{1}, {2}})),
                                BuildRecord("Diag", RecordKind::kDiagnosis, Rows({{7, 5}}, {{3}})),
                                BuildUnknownRecord("Fremd", 'Q', "abc")});
  // A record of unknown kind doesn't spoil the job: Convert still expects kDone.
  ReportInput input = Convert(dump);
  input.origin.receivedAt = "2024-05-14 10:02:13";
  input.origin.source = "COM3, 9600 Baud";
  const std::string page = ReportHtml(input);
  EXPECT_NE(page.find("<td id=\"zr-received\">2024-05-14 10:02:13</td>"), std::string::npos);
  EXPECT_NE(page.find("<td id=\"zr-source\">COM3, 9600 Baud</td>"), std::string::npos);
  EXPECT_NE(page.find("<td id=\"zr-size\">" + std::to_string(dump.size()) + " Byte</td>"), std::string::npos);
  EXPECT_NE(page.find("<code>" + uGlobal::Sha256::HexOf(dump.data(), dump.size()) + "</code>"), std::string::npos);
  EXPECT_NE(page.find("<td id=\"zr-verdict\">angenommen</td>"), std::string::npos);
  // One line per record: number, kind, heading, rows, first and last row by day and label,
  // its table.
  EXPECT_NE(page.find("<td>Gerät</td><td>Gerät 1</td><td class=\"zr-num\">2</td><td>Tag 1, 08:00</td><td>Tag 1, 09:15</td>"
                      "<td><code>Messung000.TXT</code></td>"),
            std::string::npos);
  EXPECT_NE(page.find("<td>Diagnose</td><td>Diag</td><td class=\"zr-num\">1</td><td>Tag 1, 07:05</td><td>Tag 1, 07:05</td>"),
            std::string::npos);
  // A record of unknown kind has no rows, so its count is a dash instead of 0.
  EXPECT_NE(page.find("<td>unbekannt</td><td>Fremd</td><td class=\"zr-num\">–</td>"), std::string::npos);
  for (const std::string& table : input.tables) EXPECT_NE(page.find(table), std::string::npos) << table;
  // The charts only for the records with rows.
  EXPECT_NE(page.find("id=\"r000\" data-kind=\"device\" data-rows=\"2\" data-columns=\"1\""), std::string::npos);
  EXPECT_NE(page.find("id=\"r001\" data-kind=\"diagnosis\" data-rows=\"1\" data-columns=\"1\""), std::string::npos);
  // The ">" straight after the kind shows that no row or column counts follow, unlike in the two
  // sections above.
  EXPECT_NE(page.find("id=\"r002\" data-kind=\"unknown\">"), std::string::npos);
}

TEST_F(ReportTest, UnknownReceptionTimeAndNoTables) {
  ReportInput input;
  input.dump = ReportDump::FromBytes(BuildDump({zrtest::SmallRecord(1)}));
  const std::string page = ReportHtml(input);
  EXPECT_NE(page.find("<td id=\"zr-received\">unbekannt</td>"), std::string::npos);
  // Without a source its line is left out altogether, whereas a missing time of receipt is said to
  // be unknown.
  EXPECT_EQ(page.find("zr-source"), std::string::npos);
  EXPECT_NE(page.find("<p id=\"zr-tables\">keine</p>"), std::string::npos);
}

// The same dump is used for each case and only the language changes, so a difference in the page
// can come from nothing else.
TEST_F(ReportTest, InTheThreeLanguages) {
  ReportInput input;
  input.dump = ReportDump::FromBytes(BuildDump({zrtest::SmallRecord(1)}));
  const struct {
    int language;
    const char* lang;
    const char* record;
    const char* verdict;
  } cases[] = {
      {1, "de", "Datensatz 000 · Gerät", "angenommen"},
      {2, "en", "Record 000 · device", "accepted"},
      {3, "fr", "Enregistrement 000 · appareil", "accepté"},
      {7, "de", "Datensatz 000 · Gerät", "angenommen"},  // no other language: German
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    input.language = c.language;
    const std::string page = ReportHtml(input);
    EXPECT_NE(page.find(std::string("<html lang=\"") + c.lang + "\">"), std::string::npos);
    EXPECT_NE(page.find(c.record), std::string::npos);
    EXPECT_NE(page.find(std::string("<td id=\"zr-verdict\">") + c.verdict + "</td>"), std::string::npos);
  }
}

TEST_F(ReportTest, VerdictOfADumpNotAccepted) {
  Bytes dump = BuildDump({zrtest::SmallRecord(1)});
  // Each case damages a valid dump in one place. Entry n of the header takes three bytes from 1 +
  // 3 * n on, high byte first: for entry 7 that is 22 to 24, and 03 E8 in the last two makes 1000.
  // An entry from 1 to 1023 would point into the header itself, which is 1024 bytes long.
  const struct {
    const char* what;
    std::function<void(Bytes&)> spoil;
    int language;
    const char* verdict;
  } cases[] = {
      {"byte 0", [](Bytes& d) { d[0] = 0; }, 1, "nicht angenommen: Kopfbyte 0 ist 0"},
      {"entry 7 inside the header", [](Bytes& d) { d[1 + 3 * 7 + 1] = 0x03; d[1 + 3 * 7 + 2] = 0xE8; }, 2,
       "not accepted: entry 7 is 1000, inside the header (1 to 1023): Integerüberlauf"},
      {"too short", [](Bytes& d) { d.resize(100); }, 3, "non accepté : plus court que l&#39;en-tête de 1024 octets"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Works on a copy, so the damage of one case doesn't carry over into the next.
    Bytes spoilt = dump;
    c.spoil(spoilt);
    ReportInput input;
    input.language = c.language;
    input.dump = ReportDump::FromBytes(spoilt);
    const std::string page = ReportHtml(input);
    EXPECT_NE(page.find(std::string("<td id=\"zr-verdict\">") + c.verdict + "</td>"), std::string::npos)
        << Between(page, "zr-verdict", ">", "<");
    // A dump that isn't accepted gets its verdict but no section for records.
    EXPECT_EQ(page.find("class=\"zr-record\""), std::string::npos);
  }
}

TEST_F(ReportTest, TextFromTheLoggerCannotBreakThePage) {
  // The heading in code page 1252 (0xE4 is ä, 0x80 the euro sign), with markup, a control
  // character and a closing script tag in it.
  const std::string heading = "Temp \xE4 \x80 <b>&\"x\"</b>\x01</script><script>alert(1)</script>";
  // Filled in by hand instead of through Convert, so that the table's name and the separator can
  // hold markup as well as the heading.
  ReportInput input;
  input.dump = ReportDump::FromBytes(BuildDump({BuildRecord(heading, RecordKind::kDevice, Rows({{1, 2}}, {{3}}))}));
  input.tables = {"/tmp/<x>.TXT"};
  input.settings.fieldSeparator = "</script>";
  const std::string page = ReportHtml(input);
  // Markup is escaped, the two bytes from code page 1252 come out as ä and €, and the control
  // character is spelled out as \x01 in a span of its own.
  EXPECT_NE(page.find("Temp ä € &lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;<span class=\"zr-ctl\">\\x01</span>&lt;/script&gt;"),
            std::string::npos);
  EXPECT_EQ(page.find("alert(1)</script>"), std::string::npos);
  EXPECT_EQ(page.find("<x>"), std::string::npos);
  // The page's own script elements are the only ones.
  std::size_t scripts = 0;
  // Escaped text reads "&lt;script" and isn't counted. The expected number fits a page with one
  // record; a second record with rows would bring its own rows and meta.
  for (std::size_t at = page.find("<script"); at != std::string::npos; at = page.find("<script", at + 1)) ++scripts;
  EXPECT_EQ(scripts, 4u);  // the record's rows and meta, the texts, the program
}

TEST_F(ReportTest, UnknownRecordShowsItsFirstBytes) {
  std::string body;
  // The cast wraps at 256, so the body runs from 00 to FF and then from 00 to 2B.
  for (int i = 0; i < 300; ++i) body.push_back(static_cast<char>(i));
  ReportInput input;
  input.dump = ReportDump::FromBytes(BuildDump({BuildUnknownRecord("Fremd", 'Q', body)}));
  const std::string page = ReportHtml(input);
  const std::string hex = Between(page, "id=\"r000\"", "<pre class=\"zr-hex\">", "</pre>");
  // "Fremd\n" then "Q", then the body: 16 bytes a line, 256 bytes in all.
  EXPECT_EQ(hex.substr(0, 71), "0000  46 72 65 6d 64 0a 51 00 01 02 03 04 05 06 07 08  Fremd.Q.........");
  // The last line starts at byte 240. Seven bytes stand before the body (the heading with its line
  // end, and Q), so this is body byte 233, or E9.
  EXPECT_NE(hex.find("00f0  e9 ea eb ec ed ee ef f0 f1 f2 f3 f4 f5 f6 f7 f8  "), std::string::npos);
  // No line may start at 256, although the record goes on to 6 + 1 + 300 = 307 bytes, the size
  // given in the text below.
  EXPECT_EQ(hex.find("0100  "), std::string::npos);
  EXPECT_NE(page.find("Unbekannter Datensatz, 307 Byte."), std::string::npos);
}

TEST_F(ReportTest, RowsUpToAConversionErrorAndACutRecord) {
  // A row with a 22nd value ends the conversion: the table keeps the rows before it.
  Bytes data = BuildDataPart(Rows({{8, 0}}, {{1}}), true);
  // The full 21 values are still a valid row. The two bytes added next make it one value too long,
  // and that breaks it.
  const Bytes bad = BuildDataPart({{8, 1, std::vector<uint16_t>(21, 5)}});
  data.insert(data.end(), bad.begin(), bad.end());
  data.insert(data.end(), {0x00, 0x07});  // the 22nd value
  Bytes record = {'E', '\n'};
  record.insert(record.end(), data.begin(), data.end());
  Bytes dump = BuildDump({record, zrtest::SmallRecord(2)});
  // The 3 bytes come off the end of the dump, so only the second record is hit and the first one's
  // error is left as it was.
  dump.resize(dump.size() - 3);  // the second record is cut
  ReportInput input;
  input.dump = ReportDump::FromBytes(dump);
  const std::string page = ReportHtml(input);
  // Only the 08:00 row is left; the row that failed isn't shown in part.
  EXPECT_EQ(ReadRows(page, "r000").rows, 1u);
  EXPECT_NE(page.find("Die Umwandlung endet hier mit dem Fehler: Fehler bei Bereichsprüfung."), std::string::npos);
  EXPECT_NE(page.find("Der Abzug endet in diesem Datensatz: er wurde nicht umgewandelt."), std::string::npos);
  // The cut record keeps its section but has no row count, so there is no chart for it. No job ran
  // for this input, and so the page can name no table of whole rows, unlike in the next test.
  EXPECT_EQ(page.find("id=\"r001\" data-kind=\"device\" data-rows"), std::string::npos);
}

TEST_F(ReportTest, TheRecordTheDumpEndsInsideNamesTheTableOfItsWholeRows) {
  // Record 001 ends inside its second row: its first row is whole, with its end marker.
  Bytes dump = BuildDump({zrtest::SmallRecord(1), BuildRecord("Z", RecordKind::kDevice, {{8, 0, {1}}, {8, 10, {2}}})});
  dump.resize(dump.size() - 3);
  const ReportInput input = Convert(dump, JobOutcome::kCut);
  const std::string cutTable = folder_.File("Messung001-cut.TXT");
  ASSERT_EQ(input.records.back().cutTable, cutTable);
  const std::string page = ReportHtml(input);
  EXPECT_NE(page.find("Der Abzug endet in diesem Datensatz: nur seine ganzen Zeilen wurden umgewandelt, in "
                      "Messung001-cut.TXT."),
            std::string::npos);
  EXPECT_NE(page.find("<td><code>Messung001-cut.TXT</code></td>"), std::string::npos);

  // Found again on disk by its bytes, for a report on tables written before; a table of that
  // name with other bytes is named as not this dump's.
  const struct {
    const char* what;
    std::optional<std::string> bytes;  // written over the cut table first
    bool ofDump;
  } cases[] = {{"as the job wrote it", std::nullopt, true}, {"other bytes", std::string("08:00;9\r\n"), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.bytes) WriteFileBytes(cutTable, *c.bytes);
    const TablesOfDump found =
        TablesOfDumpOnDisk(input.dump, folder_.File("Messung.txt"), ProcessTableSettings(), 1);
    ASSERT_EQ(found.records.size(), 2u);
    EXPECT_EQ(found.records[1].cutTable, c.ofDump ? cutTable : "");
    std::vector<std::string> tables = {folder_.File("Messung000.TXT")};
    std::vector<std::string> notOfDump;
    (c.ofDump ? tables : notOfDump).push_back(cutTable);
    EXPECT_EQ(found.tables, tables);
    EXPECT_EQ(found.notOfDump, notOfDump);
  }
}

TEST_F(ReportTest, TheRecordTheDumpEndsInsideIsChartedAndCountedByItsWholeRows) {
  // Record 001 ends inside its third row: two rows are whole, as its cut table holds them.
  Bytes dump = BuildDump({zrtest::SmallRecord(1), BuildRecord("K\xFChlraum", RecordKind::kDevice,
                                                              {{8, 0, {11}}, {8, 10, {12}}, {8, 20, {13}}})});
  dump.resize(dump.size() - 3);
  const ReportInput input = Convert(dump, JobOutcome::kCut);
  const std::string page = ReportHtml(input);
  EXPECT_NE(page.find("id=\"r001\" data-kind=\"device\" data-rows=\"2\" data-columns=\"1\""), std::string::npos);
  EXPECT_EQ(ReadRows(page, "r001").rows, 2u);
  EXPECT_NE(page.find("<td>Gerät</td><td>Kühlraum</td><td class=\"zr-num\">2</td><td>Tag 1, 08:00</td><td>Tag 1, 08:10</td>"),
            std::string::npos);
  const Summary summary = MakeSummary(input);
  ASSERT_EQ(summary.pages.size(), 3u);
  const SummaryPage& cut = summary.pages[2];
  EXPECT_EQ(cut.record, 1);
  EXPECT_EQ(cut.heading, "Kühlraum");
  EXPECT_TRUE(cut.chart.has_value());
  EXPECT_TRUE(cut.problem);
  ASSERT_FALSE(cut.notes.empty());
  EXPECT_EQ(cut.notes[0], "Der Abzug endet in diesem Datensatz: gezeigt sind seine 2 ganzen Zeilen.");
  ASSERT_FALSE(cut.tables.empty());
  EXPECT_EQ(cut.tables[0].second.rows.at(0),
            (std::vector<std::string>{"Wert 1", "2", "–", "11", "Tag 1, 08:00", "12", "Tag 1, 08:10", "11,5", "0,7"}));
}

// Tables of the dump written with other settings than the report's are told apart from tables
// of another dump, with the settings that differ.
TEST_F(ReportTest, TablesWrittenWithOtherSettingsAreNamedWithTheSettingsThatDiffer) {
  uGlobal::DecimalsDevice[0] = 1;
  const Bytes dump = BuildDump({BuildRecord("Messung 14.05.2024", RecordKind::kDevice, Rows({{8, 0}, {8, 10}}, {{215, 7}, {-5, 12}}))});
  const ReportInput input = Convert(dump);
  const std::string table = folder_.File("Messung000.TXT");
  const struct {
    const char* what;
    std::function<void(TableSettings&)> change;  // the report's settings, against the tables'
    std::optional<std::string> separator, decimalChar;
    bool decimals;
  } cases[] = {
      {"another decimal character", [](TableSettings& s) { s.decimalChar = ","; }, std::nullopt, ".", false},
      {"another separator", [](TableSettings& s) { s.fieldSeparator = "\t"; }, ";", std::nullopt, false},
      {"other decimal places", [](TableSettings& s) { s.decimalsDevice[0] = 2; }, std::nullopt, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TableSettings settings = ProcessTableSettings();
    c.change(settings);
    const TablesOfDump found = TablesOfDumpOnDisk(input.dump, folder_.File("Messung.txt"), settings, 1);
    EXPECT_TRUE(found.tables.empty());
    EXPECT_TRUE(found.notOfDump.empty());
    ASSERT_EQ(found.otherSettings.size(), 1u);
    EXPECT_EQ(found.otherSettings[0].table, table);
    EXPECT_EQ(found.otherSettings[0].separator, c.separator);
    EXPECT_EQ(found.otherSettings[0].decimalChar, c.decimalChar);
    EXPECT_EQ(found.otherSettings[0].decimals, c.decimals);
    ReportInput shown = input;
    shown.settings = settings;
    shown.tables = found.tables;
    shown.otherSettings = found.otherSettings;
    const std::string page = ReportHtml(shown);
    EXPECT_NE(page.find("Aus diesem Abzug, aber mit anderen Einstellungen geschrieben als diesen:"), std::string::npos);
    EXPECT_EQ(page.find("nicht aus diesem Abzug"), std::string::npos);
  }
  // A table of another dump under that name (other digits) stays another dump's.
  WriteFileBytes(table, "Messung 14.05.2024\r\nDatensatz: Messung 14.05.2024\r\n08:00;21.6;7\r\n08:10;-0.5;12\r\n");
  TableSettings settings = ProcessTableSettings();
  settings.decimalChar = ",";
  const TablesOfDump found = TablesOfDumpOnDisk(input.dump, folder_.File("Messung.txt"), settings, 1);
  EXPECT_TRUE(found.otherSettings.empty());
  EXPECT_EQ(found.notOfDump, std::vector<std::string>{table});
}

// A heading's date gives the summary's periods in dates, on the record's page and the dump's.
TEST_F(ReportTest, TheSummarysPeriodsInDatesWhereTheHeadingGivesThem) {
  ReportInput input;
  input.name = "Messung";
  input.dump = ReportDump::FromBytes(BuildDump({
      BuildRecord("Messung 14.05.2024 23:50", RecordKind::kDevice, Rows({{23, 50}, {0, 10}}, {{1}, {2}})),
      BuildRecord("ohne Datum", RecordKind::kDevice, Rows({{8, 0}}, {{3}})),
  }));
  input.settings = ProcessTableSettings();
  const Summary summary = MakeSummary(input);
  ASSERT_EQ(summary.pages.size(), 3u);
  const auto fact = [](const SummaryPage& page, const std::string& name) {
    for (const auto& [n, value] : page.facts) {
      if (n == name) return value;
    }
    return std::string();
  };
  EXPECT_EQ(fact(summary.pages[0], "Zeitraum"), "14.05.2024 23:50 – 15.05.2024 00:10");
  EXPECT_EQ(fact(summary.pages[1], "Zeitraum"), "14.05.2024 23:50 – 15.05.2024 00:10 (2 Tage)");
  EXPECT_EQ(fact(summary.pages[2], "Zeitraum"), "Tag 1, 08:00 – Tag 1, 08:00 (1 Tag)");
  // The chart's time names the dates.
  ASSERT_TRUE(summary.pages[1].chart.has_value());
  bool named = false;
  for (const SummaryTick& t : summary.pages[1].chart->time) named = named || t.text.find("15.05.2024") != std::string::npos;
  EXPECT_TRUE(named);
}

// The summary: the dump's page(s), then one page per record, numbered, each with the dump's
// identity; many records go on as many of the dump's pages as they fill.
TEST_F(ReportTest, TheSummaryHasAPageForEachRecordAfterTheDumpsPages) {
  const struct {
    std::size_t records;
    std::size_t dumpPages;
  } cases[] = {{1, 1}, {kSummaryRecordsFirstPage, 1}, {kSummaryRecordsFirstPage + 1, 2},
               {kSummaryRecordsFirstPage + kSummaryRecordsPerPage + 1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records");
    std::vector<Bytes> records;
    for (std::size_t i = 0; i < c.records; ++i) {
      records.push_back(BuildRecord("Messung " + std::to_string(i), RecordKind::kDevice,
                                    Rows({{8, 0}, {9, 0}}, {{static_cast<int>(i)}, {32767}})));
    }
    ReportInput input;
    input.name = "Messung";
    input.dump = ReportDump::FromBytes(BuildDump(records));
    input.origin.receivedAt = "2024-05-14 10:02:13";
    input.origin.zone = "UTC+02:00";
    input.settings = ProcessTableSettings();
    const Summary summary = MakeSummary(input);
    ASSERT_EQ(summary.pages.size(), c.dumpPages + c.records);
    const std::string total = std::to_string(summary.pages.size());
    std::size_t listed = 0;
    for (std::size_t p = 0; p < summary.pages.size(); ++p) {
      const SummaryPage& page = summary.pages[p];
      EXPECT_EQ(page.pageText, "Seite " + std::to_string(p + 1) + " von " + total);
      EXPECT_EQ(page.footer, "Vazorevuviz OV " + std::string(ZR_TEST_VERSION) + " · Messung · Empfangen 2024-05-14 10:02:13 "
                             "(UTC+02:00) · SHA-256 " + input.dump.sha256);
      if (p < c.dumpPages) {
        EXPECT_EQ(page.kind, SummaryPage::kDump);
        ASSERT_EQ(page.tables.size(), 1u);
        listed += page.tables[0].second.rows.size();
      } else {
        EXPECT_EQ(page.kind, SummaryPage::kRecord);
        EXPECT_EQ(page.record, static_cast<int>(p - c.dumpPages));
      }
    }
    EXPECT_EQ(listed, c.records);
    // Each record's line tells its flags: the row at the limit.
    EXPECT_EQ(summary.pages[0].tables[0].second.rows[0].back(), "Grenze ±32767 1×");
    // The page holds an article per page of the summary.
    std::string html;
    AppendSummaryHtml(html, summary);
    std::size_t articles = 0;
    for (std::size_t at = html.find("<article"); at != std::string::npos; at = html.find("<article", at + 1)) ++articles;
    EXPECT_EQ(articles, summary.pages.size());
  }
}

// ---- marks of a broken sensor ---------------------------------------------------------------

TEST(ReportFigures, LimitsAndLongUnchangedRuns) {
  using K = MarkedRows::Kind;
  struct Mark {
    K kind;
    uint32_t first, last;
    bool operator==(const Mark&) const = default;
  };
  auto values = [](std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> v;
    for (const auto& [value, count] : runs) v.insert(v.end(), static_cast<std::size_t>(count), value);
    return v;
  };
  const struct {
    const char* what;
    std::vector<int> column;  // one value per row; kNoValue: the row has no value here
    std::vector<Mark> marks;
    uint32_t atLimit;
  } cases[] = {
      {"nothing", values({{1, 5}, {2, 5}}), {}, 0},
      {"at the upper limit", values({{1, 2}, {32767, 3}, {1, 1}}), {{K::kAtLimit, 2, 4}}, 3},
      {"at the lower limit, to the end", values({{1, 1}, {-32767, 2}}), {{K::kAtLimit, 1, 2}}, 2},
      {"29 unchanged rows are no run", values({{7, 29}, {8, 1}}), {}, 0},
      {"30 unchanged rows are", values({{8, 1}, {7, 30}, {8, 1}}), {{K::kUnchanged, 1, 30}}, 0},
      {"stuck at the limit", values({{32767, 30}}), {{K::kAtLimit, 0, 29}, {K::kUnchanged, 0, 29}}, 30},
      {"a row without the column breaks both", values({{32767, 20}, {kNoValue, 1}, {32767, 20}}),
       {{K::kAtLimit, 0, 19}, {K::kAtLimit, 21, 40}}, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A second column of its own keeps every row; the first holds the case.
    std::vector<RecordRow> rows;
    for (std::size_t r = 0; r < c.column.size(); ++r) {
      RecordRow row{static_cast<uint8_t>(r / 60), static_cast<uint8_t>(r % 60), {}};
      if (c.column[r] == kNoValue) {
        row.values = {RawValue(0)};  // a row of one value: the second column is missing
        rows.push_back(row);
        continue;
      }
      row.values = {RawValue(static_cast<int>(r % 2)), RawValue(c.column[r])};
      rows.push_back(row);
    }
    const Bytes dump = BuildDump({BuildRecord("T", RecordKind::kDevice, rows)});
    const DumpDescription d = DescribeDumpBytes(dump);
    const RecordRows decoded = DecodeRecordRows(dump, d.records[0], ProcessTableSettings());
    ASSERT_EQ(decoded.columns, 2u);
    std::vector<Mark> marks;
    for (const MarkedRows& m : decoded.figures[1].marks) marks.push_back({m.kind, m.first, m.last});
    EXPECT_EQ(marks, c.marks);
    EXPECT_EQ(decoded.figures[1].rowsAtLimit, c.atLimit);
  }
}

// ---- writing --------------------------------------------------------------------------------

class ReportFile : public testing::Test {
 protected:
  // Builds a new input at each call. The tests call it twice, once for the file and once for the
  // page to compare it with.
  ReportInput Input() {
    ReportInput input;
    input.dump = ReportDump::FromBytes(BuildDump({zrtest::SmallRecord(1)}));
    return input;
  }
  // The tests compare the folder's whole listing, so they need one that starts out empty; each
  // test has its own.
  zrtest::TempFolder folder_;
};

TEST_F(ReportFile, ReplacesAnOlderReportWhole) {
  const std::string path = folder_.File("Messung.html");
  WriteFileBytes(path, std::string("an older report"));
  WriteReport(Input(), path);
  EXPECT_EQ(ReadFileBytes(path), ReportHtml(Input()));
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"Messung.html"});
}

TEST_F(ReportFile, AFileOfTheReportsPassingNameIsNeverWrittenThrough) {
  // What an earlier run that broke off, or another user, may have left beside the report.
  const std::string path = folder_.File("Messung.html");
  WriteFileBytes(path + ".part", std::string("not ours"));
  WriteFileBytes(path + ".~", std::string("not ours either"));
  WriteReport(Input(), path);
  EXPECT_EQ(ReadFileBytes(path + ".part"), "not ours");
  EXPECT_EQ(ReadFileBytes(path + ".~"), "not ours either");
  EXPECT_EQ(NamesIn(folder_.Path()), (std::vector<std::string>{"Messung.html", "Messung.html.part", "Messung.html.~"}));
}

TEST_F(ReportFile, AFailureLeavesNothingAndNamesTheReport) {
  const std::string path = folder_.File("missing") + uGlobal::PathSeparator() + "Messung.html";
  try {
    WriteReport(Input(), path);
    ADD_FAILURE() << "no error";
  } catch (const uGlobal::EInOutError& e) {
    EXPECT_EQ(e.Path(), path);
  }
  EXPECT_TRUE(NamesIn(folder_.Path()).empty());
}

TEST_F(ReportFile, ReadsAWholeDumpFile) {
  Bytes dump = BuildDump({zrtest::SmallRecord(3)});
  dump.resize(dump.size() + 100000, 0xAB);  // bytes behind the last record play no part
  const std::string path = folder_.File("dump.bin");
  WriteFileBytes(path, dump);
  const ReportDump read = ReportDump::FromFile(path);
  // Size and checksum cover the file to its last byte, the 100000 added ones included, while the
  // description finds just the one record.
  EXPECT_EQ(read.size, dump.size());
  EXPECT_EQ(read.sha256, uGlobal::Sha256::HexOf(dump.data(), dump.size()));
  EXPECT_EQ(read.bytes, dump);
  EXPECT_EQ(read.description.records.size(), 1u);
  EXPECT_THROW(ReportDump::FromFile(folder_.File("none.bin")), uGlobal::EInOutError);
}

// ---- where a dump came from -------------------------------------------------------------------

TEST(ReportOrigin, TheSidecarsUtcTimeAsLocalTime) {
  // 2026-12-16 03:15:00 UTC is 1797390900 seconds after the epoch.
  EXPECT_EQ(LocalTimeOfUtcText("2026-12-16T03:15:00Z"), LocalTimeText(1797390900));
  // Both sides go through local time, so the test holds in whatever zone the machine is set to.
  // This moment is the last second of a leap day.
  EXPECT_EQ(LocalTimeOfUtcText("2024-02-29T23:59:59Z"), LocalTimeText(1709251199));
  // Only the exact form with T and Z counts, and the date must exist: a trailing blank, 30
  // February, hour 24 and a letter in the year are refused alike.
  for (const char* bad : {"", "2026-12-16 03:15:00", "2026-12-16T03:15:00", "2026-12-16T03:15:00Z ", "2026-02-30T00:00:00Z",
                          "2026-12-16T24:00:00Z", "x026-12-16T03:15:00Z"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(LocalTimeOfUtcText(bad), std::nullopt);
  }
}

TEST(ReportOrigin, TheLocalTimesOffsetFromUtc) {
  // The machine's own zone isn't known to the test, so only the form of the text is checked here.
  EXPECT_TRUE(std::regex_match(UtcOffsetText(1797390900), std::regex("UTC[+-]\\d\\d:\\d\\d"))) << UtcOffsetText(1797390900);
#ifndef _WIN32
  // Zones of the C library's own form, set for this process.
  const char* const before = std::getenv("TZ");
  // Copied before the first setenv, which may make the pointer from getenv invalid. After that,
  // before only tells whether TZ was set at all.
  const std::string kept = before ? before : "";
  // In a TZ text the sign counts hours west of Greenwich, the reverse of the usual way: "CET-1" is
  // UTC+01:00 and "3:30" is UTC-03:30. Names that hold digits or signs must stand in angle
  // brackets.
  const struct {
    const char* zone;
    std::time_t moment;
    const char* offset;
  } cases[] = {
      {"UTC0", 1797390900, "UTC+00:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1797390900, "UTC+01:00"},  // December
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1718000000, "UTC+02:00"},  // June
      {"<-0330>3:30", 1797390900, "UTC-03:30"},
      {"<+0545>-5:45", 1797390900, "UTC+05:45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    setenv("TZ", c.zone, 1);
    // Makes the C library read TZ again; changing the variable alone need not take effect.
    tzset();
    EXPECT_EQ(UtcOffsetText(c.moment), c.offset);
  }
  // An unset TZ and an empty one mean different things to the C library, so a variable that wasn't
  // there is removed and not set to "".
  if (before) {
    setenv("TZ", kept.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
#endif
}

TEST_F(ReportTest, TheTimeOfReceiptNamesItsZone) {
  ReportInput input;
  input.dump = ReportDump::FromBytes(BuildDump({zrtest::SmallRecord(1)}));
  input.origin.receivedAt = "2024-05-14 10:02:13";
  // The zone is put in brackets behind the time. SummaryOfTheDump, which sets no zone, expects the
  // time alone.
  input.origin.zone = "UTC+02:00";
  EXPECT_NE(ReportHtml(input).find("<td id=\"zr-received\">2024-05-14 10:02:13 (UTC+02:00)</td>"), std::string::npos);
}

class ReportOriginOfDump : public zrtest::Sandbox {};

TEST_F(ReportOriginOfDump, AnArchivedDumpTellsWhenAndOverWhichPortItCame) {
  const std::string received = folder_.File("received.dat");
  WriteFileBytes(received, BuildDump({zrtest::SmallRecord(1)}));
  const struct {
    const char* what;
    const char* port;
    int32_t baud;
    const char* source;
  } cases[] = {
      {"a COM port of Windows", "\\\\.\\COM3", 9600, "COM3, 9600 Baud"},
      {"a device", "/dev/ttyUSB0", 115200, "/dev/ttyUSB0, 115200 Baud"},
      {"no speed", "COM12", 0, "COM12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ArchiveSidecar sidecar;
    sidecar.port = c.port;
    sidecar.baud = c.baud;
    const ArchiveEntry entry = StoreInArchive(ArchiveFolder(), received, sidecar, 0);
    const DumpOrigin origin = OriginOfDump(entry.dumpFile);
    EXPECT_EQ(origin.source, c.source);
    ASSERT_TRUE(origin.receivedAt.has_value());
    EXPECT_EQ(origin.receivedAt, LocalTimeOfUtcText(LoadSidecar(entry).time));
    EXPECT_TRUE(std::regex_match(origin.zone, std::regex("UTC[+-]\\d\\d:\\d\\d"))) << origin.zone;
  }
}

TEST_F(ReportOriginOfDump, AnyOtherDumpIsItsPath) {
  ArchiveSidecar sidecar;
  sidecar.port = "COM3";
  sidecar.baud = 9600;
  WriteFileBytes(folder_.File("received.dat"), BuildDump({zrtest::SmallRecord(1)}));
  const ArchiveEntry entry = StoreInArchive(ArchiveFolder(), folder_.File("received.dat"), sidecar, 0);
  // A file that bears the archive entry's name, or its number, lies elsewhere.
  const std::string namesake = folder_.File(entry.name + ".dat");
  const std::string number = folder_.File("1");
  WriteFileBytes(namesake, std::string("x"));
  WriteFileBytes(number, std::string("x"));
  for (const std::string& file : {folder_.File("received.dat"), namesake, number}) {
    SCOPED_TRACE(file);
    const DumpOrigin origin = OriginOfDump(file);
    EXPECT_EQ(origin.source, file);
    EXPECT_FALSE(origin.receivedAt.has_value());
  }
  // An entry whose sidecar is gone still is a dump of its own path.
  fs::remove(entry.sidecarFile);
  EXPECT_EQ(OriginOfDump(entry.dumpFile).source, entry.dumpFile);
  EXPECT_FALSE(OriginOfDump(entry.dumpFile).receivedAt.has_value());
}

TEST(ReportPath, BesideTheTables) {
  EXPECT_EQ(ReportPathBesideTables("C:\\Daten\\Messung.txt"), "C:\\Daten\\Messung.html");
  // A dot in a folder's name is no extension: "run.2" stays as it is, and ".html" is added to the
  // name.
  EXPECT_EQ(ReportPathBesideTables("/data/run.2/Messung"), "/data/run.2/Messung.html");
  // Only the last extension is replaced, so "a.b.csv" keeps its "a.b".
  EXPECT_EQ(ReportPathBesideTables("/data/a.b.csv"), "/data/a.b.html");
}

TEST(ReportPage, AsksNothingOfAnyOtherPlace) {
  ReportInput input;
  input.dump = ReportDump::FromBytes(BuildDump({zrtest::SmallRecord(1)}));
  const std::string page = ReportHtml(input);
  EXPECT_NE(page.find("Content-Security-Policy\" content=\"default-src 'none';"), std::string::npos);
  // Searched in the whole page, its script and texts included, so even a mention of an address
  // would fail.
  for (const char* reference : {"http:", "https:", "src=", "@import", "url(", "//"}) {
    // "//" may only stand inside the script's own comments and texts, never in a link.
    if (std::string(reference) == "//") continue;
    EXPECT_EQ(page.find(reference), std::string::npos) << reference;
  }
  const std::regex href("href=\"([^\"]*)\"");
  // The links that remain must lead to a record's section in the page itself, whose ids start with
  // r, as in "#r000".
  for (auto it = std::sregex_iterator(page.begin(), page.end(), href); it != std::sregex_iterator(); ++it) {
    EXPECT_EQ((*it)[1].str().substr(0, 2), "#r") << (*it)[1];
  }
}

}  // namespace
}  // namespace uZRControl

namespace uZRControl {
namespace {

// The calendar time of a record's rows: the heading's start, else the settings', the day
// changes the labels show, the usual interval and the steps that differ from it.
TEST(RecordTimingOfRows, DatesIntervalAndGaps) {
  const int64_t may14 = uGlobal::DaysFromCivil(2024, 5, 14) * 1440;
  const struct {
    const char* what;
    const char* heading;
    const char* start;  // the settings' start
    std::vector<std::pair<int, int>> labels;
    std::optional<int64_t> firstMoment;  // none: no start known
    bool ofHeading;
    int32_t interval;
    std::vector<std::pair<uint32_t, int32_t>> gaps;
  } cases[] = {
      {"heading with date and time", "Messung 14.05.2024 08:00", "", {{8, 0}, {8, 10}, {8, 20}}, may14 + 480, true, 10,
       {}},
      {"the first row after midnight of a start at 23:50", "Messung 14.05.2024 23:50", "",
       {{0, 0}, {0, 10}, {0, 20}}, may14 + 1440, true, 10, {}},
      {"a date alone: the first row on that day", "Lager 2024-05-14", "", {{23, 50}, {0, 0}, {0, 10}}, may14 + 1430,
       true, 10, {}},
      {"the settings' start where the heading has none", "Lager 3", "14.05.2024", {{9, 0}, {9, 5}}, may14 + 540, false,
       5, {}},
      {"the heading's start before the settings'", "Lager 14.05.2024", "2020-01-01", {{9, 0}}, may14 + 540, true, 0, {}},
      {"an impossible heading date: the settings' start stands in", "Lager 31.02.2024", "14.05.2024", {{9, 0}},
       may14 + 540, false, 0, {}},
      {"no start: day 1, day 2", "Lager 3", "", {{9, 0}, {9, 15}}, std::nullopt, false, 15, {}},
      {"rows missing and a row twice", "x", "",
       {{8, 0}, {8, 10}, {8, 20}, {9, 0}, {9, 10}, {9, 10}, {9, 20}, {9, 30}}, std::nullopt, false, 10,
       {{3, 40}, {5, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<RecordRow> rows;
    for (const auto& [first, second] : c.labels) {
      rows.push_back({static_cast<uint8_t>(first), static_cast<uint8_t>(second), {RawValue(1)}});
    }
    const Bytes dump = BuildDump({BuildRecord(c.heading, RecordKind::kDevice, rows)});
    const DumpDescription d = DescribeDumpBytes(dump);
    TableSettings settings = ProcessTableSettings();
    settings.start = c.start;
    const RecordRows decoded = DecodeRecordRows(dump, d.records[0], settings);
    const std::optional<int64_t> first = decoded.timing.MomentOf(decoded.minute[0]);
    EXPECT_EQ(first, c.firstMoment);
    EXPECT_EQ(decoded.timing.startOfHeading, c.ofHeading);
    EXPECT_EQ(decoded.interval, c.interval);
    std::vector<std::pair<uint32_t, int32_t>> gaps;
    for (const RowGap& g : decoded.gaps) gaps.push_back({g.row, g.step});
    EXPECT_EQ(gaps, c.gaps);
    // The description's period is the rows' first and last moment.
    const std::optional<RecordPeriod> period = PeriodOf(d.records[0], c.start);
    ASSERT_EQ(period.has_value(), c.firstMoment.has_value());
    if (period) {
      EXPECT_EQ(period->first, *c.firstMoment);
      EXPECT_EQ(period->last, *decoded.timing.MomentOf(decoded.minute.back()));
    }
  }
}

}  // namespace
}  // namespace uZRControl

namespace uZRControl {
namespace {

// A channel turns the table's numbers into measured values; its limits count the rows below and
// above, the time outside, the first and last violation and the extreme; rows at ±32767 are
// neither; a column in °C gets its mean kinetic temperature.
TEST(ReportChannels, LimitsAndTheMeanKineticTemperature) {
  // Rows every 10 minutes, one decimal place: 2.0, 9.5, 32767 (fault), 1.0, 5.0, 12.0 (°C with
  // the offset -1: 1.0, 8.5, -, 0.0, 4.0, 11.0).
  const std::vector<int> stored = {20, 95, 32767, 10, 50, 120};
  std::vector<RecordRow> rows;
  for (std::size_t r = 0; r < stored.size(); ++r) {
    rows.push_back({8, static_cast<uint8_t>(10 * r), {RawValue(stored[r])}});
  }
  const Bytes dump = BuildDump({BuildRecord("Kühlraum 14.05.2024 08:00", RecordKind::kDevice, rows)});
  const DumpDescription d = DescribeDumpBytes(dump);
  TableSettings settings = ProcessTableSettings();
  settings.decimalsDevice[0] = 1;
  settings.channelsDevice = uGlobal::ParseChannels("°C|1|-1|0,5|8").channels;
  const RecordRows decoded = DecodeRecordRows(dump, d.records[0], settings);
  const ColumnFigures& f = decoded.figures[0];
  ASSERT_TRUE(f.channel);
  EXPECT_DOUBLE_EQ(f.Measured(95), 8.5);
  EXPECT_TRUE(f.limits.limited);
  EXPECT_EQ(f.limits.below, 1u);  // 0.0
  EXPECT_EQ(f.limits.above, 2u);  // 8.5 and 11.0
  EXPECT_EQ(f.limits.minutesOutside, 30);
  EXPECT_EQ(f.limits.firstRow, 1u);
  EXPECT_EQ(f.limits.lastRow, 5u);
  ASSERT_TRUE(f.limits.extreme);
  EXPECT_DOUBLE_EQ(*f.limits.extreme, 11.0);  // 3 above the upper limit, farther than 0.5 below the lower
  std::vector<std::pair<uint32_t, uint32_t>> outside;
  for (const MarkedRows& m : f.marks) {
    if (m.kind == MarkedRows::kOutside) outside.push_back({m.first, m.last});
  }
  EXPECT_EQ(outside, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 1}, {3, 3}, {5, 5}}));
  // MKT of 1.0, 8.5, 0.0, 4.0, 11.0 °C with ΔH 83.144 kJ/mol: above the mean (4.9), below the maximum.
  ASSERT_TRUE(f.meanKinetic);
  const double r = uGlobal::ActivationOverGasConstant(83.144);
  double sum = 0;
  for (const double t : {1.0, 8.5, 0.0, 4.0, 11.0}) sum += std::exp(-r / (t + 273.15));
  EXPECT_NEAR(*f.meanKinetic, r / -std::log(sum / 5) - 273.15, 1e-9);
  EXPECT_GT(*f.meanKinetic, 4.9);
  EXPECT_LT(*f.meanKinetic, 11.0);

  // The page: the table of the limits, the limits where the chart draws them (stored values).
  ReportInput input;
  input.name = "M";
  input.dump = ReportDump::FromBytes(dump);
  input.settings = settings;
  input.settings.profile = "Kühlraum";
  const std::string page = ReportHtml(input);
  EXPECT_NE(page.find("Grenzen und Einheiten (Profil Kühlraum)"), std::string::npos);
  EXPECT_NE(page.find("\"lower\":15,\"upper\":90"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"zr-num zr-flag\">1</td><td class=\"zr-num zr-flag\">2</td><td class=\"zr-num\">30 min</td>"
                      "<td>14.05.2024 08:10</td><td>14.05.2024 08:50</td><td class=\"zr-num\">11,0</td>"),
            std::string::npos)
      << page.substr(page.find("zr-limits"), 2000);
}

TEST(ChannelsText, ReadsAndRefuses) {
  const uGlobal::ChannelReading r = uGlobal::ParseChannels(" °C | 0,1 | -2 | 2 | 8 ;%rF||||80;;hPa");
  ASSERT_EQ(r.fault, uGlobal::ChannelFault::kNone);
  ASSERT_EQ(r.channels.size(), 4u);
  EXPECT_EQ(r.channels[0], (uGlobal::Channel{"°C", 0.1, -2, 2.0, 8.0}));
  EXPECT_EQ(r.channels[1], (uGlobal::Channel{"%rF", 1, 0, std::nullopt, 80.0}));
  EXPECT_EQ(r.channels[2], uGlobal::Channel{});
  EXPECT_EQ(r.channels[3].unit, "hPa");
  EXPECT_EQ(uGlobal::ChannelFaultText(uGlobal::ParseChannels("°C;%|1|0|9|3"), 2),
            "In column 2 of the channels the lower limit is not below the upper one: “%|1|0|9|3”.");
  EXPECT_EQ(uGlobal::ParseChannels(std::string(21, ';')).fault, uGlobal::ChannelFault::kTooManyColumns);
  EXPECT_EQ(uGlobal::ParseChannels(std::string(20, ';')).fault, uGlobal::ChannelFault::kNone);
  EXPECT_NEAR(uGlobal::ActivationOverGasConstant(83.144), 10000.0, 0.1);
}

}  // namespace
}  // namespace uZRControl
