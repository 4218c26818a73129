// The workbook of a readout, written with libxlsxwriter from the rows that the report decodes
// as the conversion does, so that every number is the table's.
#include "workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "record_rows.h"
#include "record_conversion.h"
#include "report_figures.h"
#include "value_text.h"
#include "workbook_folder.h"
#include "workbook_texts.h"

namespace uZRControl {

namespace {

using uGlobal::Texts;
using namespace workbook_words;

// The rows above a record's first row: heading, caption, header.
constexpr lxw_row_t kHeadingRow = 0;
constexpr lxw_row_t kCaptionRow = 1;
constexpr lxw_row_t kHeaderRow = 2;
constexpr lxw_row_t kFirstDataRow = 3;
constexpr lxw_col_t kDayColumn = 0;
constexpr lxw_col_t kTimeColumn = 1;
constexpr lxw_col_t kFirstValueColumn = 2;

// The text in language; German for a language without texts, as the report shows it, so that
// no sheet, heading or cell is left without its word.
std::string WorkbookText(int32_t language, const Texts& texts) {
  return uGlobal::Text(uGlobal::LanguageOr(language, 1), texts);
}

// The heading line as a cell's text: its bytes as Windows-1252, without the line end that ends
// it in the table (the LF, and a CR before it).
std::string HeadingText(const Bytes& heading) {
  std::string_view bytes(reinterpret_cast<const char*>(heading.data()), heading.size());
  if (!bytes.empty() && bytes.back() == '\n') bytes.remove_suffix(1);
  if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
  return uGlobal::Cp1252ToUtf8(bytes);
}

// A column as wide as the longest of its texts, in characters, and the autofilter's button
// beside the header, within the bounds a reader finds comfortable.
double ColumnWidth(std::size_t characters) {
  return static_cast<double>(std::clamp<std::size_t>(characters + 3, 6, 40));
}

// Characters of a UTF-8 text (its code points).
std::size_t CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// A moment of the logger's clock as a spreadsheet's day number: days since 1899-12-30, the
// time of day as the fraction.
double SpreadsheetDay(uGlobal::ClockMinute moment) { return static_cast<double>(moment) / 1440.0 + 25569.0; }

// The largest digit count a stored value may show with that many decimals, its sign and point
// included ("-3276.7").
std::size_t ValueWidth(uint8_t decimals) { return 6 + (decimals > 0 ? 1 : 0); }

class Workbook {
 public:
  // The library writes file, with its scratch files in folder (both as the library takes
  // names); errors name shownName, the file the user knows.
  Workbook(const std::string& file, const std::string& folder, int32_t language, const std::string& shownName)
      : language_(language), tmpdir_(folder), file_(shownName) {
    lxw_workbook_options options{};
    // Each row goes to the sheet's scratch file as soon as it is written: memory stays the
    // same for a record of ten rows and one of ten thousand.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir_.data();
    book_ = workbook_new_opt(file.c_str(), &options);
    if (!book_) throw uGlobal::EInOutError(uGlobal::EInOutError::kAccessDenied, file_);
    bold_ = workbook_add_format(book_);
    format_set_bold(bold_);
    // The day and the time stand centred, so that a day's number does not run into its time.
    centred_ = workbook_add_format(book_);
    format_set_align(centred_, LXW_ALIGN_CENTER);
    boldCentred_ = workbook_add_format(book_);
    format_set_bold(boldCentred_);
    format_set_align(boldCentred_, LXW_ALIGN_CENTER);
    // A moment and a time of day as numbers of days, shown the same way in every locale: the
    // spreadsheet reads them as a date and a time, sorts and charts them as such.
    dateTime_ = workbook_add_format(book_);
    format_set_num_format(dateTime_, "yyyy-mm-dd hh:mm");
    format_set_align(dateTime_, LXW_ALIGN_CENTER);
    // [hh] keeps a label of 24 hours and more as the table writes it, 200:05.
    timeOfDay_ = workbook_add_format(book_);
    format_set_num_format(timeOfDay_, "[hh]:mm");
    format_set_align(timeOfDay_, LXW_ALIGN_CENTER);
    for (uint8_t d = 0; d < decimalFormats_.size(); ++d) {
      decimalFormats_[d] = workbook_add_format(book_);
      format_set_num_format(decimalFormats_[d], d == 0 ? "0" : d == 1 ? "0.0" : "0.00");
      // A value outside its channel's limits: the same number on red.
      outsideFormats_[d] = workbook_add_format(book_);
      format_set_num_format(outsideFormats_[d], d == 0 ? "0" : d == 1 ? "0.0" : "0.00");
      format_set_bg_color(outsideFormats_[d], 0xF4B6B6);
      format_set_font_color(outsideFormats_[d], 0x9C0006);
    }
    for (uint8_t d = 0; d < measuredFormats_.size(); ++d) {
      measuredFormats_[d] = workbook_add_format(book_);
      format_set_num_format(measuredFormats_[d], d == 0 ? "0" : std::string("0.").append(d, '0').c_str());
      measuredOutside_[d] = workbook_add_format(book_);
      format_set_num_format(measuredOutside_[d], d == 0 ? "0" : std::string("0.").append(d, '0').c_str());
      format_set_bg_color(measuredOutside_[d], 0xF4B6B6);
      format_set_font_color(measuredOutside_[d], 0x9C0006);
    }
    link_ = workbook_add_format(book_);
    format_set_underline(link_, LXW_UNDERLINE_SINGLE);
    format_set_font_color(link_, LXW_COLOR_BLUE);
    flagged_ = workbook_add_format(book_);
    format_set_bg_color(flagged_, 0xF4B6B6);
    format_set_font_color(flagged_, 0x9C0006);
  }
  ~Workbook() {
    // A workbook that was not closed is closed all the same, so that the library lets go of
    // its files; the file it leaves is the caller's to remove.
    if (book_) workbook_close(book_);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  void AddRecord(const Bytes& dump, const RecordDescription& record, const std::string& sheetName,
                 const TableSettings& settings, DataPartBuffer& buffer) {
    sheetName_ = sheetName;
    if (record.kind == RecordKind::kUnknown) OverviewLine(record, nullptr, settings);
    lxw_worksheet* sheet = AddSheet(sheetName_);
    // The rows are written in order: the heading's row takes the reason why its date is none.
    std::optional<RecordRows> rows;
    if (record.kind != RecordKind::kUnknown) rows = DecodeRecordRows(dump, record, settings, buffer);
    WriteString(sheet, kHeadingRow, 0, HeadingText(record.heading), bold_);
    if (rows) WriteString(sheet, kHeadingRow, NoteColumn(*rows), HeadingNote(*rows), flagged_);
    // The table of an empty record is empty: no caption either.
    const char* caption = record.size > 0 ? CaptionLine(language_, record.kind) : nullptr;
    if (caption) WriteString(sheet, kCaptionRow, 0, caption, nullptr);
    if (record.kind == RecordKind::kUnknown) {
      const lxw_row_t row = kHeaderRow + 1;
      WriteString(sheet, row, 0, WorkbookText(language_, kSize), bold_);
      Check(worksheet_write_number(sheet, row, 1, static_cast<double>(record.size), decimalFormats_[0]));
      WriteString(sheet, row, 2, WorkbookText(language_, kBytes), nullptr);
      Check(worksheet_set_column(sheet, 0, 0, ColumnWidth(CharacterCount(WorkbookText(language_, kSize))), nullptr));
      Check(worksheet_set_column(sheet, 1, 1, ColumnWidth(10), nullptr));
      return;
    }
    AddRows(sheet, *rows, record.kind, settings);
    OverviewRecord(record, *rows, settings);
  }

  // The overview sheet, first in the workbook: its title and header; a row per record follows
  // as each record's sheet is written.
  void AddOverview() {
    overview_ = AddSheet(WorkbookText(language_, kOverview));
    WriteString(overview_, 0, 0, WorkbookText(language_, kOverviewTitle), bold_);
    WriteString(overview_, 1, 0, WorkbookText(language_, kOverviewNote), nullptr);
    lxw_col_t c = 0;
    for (const Texts& h : kOverviewHeader) WriteString(overview_, 3, c++, WorkbookText(language_, h), bold_);
    const double widths[] = {12, 10, 34, 17, 17, 8, 18, 9, 9, 9, 9, 19, 16, 16, 19, 10, 60};
    for (lxw_col_t k = 0; k < std::size(widths); ++k) Check(worksheet_set_column(overview_, k, k, widths[k], nullptr));
    worksheet_freeze_panes(overview_, 4, 0);
    // Printed across, as wide as the page, with the header on every page.
    worksheet_set_landscape(overview_);
    worksheet_fit_to_pages(overview_, 1, 0);
    Check(worksheet_repeat_rows(overview_, 3, 3));
    overviewRow_ = 4;
  }

  // A record's line of the overview: its number as a link to its sheet, kind, heading, period and
  // rows; then a line per value column with its statistics and limit counts.
  void OverviewRecord(const RecordDescription& record, const RecordRows& rows, const TableSettings& settings) {
    OverviewLine(record, &rows, settings);
  }
  void OverviewLine(const RecordDescription& record, const RecordRows* rows, const TableSettings& settings) {
    if (!overview_) return;
    const lxw_row_t row = overviewRow_++;
    std::string number;
    AppendDigits(number, static_cast<unsigned>(record.number), 3);
    const std::string target = "internal:'" + QuotedSheet(sheetName_) + "'!A1";
    Check(worksheet_write_url_opt(overview_, row, 0, target.c_str(), link_, number.c_str(), nullptr));
    WriteString(overview_, row, 1,
                WorkbookText(language_, record.kind == RecordKind::kDevice      ? kDeviceKind
                                        : record.kind == RecordKind::kDiagnosis ? kDiagnosisKind
                                                                                : kUnknownKind),
                nullptr);
    WriteString(overview_, row, 2, HeadingText(record.heading), nullptr);
    if (!rows) return;
    if (rows->Rows() > 0) {
      if (rows->timing.axisZero) {
        Check(worksheet_write_number(overview_, row, 3, SpreadsheetDay(*rows->timing.MomentOf(rows->minute.front())),
                                     dateTime_));
        Check(worksheet_write_number(overview_, row, 4, SpreadsheetDay(*rows->timing.MomentOf(rows->minute.back())),
                                     dateTime_));
      } else {
        std::string first = WorkbookText(language_, kDay) + std::string(" 1, ");
        AppendRowLabel(first, rows->first.front(), rows->second.front());
        std::string last =
            WorkbookText(language_, kDay) + std::string(" ") + std::to_string(rows->minute.back() / 1440 + 1) + ", ";
        AppendRowLabel(last, rows->first.back(), rows->second.back());
        WriteString(overview_, row, 3, first, nullptr);
        WriteString(overview_, row, 4, last, nullptr);
      }
    }
    Check(worksheet_write_number(overview_, row, 5, static_cast<double>(rows->Rows()), decimalFormats_[0]));
    WriteString(overview_, row, 16, RecordNote(*rows), nullptr);
    for (std::size_t j = 0; j < rows->columns; ++j) {
      const ColumnFigures& f = rows->figures[j];
      if (!ShowsNumbers(f.decimals)) continue;
      const lxw_row_t line = overviewRow_++;
      WriteString(overview_, line, 6, HeaderName(settings, record.kind, j), nullptr);
      const ColumnStatistics& s = f.stats;
      lxw_format* format = ValueFormat(f, false);
      if (s.count > 0) {
        double lo = f.Measured(s.min), hi = f.Measured(s.max);
        if (lo > hi) std::swap(lo, hi);
        Check(worksheet_write_number(overview_, line, 7, lo, format));
        Check(worksheet_write_number(overview_, line, 8, hi, format));
        Check(worksheet_write_number(overview_, line, 9, f.Measured(s.mean), measuredFormats_[std::min<int>(f.decimals + 1, 4)]));
        if (s.count > 1) {
          const double scale = (f.decimals == 0 ? 1 : f.decimals == 1 ? 10 : 100) / (f.channel ? std::abs(f.channel->factor) : 1);
          Check(worksheet_write_number(overview_, line, 10, s.sd / scale, measuredFormats_[std::min<int>(f.decimals + 1, 4)]));
        }
      }
      Check(worksheet_write_number(overview_, line, 11, s.faultRows, s.faultRows > 0 ? flagged_ : nullptr));
      if (f.limits.limited) {
        Check(worksheet_write_number(overview_, line, 12, f.limits.below, f.limits.below > 0 ? flagged_ : nullptr));
        Check(worksheet_write_number(overview_, line, 13, f.limits.above, f.limits.above > 0 ? flagged_ : nullptr));
        Check(worksheet_write_number(overview_, line, 14, static_cast<double>(f.limits.minutesOutside),
                                     f.limits.minutesOutside > 0 ? flagged_ : nullptr));
      }
      if (f.meanKinetic) Check(worksheet_write_number(overview_, line, 15, *f.meanKinetic, measuredFormats_[2]));
    }
  }

  // The column after a record's values (after the first where it has none).
  static lxw_col_t NoteColumn(const RecordRows& rows) {
    return static_cast<lxw_col_t>(kFirstValueColumn + std::max<std::size_t>(rows.columns, 1));
  }
  // Why the record's heading names no date, as the report tells it; "" where it names one or none.
  std::string HeadingNote(const RecordRows& rows) const {
    if (!rows.timing.headingProblem) return {};
    return WorkbookText(language_, kNoDateInHeading) + WorkbookText(language_, uGlobal::kColon) +
           uGlobal::DateProblemText(*rows.timing.headingProblem, language_) + ".";
  }
  // What the overview tells of a record: why its heading names no date, and its gaps.
  std::string RecordNote(const RecordRows& rows) const {
    std::string note = HeadingNote(rows);
    if (!rows.gaps.empty()) {
      if (!note.empty()) note += " ";
      const std::string interval = std::to_string(rows.interval);
      note += rows.gaps.size() == 1 ? uGlobal::Filled(WorkbookText(language_, kOneGapCount), {interval})
                                    : uGlobal::Filled(WorkbookText(language_, kGapsCount),
                                                      {std::to_string(rows.gaps.size()), interval});
    }
    return note;
  }

  // A sheet's name inside a link: an apostrophe doubled.
  static std::string QuotedSheet(const std::string& name) {
    std::string quoted;
    for (const char c : name) {
      quoted += c;
      if (c == '\'') quoted += '\'';
    }
    return quoted;
  }

  // The header of value column j: its name, and its channel's unit in brackets.
  std::string HeaderName(const TableSettings& settings, RecordKind kind, std::size_t j) const {
    std::string name = ColumnName(settings, kind, j, language_);
    const uGlobal::Channel* channel = settings.ChannelOf(kind, j);
    if (channel && !channel->unit.empty()) name += " [" + channel->unit + "]";
    return name;
  }

  // Whether a column's channel changes the table's numbers (a factor or an offset).
  static bool Scaled(const ColumnFigures& f) {
    return f.channel && (f.channel->factor != 1 || f.channel->offset != 0);
  }
  // The number format of a column's values: the table's decimal places, two more where the
  // channel scales them; red for a value outside the limits.
  lxw_format* ValueFormat(const ColumnFigures& f, bool outside) const {
    if (!Scaled(f)) return (outside ? outsideFormats_ : decimalFormats_)[f.decimals];
    const std::size_t d = std::min<std::size_t>(f.decimals + 2u, 4);
    return (outside ? measuredOutside_ : measuredFormats_)[d];
  }

  void Close() {
    lxw_workbook* book = book_;
    book_ = nullptr;
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
      throw uGlobal::EInOutError(error == LXW_ERROR_CREATING_XLSX_FILE ? uGlobal::EInOutError::kAccessDenied
                                                                        : uGlobal::EInOutError::kDiskFull,
                                 file_);
    }
  }

 private:
  lxw_worksheet* AddSheet(const std::string& name) {
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
    if (!sheet) throw uGlobal::EInOutError(uGlobal::EInOutError::kDiskFull, file_);
    return sheet;
  }

  void Check(lxw_error error) {
    // The library stops at a row beyond a sheet's end or at a scratch file it cannot write:
    // neither leaves a workbook that holds the table.
    if (error != LXW_NO_ERROR) throw uGlobal::EInOutError(uGlobal::EInOutError::kDiskFull, file_);
  }

  void WriteString(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const std::string& text,
                   lxw_format* format) {
    // An empty text makes no cell: the library refuses to write one.
    if (text.empty()) return;
    Check(worksheet_write_string(sheet, row, column, text.c_str(), format));
  }

  void AddRows(lxw_worksheet* sheet, const RecordRows& rows, RecordKind kind, const TableSettings& settings) {
    const auto& decimals = kind == RecordKind::kDevice ? settings.decimalsDevice : settings.decimalsDiagnosis;
    const std::size_t columns = rows.columns;
    const auto lastColumn = static_cast<lxw_col_t>(kFirstValueColumn + std::max<std::size_t>(columns, 1) - 1);

    std::vector<std::string> names;
    const bool dated = rows.timing.axisZero.has_value();
    WriteString(sheet, kHeaderRow, kDayColumn, WorkbookText(language_, dated ? kDateTime : kDay), boldCentred_);
    WriteString(sheet, kHeaderRow, kTimeColumn, WorkbookText(language_, kTime), boldCentred_);
    for (std::size_t j = 0; j < columns; ++j) {
      names.push_back(HeaderName(settings, kind, j));
      WriteString(sheet, kHeaderRow, static_cast<lxw_col_t>(kFirstValueColumn + j), names.back(), bold_);
    }
    // Beside the values, only where there is something to tell: in the heading's row why its
    // date is none, in a row the step that brought it.
    const lxw_col_t noteColumn = NoteColumn(rows);
    const bool noted = rows.timing.headingProblem || !rows.gaps.empty();
    if (noted) WriteString(sheet, kHeaderRow, noteColumn, WorkbookText(language_, kNote), bold_);
    std::size_t nextGap = 0;

    std::string label;
    std::array<double, 3> divisors = {1.0, 10.0, 100.0};
    for (std::size_t r = 0; r < rows.Rows(); ++r) {
      const auto row = static_cast<lxw_row_t>(kFirstDataRow + r);
      // The report counts the days on its running axis: a label's minutes and 1440 for each
      // day before it.
      const int32_t minuteOfDay = rows.first[r] * 60 + rows.second[r];
      if (dated) {
        Check(worksheet_write_number(sheet, row, kDayColumn, SpreadsheetDay(*rows.timing.MomentOf(rows.minute[r])),
                                     dateTime_));
      } else {
        const int32_t day = (rows.minute[r] - minuteOfDay) / 1440 + 1;
        Check(worksheet_write_number(sheet, row, kDayColumn, day, centred_));
      }
      if (rows.second[r] < 60) {
        // The label as a time of day: the number of days it stands for.
        Check(worksheet_write_number(sheet, row, kTimeColumn, minuteOfDay / 1440.0, timeOfDay_));
      } else {
        // A label whose minutes no clock shows (12:75) stays the table's text.
        label.clear();
        AppendRowLabel(label, rows.first[r], rows.second[r]);
        Check(worksheet_write_string(sheet, row, kTimeColumn, label.c_str(), centred_));
      }
      for (std::size_t j = 0; j < columns; ++j) {
        const int16_t value = rows.Value(r, j);
        const uint8_t places = decimals[j];
        if (value == kNoValue || !ShowsNumbers(places)) continue;
        const ColumnFigures& f = rows.figures[j];
        const bool fault = value == kValueLimit || value == -kValueLimit;
        if (!f.channel) {
          // k / 10^d, rounded once: the number that the table's text "k with d decimals" reads as.
          Check(worksheet_write_number(sheet, row, static_cast<lxw_col_t>(kFirstValueColumn + j),
                                       value / divisors[places], decimalFormats_[places]));
          continue;
        }
        // With a channel: the measured value, on red outside its limits (a sensor fault is
        // neither inside nor outside).
        const double measured = Scaled(f) ? f.Measured(value) : value / divisors[places];
        const bool outside = !fault && ((f.channel->lower && measured < *f.channel->lower) ||
                                        (f.channel->upper && measured > *f.channel->upper));
        Check(worksheet_write_number(sheet, row, static_cast<lxw_col_t>(kFirstValueColumn + j), measured,
                                     ValueFormat(f, outside)));
      }
      // The gaps come in row order, each at the row after its step.
      if (nextGap < rows.gaps.size() && rows.gaps[nextGap].row == r) {
        WriteString(sheet, row, noteColumn,
                    uGlobal::Filled(WorkbookText(language_, kGapNote),
                                    {std::to_string(rows.gaps[nextGap].step), std::to_string(rows.interval)}),
                    flagged_);
        ++nextGap;
      }
    }

    const auto lastRow = static_cast<lxw_row_t>(kHeaderRow + rows.Rows());
    worksheet_freeze_panes(sheet, kFirstDataRow, 0);
    // Printed across, as wide as the page, with the header on every page.
    worksheet_set_landscape(sheet);
    worksheet_fit_to_pages(sheet, 1, 0);
    Check(worksheet_repeat_rows(sheet, kHeaderRow, kHeaderRow));
    Check(worksheet_autofilter(sheet, kHeaderRow, kDayColumn, lastRow, lastColumn));
    // The heading stands in the first column and runs over the next ones; the widths follow
    // the header and the numbers.
    Check(worksheet_set_column(
        sheet, kDayColumn, kDayColumn,
        ColumnWidth(dated ? std::max<std::size_t>(CharacterCount(WorkbookText(language_, kDateTime)), 16)
                          : CharacterCount(WorkbookText(language_, kDay))),
        nullptr));
    Check(worksheet_set_column(sheet, kTimeColumn, kTimeColumn,
                               ColumnWidth(std::max<std::size_t>(CharacterCount(WorkbookText(language_, kTime)), 6)),
                               nullptr));
    if (noted) Check(worksheet_set_column(sheet, noteColumn, noteColumn, 40, nullptr));
    for (std::size_t j = 0; j < columns; ++j) {
      const std::size_t width = std::max(CharacterCount(names[j]), ValueWidth(decimals[j]));
      const auto column = static_cast<lxw_col_t>(kFirstValueColumn + j);
      Check(worksheet_set_column(sheet, column, column, ColumnWidth(width), nullptr));
    }
    if (rows.Rows() > 0) AddChart(sheet, rows, decimals, lastRow, lastColumn);
  }

  void AddChart(lxw_worksheet* sheet, const RecordRows& rows, const uGlobal::CheckedArray<uint8_t, 21>& decimals,
                lxw_row_t lastRow, lxw_col_t lastColumn) {
    lxw_chart* chart = nullptr;
    const std::string& sheetName = sheetName_;
    // With dates the rows lie on a time axis, gaps and all; without, one after the other by label.
    const bool dated = rows.timing.axisZero.has_value();
    for (std::size_t j = 0; j < rows.columns; ++j) {
      if (!ShowsNumbers(decimals[j])) continue;  // an empty column draws nothing
      if (!chart) {
        chart = workbook_add_chart(book_, dated ? LXW_CHART_SCATTER_STRAIGHT : LXW_CHART_LINE);
        if (!chart) throw uGlobal::EInOutError(uGlobal::EInOutError::kDiskFull, file_);
      }
      lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
      if (!series) throw uGlobal::EInOutError(uGlobal::EInOutError::kDiskFull, file_);
      const auto column = static_cast<lxw_col_t>(kFirstValueColumn + j);
      const lxw_col_t axis = dated ? kDayColumn : kTimeColumn;
      chart_series_set_categories(series, sheetName.c_str(), kFirstDataRow, axis, lastRow, axis);
      chart_series_set_values(series, sheetName.c_str(), kFirstDataRow, column, lastRow, column);
      chart_series_set_name_range(series, sheetName.c_str(), kHeaderRow, column);
      // Thousands of rows: a marker on each would hide the line.
      chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
      lxw_chart_line line{};
      line.width = 1.25f;
      chart_series_set_line(series, &line);
    }
    if (!chart) return;
    chart_title_off(chart);
    chart_axis_set_name(chart->x_axis, WorkbookText(language_, dated ? kDateTime : kTime).c_str());
    // The axes' labels stand below and beside the plot, not on the zero line among the lines.
    chart_axis_set_label_position(chart->x_axis, LXW_CHART_AXIS_LABEL_POSITION_LOW);
    chart_axis_set_label_position(chart->y_axis, LXW_CHART_AXIS_LABEL_POSITION_LOW);
    if (dated) {
      chart_axis_set_num_format(chart->x_axis, "yyyy-mm-dd hh:mm");
      const double first = SpreadsheetDay(*rows.timing.MomentOf(rows.minute.front()));
      const double last = SpreadsheetDay(*rows.timing.MomentOf(rows.minute.back()));
      chart_axis_set_min(chart->x_axis, first);
      chart_axis_set_max(chart->x_axis, last > first ? last : first + 1.0 / 24);
    }
    chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    lxw_chart_options placement{};
    placement.x_offset = 8;
    placement.x_scale = 1.6;
    placement.y_scale = 1.4;
    Check(worksheet_insert_chart_opt(sheet, kHeaderRow, static_cast<lxw_col_t>(lastColumn + 1), chart, &placement));
  }

  int32_t language_;
  std::string tmpdir_;
  std::string file_;       // as errors name it
  std::string sheetName_;  // of the sheet being written
  lxw_workbook* book_ = nullptr;
  lxw_format* bold_ = nullptr;
  lxw_format* centred_ = nullptr;
  lxw_format* boldCentred_ = nullptr;
  lxw_format* dateTime_ = nullptr;
  lxw_format* timeOfDay_ = nullptr;
  std::array<lxw_format*, 3> decimalFormats_{};
  std::array<lxw_format*, 3> outsideFormats_{};
  std::array<lxw_format*, 5> measuredFormats_{};  // a measured value's decimals, 0 to 4
  std::array<lxw_format*, 5> measuredOutside_{};
  lxw_format* link_ = nullptr;
  lxw_format* flagged_ = nullptr;
  lxw_worksheet* overview_ = nullptr;
  lxw_row_t overviewRow_ = 0;
};

std::string SheetNameOf(int number, const char* mark, RecordKind kind, int32_t language) {
  std::string name;
  AppendDigits(name, static_cast<unsigned>(number), 3);
  name += mark;
  name += ' ';
  name += WorkbookText(language, kind == RecordKind::kDevice      ? kDeviceKind
                                 : kind == RecordKind::kDiagnosis ? kDiagnosisKind
                                                                  : kUnknownKind);
  return name;
}

}  // namespace

std::string SheetName(int number, RecordKind kind, int32_t language) { return SheetNameOf(number, "", kind, language); }

std::string CutSheetName(int number, RecordKind kind, int32_t language) {
  return SheetNameOf(number, "-cut", kind, language);
}

bool WriteWorkbook(const Bytes& dump, const DumpDescription& description, const TableSettings& settings,
                   int32_t language, const std::string& workFolder, const std::string& path) {
  // The library writes by name; the workbook is made whole in the work folder first, and then
  // copied into place as a table is written, so that it appears whole or not at all and an
  // older file of its name stays until then.
  const std::string libraryFolder = WorkbookLibraryFolder(workFolder);
  const std::string name = uGlobal::UniqueName("workbook-") + ".xlsx";
  const std::string built = workFolder + uGlobal::PathSeparator() + name;
  struct Remove {
    const std::string& file;
    ~Remove() { uGlobal::DeleteFileAt(file); }
  } remove{built};
  bool cutSheet = false;
  {
    Workbook book(libraryFolder + uGlobal::PathSeparator() + name, libraryFolder, language, path);
    book.AddOverview();
    auto buffer = std::make_unique<DataPartBuffer>();
    for (const RecordDescription& record : description.records) {
      if (!record.cut) {
        book.AddRecord(dump, record, SheetName(record.number, record.kind, language), settings, *buffer);
        continue;
      }
      // The record the dump ends inside: the rows of it that came whole, as its cut table.
      const std::optional<RecordDescription> rows = DescribeWholeRows(dump, record);
      if (rows && rows->kind != RecordKind::kUnknown) {
        book.AddRecord(dump, *rows, CutSheetName(rows->number, rows->kind, language), settings, *buffer);
        cutSheet = true;
      }
      break;
    }
    book.Close();
  }
  const bool sync = uGlobal::FileExists(path);
  uGlobal::WriteFileWhole(path, 1 << 16, sync, [&](uGlobal::OutputFile& out) {
    uGlobal::InputFile in(built);
    std::vector<uint8_t> chunk(1 << 16);
    for (std::size_t got; (got = in.Read(chunk.data(), chunk.size())) > 0;) out.Write(chunk.data(), got);
    in.Close();
  });
  return cutSheet;
}

bool WriteWorkbookOfDumpFile(const std::string& dumpFile, const TableSettings& settings, int32_t language,
                             const std::string& workFolder, const std::string& path) {
  uGlobal::InputFile in(dumpFile);
  Bytes dump;
  std::vector<uint8_t> chunk(1 << 16);
  for (std::size_t got; (got = in.Read(chunk.data(), chunk.size())) > 0;) {
    const std::size_t keep = std::min<std::size_t>(got, kMaxDumpOffset + 1 - dump.size());
    dump.insert(dump.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(keep));
  }
  in.Close();
  return WriteWorkbook(dump, DescribeDumpBytes(dump), settings, language, workFolder, path);
}

}  // namespace uZRControl
