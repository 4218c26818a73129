// The millisecond counter and the pause of the reception, behind a seam so tests run on a fake clock.
#pragma once

#include <cstdint>

namespace uZRControl {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since some fixed moment, truncated to 32 bits: it wraps to 0 after about
  // 49.7 days, so callers compare readings by unsigned difference only.
  virtual uint32_t TickCount() = 0;
  // Pauses the calling thread for ms milliseconds; handles no messages meanwhile.
  virtual void Sleep(uint32_t ms) = 0;
};

// The system's clock (GetTickCount and Sleep on Windows, CLOCK_MONOTONIC and nanosleep on POSIX).
Clock& SystemClock();

// The clock that the reception reads: the system's clock unless a test has put its own in place.
Clock& ActiveClock();
// Puts clock in place of the system's clock; nullptr puts the system's clock back. The caller
// keeps ownership and keeps the clock alive while it is in place.
void SetClock(Clock* clock);

}  // namespace uZRControl
