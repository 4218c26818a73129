// The row rules of a record's data part, shared by the conversion and the dump description.
#pragma once

#include <cstdint>

#include "dump_format.h"
#include "uGlobal.h"

namespace uZRControl {

// The buffer that holds a data part: index 0 to 500000, every access checked.
using DataPartBuffer = uGlobal::CheckedArray<uint8_t, kMaxDataPart>;
// The decoded values of one row: index 0 to 20.
using RowValueTable = uGlobal::CheckedArray<double, kMaxRowValues>;

// The value of two stored bytes: the 16-bit two's complement number, except that 0x8000
// reads as 0.
inline double DecodeValue(uint32_t u) {
  // The sign comes from the conversion to 16 bits rather than from a test of u: signs vary
  // from value to value, and a branch on them would be mispredicted half the time.
  const int16_t value = static_cast<int16_t>(static_cast<uint16_t>(u));
  return u == 32768 ? 0 : value;
}

// Walks the rows of the data part held in buffer at indices 0 to lastIndex (the rest of the
// buffer holds 0). For each row it calls onLabel(first, second) with the label's numbers
// (row bytes 3 and 2) before the row's values are read, then onRow(count) once values[0] to
// values[count - 1] hold them. An index beyond the buffer or a 22nd value raises ERangeError,
// after onLabel of that row.
template <typename OnLabel, typename OnRow>
void WalkRows(const DataPartBuffer& buffer, uint32_t lastIndex, RowValueTable& values, OnLabel&& onLabel,
              OnRow&& onRow) {
  uint32_t position = 0;
  for (;;) {
    // Row bytes 0 and 1 are not used, but their indices are checked like every read.
    (void)buffer[position];
    (void)buffer[position + 1];
    const uint8_t second = buffer[position + 2];
    const uint8_t first = buffer[position + 3];
    position += 4;
    onLabel(first, second);

    std::size_t count = 0;
    bool endOfRow = false;
    for (;;) {
      // The marker counts only behind a value, so it is looked for after the value at the
      // position; a second 0xFF is looked at only behind a first one.
      if (buffer[position + 2] == kRowMarkerByte && buffer[position + 3] == kRowMarkerByte) endOfRow = true;
      const uint32_t u = buffer[position] * 256u + buffer[position + 1];
      values[count] = DecodeValue(u);  // the 22nd value is a range error
      position += 2;
      ++count;
      if (endOfRow || position > lastIndex) break;
    }
    // Behind a marker the next row begins; at the data part's end the position is past it.
    if (position < lastIndex) position += 2;
    onRow(count);
    if (position > lastIndex) break;
  }
}

}  // namespace uZRControl
