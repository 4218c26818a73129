// Waiting in a test for something another thread or process brings about.
#pragma once

#include <cstdint>
#include <functional>

namespace zrtest {

// Asks condition every 10 ms until it holds or limitMs have passed; tells whether it held.
// The limit is only a bound for what never comes: a test does not wait it out when all goes
// well.
bool WaitUntil(const std::function<bool()>& condition, uint32_t limitMs = 10000);

}  // namespace zrtest
