// Tests of when the reception's progress line is shown, on a fake clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "progress_throttle.h"

namespace {

using uZRControl::kProgressIntervalMs;
using uZRControl::ProgressThrottle;

// One step of a reception as the throttle sees it: time passes, then a count is noted (kCount),
// a waiting line is asked for (kDue), or the reception ends (kFinal).
struct Step {
  enum Kind { kCount, kDue, kFinal } kind;
  uint32_t afterMs;   // time since the step before
  uint32_t bytes;     // kCount: the count noted
  int64_t shown;      // the count whose line is shown by this step; -1 for none
};

TEST(ProgressThrottle, LinesOncePassedAtMostEveryIntervalAndTheFinalCount) {
  const struct {
    const char* name;
    uint32_t clockStart;
    std::vector<Step> steps;
  } cases[] = {
      {"the first count is shown at once, 0 included", 1000,
       {{Step::kCount, 0, 0, 0}, {Step::kFinal, 5000, 0, -1}}},
      {"a count that passed no multiple of 10 waits for the end", 1000,
       {{Step::kCount, 0, 20, 20}, {Step::kCount, 500, 25, -1}, {Step::kDue, 500, 0, -1}, {Step::kFinal, 0, 0, 25}}},
      {"a count that reached a multiple of 10 exactly is shown", 1000,
       {{Step::kCount, 0, 5, 5}, {Step::kCount, 500, 10, 10}}},
      {"a count that jumped past several multiples is shown once", 1000,
       {{Step::kCount, 0, 3, 3}, {Step::kCount, 500, 997, 997}, {Step::kFinal, 0, 0, -1}}},
      {"within the interval the line waits, and shows the count reached when it is due", 1000,
       {{Step::kCount, 0, 11, 11},
        {Step::kCount, 30, 22, -1},
        {Step::kDue, 30, 0, -1},
        {Step::kCount, 10, 33, -1},
        {Step::kDue, kProgressIntervalMs - 70 - 1, 0, -1},
        {Step::kDue, 1, 0, 33},
        {Step::kDue, 1000, 0, -1},
        {Step::kFinal, 0, 0, -1}}},
      {"a count noted just as its time comes is shown at once", 1000,
       {{Step::kCount, 0, 10, 10}, {Step::kCount, kProgressIntervalMs, 20, 20}}},
      {"the final count is shown also inside the interval", 1000,
       {{Step::kCount, 0, 40, 40}, {Step::kCount, 10, 45, -1}, {Step::kFinal, 1, 0, 45}}},
      {"across the counter's wrap", 0xFFFFFFFFu - 50,
       {{Step::kCount, 0, 10, 10}, {Step::kCount, 60, 20, -1}, {Step::kDue, 39, 0, -1}, {Step::kDue, 1, 0, 20}}},
      {"no count, no final line", 1000, {{Step::kFinal, 3000, 0, -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zrtest::FakeClock clock(c.clockStart);
    ProgressThrottle throttle(clock);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      clock.Advance(step.afterMs);
      bool shown = false;
      switch (step.kind) {
        case Step::kCount: shown = throttle.Count(step.bytes); break;
        case Step::kDue: shown = throttle.Due(); break;
        case Step::kFinal: shown = throttle.Final(); break;
      }
      EXPECT_EQ(shown ? static_cast<int64_t>(throttle.Bytes()) : -1, step.shown);
    }
  }
}

TEST(ProgressThrottle, UntilDueTellsWhenAWaitingLineIsDue) {
  zrtest::FakeClock clock(1000);
  ProgressThrottle throttle(clock);
  EXPECT_EQ(throttle.UntilDue(), UINT32_MAX);  // nothing counted
  EXPECT_TRUE(throttle.Count(30));
  EXPECT_EQ(throttle.UntilDue(), UINT32_MAX);  // shown, nothing waits
  clock.Advance(40);
  EXPECT_FALSE(throttle.Count(41));
  EXPECT_EQ(throttle.UntilDue(), kProgressIntervalMs - 40);
  clock.Advance(kProgressIntervalMs);
  EXPECT_EQ(throttle.UntilDue(), 0u);
  EXPECT_TRUE(throttle.Due());
  EXPECT_EQ(throttle.UntilDue(), UINT32_MAX);
}

}  // namespace
