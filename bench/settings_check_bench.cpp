// Benchmark: the settings check and the sample rows of the settings dialog, for texts of any length.
//
// The dialog checks its values and builds its sample rows at every key typed; this prints the
// time of one such turn (the best of several) for separators and digit texts from a few
// characters up to a megabyte, so that no typing can make the window wait.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "settings_check.h"
#include "uZRControl.h"

namespace {

// The best time of runs of work, in microseconds.
double BestMicroseconds(int runs, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main() {
  const std::vector<double> values = {182, 78, 3, 1013, -45, 1250, 3675, 12, 5, 40, 7,
                                      110, 0, 9, 64, 215, 1234, 88, 2, 17, 300};
  std::printf("%-12s %-12s %14s %18s\n", "value", "characters", "check (us)", "sample rows (us)");
  for (const std::size_t length : {std::size_t{1}, std::size_t{16}, std::size_t{150}, std::size_t{300},
                                   std::size_t{100000}, std::size_t{1000000}}) {
    const std::string separator(length, '|');
    uGlobal::SettingValues check = uGlobal::SettingValues::Defaults();
    check.Give(uGlobal::SettingId::kFieldSeparator, separator);
    std::size_t problems = 0;
    const double checkTime = BestMicroseconds(5, [&] { problems += uGlobal::CheckSettings(check).size(); });
    // The sample rows, as the dialog builds them for a separator that the check takes.
    std::string rows;
    uGlobal::CheckedArray<uint8_t, 21> table;
    uGlobal::ParseDecimalsText("100000000000000120000", table);
    const double rowsTime = BestMicroseconds(5, [&] {
      if (!uGlobal::CheckSettings(check).empty()) return;
      rows = uGlobal::ApplyDecimalCharToText(uZRControl::RowText(8, 0, values, table, separator), ",");
    });
    std::printf("%-12s %-12zu %14.1f %18.1f%s\n", "separator", length, checkTime, rowsTime,
                problems ? "  (refused: no rows)" : "");
    uGlobal::SettingValues digits = uGlobal::SettingValues::Defaults();
    digits.Give(uGlobal::SettingId::kDecimalsDevice, std::string(length, '1'));
    std::printf("%-12s %-12zu %14.1f\n", "digits", length,
                BestMicroseconds(5, [&] { problems += uGlobal::CheckSettings(digits).size(); }));
  }
  return 0;
}
