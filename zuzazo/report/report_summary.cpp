// The summary to hand on, laid out once for the report page and the PDF: the dump's first
// page(s) and one page per record, with its chart's drawing in parts of the plot.
#include "report_summary.h"
#include "report_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "dates.h"
#include "record_rows.h"
#include "value_text.h"

#ifndef ZR_VERSION
// It must stay a string literal, because the footer in Make joins it to its neighbours by literal
// concatenation.
#define ZR_VERSION ""
#endif

namespace uZRControl {

namespace {

using uGlobal::Texts;
using namespace report_words;  // the words the page and the summary share
using namespace report_words::summary;

// The columns' colours, as the report's charts have them.
constexpr const char* kColours[kMaxRowValues] = {
    "#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd", "#8c564b", "#e377c2",
    "#17becf", "#7f7f7f", "#bcbd22", "#0b3d91", "#a50f15", "#006d2c", "#b35806",
    "#54278f", "#5d4037", "#c51b7d", "#00838f", "#424242", "#827717", "#000000"};

// Steps for the time axis in minutes, from one minute to 100 days. Chart takes the first one that
// gives few enough labels, so the list must stay in ascending order; the last entry is the
// fallback for longer records. From 1440 on, the steps are whole days, and Chart then labels ticks
// with the day alone.
constexpr int kMinuteSteps[] = {1, 2, 5, 10, 15, 20, 30, 60, 120, 180, 240, 360, 720, 1440, 2880, 7200, 14400, 43200, 144000};

// Turns the input into pages whose values are finished texts and whose charts are drawn in parts
// of the plot from 0 to 1, so that each output only has to place them. It keeps references to the
// input and the rows, so both must outlive it.
class Maker {
 public:
  // sign_ is set in the body because T needs language_, which the initialiser list has brought
  // into the range 1 to 3 by then.
  Maker(const ReportInput& input, const std::vector<RecordRows>& rows)
      : in_(input), rows_(rows), language_(input.language >= 1 && input.language <= 3 ? input.language : 1) {
    sign_ = T(kDecimalSign);
  }

  // The record pages are made first although they come last: making them fills the list of
  // records, the row total and the period that the dump's first page shows. Page numbers follow at
  // the very end, when the total is known.
  Summary Make() {
    Summary summary;
    summary.title = std::string(T(kSummaryTitle)) + T(uGlobal::kColon) + in_.name;
    summary.language = language_ == 1 ? "de" : language_ == 2 ? "en" : "fr";
    summary.pagePattern = T(kPage);
    const std::string received = in_.origin.receivedAt
                                     ? *in_.origin.receivedAt + (in_.origin.zone.empty() ? "" : " (" + in_.origin.zone + ")")
                                     : std::string(T(kUnknown));
    const std::string footer = "Vazorevuviz OV " ZR_VERSION " · " + in_.name + " · " +
                               uGlobal::Filled(T(kIdentity), {received, in_.dump.sha256});

    SummaryTable records;
    records.head = {T(kNumber), T(kKind), T(kHeading), T(kPeriod), T(kRows), T(kFaults)};
    records.numeric = {false, false, false, false, true, false};
    std::vector<SummaryPage> recordPages;
    uint64_t allRows = 0;
    std::optional<uGlobal::ClockMinute> earliest, latest;  // of the records whose start is known
    // One buffer serves the decoding of the records in turn, and it lives until the last page is
    // made.
    auto buffer = std::make_unique<DataPartBuffer>();
    const auto& described = in_.dump.description.records;
    for (std::size_t i = 0; i < described.size(); ++i) {
      // Both descriptions go on to RecordPage: the one from the dump, and the one whose kind and
      // heading are shown.
      const RecordDescription shown = ShownRecord(in_.dump.bytes, described[i]);
      RecordRows decoded;
      // Rows are decoded here only when the caller gave none. Otherwise rows_ is read by the
      // record's index, so it needs an entry for each described record, in the same order,
      // including those without rows.
      if (rows_.empty()) decoded = ShownRecordRows(in_.dump.bytes, described[i], in_.settings, *buffer);
      const RecordRows& rows = rows_.empty() ? decoded : rows_[i];
      allRows += rows.Rows();
      if (rows.Rows() > 0) {
        // The first and last rows stand for the record's earliest and latest moments, which relies
        // on the rows being in order of time. The last row's moment is taken unchecked: what is
        // known is the record's start, so it holds for both ends.
        if (const auto first = rows.timing.MomentOf(rows.minute.front())) {
          const auto last = *rows.timing.MomentOf(rows.minute.back());
          earliest = earliest ? std::min(*earliest, *first) : *first;
          latest = latest ? std::max(*latest, last) : last;
        }
      }
      // This call also appends the record's line to the list in records, so the list keeps the
      // order of the dump.
      recordPages.push_back(RecordPage(described[i], shown, rows, records));
    }

    // The dump's pages: its facts and the list of its records, as many pages as they need.
    const DumpDescription& d = in_.dump.description;
    SummaryPage first;
    first.kind = SummaryPage::kDump;
    first.anchor = "summary";
    first.title = summary.title;
    const std::string source = in_.origin.source.empty() ? std::string(T(kUnknown)) : in_.origin.source;
    // earliest and latest are set together, so testing earliest is enough before both are read for
    // the period.
    first.facts = {
        {T(kLogger), uGlobal::Filled(T(kLoggerLine), {source})},
        {T(kReceived), received},
        {T(kSize), Thousands(in_.dump.size) + " " + T(kBytes)},
        {"SHA-256", in_.dump.sha256},
        {T(kHeader), d.verdict == HeaderVerdict::kAccepted ? T(kAccepted) : T(kNotAccepted)},
        {T(kPeriod), earliest ? uGlobal::MinuteText(*earliest, language_) + " – " + uGlobal::MinuteText(*latest, language_)
                              : std::string(T(kNoDates))},
        {T(kRecords), uGlobal::Filled(T(kRecordsCount), {std::to_string(described.size()), Thousands(allRows)})},
    };
    std::vector<SummaryPage> pages;
    std::size_t at = 0;
    // The loop runs at least once, so a dump without records still gets its page of facts, then
    // without a table. Until push_back below, pages.empty() means that the first page is being
    // made; it decides the facts, the number of rows taken and the table's title.
    do {
      SummaryPage page = pages.empty() ? first : SummaryPage{};
      if (!pages.empty()) {
        page.anchor = "summary-" + std::to_string(pages.size() + 1);
        page.title = summary.title;
      }
      const std::size_t take = std::min(records.rows.size() - at, pages.empty() ? kSummaryRecordsFirstPage : kSummaryRecordsPerPage);
      if (!records.rows.empty()) {
        // Copying the whole table brings the head and the numeric flags along; the rows are then
        // cut down to this page's share.
        SummaryTable part = records;
        part.rows.assign(records.rows.begin() + static_cast<std::ptrdiff_t>(at),
                         records.rows.begin() + static_cast<std::ptrdiff_t>(at + take));
        page.tables.emplace_back(pages.empty() ? T(kRecords) : T(kRecordsCont), std::move(part));
      }
      at += take;
      pages.push_back(std::move(page));
    } while (at < records.rows.size());
    // Record pages are appended before the numbering, so that the total in "page x of y" counts
    // them too.
    for (SummaryPage& page : recordPages) pages.push_back(std::move(page));
    const std::string total = std::to_string(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      pages[p].footer = footer;
      pages[p].pageText = uGlobal::Filled(T(kPage), {std::to_string(p + 1), total});
    }
    summary.pages = std::move(pages);
    return summary;
  }

 private:
  std::string T(const Texts& texts) const { return uGlobal::Text(language_, texts); }

  // k counts units of the last decimal: 235 with one decimal is 23.5, written "23,5" where the
  // language's sign is a comma.
  std::string Number(int64_t k, unsigned decimals) const {
    std::string text;
    AppendFixedPoint(text, k, decimals);
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, sign_);
    return text;
  }

  // A measured value with the language's decimal sign: as many decimals as the column's table
  // shows, two more where the channel scales it (as the report writes it).
  std::string MeasuredText(double value, const ColumnFigures& f, unsigned extra = 0) const {
    // With factor 1 and a whole offset, the measured value has no more decimals than the table's
    // number. Any other scaling can bring finer ones: a column of one decimal with factor 0.5 is
    // written with three, and with four when extra is 1.
    const bool plain = !f.channel || (f.channel->factor == 1 && f.channel->offset == std::floor(f.channel->offset));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(f.decimals + (plain ? 0 : 2) + extra), value);
    std::string out = text;
    const std::size_t point = out.find('.');
    if (point != std::string::npos) out.replace(point, 1, sign_);
    // A small negative value printed without decimals comes out as "-0", which is shown as "0".
    return out == "-0" ? "0" : out;
  }
  std::string WithUnit(const std::string& value, const ColumnFigures& f) const {
    return f.channel && !f.channel->unit.empty() ? value + " " + f.channel->unit : value;
  }

  // A count with its thousands apart, "16 777 216" (a no-break space keeps them on one line).
  static std::string Thousands(uint64_t n) {
    std::string digits = std::to_string(n), out;
    // A space goes in wherever the number of digits still to come is a multiple of three. For
    // 16777216, with eight digits, that is before index 2 and index 5; index 0 is excluded so that
    // 123456 does not start with a space.
    for (std::size_t i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0) out += "\u00A0";
      out += digits[i];
    }
    return out;
  }

  // Minutes 0 to 1439 are day 1 and minute 1440 starts day 2.
  static int32_t DayOf(const RecordRows& rows, std::size_t r) { return rows.minute[r] / 1440 + 1; }
  // A row as its date and label where the record's start is known, "14.05.2024 08:10", else
  // as its day, "Tag 2, 08:10".
  std::string Label(const RecordRows& rows, std::size_t r) const {
    std::string text;
    if (const auto moment = rows.timing.MomentOf(rows.minute[r])) {
      text = uGlobal::DateText(*moment / 1440, language_) + " ";
    } else {
      text = std::string(T(kDay)) + " " + std::to_string(DayOf(rows, r)) + ", ";
    }
    AppendRowLabel(text, rows.first[r], rows.second[r]);
    return text;
  }
  // Rows first to last, both included. A single row gives one label; when both ends fall on the
  // same day of the record, the day is not repeated, as in "Tag 2, 08:10–09:30".
  std::string Span(const RecordRows& rows, std::size_t first, std::size_t last) const {
    if (first == last) return Label(rows, first);
    std::string text = Label(rows, first) + "–";
    if (DayOf(rows, first) == DayOf(rows, last)) {
      AppendRowLabel(text, rows.first[last], rows.second[last]);
      return text;
    }
    return text + Label(rows, last);
  }
  // Needs at least one row, since Rows() - 1 would wrap around on an empty record. The number of
  // days is the day of the last row: with a last minute of 2900 it is 2900 / 1440 + 1 = 3, whether
  // or not rows exist on the days between.
  std::string Period(const RecordRows& rows) const {
    const std::size_t last = rows.Rows() - 1;
    const int32_t days = DayOf(rows, last);
    return Label(rows, 0) + " – " + Label(rows, last) + " (" + std::to_string(days) + " " + T(days == 1 ? kDay : kDays) + ")";
  }

  std::string KindText(const RecordDescription& r) const {
    // Without a type byte the kind says nothing, so this test comes before the switch.
    if (!r.hasTypeByte) return T(kUnknown);
    switch (r.kind) {
      case RecordKind::kDevice: return T(kDevice);
      case RecordKind::kDiagnosis: return T(kDiagnosis);
      case RecordKind::kUnknown: break;
    }
    return T(kUnknown);
  }

  // What the marks of one kind in a column come to: rows, runs and the first spans.
  std::string MarksText(const RecordRows& rows, const ColumnFigures& f, MarkedRows::Kind kind, std::size_t* count) const {
    // marked counts rows and spans counts the runs they form. The text names two spans at most and
    // hints at others with an ellipsis. Two runs of rows 3 to 5 and 9 to 9 give 4 rows and 2
    // spans.
    uint32_t marked = 0;
    std::size_t spans = 0;
    std::string list;
    for (const MarkedRows& m : f.marks) {
      if (m.kind != kind) continue;
      marked += m.last - m.first + 1;
      if (spans < 2) list += (spans > 0 ? ", " : "") + Span(rows, m.first, m.last);
      ++spans;
    }
    // Added to, not set: RecordPage passes the same counter for column after column to get the
    // record's total of spans.
    if (count) *count += spans;
    if (spans == 0) return T(kNone);
    if (spans > 2) list += ", …";
    std::string text = std::to_string(marked) + " " + T(marked == 1 ? kRowWord : kRowsWord);
    if (kind == MarkedRows::kUnchanged) text += ", " + std::to_string(spans) + " " + T(spans == 1 ? kRunWord : kRunsWord);
    return text + " (" + list + ")";
  }

  // Makes one record's page and appends its line to records, so it must be called once per record.
  // Kind and heading come from shown, while the cut mark and the size come from record. Facts,
  // chart and tables are made only when there are rows to show.
  SummaryPage RecordPage(const RecordDescription& record, const RecordDescription& shown, const RecordRows& rows,
                         SummaryTable& records) {
    SummaryPage page;
    page.kind = SummaryPage::kRecord;
    page.record = record.number;
    const std::string number = RecordNumberText(record.number);
    page.anchor = "s" + number;
    page.title = std::string(T(kRecord)) + " " + number + " · " + KindText(shown);
    page.heading = HeadingText(shown.heading);
    // True when the record is of a kind that holds rows. A cut record counts only if rows were
    // left in it, because otherwise its note about the cut already says everything.
    const bool rowsKind = shown.hasTypeByte && shown.kind != RecordKind::kUnknown && (!record.cut || rows.Rows() > 0);
    std::string period = T(kNone);
    std::string flagged = T(kNone);
    std::string outsideText;  // the rows beyond the profile's limits, for the dump's page
    if (record.cut) {
      page.notes.push_back(rows.Rows() > 0 ? uGlobal::Filled(T(kCutWhole), {std::to_string(rows.Rows())}) : T(kCutNone));
      page.problem = true;
    }
    // At most one of these notes is given, and a cut record of some size gets none of them, since
    // it has its own note above.
    if (record.size == 0) {
      page.notes.push_back(T(kEmpty));
    } else if (!rowsKind && !record.cut) {
      page.notes.push_back(uGlobal::Filled(T(kUnknownRecord), {std::to_string(record.size)}));
    } else if (rowsKind && rows.Rows() == 0) {
      page.notes.push_back(T(kNoRows));
    }
    // For a cut record the problem is left out: the note about the cut already gives the reason
    // why the rows end.
    if (!rows.problem.empty() && !record.cut) {
      page.notes.push_back(std::string(T(kConversionEnds)) + T(uGlobal::kColon) + uGlobal::ErrorBoxText(rows.problem));
      page.problem = true;
    }
    // Period and Chart read the first and the last row without a check, so this condition has to
    // guard them.
    if (rowsKind && rows.Rows() > 0) {
      period = Period(rows);
      page.facts.emplace_back(T(kPeriod), period);
      page.facts.emplace_back(T(kRows), Thousands(rows.Rows()));
      page.chart = Chart(rows, shown.kind);
      SummaryTable stats;
      stats.head = {T(kColumn), T(kRows), T(kFaultRows), T(kMin), T(kAt), T(kMax), T(kAt), T(kMean), T(kSd)};
      stats.numeric = {false, true, true, true, false, true, false, true, true};
      SummaryTable marks;
      marks.head = {T(kColumn), T(kAtLimit), T(kUnchanged)};
      marks.numeric = {false, false, false};
      std::size_t atLimit = 0, unchanged = 0;
      for (std::size_t j = 0; j < rows.columns; ++j) {
        const ColumnFigures& f = rows.figures[j];
        const std::string name = ColumnName(in_.settings, shown.kind, j, language_);
        // A column whose decimals cannot be shown as numbers still gets a line with its count and
        // a remark. The empty cells fill it up to the nine columns of the head.
        if (!ShowsNumbers(f.decimals)) {
          stats.rows.push_back({name, std::to_string(f.count), "", uGlobal::Filled(T(kNoNumbers), {std::to_string(f.decimals)}),
                                "", "", "", "", ""});
          continue;
        }
        const ColumnStatistics& st = f.stats;
        const std::string faults = st.faultRows > 0 ? std::to_string(st.faultRows) : T(kNone);
        // The column may have rows and yet no measurement, for instance when they are all faults.
        // The division by st.count below depends on this branch.
        if (st.count == 0) {
          // No row of the column holds a measurement: nothing to count.
          stats.rows.push_back({name, "0", faults, T(kNone), "", T(kNone), "", T(kNone), T(kNone)});
        } else {
          // The mean and the deviation with one decimal more than the column, rounded half away
          // from zero, as the report gives them.
          const auto mean = static_cast<int64_t>(std::llround(static_cast<double>(st.sum) * 10.0 / st.count));
          // Like the sum, st.sd counts in units of the column's last decimal. With one decimal,
          // 1.26 becomes llround(12.6) = 13 and is written with two decimals as 0,13. A single
          // value has no deviation to give. The mean works the same way: a sum of 470 over 20 rows
          // gives 235, written 2,35.
          const std::string sd = st.count > 1 ? Number(std::llround(st.sd * 10.0), f.decimals + 1u) : std::string(T(kNone));
          stats.rows.push_back({name, std::to_string(st.count), faults, Number(st.min, f.decimals), Label(rows, st.minRow),
                                Number(st.max, f.decimals), Label(rows, st.maxRow), Number(mean, f.decimals + 1u), sd});
        }
        if (f.count == 0) continue;
        // Only the columns with something to tell: a page holds 21 of them once, not twice.
        if (std::any_of(f.marks.begin(), f.marks.end(), [](const MarkedRows& m) { return m.kind != MarkedRows::kOutside; })) {
          // Marks for rows outside the limits do not bring a column into this table; the table of
          // limits below deals with them. The two calls also add the column's spans to the
          // record's totals.
          marks.rows.push_back({name, MarksText(rows, f, MarkedRows::kAtLimit, &atLimit),
                                MarksText(rows, f, MarkedRows::kUnchanged, &unchanged)});
        }
      }
      // A line for all columns keeps the table from being empty and says outright that nothing was
      // marked.
      if (marks.rows.empty()) marks.rows.push_back({T(kAllColumns), T(kNone), T(kNone)});
      // The profile's limits: the columns with a channel, their rows beyond and for how long.
      SummaryTable limits;
      limits.head = {T(kColumn), T(kUnit), T(kLower), T(kUpper), T(kBelow), T(kAbove), T(kTimeOutside),
                     T(kFirstViolation), T(kLastViolation), T(kExtreme), T(kMkt)};
      limits.numeric = {false, false, true, true, true, true, true, false, false, true, true};
      uint64_t outside = 0;
      for (std::size_t j = 0; j < rows.columns; ++j) {
        const ColumnFigures& f = rows.figures[j];
        // The limits are those of a channel in the profile, so a column without one has no line
        // here.
        if (!f.channel || !ShowsNumbers(f.decimals)) continue;
        const uGlobal::Channel& c = *f.channel;
        const LimitFigures& l = f.limits;
        const std::string none = T(kNone);
        std::vector<std::string> row = {ColumnName(in_.settings, shown.kind, j, language_), c.unit.empty() ? none : c.unit,
                                        c.lower ? MeasuredText(*c.lower, f) : none, c.upper ? MeasuredText(*c.upper, f) : none};
        if (l.limited) {
          // Summed over the columns: a row beyond the limits in two columns counts twice in the
          // total that the dump's page flags.
          outside += l.below + l.above;
          row.insert(row.end(), {std::to_string(l.below), std::to_string(l.above), std::to_string(l.minutesOutside) + " min",
                                 l.firstRow ? Label(rows, *l.firstRow) : none, l.lastRow ? Label(rows, *l.lastRow) : none,
                                 l.extreme ? MeasuredText(*l.extreme, f) : none});
        } else {
          // Six cells, one for each column from rows below to the extreme, so that the mean
          // kinetic temperature still lands under its own head.
          row.insert(row.end(), 6, none);
        }
        row.push_back(f.meanKinetic ? MeasuredText(*f.meanKinetic, f, 1) + " °C" : none);
        limits.rows.push_back(std::move(row));
      }
      page.tables.emplace_back(T(kStatistics), std::move(stats));
      page.tableNote = T(kStatisticsNote);
      if (!limits.rows.empty()) {
        // Taken before the table is added, so it is the index the table is about to get.
        // AppendSummaryHtml compares against it to put the note under the right table.
        page.limitsTable = static_cast<int>(page.tables.size());
        page.tables.emplace_back(uGlobal::Filled(T(kLimitsTitle), {in_.settings.profile}), std::move(limits));
        page.limitsNote = T(kLimitsNote);
      }
      if (outside > 0) outsideText = uGlobal::Filled(T(kFlagOutside), {Thousands(outside)});
      page.tables.emplace_back(T(kMarks), std::move(marks));
      // The parts are joined in a fixed order: outside, at the limit, unchanged. Starting from
      // outsideText, which may be empty, replaces the word for "none", and the separator is
      // written only after something. The last two numbers count spans, not rows.
      if (atLimit + unchanged > 0 || !outsideText.empty()) {
        flagged = outsideText;
        if (atLimit > 0) flagged += (flagged.empty() ? "" : "; ") + uGlobal::Filled(T(kFlagLimit), {std::to_string(atLimit)});
        if (unchanged > 0) flagged += (flagged.empty() ? "" : "; ") + uGlobal::Filled(T(kFlagUnchanged), {std::to_string(unchanged)});
      }
    }
    // Wherever problem is set, a note has been added just before, so front() has something to
    // return.
    if (page.problem) flagged = flagged == T(kNone) ? page.notes.front() : flagged + "; " + page.notes.front();
    // One cell for each of the six heads set up in Make. The line is added for records without
    // rows too, so the list on the dump's page is complete.
    records.rows.push_back({number, KindText(shown), page.heading, period,
                            rowsKind ? Thousands(rows.Rows()) : std::string(T(kNone)), flagged});
    return page;
  }

  // Tick values from lo to hi, about count of them, with the decimals they need.
  static std::pair<std::vector<double>, int> NumberTicks(double lo, double hi, int count) {
    // The step is the smallest of 1, 2, 5 or 10 times a power of ten that is not below the raw
    // distance. For -0.8 to 20.8 and six ticks, raw is 3.6 and the step 5, which gives 0, 5, 10,
    // 15 and 20 without decimals. hi must be above lo, or the logarithm has no usable value;
    // WithMargin sees to that.
    const double raw = (hi - lo) / std::max(1, count);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude * 10;
    for (const double f : {1.0, 2.0, 5.0, 10.0}) {
      if (f * magnitude >= raw) {
        step = f * magnitude;
        break;
      }
    }
    std::vector<double> ticks;
    // Adding the step again and again gathers rounding errors. The small allowance keeps a last
    // tick that lies exactly on hi, and a tick that misses zero by a trace is set to zero.
    for (double t = std::ceil(lo / step) * step; t <= hi + step * 1e-9; t += step) {
      ticks.push_back(std::abs(t) < step * 1e-9 ? 0 : t);
    }
    // The small addend keeps a step such as 0.1 from being taken for a smaller power of ten, which
    // would give its ticks one decimal too many.
    return {ticks, std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)))};
  }

  std::string TickText(double value, int decimals) const {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    if (s == "-0" || s.rfind("-0.", 0) == 0) {
      // The minus sign goes only when no digit but zero follows: "-0.00" becomes "0.00", while
      // "-0.5" keeps it.
      bool zero = s.find_first_not_of("-0.") == std::string::npos;
      if (zero) s.erase(0, 1);
    }
    const std::size_t point = s.find('.');
    if (point != std::string::npos) s.replace(point, 1, sign_);
    return s;
  }

  static std::pair<double, double> WithMargin(double lo, double hi) {
    // Written as a negation so that it also catches the untouched start values, lo at plus and hi
    // at minus infinity, which remain when no column could be drawn.
    if (!(lo <= hi)) { lo = 0; hi = 1; }
    // A constant column would give a range of zero, and the positions are divided by the range. A
    // value of 5 gets 4 to 6, and 3.92 to 6.08 with the margin.
    if (lo == hi) { lo -= 1; hi += 1; }
    const double margin = (hi - lo) * 0.04;
    return {lo - margin, hi + margin};
  }

  static double Scale(uint8_t decimals) { return decimals == 0 ? 1.0 : decimals == 1 ? 10.0 : 100.0; }

  SummaryChart Chart(const RecordRows& rows, RecordKind kind) const {
    SummaryChart chart;
    const std::size_t n = rows.Rows();
    const double first = rows.minute.front(), last = rows.minute.back();
    // With a single moment the axis is widened by a minute on both sides, so that the division by
    // x1 - x0 works and the point stands in the middle.
    const double x0 = last > first ? first : first - 1, x1 = last > first ? last : first + 1;
    // One scale for all columns unless one of them would fill less than a tenth of it, as the
    // report's chart opens.
    double lo = INFINITY, hi = -INFINITY;
    // The extent of each column that varies. A constant column is left out, since its extent of
    // zero would otherwise force separate scales on the whole chart.
    std::vector<double> spans;
    for (std::size_t j = 0; j < rows.columns; ++j) {
      const ColumnFigures& f = rows.figures[j];
      if (!ShowsNumbers(f.decimals) || f.count == 0) continue;
      lo = std::min(lo, f.min / Scale(f.decimals));
      hi = std::max(hi, f.max / Scale(f.decimals));
      if (f.max > f.min) spans.push_back((f.max - f.min) / Scale(f.decimals));
    }
    // If one column runs from 0 to 100 and another from 20 to 25, the extent of 5 is below a tenth
    // of 100, and every column gets its own scale.
    const bool perColumn = std::any_of(spans.begin(), spans.end(), [&](double s) { return s < (hi - lo) / 10; });
    const auto shared = WithMargin(lo, hi);
    constexpr int kTicks = 6;
    bool leftTaken = false, rightTaken = false;
    if (!perColumn) {
      const auto [ticks, decimals] = NumberTicks(shared.first, shared.second, kTicks);
      // Positions count from the top of the plot: the highest value of the scale is at 0, the
      // lowest at 1.
      for (const double t : ticks) chart.left.ticks.push_back({(shared.second - t) / (shared.second - shared.first), TickText(t, decimals)});
      leftTaken = true;
    }
    for (std::size_t j = 0; j < rows.columns; ++j) {
      const ColumnFigures& f = rows.figures[j];
      if (!ShowsNumbers(f.decimals) || f.count == 0) continue;
      const double scale = Scale(f.decimals);
      const auto range = perColumn ? WithMargin(f.min / scale, f.max / scale) : shared;
      SummaryChart::Series series;
      // The colour goes by the column's number and not by its place in the legend, so a skipped
      // column does not shift the colours of the others.
      series.colour = kColours[j];
      series.name = ColumnName(in_.settings, kind, j, language_);
      // There are axes for two columns only, so with separate scales the name carries each
      // column's lowest and highest value.
      if (perColumn) series.name += " (" + Number(f.min, f.decimals) + " … " + Number(f.max, f.decimals) + ")";
      if (perColumn && (!leftTaken || !rightTaken)) {
        // The first drawn column takes the left axis and the second the right one. The axis has to
        // be picked before the next statement changes the flags that decide it.
        SummaryChart::Axis& axis = leftTaken ? chart.right : chart.left;
        (leftTaken ? rightTaken : leftTaken) = true;
        axis.colour = kColours[j];
        const auto [ticks, decimals] = NumberTicks(range.first, range.second, kTicks);
        for (const double t : ticks) axis.ticks.push_back({(range.second - t) / (range.second - range.first), TickText(t, decimals)});
      }
      const auto yOf = [&](int16_t k) { return static_cast<float>((range.second - k / scale) / (range.second - range.first)); };
      const auto xOf = [&](double minute) { return static_cast<float>((minute - x0) / (x1 - x0)); };
      std::vector<std::pair<float, float>> line;
      // Closes the current piece of line, if it has points. The clear() afterwards brings the
      // moved-from vector back to a known empty state for the next piece.
      const auto endLine = [&] {
        if (!line.empty()) series.lines.push_back(std::move(line));
        line.clear();
      };
      if (n <= kSummaryChartSteps) {
        for (std::size_t r = 0; r < n; ++r) {
          const int16_t k = rows.Value(r, j);
          // A row without a value ends the piece, so the drawing shows a gap instead of a line
          // across it.
          if (k == kNoValue) { endLine(); continue; }
          line.emplace_back(xOf(rows.minute[r]), yOf(k));
        }
      } else {
        // Per step the lowest and the highest value, in the order they came.
        std::size_t step = SIZE_MAX;
        int16_t low = 0, high = 0;
        std::size_t lowAt = 0, highAt = 0;
        // Writes the open step's points at the middle of the step, the earlier extreme first.
        // Values 12, 9, 15 give the points 9 and 15; the 12 is dropped, but the peak and the dip
        // remain visible. If all values are equal, one point is enough. SIZE_MAX stands for no
        // open step.
        const auto flush = [&] {
          if (step == SIZE_MAX) return;
          const float x = static_cast<float>((step + 0.5) / kSummaryChartSteps);
          if (lowAt <= highAt) {
            line.emplace_back(x, yOf(low));
            if (high != low) line.emplace_back(x, yOf(high));
          } else {
            line.emplace_back(x, yOf(high));
            line.emplace_back(x, yOf(low));
          }
        };
        for (std::size_t r = 0; r < n; ++r) {
          const int16_t k = rows.Value(r, j);
          // The open step must be written before the piece is closed, or its points would be lost
          // from it. Resetting step makes the next value start afresh even within the same step;
          // otherwise values from before the gap would turn up after it.
          if (k == kNoValue) { flush(); step = SIZE_MAX; endLine(); continue; }
          auto s = static_cast<std::size_t>((rows.minute[r] - x0) / (x1 - x0) * kSummaryChartSteps);
          // The last row lies exactly at x1 and would fall into a step beyond the end, so it is
          // counted to the last one.
          s = std::min(s, kSummaryChartSteps - 1);
          if (s != step) {
            flush();
            step = s;
            low = high = k;
            lowAt = highAt = r;
          } else {
            if (k < low) { low = k; lowAt = r; }
            if (k > high) { high = k; highAt = r; }
          }
        }
        // The last step has no following row to trigger its writing. After a gap at the end this
        // does nothing.
        flush();
      }
      endLine();
      for (const MarkedRows& m : f.marks) {
        // Runs of unchanged values get their bar at the bottom of the plot, the other marks at the
        // top, so that the two can be told apart.
        chart.marks.push_back({(rows.minute[m.first] - x0) / (x1 - x0), (rows.minute[m.last] - x0) / (x1 - x0), kColours[j],
                               m.kind != MarkedRows::kUnchanged});
      }
      // The channel's limits, measured values, where the table's numbers of this scale have them.
      if (f.channel && f.channel->factor != 0) {
        const uGlobal::Channel& c = *f.channel;
        for (const auto& [limit, pattern] : {std::pair{c.lower, &kLevelLower}, std::pair{c.upper, &kLevelUpper}}) {
          if (!limit) continue;
          // Limits are measured values while the scale shows the table's numbers, so the channel's
          // scaling is undone: with factor 0.5 and offset -10, a limit of 8 stands at (8 + 10) /
          // 0.5 = 36. The label keeps the measured value.
          const double number = (*limit - c.offset) / c.factor;
          const double at = (range.second - number) / (range.second - range.first);
          // A limit beyond the scale is left out rather than stretching the scale and flattening
          // the curves.
          if (at < 0 || at > 1) continue;
          chart.levels.push_back({at, kColours[j], uGlobal::Filled(T(*pattern), {WithUnit(MeasuredText(*limit, f), f)})});
        }
      }
      chart.series.push_back(std::move(series));
    }
    // The time: about six labels, on whole steps of the clock.
    const double span = x1 - x0;
    // The first step with at most seven intervals wins. For 1440 minutes, 180 would give eight, so
    // it is 240 with six.
    int step = kMinuteSteps[std::size(kMinuteSteps) - 1];
    for (const int s : kMinuteSteps) {
      if (span / s <= 7) { step = s; break; }
    }
    const bool spansDays = DayOf(rows, 0) != DayOf(rows, n - 1);
    bool firstTick = true;
    // Ticks lie on multiples of the step in the record's own minutes: from minute 130 with a step
    // of 60, the first is at 180.
    for (double t = std::ceil(x0 / step) * step; t <= x1; t += step) {
      const int minute = static_cast<int>(t);
      // The day as its date where the record's start is known, else as its number.
      const auto moment = rows.timing.MomentOf(minute);
      const int64_t clockMinute = moment ? *moment : minute;
      const std::string dayText = moment ? uGlobal::DateText(*moment / 1440, language_)
                                         : std::string(T(kDay)) + " " + std::to_string(minute / 1440 + 1);
      std::string text;
      if (step >= 1440) {
        text = dayText;
      } else {
        char clock[8];
        std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(clockMinute % 1440 / 60), static_cast<int>(clockMinute % 60));
        text = clock;
        // Within a single day the date would be the same under every time, so it stands under the
        // first label alone.
        if (spansDays || firstTick) text += "\n" + dayText;
      }
      firstTick = false;
      chart.time.push_back({(t - x0) / span, text});
    }
    return chart;
  }

  const ReportInput& in_;
  const std::vector<RecordRows>& rows_;
  int32_t language_;
  std::string sign_;
};

// Text from the logger or the user, for HTML: escaped, control characters as \xNN.
void AppendShown(std::string& out, const std::string& utf8) {
  // The second callback appends its text unescaped and so relies on SplitControls handing over
  // controls in their printable form.
  uGlobal::SplitControls(
      utf8, [&out](std::string_view text) { uGlobal::AppendHtmlEscaped(out, text); },
      [&out](std::string_view control) {
        out += "<span class=\"zr-ctl\">";
        out += control;
        out += "</span>";
      });
}

// A place in the chart's units: whole units are a sixth of a millimetre on paper.
void AppendCoordinate(std::string& out, double v) {
  // Rounding to whole numbers keeps the path data short and free of any decimal sign.
  out += std::to_string(std::lround(v));
}

// The chart as SVG in a viewBox of 1000 by 400 plot units, the axes' texts outside it.
void AppendChartSvg(std::string& out, const SummaryChart& chart) {
  // The plot, and the room around it for the scales (left and right) and the time (below).
  constexpr double kW = 1000, kH = 400, kLeft = 70, kTop = 10;
  // The viewBox is 70 + 1000 + 70 wide and 10 + 400 + 44 high. It is stretched to the space it
  // gets, which is why the curves have strokes that do not scale and the texts stand outside the
  // SVG. The percentages further down divide by the same 1140 and 454 and must change along with
  // them.
  out += "<svg class=\"zr-summary-chart\" viewBox=\"0 0 1140 454\" preserveAspectRatio=\"none\" role=\"img\">";
  const auto x = [&](double at) { return kLeft + at * kW; };
  const auto y = [&](double at) { return kTop + at * kH; };
  // The marked spans, tinted, with their bars.
  for (const SummaryChart::Band& b : chart.marks) {
    out += "<rect x=\"";
    AppendCoordinate(out, x(b.from) - 1);
    out += "\" y=\"";
    AppendCoordinate(out, b.top ? y(0) : y(1) - 8);
    out += "\" width=\"";
    // The bar reaches one unit beyond the span on either side, so a mark on a single row, whose
    // ends coincide, is still two units wide.
    AppendCoordinate(out, std::max(2.0, (b.to - b.from) * kW + 2));
    out += "\" height=\"8\" fill=\"" + b.colour + "\"/>";
  }
  // The grid of the left scale and the time.
  out += "<g stroke=\"#e0e0e0\" stroke-width=\"1\" fill=\"none\">";
  // Only the left scale has grid lines; those of the right one would fall between them and could
  // not be told apart.
  for (const SummaryTick& t : chart.left.ticks) {
    out += "<path d=\"M" + std::to_string(static_cast<int>(kLeft)) + " ";
    AppendCoordinate(out, y(t.at));
    out += "h" + std::to_string(static_cast<int>(kW)) + "\"/>";
  }
  for (const SummaryTick& t : chart.time) {
    out += "<path d=\"M";
    AppendCoordinate(out, x(t.at));
    out += " " + std::to_string(static_cast<int>(kTop)) + "v" + std::to_string(static_cast<int>(kH)) + "\"/>";
  }
  out += "</g><g fill=\"none\" stroke-width=\"1.6\" stroke-linejoin=\"round\" vector-effect=\"non-scaling-stroke\">";
  for (const SummaryChart::Series& s : chart.series) {
    out += "<path stroke=\"" + s.colour + "\" vector-effect=\"non-scaling-stroke\" d=\"";
    for (const auto& line : s.lines) {
      bool first = true;
      for (const auto& [px, py] : line) {
        // In path data, further pairs after an M are joined by lines, so a space is enough between
        // points, and each piece starts with its own M.
        out += first ? "M" : " ";
        AppendCoordinate(out, x(px));
        out += ",";
        AppendCoordinate(out, y(py));
        first = false;
      }
      // A row on its own is a dot.
      if (line.size() == 1) out += "h1";
    }
    out += "\"/>";
  }
  // The limits, dashed across the plot.
  for (const SummaryChart::Level& level : chart.levels) {
    out += "<path stroke=\"" + level.colour + "\" stroke-dasharray=\"6 4\" vector-effect=\"non-scaling-stroke\" d=\"M" +
           std::to_string(static_cast<int>(kLeft)) + " ";
    AppendCoordinate(out, y(level.at));
    out += "h" + std::to_string(static_cast<int>(kW)) + "\"/>";
  }
  out += "</g><rect x=\"" + std::to_string(static_cast<int>(kLeft)) + "\" y=\"" + std::to_string(static_cast<int>(kTop)) +
         "\" width=\"" + std::to_string(static_cast<int>(kW)) + "\" height=\"" + std::to_string(static_cast<int>(kH)) +
         "\" fill=\"none\" stroke=\"#888\" vector-effect=\"non-scaling-stroke\"/>";
  out += "</svg>";
  // The texts beside the plot, placed in parts of it so that they keep their size.
  out += "<div class=\"zr-summary-axes\">";
  const auto axis = [&](const SummaryChart::Axis& a, bool right) {
    for (const SummaryTick& t : a.ticks) {
      out += "<span class=\"zr-y";
      out += right ? " zr-y2" : "";
      // The place is a percentage of the full height, margins included: the middle of the plot is
      // (10 + 200) / 454, or 46.2555 after cutting the text to seven characters.
      out += "\" style=\"top:" + std::to_string((kTop + t.at * kH) / 454 * 100).substr(0, 7) + "%";
      if (!a.colour.empty()) out += ";color:" + a.colour;
      out += "\">";
      uGlobal::AppendHtmlEscaped(out, t.text);
      out += "</span>";
    }
  };
  axis(chart.left, false);
  axis(chart.right, true);
  for (const SummaryChart::Level& level : chart.levels) {
    out += "<span class=\"zr-level\" style=\"top:" + std::to_string((kTop + level.at * kH) / 454 * 100).substr(0, 7) +
           "%;color:" + level.colour + "\">";
    uGlobal::AppendHtmlEscaped(out, level.text);
    out += "</span>";
  }
  for (const SummaryTick& t : chart.time) {
    out += "<span class=\"zr-x\" style=\"left:" + std::to_string((kLeft + t.at * kW) / 1140 * 100).substr(0, 7) + "%\">";
    uGlobal::AppendHtmlEscaped(out, t.text);
    out += "</span>";
  }
  out += "</div>";
}

void AppendTable(std::string& out, const SummaryTable& table) {
  out += "<table><thead><tr>";
  for (std::size_t j = 0; j < table.head.size(); ++j) {
    const std::string& h = table.head[j];
    // A list of flags shorter than the row is allowed for: cells beyond its end are set as text.
    out += j < table.numeric.size() && table.numeric[j] ? "<th class=\"zr-num\">" : "<th>";
    uGlobal::AppendHtmlEscaped(out, h);
    out += "</th>";
  }
  out += "</tr></thead><tbody>";
  for (const auto& row : table.rows) {
    out += "<tr>";
    for (std::size_t j = 0; j < row.size(); ++j) {
      out += j < table.numeric.size() && table.numeric[j] ? "<td class=\"zr-num\">" : "<td>";
      // Cells can hold headings from the logger, so they go through AppendShown, while the heads
      // are the program's own words and need escaping only.
      AppendShown(out, row[j]);
      out += "</td>";
    }
    out += "</tr>";
  }
  out += "</tbody></table>\n";
}

}  // namespace

// For a cut record, gives the description of the rows that are still whole, but puts back the cut
// mark and the real size, so that pages still report the record as cut. If no whole rows can be
// described, the record is returned as it is.
RecordDescription ShownRecord(const Bytes& dump, const RecordDescription& record) {
  if (!record.cut) return record;
  std::optional<RecordDescription> whole = DescribeWholeRows(dump, record);
  if (!whole) return record;
  whole->cut = true;
  whole->size = record.size;
  return *whole;
}

// Decodes the same rows that ShownRecord describes. The two must choose between whole and record
// alike, or a page's kind and heading would not fit its rows.
RecordRows ShownRecordRows(const Bytes& dump, const RecordDescription& record, const TableSettings& settings,
                           DataPartBuffer& zeroedBuffer) {
  if (!record.cut) return DecodeRecordRows(dump, record, settings, zeroedBuffer);
  const std::optional<RecordDescription> whole = DescribeWholeRows(dump, record);
  if (!whole) return DecodeRecordRows(dump, record, settings, zeroedBuffer);
  return DecodeRecordRows(dump, *whole, settings, zeroedBuffer);
}

// The Maker lives only for this expression; the summary is returned by value and built from texts
// of its own.
Summary MakeSummary(const ReportInput& input, const std::vector<RecordRows>& rows) { return Maker(input, rows).Make(); }

void AppendSummaryHtml(std::string& out, const Summary& summary) {
  for (const SummaryPage& page : summary.pages) {
    out += "<article class=\"zr-page";
    out += page.kind == SummaryPage::kDump ? " zr-page-dump" : " zr-page-record";
    // Many columns take smaller type, so that the page still holds them all.
    std::size_t most = 0;
    for (const auto& table : page.tables) most = std::max(most, table.second.rows.size());
    // The statistics have a line per column, so the longest table tells how many columns there
    // are; from nine lines on, the smaller type applies.
    if (page.kind == SummaryPage::kRecord && most > 8) out += " zr-many";
    out += "\" id=\"" + page.anchor + "\"";
    if (page.record >= 0) out += " data-record=\"" + RecordNumberText(page.record) + "\"";
    out += "><div class=\"zr-page-body\"><h2>";
    uGlobal::AppendHtmlEscaped(out, page.title);
    out += "</h2>\n";
    if (!page.heading.empty()) {
      out += "<p class=\"zr-heading\">";
      AppendShown(out, page.heading);
      out += "</p>\n";
    }
    if (!page.facts.empty()) {
      out += "<dl class=\"zr-page-facts\">";
      for (const auto& [name, value] : page.facts) {
        out += "<dt>";
        uGlobal::AppendHtmlEscaped(out, name);
        out += "</dt><dd>";
        AppendShown(out, value);
        out += "</dd>";
      }
      out += "</dl>\n";
    }
    for (const std::string& note : page.notes) {
      // The mark belongs to the page, so every note on it is styled as a problem once one of them
      // is.
      out += page.problem ? "<p class=\"zr-problem\">" : "<p>";
      AppendShown(out, note);
      out += "</p>\n";
    }
    if (page.chart) {
      out += "<div class=\"zr-summary-legend\">";
      for (const SummaryChart::Series& s : page.chart->series) {
        out += "<span><span class=\"zr-swatch\" style=\"background:" + s.colour + "\"></span>";
        uGlobal::AppendHtmlEscaped(out, s.name);
        out += "</span>";
      }
      out += "</div><div class=\"zr-summary-plot\">";
      AppendChartSvg(out, *page.chart);
      out += "</div>\n";
    }
    for (std::size_t t = 0; t < page.tables.size(); ++t) {
      out += "<h3>";
      uGlobal::AppendHtmlEscaped(out, page.tables[t].first);
      out += "</h3>\n";
      AppendTable(out, page.tables[t].second);
      // The first table takes the general note and the table of limits its own. The last choice
      // yields a temporary string, which the const reference keeps alive to the end of this pass
      // through the loop.
      const std::string& note = t == 0 ? page.tableNote : static_cast<int>(t) == page.limitsTable ? page.limitsNote : std::string();
      if (!note.empty()) {
        out += "<p class=\"zr-note\">";
        uGlobal::AppendHtmlEscaped(out, note);
        out += "</p>\n";
      }
    }
    out += "</div><footer class=\"zr-page-foot\"><span>";
    uGlobal::AppendHtmlEscaped(out, page.footer);
    out += "</span><span class=\"zr-page-number\">";
    uGlobal::AppendHtmlEscaped(out, page.pageText);
    out += "</span></footer></article>\n";
  }
}

}  // namespace uZRControl
