// The readout report's figures: a record's rows decoded as its table holds them, and per value
// column the extremes, the sum, the rows at the limits and the long unchanged runs.
#include <algorithm>
#include <cmath>
#include <memory>

#include "record_rows.h"
#include "report_figures.h"
#include "value_text.h"

namespace uZRControl {

// ---- Rows and figures ------------------------------------------------------------------------

namespace {

void AddMark(ColumnFigures& f, MarkedRows::Kind kind, uint32_t first, uint32_t last) {
  f.marks.push_back({kind, first, last});
}

// Minimum, maximum, sum, the rows at the limits and the long unchanged runs of column j.
void ComputeFigures(RecordRows& rows, std::size_t j) {
  ColumnFigures& f = rows.figures[j];
  const std::size_t n = rows.Rows();
  uint32_t limitStart = 0;
  bool inLimit = false;
  uint32_t runStart = 0;
  uint32_t runLength = 0;
  int32_t runValue = 0;
  auto endRun = [&](uint32_t end) {
    if (runLength >= kLongRunRows) AddMark(f, MarkedRows::kUnchanged, runStart, end);
    runLength = 0;
  };
  for (std::size_t r = 0; r < n; ++r) {
    const int16_t v = rows.Value(r, j);
    const auto row = static_cast<uint32_t>(r);
    if (v == kNoValue) {
      // A row without this column ends what ran before it.
      if (inLimit) AddMark(f, MarkedRows::kAtLimit, limitStart, row - 1);
      inLimit = false;
      if (runLength > 0) endRun(row - 1);
      continue;
    }
    if (f.count == 0) {
      f.min = f.max = v;
    } else {
      f.min = std::min<int32_t>(f.min, v);
      f.max = std::max<int32_t>(f.max, v);
    }
    ++f.count;
    f.sum += v;

    const bool atLimit = v == kValueLimit || v == -kValueLimit;
    if (atLimit) {
      ++f.rowsAtLimit;
      if (!inLimit) limitStart = row;
    } else if (inLimit) {
      AddMark(f, MarkedRows::kAtLimit, limitStart, row - 1);
    }
    inLimit = atLimit;

    if (runLength > 0 && v == runValue) {
      ++runLength;
    } else {
      if (runLength > 0) endRun(row - 1);
      runStart = row;
      runLength = 1;
      runValue = v;
    }
  }
  if (n > 0) {
    const auto last = static_cast<uint32_t>(n - 1);
    if (inLimit) AddMark(f, MarkedRows::kAtLimit, limitStart, last);
    if (runLength > 0) endRun(last);
  }
  std::stable_sort(f.marks.begin(), f.marks.end(),
                   [](const MarkedRows& a, const MarkedRows& b) { return a.first < b.first; });
}

}  // namespace

double ColumnFigures::Measured(double stored) const {
  static constexpr double kPowers[3] = {1, 10, 100};
  const double number = stored / kPowers[decimals <= 2 ? decimals : 0];
  return channel ? number * channel->factor + channel->offset : number;
}

namespace {

// The rows of column j against its channel's limits, and the mean kinetic temperature of a
// column in °C.
void ComputeChannelFigures(RecordRows& rows, std::size_t j, double activationEnergy) {
  ColumnFigures& f = rows.figures[j];
  if (!f.channel || !ShowsNumbers(f.decimals)) return;
  const uGlobal::Channel& c = *f.channel;
  LimitFigures& l = f.limits;
  l.limited = c.lower.has_value() || c.upper.has_value();
  const std::size_t n = rows.Rows();
  const bool celsius = c.unit == "°C" || c.unit == "\u2103";
  const double ratio = uGlobal::ActivationOverGasConstant(activationEnergy);
  double sum = 0;
  uint32_t counted = 0;
  bool inOutside = false;
  uint32_t outsideStart = 0;
  double farthest = 0;
  for (std::size_t r = 0; r <= n; ++r) {
    const int16_t v = r < n ? rows.Value(r, j) : kNoValue;
    const bool value = v != kNoValue && v != kValueLimit && v != -kValueLimit;
    bool outside = false;
    if (value) {
      const double m = f.Measured(v);
      if (celsius) {
        sum += std::exp(-ratio / (m + 273.15));
        ++counted;
      }
      if (c.lower && m < *c.lower) {
        ++l.below;
        outside = true;
        if (*c.lower - m > farthest) { farthest = *c.lower - m; l.extreme = m; }
      } else if (c.upper && m > *c.upper) {
        ++l.above;
        outside = true;
        if (m - *c.upper > farthest) { farthest = m - *c.upper; l.extreme = m; }
      }
    }
    const auto row = static_cast<uint32_t>(r);
    if (outside) {
      if (!l.firstRow) l.firstRow = row;
      l.lastRow = row;
      if (!inOutside) outsideStart = row;
    } else if (inOutside) {
      f.marks.push_back({MarkedRows::kOutside, outsideStart, row - 1});
    }
    inOutside = outside;
  }
  l.minutesOutside = static_cast<int64_t>(l.below + l.above) * rows.interval;
  if (celsius && counted > 0 && sum > 0) f.meanKinetic = ratio / -std::log(sum / counted) - 273.15;
  std::stable_sort(f.marks.begin(), f.marks.end(),
                   [](const MarkedRows& a, const MarkedRows& b) { return a.first < b.first; });
}

}  // namespace

ColumnStatistics StatisticsOf(const int16_t* values, std::size_t rows) {
  ColumnStatistics s;
  // Welford's running mean and sum of squares: no cancellation for a column of thousands of
  // rows around a large value.
  double mean = 0;
  double squares = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    const int16_t v = values[r];
    if (v == kNoValue) continue;
    if (v == kValueLimit || v == -kValueLimit) {
      ++s.faultRows;
      continue;
    }
    const auto row = static_cast<uint32_t>(r);
    if (s.count == 0 || v < s.min) {
      s.min = v;
      s.minRow = row;
    }
    if (s.count == 0 || v > s.max) {
      s.max = v;
      s.maxRow = row;
    }
    ++s.count;
    s.sum += v;
    const double delta = v - mean;
    mean += delta / s.count;
    squares += delta * (v - mean);
  }
  if (s.count > 0) s.mean = static_cast<double>(s.sum) / s.count;
  if (s.count > 1) s.sd = std::sqrt(squares / (s.count - 1));
  return s;
}

RecordRows DecodeRecordRows(const Bytes& dump, const RecordDescription& record, const TableSettings& settings) {
  auto buffer = std::make_unique<DataPartBuffer>();
  return DecodeRecordRows(dump, record, settings, *buffer);
}

RecordRows DecodeRecordRows(const Bytes& dump, const RecordDescription& record, const TableSettings& settings,
                            DataPartBuffer& buffer) {
  RecordRows rows;
  rows.problem = record.problem;
  rows.timing = TimingOf(record.heading, 0, settings.start);
  if (record.cut || record.kind == RecordKind::kUnknown) return rows;
  // The data part runs to the record's end; without one (no type byte, no second line, or
  // more than the conversion's buffer holds) the table has no rows.
  if (record.dataPartSize == 0 || record.dataPartSize > kMaxDataPart) return rows;
  if (record.end > dump.size()) return rows;

  // The buffer holds zeros behind the data part, as the conversion's does.
  const uint8_t* part = dump.data() + (record.end - record.dataPartSize);
  std::copy(part, part + record.dataPartSize, buffer.data());
  struct Clear {
    DataPartBuffer& buffer;
    std::size_t size;
    ~Clear() { std::fill(buffer.data(), buffer.data() + size, uint8_t{0}); }
  } clear{buffer, record.dataPartSize};
  auto values = std::make_unique<RowValueTable>();

  // Every column gets room for every row the description counted, until the column count
  // is known; the row that fails (if one does) is not among them.
  const std::size_t expected = record.rows;
  std::vector<int16_t> byColumn(expected * kMaxRowValues, kNoValue);
  rows.first.reserve(expected);
  rows.second.reserve(expected);
  rows.minute.reserve(expected);
  uint8_t pendingFirst = 0;
  uint8_t pendingSecond = 0;
  int32_t day = 0;
  int32_t previous = 0;
  try {
    WalkRows(
        buffer, record.dataPartSize - 1, *values,
        [&](uint8_t first, uint8_t second) {
          pendingFirst = first;
          pendingSecond = second;
        },
        [&](std::size_t count) {
          // A row counts only once its values are read: the table of a row that fails ends
          // with its label alone.
          const std::size_t r = rows.first.size();
          if (r >= expected) throw uGlobal::ERangeError();  // more rows than described: never
          const int32_t minuteOfDay = pendingFirst * 60 + pendingSecond;
          if (r > 0 && minuteOfDay < previous) ++day;
          previous = minuteOfDay;
          rows.first.push_back(pendingFirst);
          rows.second.push_back(pendingSecond);
          rows.minute.push_back(day * 1440 + minuteOfDay);
          rows.columns = std::max(rows.columns, count);
          for (std::size_t j = 0; j < count; ++j) byColumn[j * expected + r] = static_cast<int16_t>((*values)[j]);
        });
  } catch (const uGlobal::ERangeError&) {
    // The description already names the error; the rows before it are the table's rows.
  }

  const std::size_t n = rows.Rows();
  if (n > 0) rows.timing = TimingOf(record.heading, rows.minute[0], settings.start);
  rows.interval = UsualInterval(rows.minute);
  rows.gaps = GapsOf(rows.minute, rows.interval);
  rows.values.resize(n * rows.columns);
  for (std::size_t j = 0; j < rows.columns; ++j) {
    std::copy_n(byColumn.begin() + static_cast<std::ptrdiff_t>(j * expected), n,
                rows.values.begin() + static_cast<std::ptrdiff_t>(j * n));
  }
  const auto& decimals = record.kind == RecordKind::kDevice ? settings.decimalsDevice : settings.decimalsDiagnosis;
  rows.figures.resize(rows.columns);
  for (std::size_t j = 0; j < rows.columns; ++j) {
    rows.figures[j].decimals = decimals[j];
    ComputeFigures(rows, j);
    rows.figures[j].stats = StatisticsOf(rows.values.data() + j * n, n);
    if (const uGlobal::Channel* channel = settings.ChannelOf(record.kind, j)) rows.figures[j].channel = *channel;
    ComputeChannelFigures(rows, j, settings.activationEnergy);
  }
  return rows;
}

}  // namespace uZRControl
