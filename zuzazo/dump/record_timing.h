// The calendar time of a record's rows: where the record starts (its heading's date, else the
// start the settings give), the moment of each row, the record's usual interval between two
// rows, and the steps that differ from it (gaps). The report, the workbook, the archive's
// sidecar and the job's JSON take it from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dates.h"
#include "dump_format.h"

namespace uZRControl {

struct RecordTiming {
  // Where the record starts, when known: its heading's date (and time), else the start of the
  // settings (TableSettings::start). None: the rows have only "day N" and their labels.
  std::optional<uGlobal::RecordStart> start;
  bool startOfHeading = false;  // the heading gave it
  // The heading's date that cannot be true (31.02.2024): the reason is told, and the start of
  // the settings, if any, stands in.
  std::optional<uGlobal::DateProblem> headingProblem;
  // The moment of minute 0 of the record's running axis (RecordRows::minute), when the start
  // is known: the start's day at 00:00, one day later when the start names a time of day later
  // than the first row's label (a record begun at 23:50 whose first row reads 00:00).
  std::optional<uGlobal::ClockMinute> axisZero;

  // The moment of a point of the running axis; none without a start.
  std::optional<uGlobal::ClockMinute> MomentOf(int32_t axisMinute) const {
    if (!axisZero) return std::nullopt;
    return *axisZero + axisMinute;
  }
};

// The timing of a record whose heading line (its bytes) and first row's label minute on the
// running axis are given, with the start of the settings (a text ParseStart takes; "" none, and
// one it does not take counts as none).
RecordTiming TimingOf(const Bytes& heading, int32_t firstMinute, const std::string& startSetting);

// A record's first and last row as moments, when its start is known and it has rows.
struct RecordPeriod {
  uGlobal::ClockMinute first = 0;
  uGlobal::ClockMinute last = 0;
};
std::optional<RecordPeriod> PeriodOf(const RecordDescription& record, const std::string& startSetting);

// The usual interval between two rows of a record, in minutes: the step between two rows in a
// row that occurs most often (the smaller of two as frequent), 0 with fewer than two rows.
// minutes are the rows' points on the running axis.
int32_t UsualInterval(const std::vector<int32_t>& minutes);

// A step between two rows in a row that differs from the usual interval.
struct RowGap {
  uint32_t row = 0;   // the row after the step (from 1)
  int32_t step = 0;   // its minutes: more than the interval (rows missing), or less (a row
                      // early; 0 for two rows with one label)
};
std::vector<RowGap> GapsOf(const std::vector<int32_t>& minutes, int32_t interval);

}  // namespace uZRControl
