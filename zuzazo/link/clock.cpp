// The clock in place for the reception.
#include "clock.h"

namespace uZRControl {

namespace {
Clock* placed = nullptr;
}

Clock& ActiveClock() { return placed ? *placed : SystemClock(); }

void SetClock(Clock* clock) { placed = clock; }

}  // namespace uZRControl
