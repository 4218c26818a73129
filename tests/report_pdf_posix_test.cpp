// Tests of the summary's PDF as a PDF reader takes it: poppler's pdfinfo counts its pages and
// pdftotext gives back its texts (the figures, headings of code page 1252, names beyond it).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "channels.h"
#include "dump_builder.h"
#include "process_routines.h"
#include "report.h"
#include "report_summary.h"
#include "sandbox.h"
#include "summary_pdf.h"
#include "uZRControl.h"

namespace uZRControl {
namespace {

using zrtest::Rows;

// What a command prints on standard output; fails the test when it does not run.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << command << " (poppler-utils: ./run installs them)";
  return out;
}

class ReportPdf : public zrtest::Sandbox {
 protected:
  ReportPdf() {
    uGlobal::FieldSeparator = ";";
    uGlobal::DecimalChar = ",";
    for (std::size_t k = 0; k < 21; ++k) {
      uGlobal::DecimalsDevice[k] = 1;
      uGlobal::DecimalsDiagnosis[k] = 0;
    }
  }
  std::string Quoted(const std::string& path) { return "'" + path + "'"; }
};

TEST_F(ReportPdf, APageForTheDumpAndEachRecordWithItsFiguresAsText) {
  const struct {
    const char* what;
    std::string columnNames;  // of device records
    std::string shownName;    // what the PDF's text says of the first column
  } cases[] = {
      {"code page 1252 alone", "Temperatur °C", "Temperatur °C"},
      {"a name beyond code page 1252", "Widerstand Ω", "Widerstand Ω"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes dump = BuildDump({
        BuildRecord("K\xFChlraum 14.05.2024 \x80", RecordKind::kDevice, Rows({{8, 0}, {8, 10}, {8, 20}}, {{215}, {-32767}, {230}})),
        BuildRecord("Diag", RecordKind::kDiagnosis, Rows({{7, 5}, {7, 6}}, {{3, 4}, {5, 6}})),
    });
    ReportInput input;
    input.name = "Messung";
    input.dump = ReportDump::FromBytes(dump);
    input.origin.receivedAt = "2024-05-14 10:02:13";
    input.settings = ProcessTableSettings();
    input.settings.columnNamesDevice = c.columnNames;
    const std::string pdf = folder_.File("Messung.pdf");
    WriteReportPdf(input, pdf);
    EXPECT_NE(Output("pdfinfo " + Quoted(pdf)).find("Pages:           3"), std::string::npos);
    const std::string dumpPage = Output("pdftotext -f 1 -l 1 " + Quoted(pdf) + " -");
    EXPECT_NE(dumpPage.find(input.dump.sha256), std::string::npos) << dumpPage;
    EXPECT_NE(dumpPage.find("Kühlraum 14.05.2024 €"), std::string::npos) << dumpPage;
    const std::string record = Output("pdftotext -f 2 -l 2 -layout " + Quoted(pdf) + " -");
    EXPECT_NE(record.find("Datensatz 000 · Gerät"), std::string::npos) << record;
    EXPECT_NE(record.find("Kühlraum 14.05.2024 €"), std::string::npos) << record;
    EXPECT_NE(record.find(c.shownName), std::string::npos) << record;
    // Min, max, mean and deviation of the column as the report's figures give them, the row at
    // the limit left out of them and counted.
    const std::size_t line = record.find(c.shownName + " ");
    ASSERT_NE(line, std::string::npos) << record;
    const std::string row = record.substr(line, record.find('\n', line) - line);
    for (const char* text : {" 2 ", " 1 ", "21,5", "14.05.2024 08:00", "23,0", "14.05.2024 08:20", "22,25", "1,06"}) {
      EXPECT_NE(row.find(text), std::string::npos) << text << " in " << row;
    }
    EXPECT_EQ(record.find("-3276,7"), std::string::npos) << record;
    EXPECT_NE(record.find("Seite 2 von 3"), std::string::npos) << record;
    // The heading's date dates the rows.
    EXPECT_NE(record.find("1 Zeile (14.05.2024 08:10)"), std::string::npos) << record;
    EXPECT_NE(record.find("14.05.2024 08:00 – 14.05.2024 08:20 (1 Tag)"), std::string::npos) << record;
    const std::string diagnosis = Output("pdftotext -f 3 -l 3 " + Quoted(pdf) + " -");
    EXPECT_NE(diagnosis.find("Datensatz 001 · Diagnose"), std::string::npos) << diagnosis;
    // The page is drawn as a PDF reader draws it.
    EXPECT_EQ(Output("pdftoppm -r 20 -f 2 -l 2 -png " + Quoted(pdf) + " " + Quoted(folder_.File("page"))), "");
  }
}

// A profile's limits on the record's page: its table of the rows beyond them, the limits
// across the chart, and on the dump's page the rows outside; in the PDF as text.
TEST_F(ReportPdf, TheProfilesLimitsOnTheRecordsPageAndTheDumps) {
  ReportInput input;
  input.name = "Messung";
  // 2.1, 9.5, 1.0, 5.0 °C against 2 … 8 °C: one row above, one below.
  input.dump = ReportDump::FromBytes(BuildDump({BuildRecord(
      "Kühlraum 14.05.2024 08:00", RecordKind::kDevice, Rows({{8, 0}, {8, 10}, {8, 20}, {8, 30}}, {{21}, {95}, {10}, {50}}))}));
  input.settings = ProcessTableSettings();
  input.settings.profile = "Kühlraum";
  input.settings.channelsDevice = uGlobal::ParseChannels("°C|1|0|2|8").channels;
  const Summary summary = MakeSummary(input);
  ASSERT_EQ(summary.pages.size(), 2u);
  const SummaryPage& page = summary.pages[1];
  ASSERT_GE(page.limitsTable, 0);
  const SummaryTable& limits = page.tables[static_cast<std::size_t>(page.limitsTable)].second;
  EXPECT_EQ(page.tables[static_cast<std::size_t>(page.limitsTable)].first, "Grenzen (Profil Kühlraum)");
  ASSERT_EQ(limits.rows.size(), 1u);
  EXPECT_EQ(limits.rows[0], (std::vector<std::string>{"Wert 1", "°C", "2,0", "8,0", "1", "1", "20 min", "14.05.2024 08:10",
                                                      "14.05.2024 08:20", "9,5", "5,09 °C"}));
  ASSERT_TRUE(page.chart.has_value());
  ASSERT_EQ(page.chart->levels.size(), 2u);
  EXPECT_EQ(page.chart->levels[0].text, "min. 2,0 °C");
  EXPECT_EQ(page.chart->levels[1].text, "max. 8,0 °C");
  EXPECT_LT(page.chart->levels[1].at, page.chart->levels[0].at);  // the upper limit above the lower
  EXPECT_EQ(summary.pages[0].tables[0].second.rows[0].back(), "außerhalb der Grenzen 2 Zeilen");
  const std::string pdf = folder_.File("limits.pdf");
  WriteSummaryPdf(summary, pdf);
  const std::string text = Output("pdftotext -f 2 -l 2 -layout " + Quoted(pdf) + " -");
  for (const char* wanted : {"Grenzen (Profil Kühlraum)", "max. 8,0 °C", "min. 2,0 °C", "20 min", "9,5"}) {
    EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
  }
}

// A limit drawn across a chart stands with its value, on the page and in the PDF.
TEST_F(ReportPdf, ALimitAcrossTheChartIsDrawnWithItsValue) {
  ReportInput input;
  input.name = "Messung";
  input.dump = ReportDump::FromBytes(BuildDump({BuildRecord("Kühlraum", RecordKind::kDevice, Rows({{8, 0}, {8, 10}}, {{21}, {95}}))}));
  input.settings = ProcessTableSettings();
  Summary summary = MakeSummary(input);
  ASSERT_EQ(summary.pages.size(), 2u);
  ASSERT_TRUE(summary.pages[1].chart.has_value());
  summary.pages[1].chart->levels.push_back({0.25, "#d62728", "max 8 °C"});
  std::string html;
  AppendSummaryHtml(html, summary);
  EXPECT_NE(html.find("stroke-dasharray"), std::string::npos);
  EXPECT_NE(html.find(">max 8 °C</span>"), std::string::npos);
  const std::string pdf = folder_.File("limit.pdf");
  WriteSummaryPdf(summary, pdf);
  EXPECT_NE(Output("pdftotext -f 2 -l 2 " + Quoted(pdf) + " -").find("max 8 °C"), std::string::npos);
}

}  // namespace
}  // namespace uZRControl
