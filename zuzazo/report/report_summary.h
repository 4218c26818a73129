// The summary to hand on: the dump on its first page(s), then one A4 page per record with its
// heading, period, chart, figures and marks. Laid out once here, in the language's words and
// numbers, and drawn alike by the report page (HTML, the charts as SVG) and by the PDF writer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "report.h"

namespace uZRControl {

// A mark along an axis: at is the part of the plot's width (time) or height (values, from the
// top), 0 to 1; text is what stands there, "\n" between two lines.
struct SummaryTick {
  double at = 0;
  std::string text;
};

// A chart's drawing, every place a part of the plot (x from the left, y from the top, 0 to 1).
struct SummaryChart {
  struct Series {
    std::string colour;  // "#rrggbb"
    std::string name;    // with its range when it has a scale of its own
    // The lines: a row without a value in this column breaks one. At most two points per
    // step of the plot's width (the lowest and highest value of the rows in it).
    std::vector<std::vector<std::pair<float, float>>> lines;
  };
  struct Axis {
    std::string colour;  // "" for the text's colour (one scale for all columns)
    std::vector<SummaryTick> ticks;
  };
  struct Band {  // rows marked: at the limit (top) or unchanged for long (bottom)
    double from = 0;
    double to = 0;
    std::string colour;
    bool top = true;
  };
  struct Level {  // a limit across the plot, in its column's colour
    double at = 0;      // from the top, 0 to 1
    std::string colour;
    std::string text;   // e.g. "max 8 °C"
  };
  std::vector<Series> series;
  std::vector<Level> levels;
  Axis left;   // the scale of all columns, or of the first one with a scale of its own
  Axis right;  // the second column's scale of its own; no ticks on one scale
  std::vector<SummaryTick> time;
  std::vector<Band> marks;
};

// A table of texts; numeric[j] right-aligns column j.
struct SummaryTable {
  std::vector<std::string> head;
  std::vector<bool> numeric;
  std::vector<std::vector<std::string>> rows;
};

// One printed page of the summary.
struct SummaryPage {
  enum Kind { kDump, kRecord } kind = kDump;
  std::string anchor;   // "summary" for the dump's pages, else the record's "s000"
  int record = -1;      // the record's number on its page
  std::string title;    // "Zusammenfassung: Messung", "Datensatz 000 · Gerät"
  std::string heading;  // the record's heading (UTF-8, control characters as they are)
  std::vector<std::pair<std::string, std::string>> facts;  // name, value
  std::vector<std::string> notes;                          // what the reader must know
  bool problem = false;                                    // the notes tell of a fault
  std::optional<SummaryChart> chart;
  std::vector<std::pair<std::string, SummaryTable>> tables;  // caption, table
  std::string tableNote;  // what the first table leaves out, below it
  std::string limitsNote; // what the limits' table counts, below it
  int limitsTable = -1;   // that table's place in tables; -1 without one
  std::string footer;   // the dump's identity: time of receipt and SHA-256
  std::string pageText; // "Seite 3 von 12"
};

struct Summary {
  std::string title;       // of the whole, "Zusammenfassung: Messung"
  std::string language;    // "de", "en", "fr"
  std::vector<SummaryPage> pages;
  // The words of the page numbers, "Seite %s von %s", to number the pages anew when only
  // some of them are printed.
  std::string pagePattern;
};

// Records listed on the dump's first page, and on each page after it.
constexpr std::size_t kSummaryRecordsFirstPage = 30;
constexpr std::size_t kSummaryRecordsPerPage = 48;
// Steps across a summary chart's width: a point pair each at most.
constexpr std::size_t kSummaryChartSteps = 300;

// The summary of input's dump. rows holds each record's rows (DecodeRecordRows), in record
// order, or is empty: then each record is decoded here.
Summary MakeSummary(const ReportInput& input, const std::vector<RecordRows>& rows = {});

// The rows that the report shows of a record: its own, or for the record that the dump ends
// inside the whole rows that its cut table holds (none when no row is whole).
RecordRows ShownRecordRows(const Bytes& dump, const RecordDescription& record, const TableSettings& settings,
                           DataPartBuffer& zeroedBuffer);

// The description that the report shows of a record: the record's, or for the record that the
// dump ends inside the description of its whole rows (its kind and heading), cut still set.
RecordDescription ShownRecord(const Bytes& dump, const RecordDescription& record);

// The summary's pages as HTML elements (article.zr-page each), for the report page.
void AppendSummaryHtml(std::string& out, const Summary& summary);

}  // namespace uZRControl
