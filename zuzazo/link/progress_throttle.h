// When the reception's progress line is shown: once a multiple of 10 has been passed, no more
// often than the screen can use, and always the final count.
#pragma once

#include <cstdint>

#include "clock.h"

namespace uZRControl {

// The shortest time between two progress lines. A read brings whatever the port holds, so
// counts seldom land on a multiple of 10; at 115200 baud a line per read would be ten lines a
// second and more, which no one can read and which costs the window its repaints.
constexpr uint32_t kProgressIntervalMs = 100;

// The progress of one reception as the user sees it. A line is due for a count that has
// reached or passed a multiple of 10 since the last line shown (for the first count of a
// reception at once, 0 included); it is shown at once when kProgressIntervalMs have passed
// since the last line, else it waits and is shown as soon as they have, with the count
// reached by then. The count at the end is shown whatever it is, unless it was shown last.
class ProgressThrottle {
 public:
  explicit ProgressThrottle(Clock& clock) : clock_(clock) {}

  // Notes the count after a turn that found bytes waiting. True when its line is to be shown
  // now; it then counts as shown.
  bool Count(uint32_t bytes);
  // True when a waiting line's time has come; it then counts as shown (with Bytes()).
  bool Due();
  // Milliseconds until a waiting line is due, 0 when it is due now; UINT32_MAX when no line
  // waits.
  uint32_t UntilDue();
  // True at the end of the reception when the count noted last was not shown last; it then
  // counts as shown. False when no count was noted.
  bool Final();
  // The count noted last.
  uint32_t Bytes() const { return bytes_; }

 private:
  void MarkShown();

  Clock& clock_;
  bool counted_ = false;   // a count was noted
  bool anyShown_ = false;  // a line was shown
  bool waiting_ = false;   // a line is due, but its time has not come
  uint32_t bytes_ = 0;     // the count noted last
  uint32_t shown_ = 0;     // the count of the line shown last
  uint32_t shownAt_ = 0;   // when it was shown (the clock's reading)
};

}  // namespace uZRControl
