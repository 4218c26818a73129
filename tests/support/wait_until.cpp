// Waiting in a test for something another thread or process brings about.
#include "wait_until.h"

#include <chrono>
#include <thread>

namespace zrtest {

bool WaitUntil(const std::function<bool()>& condition, uint32_t limitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace zrtest
