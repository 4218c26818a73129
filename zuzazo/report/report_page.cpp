// The readout report's page: the summary, the record sections with their charts' rows and
// figures, written from the dump with the conversion's own number texts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "record_rows.h"
#include "dump_archive.h"
#include "report_figures.h"
#include "report_page.h"
#include "report_assets.h"
#include "report_summary.h"
#include "report_texts.h"
#include "value_text.h"
#include "dates.h"

#ifndef ZR_VERSION
#define ZR_VERSION ""
#endif

namespace uZRControl {

// ---- The page --------------------------------------------------------------------------------

namespace {

using uGlobal::Texts;
using namespace report_words;  // the words the page and the summary share
using namespace report_words::page;

// Bytes of an unknown record shown as hex and text.
constexpr std::size_t kShownBytes = 256;

// Colours of the columns, the same in the chart, its legend and the figures.
constexpr const char* kColours[kMaxRowValues] = {
    "#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd", "#8c564b", "#e377c2",
    "#17becf", "#7f7f7f", "#bcbd22", "#0b3d91", "#a50f15", "#006d2c", "#b35806",
    "#54278f", "#5d4037", "#c51b7d", "#00838f", "#424242", "#827717", "#000000"};

std::string Format(const std::string& pattern, long long a, unsigned long long b = 0) {
  char text[256];
  std::snprintf(text, sizeof text, pattern.c_str(), static_cast<int>(a), static_cast<unsigned>(b));
  return text;
}

using uGlobal::AppendHtmlEscaped;
using uGlobal::HtmlEscaped;

// Text from the logger's memory (UTF-8): control characters are shown as \xNN, so that
// nothing in it can break the page's lines or hide.
std::string ShownText(const std::string& utf8) {
  std::string out;
  uGlobal::SplitControls(
      utf8, [&out](std::string_view text) { AppendHtmlEscaped(out, text); },
      [&out](std::string_view control) {
        out += "<span class=\"zr-ctl\">";
        out += control;
        out += "</span>";
      });
  return out;
}

// A text as a JSON string that may stand inside a script element.
void AppendJsonString(std::string& out, std::string_view utf8) {
  uGlobal::AppendJsonString(out, utf8, uGlobal::JsonPlace::kInScript);
}

void AppendBase64(std::string& out, const uint8_t* data, std::size_t size) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::size_t start = out.size();
  out.resize(start + (size + 2) / 3 * 4);
  char* p = out.data() + start;
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const uint32_t v = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
    *p++ = kAlphabet[v >> 18];
    *p++ = kAlphabet[(v >> 12) & 63];
    *p++ = kAlphabet[(v >> 6) & 63];
    *p++ = kAlphabet[v & 63];
  }
  if (i < size) {
    const uint32_t v = data[i] << 16 | (i + 1 < size ? data[i + 1] << 8 : 0);
    *p++ = kAlphabet[v >> 18];
    *p++ = kAlphabet[(v >> 12) & 63];
    *p++ = i + 1 < size ? kAlphabet[(v >> 6) & 63] : '=';
    *p++ = '=';
  }
}

class Page {
 public:
  // sink receives the page in pieces; nothing is kept once a piece has gone.
  Page(const ReportInput& input, std::function<void(const std::string&)> sink)
      : in_(input),
        sink_(std::move(sink)),
        language_(input.language >= 1 && input.language <= 3 ? input.language : 1),
        description_(input.dump.description) {
    const std::string first = uGlobal::FirstCharacter(input.settings.decimalChar);
    decimalChar_ = first.empty() ? "." : first;
    decimalSign_ = T(kDecimalSign);
  }

  void Write() {
    // Each record's rows are decoded once: the summary needs their labels before the
    // sections show them.
    auto buffer = std::make_unique<DataPartBuffer>();
    rows_.reserve(description_.records.size());
    shown_.reserve(description_.records.size());
    for (const RecordDescription& record : description_.records) {
      // The record that the dump ends inside shows the whole rows that its cut table holds.
      shown_.push_back(ShownRecord(in_.dump.bytes, record));
      rows_.push_back(ShownRecordRows(in_.dump.bytes, record, in_.settings, *buffer));
    }
    Head();
    Summary();
    for (const RecordDescription& record : description_.records) Record(record);
    SummaryPages();
    Foot();
    Flush(true);
  }

 private:
  std::string T(const Texts& texts) const { return uGlobal::Text(language_, texts); }

  void Flush(bool all) {
    if (all || out_.size() >= (1u << 20)) {
      if (!out_.empty()) sink_(out_);
      out_.clear();
    }
  }

  // A table's number: the conversion's text with the decimal character for the point.
  std::string Number(int64_t k, unsigned decimals) const {
    std::string text;
    AppendFixedPoint(text, k, decimals);
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, decimalSign_);
    return text;
  }
  // The day of row r on the record's running time axis: 1 for the first row's day, one more
  // for every label smaller than the one before.
  static int32_t DayOf(const RecordRows& rows, std::size_t r) { return rows.minute[r] / 1440 + 1; }
  std::string DayText(int32_t day) const { return std::string(T(kDay)) + " " + std::to_string(day); }
  // A row as its day and its label, "Tag 2, 05:10", or where the record's start is known its
  // date and time, "14.05.2024 05:10".
  std::string Label(const RecordRows& rows, std::size_t r) const {
    if (const auto moment = rows.timing.MomentOf(rows.minute[r])) {
      std::string text = uGlobal::DateText(*moment / 1440, language_) + " ";
      AppendRowLabel(text, rows.first[r], rows.second[r]);
      return text;
    }
    std::string text = DayText(DayOf(rows, r)) + ", ";
    AppendRowLabel(text, rows.first[r], rows.second[r]);
    return text;
  }
  // The label alone, "05:10".
  static std::string Clock(const RecordRows& rows, std::size_t r) {
    std::string text;
    AppendRowLabel(text, rows.first[r], rows.second[r]);
    return text;
  }
  // "Tag 1, 10:30–12:10" within a day, "Tag 1, 23:30–Tag 2, 00:10" across days.
  std::string RowSpan(const RecordRows& rows, std::size_t first, std::size_t last) const {
    if (first == last) return Label(rows, first);
    return Label(rows, first) + "–" + (DayOf(rows, first) == DayOf(rows, last) ? Clock(rows, last) : Label(rows, last));
  }

  std::string VerdictText() const {
    using V = HeaderVerdict;
    const V v = description_.verdict;
    if (v == V::kAccepted) return T(kAccepted);
    std::string why;
    switch (v) {
      case V::kTooShort: why = T(kTooShort); break;
      case V::kEntryBelowHeader:
        why = Format(T(kEntryBelowHeader), description_.badEntry, description_.badValue) + T(uGlobal::kColon) +
              uGlobal::EIntOverflow().what();
        break;
      case V::kByte0Zero: why = T(kByte0Zero); break;
      case V::kEntry0NotAbove1024: why = T(kEntry0); break;
      case V::kNoRecordEntry: why = T(kNoEntry); break;
      case V::kNoFile:
      case V::kAccepted: break;
    }
    return std::string(T(kNotAccepted)) + (why.empty() ? "" : T(uGlobal::kColon) + why);
  }

  std::string KindText(const RecordDescription& r) const {
    if (!r.hasTypeByte) return T(kUnknown);
    switch (r.kind) {
      case RecordKind::kDevice: return T(kDevice);
      case RecordKind::kDiagnosis: return T(kDiagnosis);
      case RecordKind::kUnknown: break;
    }
    return T(kUnknown);
  }

  // The table written from record number, as the job told it: the table of its whole rows for
  // the record that the dump ends inside; "" when none was.
  std::string TableOf(int number) const {
    for (const RecordResult& record : in_.records) {
      if (record.number == number) return record.table.empty() ? record.cutTable : record.table;
    }
    return {};
  }

  void Head() {
    out_ += "<!DOCTYPE html>\n<html lang=\"";
    out_ += language_ == 1 ? "de" : language_ == 2 ? "en" : "fr";
    out_ +=
        "\">\n<head>\n<meta charset=\"utf-8\">\n"
        // Nothing of the page may come from elsewhere: a report opens offline and tells no one.
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data:\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"generator\" content=\"Vazorevuviz OV " ZR_VERSION "\">\n<title>";
    AppendHtmlEscaped(out_, std::string(T(kTitle)) + T(uGlobal::kColon) + in_.name + " – Vazorevuviz OV");
    out_ += "</title>\n<style>\n";
    out_ += kReportCss;
    out_ += "</style>\n</head>\n<body>\n<header><h1>";
    AppendHtmlEscaped(out_, std::string(T(kTitle)) + T(uGlobal::kColon) + in_.name);
    out_ += "</h1></header>\n<noscript><p class=\"zr-problem\">";
    out_ += HtmlEscaped(T(kNoScript));
    out_ += "</p></noscript>\n";
  }

  void Fact(const std::string& label, const std::string& html, const char* id = nullptr) {
    out_ += "<tr><th>";
    AppendHtmlEscaped(out_, label);
    out_ += "</th><td";
    if (id) {
      out_ += " id=\"";
      out_ += id;
      out_ += "\"";
    }
    out_ += ">";
    out_ += html;
    out_ += "</td></tr>\n";
  }

  std::string Quoted(const std::string& text) const { return "<code class=\"zr-char\">" + ShownText(text) + "</code>"; }

  std::string DigitsOf(const uGlobal::CheckedArray<uint8_t, 21>& table) const {
    std::string digits;
    for (std::size_t k = 0; k < table.size(); ++k) digits.push_back(static_cast<char>('0' + std::min<int>(table[k], 9)));
    return digits;
  }

  void Summary() {
    out_ += "<section id=\"summary\">\n<h2>";
    out_ += HtmlEscaped(T(kSummary));
    out_ += "</h2>\n<table class=\"zr-facts\">\n";
    // A local time says its zone: the archive's entries are named in UTC.
    const DumpOrigin& o = in_.origin;
    Fact(T(kReceived),
         o.receivedAt ? HtmlEscaped(*o.receivedAt + (o.zone.empty() ? "" : " (" + o.zone + ")")) : HtmlEscaped(T(kUnknownTime)),
         "zr-received");
    if (!in_.origin.source.empty()) Fact(T(kSource), ShownText(in_.origin.source), "zr-source");
    Fact(T(kSize), std::to_string(in_.dump.size) + " " + HtmlEscaped(T(kBytes)), "zr-size");
    Fact("SHA-256", "<code>" + in_.dump.sha256 + "</code>", "zr-sha256");
    Fact(T(kHeader), HtmlEscaped(VerdictText()), "zr-verdict");
    const TableSettings& s = in_.settings;
    Fact(T(kSettings), HtmlEscaped(T(kSeparator)) + " " + Quoted(s.fieldSeparator) + " · " + HtmlEscaped(T(kDecimalChar)) +
                           " " + Quoted(decimalChar_) + " · " + HtmlEscaped(T(kDecimalsDevice)) + " <code>" +
                           DigitsOf(s.decimalsDevice) + "</code> · " + HtmlEscaped(T(kDecimalsDiagnosis)) + " <code>" +
                           DigitsOf(s.decimalsDiagnosis) + "</code>");
    Fact(T(kColumnNames), HtmlEscaped(T(kDevice)) + " " + NamesOf(RecordKind::kDevice) + " · " +
                              HtmlEscaped(T(kDiagnosis)) + " " + NamesOf(RecordKind::kDiagnosis),
         "zr-column-names");
    out_ += "</table>\n<h2>";
    out_ += HtmlEscaped(T(kRecords));
    out_ += "</h2>\n";
    if (description_.records.empty()) {
      out_ += "<p>";
      out_ += HtmlEscaped(T(kNoRecords));
      out_ += "</p>\n";
    } else {
      RecordsTable();
    }
    out_ += "<h2>";
    out_ += HtmlEscaped(T(kTablesWritten));
    out_ += "</h2>\n";
    if (in_.tables.empty()) {
      out_ += "<p id=\"zr-tables\">";
      out_ += HtmlEscaped(T(kNoRecords));
      out_ += "</p>\n";
    } else {
      out_ += "<ul id=\"zr-tables\">\n";
      for (const std::string& table : in_.tables) {
        out_ += "<li><code>";
        out_ += ShownText(table);
        out_ += "</code>";
        if (IsWorkbook(table)) out_ += " (" + HtmlEscaped(T(kWorkbook)) + ")";
        out_ += "</li>\n";
      }
      out_ += "</ul>\n";
    }
    if (!in_.notOfDump.empty()) {
      out_ += "<p class=\"zr-problem\">";
      AppendHtmlEscaped(out_, T(kNotOfDump));
      out_ += "</p>\n<ul id=\"zr-not-of-dump\">\n";
      for (const std::string& table : in_.notOfDump) out_ += "<li><code>" + ShownText(table) + "</code></li>\n";
      out_ += "</ul>\n";
    }
    if (!in_.otherSettings.empty()) {
      // The dump's own tables, in another dress: the options to give to list them as its own.
      out_ += "<p class=\"zr-problem\">";
      AppendHtmlEscaped(out_, T(kOtherSettings));
      out_ += "</p>\n<ul id=\"zr-other-settings\">\n";
      for (const TableOfOtherSettings& other : in_.otherSettings) {
        std::string which;
        const auto add = [&which](const std::string& html) { which += (which.empty() ? "" : ", ") + html; };
        if (other.separator) add(uGlobal::Filled(HtmlEscaped(T(kItsSeparator)), {Quoted(*other.separator), Quoted(in_.settings.fieldSeparator)}));
        if (other.decimalChar) add(uGlobal::Filled(HtmlEscaped(T(kItsDecimalChar)), {Quoted(*other.decimalChar), Quoted(decimalChar_)}));
        if (other.decimals) add(HtmlEscaped(T(kItsDecimals)));
        out_ += "<li><code>" + ShownText(other.table) + "</code>";
        if (!which.empty()) out_ += HtmlEscaped(T(uGlobal::kColon)) + which;
        out_ += "</li>\n";
      }
      out_ += "</ul>\n";
    }
    out_ += "</section>\n";
    Flush(false);
  }

  static bool IsWorkbook(const std::string& file) {
    return file.size() >= 5 && uGlobal::UpperAsciiLetters(file.substr(file.size() - 5)) == ".XLSX";
  }

  // The names of the value columns of a record of that kind as the settings give them, or
  // the first two default names when they give none.
  std::string NamesOf(RecordKind kind) const {
    const std::string& names =
        kind == RecordKind::kDiagnosis ? in_.settings.columnNamesDiagnosis : in_.settings.columnNamesDevice;
    if (!names.empty()) return Quoted(names);
    return HtmlEscaped(ColumnName(kind, 0) + ", " + ColumnName(kind, 1) + ", …");
  }

  void RecordsTable() {
    out_ += "<table class=\"zr-records\">\n<thead><tr>";
    for (const Texts* h : {&kNumber, &kKind, &kHeading, &kRows, &kFirstRow, &kLastRow, &kTable}) {
      out_ += "<th>";
      AppendHtmlEscaped(out_, T(*h));
      out_ += "</th>";
    }
    out_ += "</tr></thead>\n<tbody>\n";
    for (const RecordDescription& described : description_.records) {
      const RecordDescription& r = Shown(described);
      const std::string number = RecordNumberText(r.number);
      out_ += "<tr data-record=\"" + number + "\"><td><a href=\"#r" + number + "\">" + number + "</a></td><td>";
      AppendHtmlEscaped(out_, KindText(r));
      out_ += "</td><td>";
      out_ += ShownText(HeadingText(r.heading));
      out_ += "</td>";
      if (r.kind == RecordKind::kUnknown || !r.hasTypeByte || (r.cut && Rows(r).Rows() == 0)) {
        out_ += "<td class=\"zr-num\">" + std::string(T(kNone)) + "</td><td>" + T(kNone) + "</td><td>" + T(kNone) +
                "</td>";
      } else {
        const RecordRows& rows = Rows(r);
        out_ += "<td class=\"zr-num\">" + std::to_string(rows.Rows()) + "</td><td>";
        out_ += rows.Rows() > 0 ? Label(rows, 0) : T(kNone);
        out_ += "</td><td>";
        out_ += rows.Rows() > 0 ? Label(rows, rows.Rows() - 1) : T(kNone);
        out_ += "</td>";
      }
      const std::string table = TableOf(r.number);
      out_ += "<td>";
      out_ += table.empty() ? std::string(T(kNone)) : "<code>" + ShownText(uGlobal::FileNamePart(table)) + "</code>";
      out_ += "</td></tr>\n";
      Flush(false);
    }
    out_ += "</tbody>\n</table>\n";
  }

  // The rows of a record; records are numbered from 0 without gaps.
  const RecordRows& Rows(const RecordDescription& r) const { return rows_[static_cast<std::size_t>(r.number)]; }

  // What the page shows of a record: for the one the dump ends inside, its whole rows.
  const RecordDescription& Shown(const RecordDescription& r) const { return shown_[static_cast<std::size_t>(r.number)]; }

  void Record(const RecordDescription& described) {
    const RecordDescription& r = Shown(described);
    const std::string number = RecordNumberText(r.number);
    const bool rowsKind = r.hasTypeByte && r.kind != RecordKind::kUnknown && (!r.cut || Rows(r).Rows() > 0);
    out_ += "<section class=\"zr-record\" id=\"r" + number + "\" data-kind=\"";
    out_ += !r.hasTypeByte ? "none" : RecordKindName(r.kind);
    out_ += "\"";
    if (rowsKind) {
      const RecordRows& rows = Rows(r);
      out_ += " data-rows=\"" + std::to_string(rows.Rows()) + "\" data-columns=\"" + std::to_string(rows.columns) + "\"";
    }
    out_ += ">\n<h2>";
    AppendHtmlEscaped(out_, std::string(T(kRecord)) + " " + number + " · " + KindText(r));
    out_ += "</h2>\n<p class=\"zr-heading\">";
    out_ += ShownText(HeadingText(r.heading));
    out_ += "</p>\n";
    if (rowsKind && Rows(r).timing.headingProblem) {
      Problem(std::string(T(kNoDateInHeading)) + T(uGlobal::kColon) +
              uGlobal::DateProblemText(*Rows(r).timing.headingProblem, language_) + ".");
    }
    if (r.cut) {
      const std::string table = TableOf(r.number);
      Problem(table.empty() ? std::string(T(kCut)) : uGlobal::Filled(T(kCutRows), {uGlobal::FileNamePart(table)}));
    }
    if (r.size == 0) {
      out_ += "<p>";
      AppendHtmlEscaped(out_, T(kEmptyRecord));
      out_ += "</p>\n";
    } else if (rowsKind) {
      RowsSection(Rows(r), r.kind);
    } else if (!r.cut && r.hasTypeByte) {
      UnknownBytes(r);
    }
    if (r.cut && rowsKind) {
      out_ += "<p class=\"zr-note zr-cut-rows\">";
      AppendHtmlEscaped(out_, uGlobal::Filled(T(kCutCounted), {std::to_string(Rows(r).Rows())}));
      out_ += "</p>\n";
    }
    if (!r.problem.empty() && !r.cut) {
      Problem(std::string(T(kConversionEnds)) + T(uGlobal::kColon) + uGlobal::ErrorBoxText(r.problem));
    }
    out_ += "</section>\n";
    Flush(false);
  }

  void Problem(const std::string& text) {
    out_ += "<p class=\"zr-problem\">";
    AppendHtmlEscaped(out_, text);
    out_ += "</p>\n";
  }

  void UnknownBytes(const RecordDescription& r) {
    out_ += "<p>";
    AppendHtmlEscaped(out_, uGlobal::Filled(T(kUnknownBytes), {std::to_string(r.size)}));
    out_ += "</p>\n<pre class=\"zr-hex\">";
    const std::size_t shown = std::min<std::size_t>(r.size, kShownBytes);
    const uint8_t* bytes = in_.dump.bytes.data() + r.start;
    for (std::size_t line = 0; line < shown; line += 16) {
      char offset[24];
      std::snprintf(offset, sizeof offset, "%04zx  ", line);
      out_ += offset;
      std::string text;
      for (std::size_t i = line; i < line + 16; ++i) {
        if (i < shown) {
          uGlobal::AppendHexByte(out_, bytes[i]);
          out_ += ' ';
          const uint8_t b = bytes[i];
          // Printable characters of code page 1252; a point for the rest.
          const bool printable = (b >= 0x20 && b < 0x7F) || (b >= 0xA0);
          text += printable ? uGlobal::Cp1252ToUtf8(std::string(1, static_cast<char>(b))) : ".";
        } else {
          out_ += "   ";
        }
      }
      out_ += " ";
      AppendHtmlEscaped(out_, text);
      out_ += "\n";
    }
    out_ += "</pre>\n";
  }

  void RowsSection(const RecordRows& rows, RecordKind kind) {
    if (rows.Rows() == 0) {
      out_ += "<p>";
      AppendHtmlEscaped(out_, T(kNoRows));
      out_ += "</p>\n";
      return;
    }
    // The time the rows span, by day: a label smaller than the one before begins the next day.
    const std::size_t last = rows.Rows() - 1;
    const int32_t days = DayOf(rows, last);
    out_ += "<p class=\"zr-period\">";
    std::string period = std::string(T(kPeriod)) + T(uGlobal::kColon) + Label(rows, 0) + " – " + Label(rows, last) + " (" +
                         std::to_string(days) + " " + T(days == 1 ? kDay : kDays);
    if (rows.interval > 0) period += ", " + uGlobal::Filled(T(kInterval), {std::to_string(rows.interval)});
    period += ")";
    AppendHtmlEscaped(out_, period);
    if (!rows.gaps.empty()) {
      // Where the clock went another step than the record's usual one: rows missing, or early.
      const RowGap& g = rows.gaps.front();
      const std::string after = Label(rows, g.row - 1);
      out_ += "</p>\n<p class=\"zr-gaps\">";
      AppendHtmlEscaped(out_, rows.gaps.size() == 1
                                  ? uGlobal::Filled(T(kOneGap), {after, std::to_string(g.step)})
                                  : uGlobal::Filled(T(kGaps), {std::to_string(rows.gaps.size()), after,
                                                               std::to_string(g.step)}));
    }
    // The chart and its figures stay together on paper.
    out_ += "</p>\n<div class=\"zr-keep\">\n<div class=\"zr-chart\"></div>\n<script type=\"application/json\" class=\"zr-meta\">";
    Meta(rows, kind);
    out_ += "</script>\n<script type=\"text/plain\" class=\"zr-data\">";
    Data(rows);
    out_ += "</script>\n";
    Figures(rows, kind);
    out_ += "</div>\n";
  }

  // The name of value column j of a record of that kind, as the settings name it; the
  // language's "Wert 1", ... when they do not.
  std::string ColumnName(RecordKind kind, std::size_t j) const {
    return uZRControl::ColumnName(in_.settings, kind, j, language_);
  }

  void Meta(const RecordRows& rows, RecordKind kind) {
    out_ += "{\"rows\":" + std::to_string(rows.Rows()) + ",\"columns\":[";
    for (std::size_t j = 0; j < rows.columns; ++j) {
      const ColumnFigures& f = rows.figures[j];
      if (j > 0) out_ += ",";
      out_ += "{\"name\":";
      // Inside a script element: a name such as "</script>" must not end it.
      AppendJsonString(out_, ColumnName(kind, j), uGlobal::JsonPlace::kInScript);
      out_ += ",\"colour\":\"";
      out_ += kColours[j];
      out_ += "\",\"decimals\":";
      out_ += ShowsNumbers(f.decimals) ? std::to_string(f.decimals) : "null";
      // The stored extremes, so that the whole span needs no pass over the rows.
      out_ += f.count > 0 ? ",\"min\":" + std::to_string(f.min) + ",\"max\":" + std::to_string(f.max)
                          : std::string(",\"min\":null,\"max\":null");
      // The channel's limits as stored values, where the chart draws them.
      if (f.channel && ShowsNumbers(f.decimals)) {
        const double scale = f.decimals == 0 ? 1 : f.decimals == 1 ? 10 : 100;
        const auto stored = [&](double limit) {
          char text[64];
          std::snprintf(text, sizeof text, "%.6g", (limit - f.channel->offset) / f.channel->factor * scale);
          return std::string(text);
        };
        if (f.channel->lower) out_ += ",\"lower\":" + stored(*f.channel->lower);
        if (f.channel->upper) out_ += ",\"upper\":" + stored(*f.channel->upper);
      }
      out_ += "}";
    }
    // Minute 0 of the running axis as a moment, and the start for the page's field, where known.
    if (rows.timing.axisZero) {
      out_ += "],\"zero\":" + std::to_string(*rows.timing.axisZero) + ",\"start\":\"" +
              uGlobal::IsoMinuteText(*rows.timing.MomentOf(rows.minute[0])) + "\"";
    } else {
      out_ += "],\"zero\":null,\"start\":null";
    }
    out_ += ",\"gaps\":[";
    for (std::size_t k = 0; k < rows.gaps.size(); ++k) out_ += (k ? "," : "") + std::to_string(rows.gaps[k].row);
    out_ += "],\"marks\":[";
    bool first = true;
    for (std::size_t j = 0; j < rows.columns; ++j) {
      if (!ShowsNumbers(rows.figures[j].decimals)) continue;
      for (const MarkedRows& m : rows.figures[j].marks) {
        if (!first) out_ += ",";
        first = false;
        out_ += "[" + std::to_string(j) + "," +
                std::to_string(m.kind == MarkedRows::kAtLimit ? 0 : m.kind == MarkedRows::kUnchanged ? 1 : 2) + "," +
                std::to_string(m.first) + "," + std::to_string(m.last) + "]";
      }
    }
    out_ += "]}";
  }

  // The rows as the script reads them: the minutes (32-bit), the values column by column
  // (16-bit), then the two label numbers of each row (8-bit), all little-endian, in base64.
  void Data(const RecordRows& rows) {
    const std::size_t n = rows.Rows();
    std::vector<uint8_t> bytes;
    bytes.reserve(n * 4 + n * rows.columns * 2 + n * 2);
    for (const int32_t m : rows.minute) {
      const auto u = static_cast<uint32_t>(m);
      bytes.insert(bytes.end(), {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                                 static_cast<uint8_t>(u >> 24)});
    }
    for (const int16_t v : rows.values) {
      const auto u = static_cast<uint16_t>(v);
      bytes.push_back(static_cast<uint8_t>(u));
      bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    for (std::size_t r = 0; r < n; ++r) {
      bytes.push_back(rows.first[r]);
      bytes.push_back(rows.second[r]);
    }
    AppendBase64(out_, bytes.data(), bytes.size());
  }

  // The row span of a mark as labels, "10:30–12:10".
  std::string Span(const RecordRows& rows, const MarkedRows& m) const {
    return RowSpan(rows, m.first, m.last);
  }

  // A cell listing the marks of one kind: how many rows, and the first few spans.
  std::string MarksCell(const RecordRows& rows, const ColumnFigures& f, MarkedRows::Kind kind) const {
    uint32_t markedRows = 0;
    std::size_t spans = 0;
    std::string list;
    for (const MarkedRows& m : f.marks) {
      if (m.kind != kind) continue;
      markedRows += m.last - m.first + 1;
      if (spans < 3) list += (spans > 0 ? ", " : "") + Span(rows, m);
      ++spans;
    }
    if (spans == 0) return T(kNone);
    if (spans > 3) list += ", …";
    std::string cell = "<span class=\"zr-flag\">" + std::to_string(markedRows) + " " +
                       HtmlEscaped(T(markedRows == 1 ? kRowWord : kRowsWord));
    if (kind == MarkedRows::kUnchanged) cell += ", " + std::to_string(spans) + " " + HtmlEscaped(T(spans == 1 ? kRunWord : kRunsWord));
    return cell + "</span> (" + HtmlEscaped(list) + ")";
  }

  void Figures(const RecordRows& rows, RecordKind kind) {
    out_ += "<table class=\"zr-figures\">\n<thead><tr>";
    for (const Texts* h : {&kColumn, &kMin, &kMax, &kMean, &kSd, &kTimeOfMin, &kTimeOfMax, &kAtLimit, &kUnchanged}) {
      out_ += "<th>";
      AppendHtmlEscaped(out_, T(*h));
      out_ += "</th>";
    }
    out_ += "</tr></thead>\n<tbody>\n";
    for (std::size_t j = 0; j < rows.columns; ++j) {
      const ColumnFigures& f = rows.figures[j];
      out_ += "<tr><th><span class=\"zr-swatch\" style=\"background:";
      out_ += kColours[j];
      out_ += "\"></span>";
      AppendHtmlEscaped(out_, ColumnName(kind, j));
      out_ += "</th>";
      if (!ShowsNumbers(f.decimals)) {
        out_ += "<td colspan=\"8\">";
        AppendHtmlEscaped(out_, Format(T(kNoNumbers), f.decimals));
        out_ += "</td></tr>\n";
        continue;
      }
      if (f.count == 0) {
        out_ += "<td colspan=\"8\">" + std::string(T(kNone)) + "</td></tr>\n";
        continue;
      }
      const ColumnStatistics& s = f.stats;
      std::string numbers;
      if (s.count == 0) {
        // Every row of the column is a sensor fault: nothing to count.
        for (int k = 0; k < 6; ++k) numbers += "<td class=\"zr-num\">" + std::string(T(kNone)) + "</td>";
      } else {
        // The mean and the deviation with one decimal more than the column, rounded half away
        // from zero.
        const auto mean = static_cast<int64_t>(std::llround(static_cast<double>(s.sum) * 10.0 / s.count));
        const std::string sd = s.count > 1 ? Number(std::llround(s.sd * 10.0), f.decimals + 1u) : std::string(T(kNone));
        numbers = "<td class=\"zr-num\">" + Number(s.min, f.decimals) + "</td><td class=\"zr-num\">" +
                  Number(s.max, f.decimals) + "</td><td class=\"zr-num\">" + Number(mean, f.decimals + 1u) +
                  "</td><td class=\"zr-num\">" + sd + "</td><td class=\"zr-when\">" + HtmlEscaped(Label(rows, s.minRow)) +
                  "</td><td class=\"zr-when\">" + HtmlEscaped(Label(rows, s.maxRow)) + "</td>";
      }
      out_ += numbers + "<td>" + MarksCell(rows, f, MarkedRows::kAtLimit) + "</td><td>" +
              MarksCell(rows, f, MarkedRows::kUnchanged) + "</td></tr>\n";
    }
    out_ += "</tbody>\n</table>\n";
    Limits(rows, kind);
    out_ += "<p class=\"zr-note\">";
    AppendHtmlEscaped(out_, T(kStatisticsNote));
    out_ += " ";
    AppendHtmlEscaped(out_, T(kMarksLegend));
    out_ += "</p>\n";
  }

  // The summary to hand on: shown after the records, printed on its own when asked.
  void SummaryPages() {
    const uZRControl::Summary summary = MakeSummary(in_, rows_);
    out_ += "<section id=\"zr-summary\" class=\"zr-summary-pages\">\n<h2 class=\"zr-screen-only\">";
    AppendHtmlEscaped(out_, summary.title);
    out_ += "</h2>\n";
    pagePattern_ = summary.pagePattern;
    AppendSummaryHtml(out_, summary);
    out_ += "</section>\n";
    Flush(false);
  }

  // A measured value with the page's decimal sign: as many decimals as the column's table
  // shows, two more where the channel scales it.
  std::string MeasuredText(double value, const ColumnFigures& f, unsigned extra = 0) const {
    const bool plain = !f.channel || (f.channel->factor == 1 && f.channel->offset == std::floor(f.channel->offset));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(f.decimals + (plain ? 0 : 2) + extra), value);
    std::string out = text;
    const std::size_t point = out.find('.');
    if (point != std::string::npos) out.replace(point, 1, decimalSign_);
    return out == "-0" ? "0" : out;
  }

  // The channels' units, limits and the rows beyond them, and the mean kinetic temperature.
  void Limits(const RecordRows& rows, RecordKind kind) {
    bool any = false;
    for (const ColumnFigures& f : rows.figures) any = any || (f.channel && ShowsNumbers(f.decimals));
    if (!any) return;
    out_ += "<h3 class=\"zr-limits-title\">";
    AppendHtmlEscaped(out_, uGlobal::Filled(T(kLimitsTitle), {in_.settings.profile}));
    out_ += "</h3>\n<table class=\"zr-limits\">\n<thead><tr>";
    for (const Texts* h : {&kColumn, &kUnit, &kMeasuredMinMax, &kLower, &kUpper, &kBelow, &kAbove, &kTimeOutside,
                           &kFirstViolation, &kLastViolation, &kExtreme, &kMkt}) {
      out_ += "<th>";
      AppendHtmlEscaped(out_, T(*h));
      out_ += "</th>";
    }
    out_ += "</tr></thead>\n<tbody>\n";
    for (std::size_t j = 0; j < rows.columns; ++j) {
      const ColumnFigures& f = rows.figures[j];
      if (!f.channel || !ShowsNumbers(f.decimals)) continue;
      const uGlobal::Channel& c = *f.channel;
      const LimitFigures& l = f.limits;
      const auto cell = [](const std::string& text, bool number = false) {
        return std::string(number ? "<td class=\"zr-num\">" : "<td>") + HtmlEscaped(text) + "</td>";
      };
      const std::string none = T(kNone);
      double lo = f.Measured(f.stats.min), hi = f.Measured(f.stats.max);
      if (lo > hi) std::swap(lo, hi);
      out_ += "<tr><th><span class=\"zr-swatch\" style=\"background:" + std::string(kColours[j]) + "\"></span>";
      AppendHtmlEscaped(out_, ColumnName(kind, j));
      out_ += "</th>" + cell(c.unit.empty() ? none : c.unit) +
              cell(f.stats.count > 0 ? MeasuredText(lo, f) + " … " + MeasuredText(hi, f) : none, true) +
              cell(c.lower ? MeasuredText(*c.lower, f) : none, true) + cell(c.upper ? MeasuredText(*c.upper, f) : none, true);
      if (l.limited) {
        const auto count = [](uint32_t rowsOutside) {
          return std::string(rowsOutside > 0 ? "<td class=\"zr-num zr-flag\">" : "<td class=\"zr-num\">") +
                 std::to_string(rowsOutside) + "</td>";
        };
        out_ += count(l.below) + count(l.above) + cell(std::to_string(l.minutesOutside) + " min", true) +
                cell(l.firstRow ? Label(rows, *l.firstRow) : none) + cell(l.lastRow ? Label(rows, *l.lastRow) : none) +
                cell(l.extreme ? MeasuredText(*l.extreme, f) : none, true);
      } else {
        for (int k = 0; k < 6; ++k) out_ += cell(none);
      }
      out_ += cell(f.meanKinetic ? MeasuredText(*f.meanKinetic, f, 1) + " °C" : none, true) + "</tr>\n";
    }
    out_ += "</tbody>\n</table>\n<p class=\"zr-note\">";
    AppendHtmlEscaped(out_, T(kLimitsNote));
    out_ += "</p>\n";
  }

  void Foot() {
    out_ += "<footer>";
    AppendHtmlEscaped(out_, std::string(T(kMadeBy)) + " " + ZR_VERSION);
    out_ += "</footer>\n<script type=\"application/json\" id=\"zr-texts\">{\"decimalChar\":";
    AppendJsonString(out_, decimalSign_);
    const std::pair<const char*, const Texts*> texts[] = {
        {"showAll", &kShowAll}, {"all", &kAll}, {"none", &kNoColumn}, {"hint", &kHint},
        {"day", &kDay},         {"row", &kRowWord},        {"oneScale", &kOneScale},
        {"perColumn", &kScalePerColumn}, {"start", &kStartField}, {"printSummary", &kPrintSummary},
        {"printReport", &kPrintReport}, {"printChosen", &kPrintChosen}, {"chooseAll", &kChooseAll}, {"chosen", &kChosen},
        {"showSummary", &kShowSummary},
    };
    for (const auto& [key, text] : texts) {
      out_ += ",\"";
      out_ += key;
      out_ += "\":";
      AppendJsonString(out_, T(*text));
    }
    out_ += ",\"lang\":\"";
    out_ += language_ == 2 ? "en" : language_ == 3 ? "fr" : "de";
    out_ += "\",\"page\":";
    AppendJsonString(out_, pagePattern_);
    out_ += "}</script>\n<script>\n";
    out_ += kReportJs;
    out_ += "</script>\n</body>\n</html>\n";
  }

  const ReportInput& in_;
  std::function<void(const std::string&)> sink_;
  int32_t language_;
  std::string decimalChar_;  // the tables' decimal character, as their settings show it
  std::string decimalSign_;  // the language's, for the page's numbers
  const DumpDescription& description_;
  std::vector<RecordRows> rows_;  // per record, in record order
  std::vector<RecordDescription> shown_;  // per record: what the page shows of it
  std::string pagePattern_;       // the summary's page numbers, "Seite %s von %s"
  std::string out_;
};

}  // namespace

std::string ReportHtml(const ReportInput& input) {
  std::string html;
  Page(input, [&html](const std::string& piece) { html += piece; }).Write();
  return html;
}

void RefuseReportTarget(const std::string& path, const std::string& archiveFolder, const std::string& jobFolders,
                        const std::string& ownPage) {
  std::string archive = archiveFolder;
  std::string scratch = jobFolders;
  // Folders that cannot be made hold nothing that could be written over.
  try {
    if (archive.empty()) archive = ArchiveFolder();
  } catch (const uGlobal::Error&) {
  }
  try {
    if (scratch.empty()) scratch = uGlobal::ScratchFolder();
  } catch (const uGlobal::Error&) {
  }
  RefuseArchiveTarget(path, archive, scratch, ownPage);
}

void WriteReport(const ReportInput& input, const std::string& path, uGlobal::OutputName name) {
  RefuseReportTarget(path, input.archiveFolder, input.jobFolders,
                     input.dumpFile.empty() ? std::string() : ReportPathBesideDump(input.dumpFile));
  // As a table is: whole or absent, and on the disk before it replaces an older report.
  uGlobal::WriteFileWhole(
      path, 1 << 20, true,
      [&input](uGlobal::OutputFile& out) { Page(input, [&out](const std::string& piece) { out.Write(piece); }).Write(); },
      name);
}

}  // namespace uZRControl
