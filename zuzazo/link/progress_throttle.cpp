// When the reception's progress line is shown.
#include "progress_throttle.h"

#include <cstdint>

namespace uZRControl {

bool ProgressThrottle::Count(uint32_t bytes) {
  counted_ = true;
  bytes_ = bytes;
  // Passed a multiple of 10: the tens digit and above moved on. Counts only grow.
  if (!anyShown_ || bytes / 10 > shown_ / 10) waiting_ = true;
  return Due();
}

bool ProgressThrottle::Due() {
  if (UntilDue() != 0) return false;
  MarkShown();
  return true;
}

uint32_t ProgressThrottle::UntilDue() {
  if (!waiting_) return UINT32_MAX;
  if (!anyShown_) return 0;
  // Unsigned difference: right across the counter's wrap.
  const uint32_t elapsed = clock_.TickCount() - shownAt_;
  return elapsed >= kProgressIntervalMs ? 0 : kProgressIntervalMs - elapsed;
}

bool ProgressThrottle::Final() {
  if (!counted_ || (anyShown_ && shown_ == bytes_)) return false;
  MarkShown();
  return true;
}

void ProgressThrottle::MarkShown() {
  anyShown_ = true;
  waiting_ = false;
  shown_ = bytes_;
  shownAt_ = clock_.TickCount();
}

}  // namespace uZRControl
