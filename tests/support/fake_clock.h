// A fake millisecond counter: time moves only when a test, a wait or a pause moves it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "clock.h"

namespace zrtest {

class FakeClock : public uZRControl::Clock {
 public:
  // start is the counter's first reading; start it near 0xFFFFFFFF to cross the wrap.
  explicit FakeClock(uint32_t start = 1000) : start_(start) {}
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  // Starts the clock anew at start: no time elapsed, no pause recorded, no step per reading.
  void Reset(uint32_t start) {
    start_ = start;
    elapsed_ = 0;
    stepPerReading = 0;
    sleeps.clear();
  }

  // Each reading moves the clock on by stepPerReading first (0: it stands still), for code
  // whose waits the test cannot reach.
  uint32_t TickCount() override {
    elapsed_ += stepPerReading;
    return static_cast<uint32_t>(start_ + elapsed_);
  }
  uint32_t stepPerReading = 0;
  void Sleep(uint32_t ms) override {
    sleeps.push_back({elapsed_, ms});
    elapsed_ += ms;
  }

  void Advance(uint64_t ms) { elapsed_ += ms; }
  // Milliseconds since the clock was made, without the counter's wrap.
  uint64_t Elapsed() const { return elapsed_; }

  struct Pause {
    uint64_t at;  // Elapsed() when it began
    uint32_t ms;
  };
  std::vector<Pause> sleeps;

 private:
  uint32_t start_;
  uint64_t elapsed_ = 0;
};

// A tag drawn once per test program run, for names of scratch files that other runs on the
// same machine must not share.
std::string RunTag();

}  // namespace zrtest
