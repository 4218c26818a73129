// The row rules of a record's data part, shared by the conversion and the dump description.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "dump_format.h"
#include "uGlobal.h"

namespace uZRControl {

// The buffer that holds a data part: index 0 to 500000, every access checked.
using DataPartBuffer = uGlobal::CheckedArray<uint8_t, kMaxDataPart>;
// The decoded values of one row: index 0 to 20.
using RowValueTable = uGlobal::CheckedArray<double, kMaxRowValues>;

// The value of two stored bytes: the 16-bit two's complement number, except that 0x8000
// reads as 0.
inline int DecodeInteger(uint32_t u) {
  // The sign comes from the conversion to 16 bits rather than from a test of u: signs vary
  // from value to value, and a branch on them would be mispredicted half the time.
  const int16_t value = static_cast<int16_t>(static_cast<uint16_t>(u));
  return u == 32768 ? 0 : value;
}
inline double DecodeValue(uint32_t u) { return DecodeInteger(u); }

namespace row_walk {

// The bytes a row may read from its first: the label's four, then for each value its two and
// the two behind it where a marker may stand, up to a 22nd value (which is an error).
constexpr uint32_t kRowReach = 4 + 2 * (kMaxRowValues + 1) + 2;

// The byte at index i of the data part: checked, or (for a row that lies wholly inside the
// buffer) read as it is.
template <bool kChecked>
inline uint8_t At(const DataPartBuffer& buffer, uint32_t i) {
  if constexpr (kChecked) {
    return buffer[i];
  } else {
    return buffer.data()[i];
  }
}

// One row of WalkRowValues from position; returns the position behind it.
template <bool kChecked, typename Cursor, typename OnLabel, typename OnValue, typename OnRow>
inline uint32_t Row(const DataPartBuffer& buffer, uint32_t position, uint32_t lastIndex, Cursor& cursor,
                    OnLabel& onLabel, OnValue& onValue, OnRow& onRow) {
  // Row bytes 0 and 1 are not used, but their indices are checked like every read.
  (void)At<kChecked>(buffer, position);
  (void)At<kChecked>(buffer, position + 1);
  const uint8_t second = At<kChecked>(buffer, position + 2);
  const uint8_t first = At<kChecked>(buffer, position + 3);
  position += 4;
  cursor = onLabel(cursor, first, second);

  std::size_t count = 0;
  for (;;) {
    // The marker counts only behind a value, so it is looked for after the value at the
    // position; a second 0xFF is looked at only behind a first one (a row inside the buffer
    // may take the four bytes at once).
    bool endOfRow = false;
    uint32_t u = 0;
    if constexpr (!kChecked && std::endian::native == std::endian::little) {
      uint32_t bytes = 0;
      std::memcpy(&bytes, buffer.data() + position, sizeof bytes);
      endOfRow = (bytes >> 16) == 0xFFFFu;
      u = static_cast<uint16_t>(bytes << 8 | (bytes >> 8 & 0xFFu));  // the high byte first
    } else {
      endOfRow = At<kChecked>(buffer, position + 2) == kRowMarkerByte &&
                 At<kChecked>(buffer, position + 3) == kRowMarkerByte;
      u = At<kChecked>(buffer, position) * 256u + At<kChecked>(buffer, position + 1);
    }
    if (count == kMaxRowValues) throw uGlobal::ERangeError();  // a 22nd value
    cursor = onValue(cursor, count, u);
    position += 2;
    ++count;
    if (endOfRow || position > lastIndex) break;
  }
  // Behind a marker the next row begins; at the data part's end the position is past it.
  if (position < lastIndex) position += 2;
  cursor = onRow(cursor, count);
  return position;
}

}  // namespace row_walk

// Walks the rows of the data part held in buffer at indices 0 to lastIndex (the rest of the
// buffer holds 0). For each row it calls onLabel(cursor, first, second) with the label's
// numbers (row bytes 3 and 2) before the row's values are read, onValue(cursor, j, u) with
// the two stored bytes u of value j, and then onRow(cursor, count) with the row's count of
// values. Each call returns the cursor for the next: whatever the caller carries from call
// to call (where its text goes), handed along by value so that it can stay out of memory.
// Returns the last cursor. An index beyond the buffer or a 22nd value raises ERangeError,
// after onLabel of that row and onValue of the values before.
template <typename Cursor, typename OnLabel, typename OnValue, typename OnRow>
Cursor WalkRowValues(const DataPartBuffer& buffer, uint32_t lastIndex, Cursor cursor, OnLabel&& onLabel,
                     OnValue&& onValue, OnRow&& onRow) {
  uint32_t position = 0;
  do {
    // A row that cannot reach beyond the buffer is read without a check per byte: only rows
    // at the end of a full buffer need one.
    if (position + row_walk::kRowReach <= buffer.size()) {
      position = row_walk::Row<false>(buffer, position, lastIndex, cursor, onLabel, onValue, onRow);
    } else {
      position = row_walk::Row<true>(buffer, position, lastIndex, cursor, onLabel, onValue, onRow);
    }
  } while (position <= lastIndex);
  return cursor;
}

// The rows with their values decoded: onLabel(first, second) before a row's values are read,
// then onRow(count) once values[0] to values[count - 1] hold them; errors as WalkRowValues.
template <typename OnLabel, typename OnRow>
void WalkRows(const DataPartBuffer& buffer, uint32_t lastIndex, RowValueTable& values, OnLabel&& onLabel,
              OnRow&& onRow) {
  WalkRowValues(
      buffer, lastIndex, 0,
      [&onLabel](int cursor, uint8_t first, uint8_t second) {
        onLabel(first, second);
        return cursor;
      },
      [&values](int cursor, std::size_t j, uint32_t u) {
        values.data()[j] = DecodeValue(u);
        return cursor;
      },
      [&onRow](int cursor, std::size_t count) {
        onRow(count);
        return cursor;
      });
}

}  // namespace uZRControl
