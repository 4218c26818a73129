// The conversion of one record file into its text table, and the texts of a table's caption and rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dump_format.h"
#include "table_settings.h"
#include "uGlobal.h"

namespace uZRControl {

// What a conversion tells of a record's rows beside its table, for their dates: the heading's
// bytes, how many rows the table has, and the first and last row on the running axis (the
// label's minutes and 1440 for every label smaller than the one before).
struct RecordClock {
  Bytes heading;
  uint32_t rows = 0;
  int32_t firstMinute = 0;
  int32_t lastMinute = 0;
};
// One record's conversion as a job asks for it: the stem its table is named after, the
// settings and caption language it is written with, the scratch text for a filter index that
// makes no table, and what to tell back (kind, clock).
struct RecordTarget {
  std::string tableStem;
  const TableSettings& settings;
  int32_t language = 0;
  std::string textFile;
  RecordKind* kind = nullptr;
  RecordClock* clock = nullptr;  // filled when given
};
// Converts one record file into its table, TableFileName(target.tableStem,
// settings.filterIndex), written with target.settings, the captions in target.language, and
// returns the table's name. The table is written once, with the decimal character set, under a
// new name beside it (created exclusively), put on the disk, then renamed over an older table
// of its name: it appears whole or not at all, and an error leaves the older table. A filter
// index that makes no table writes the text into target.textFile and returns "". kind, when
// given, is set as soon as the record's type byte has been read, also when the conversion fails
// afterwards.
std::string ConvertRecordFile(const std::string& recordFileName, const RecordTarget& target);
// The same for a record file whose size bytes are at bytes rather than on disk (errors name
// recordFileName all the same).
std::string ConvertRecordBytes(const std::string& recordFileName, const uint8_t* bytes, std::size_t size,
                               const RecordTarget& target);

// The caption line that a table of a record of that kind holds below its heading, in
// language (1 German, 2 English, 3 French), UTF-8 and without its line end; nullptr for a
// language without texts, for which a table has no caption line.
const char* CaptionLine(int32_t language, RecordKind kind);

// The text of one table row as the conversion writes it, before the decimal character is set
// and without its line end: the label first:second (two digits at least), separator, then
// the texts of values with decimals[k] places for value k (0 to 2; an empty field for any
// other digit), separator between two of them. separator is Windows-1252, as in the table.
// More than 21 values raise ERangeError.
std::string RowText(uint8_t first, uint8_t second, const std::vector<double>& values,
                    const uGlobal::CheckedArray<uint8_t, 21>& decimals, const std::string& separator);

}  // namespace uZRControl
