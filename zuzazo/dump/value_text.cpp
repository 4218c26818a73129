// The texts of a table's numbers.
#include "value_text.h"

namespace uZRControl {

// Turns numbers into text by taking decimal digits from the low end into a local buffer and
// appending them in reverse.
void AppendDigits(std::string& out, unsigned n, unsigned minDigits) {
  char digits[12];
  unsigned count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0 || count < minDigits);
  while (count > 0) out.push_back(digits[--count]);
}

void AppendRowLabel(std::string& out, uint8_t first, uint8_t second) {
  AppendDigits(out, first, 2);
  out.push_back(':');
  AppendDigits(out, second, 2);
}

void AppendFixedPoint(std::string& out, int64_t k, unsigned decimals) {
  if (k < 0) out.push_back('-');
  // Negated as an unsigned number, because the smallest int64_t has no positive counterpart.
  const uint64_t magnitude = k < 0 ? 0 - static_cast<uint64_t>(k) : static_cast<uint64_t>(k);
  char digits[40];
  unsigned count = 0;
  uint64_t n = magnitude;
  // Keeps the digits within the buffer: at most 31 with the leading zeros.
  if (decimals > 30) decimals = 30;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0 || count < decimals + 1);
  while (count > 0) {
    // For k = -5 and 2 decimals the padded digits are 005, and the point goes in with two left:
    // "-0.05".
    if (count == decimals && decimals > 0) out.push_back('.');
    out.push_back(digits[--count]);
  }
}

void AppendValueText(std::string& out, double value, uint8_t decimals) {
  if (!ShowsNumbers(decimals)) return;
  AppendFixedPoint(out, static_cast<int64_t>(value), decimals);
}

}  // namespace uZRControl
