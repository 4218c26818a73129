// The fake clock is header-only; this file holds the run tag of the test programs.
#include <random>

#include "fake_clock.h"

namespace zrtest {

std::string RunTag() {
  static const std::string tag = std::to_string(std::random_device{}());
  return tag;
}

}  // namespace zrtest
