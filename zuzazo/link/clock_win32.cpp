// The Windows clock: GetTickCount and Sleep.
#include <windows.h>

#include "clock.h"

namespace uZRControl {

namespace {

class Win32Clock final : public Clock {
 public:
  uint32_t TickCount() override { return GetTickCount(); }
  void Sleep(uint32_t ms) override { ::Sleep(ms); }
};

}  // namespace

Clock& SystemClock() {
  static Win32Clock clock;
  return clock;
}

}  // namespace uZRControl
