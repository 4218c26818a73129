// The texts of a table's numbers, row labels and values, for the conversion and the report.
#pragma once

#include <cstdint>
#include <string>

namespace uZRControl {

// The decimal digits of n, at least minDigits of them (leading zeros), appended to out.
void AppendDigits(std::string& out, unsigned n, unsigned minDigits);

// A row label: the number before the colon, ":", the number after it, each with a leading
// "0" below 10 ("08:05"; a byte of 100 or more gives three digits).
void AppendRowLabel(std::string& out, uint8_t first, uint8_t second);

// The plain fixed-point text of k / 10^decimals with exactly that many decimals: "-" for a
// negative k, at least decimals + 1 digits, "." before the last decimals digits. No rounding
// arises. The point is always "."; the decimal character replaces it later. At most 30
// decimals.
void AppendFixedPoint(std::string& out, int64_t k, unsigned decimals);

// A value as a table shows it with 0, 1 or 2 decimal places; nothing for any other number
// of decimal places, whose fields stay empty.
void AppendValueText(std::string& out, double value, uint8_t decimals);

// Whether a column with this many decimal places shows numbers in a table.
inline bool ShowsNumbers(uint8_t decimals) { return decimals <= 2; }

}  // namespace uZRControl
