// The calendar time of a record's rows, its usual interval and its gaps.
#include "record_timing.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace uZRControl {

// Places a record's rows in calendar time and looks at the steps between them. PeriodOf adds the
// axis zero found by TimingOf to the minutes of the first and last row. GapsOf lists the steps
// that differ from an interval its caller passes in, such as the result of UsualInterval.
RecordTiming TimingOf(const Bytes& heading, int32_t firstMinute, const std::string& startSetting) {
  RecordTiming t;
  const uGlobal::StartReading ofHeading =
      uGlobal::HeadingStart(std::string_view(reinterpret_cast<const char*>(heading.data()), heading.size()));
  t.headingProblem = ofHeading.problem;
  if (ofHeading.start) {
    t.start = ofHeading.start;
    t.startOfHeading = true;
  } else {
    t.start = uGlobal::ParseStart(startSetting).start;
  }
  if (!t.start) return t;
  uGlobal::ClockMinute zero = t.start->day * 1440;
  // A start at 23:50 (1430) with a first row at minute 0 gives 0 < 1430, so minute 0 moves to the
  // next day; a start without a time of day is not moved.
  if (t.start->minuteOfDay && firstMinute % 1440 < *t.start->minuteOfDay) zero += 1440;
  t.axisZero = zero;
  return t;
}

std::optional<RecordPeriod> PeriodOf(const RecordDescription& record, const std::string& startSetting) {
  if (record.rows == 0) return std::nullopt;
  const RecordTiming t = TimingOf(record.heading, record.firstMinute, startSetting);
  if (!t.axisZero) return std::nullopt;
  return RecordPeriod{*t.axisZero + record.firstMinute, *t.axisZero + record.lastMinute};
}

int32_t UsualInterval(const std::vector<int32_t>& minutes) {
  std::map<int32_t, std::size_t> counts;
  // Minutes 0, 5, 10, 25 count step 5 twice and step 15 once, which makes 5 the interval.
  for (std::size_t r = 1; r < minutes.size(); ++r) ++counts[minutes[r] - minutes[r - 1]];
  int32_t interval = 0;
  std::size_t most = 0;
  for (const auto& [step, count] : counts) {
    // The map runs from the smallest step: a later one must be more frequent to win.
    if (count > most) {
      interval = step;
      most = count;
    }
  }
  return interval;
}

std::vector<RowGap> GapsOf(const std::vector<int32_t>& minutes, int32_t interval) {
  std::vector<RowGap> gaps;
  for (std::size_t r = 1; r < minutes.size(); ++r) {
    const int32_t step = minutes[r] - minutes[r - 1];
    if (step != interval) gaps.push_back({static_cast<uint32_t>(r), step});
  }
  return gaps;
}

}  // namespace uZRControl
