// The figures of one record, what the report's page shows (tests and tools read them too): its
// rows decoded as its table holds them, and per value column the extremes, the sum, the rows at
// the limits and the long unchanged runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dump_format.h"
#include "record_rows.h"
#include "record_timing.h"
#include "table_settings.h"
#include "uGlobal.h"

namespace uZRControl {

// Rows unchanged for at least this many rows in a row are marked as a sign of a stuck sensor.
constexpr uint32_t kLongRunRows = 30;
// The format's limits: a sensor out of range or unplugged reads as one of them.
constexpr int kValueLimit = 32767;

// A span of rows that the chart marks, first to last row (counted from 0), both included.
struct MarkedRows {
  enum Kind { kAtLimit, kUnchanged, kOutside } kind;  // kOutside: beyond a limit of the channel
  uint32_t first = 0;
  uint32_t last = 0;
};

// The statistics of a value column over its rows that hold a measurement: a row at ±32767
// (kValueLimit, what a sensor out of range or unplugged reads as) is left out and counted in
// faultRows. Values are stored values (the table shows them divided by 10^decimals).
struct ColumnStatistics {
  uint32_t count = 0;      // rows counted: with a value in the column that is no sensor fault
  uint32_t faultRows = 0;  // rows at ±32767, left out
  int32_t min = 0;         // of the rows counted; 0 when none is
  int32_t max = 0;
  uint32_t minRow = 0;     // the first row (from 0) that holds min, and the one that holds max
  uint32_t maxRow = 0;
  int64_t sum = 0;
  double mean = 0;         // sum / count
  double sd = 0;           // the sample standard deviation (n - 1); 0 below two rows
};

// A column's rows against the lower and upper limit of its channel (measured values; rows at
// ±32767 are sensor faults, neither inside nor outside).
struct LimitFigures {
  bool limited = false;     // the channel has a limit
  uint32_t below = 0;       // rows below the lower limit
  uint32_t above = 0;       // rows above the upper limit
  int64_t minutesOutside = 0;  // those rows times the record's usual interval
  std::optional<uint32_t> firstRow;  // the first and the last row outside (from 0)
  std::optional<uint32_t> lastRow;
  std::optional<double> extreme;     // the measured value farthest beyond its limit
};

// One value column of a record.
struct ColumnFigures {
  uint8_t decimals = 0;  // decimal places of the column; above 2 the tables show no numbers
  uint32_t count = 0;    // rows that have a value in this column
  int32_t min = 0;       // stored values of every row, sensor faults included (the chart's
  int32_t max = 0;       // span); the statistics are in stats
  int64_t sum = 0;
  uint32_t rowsAtLimit = 0;
  std::vector<MarkedRows> marks;  // in row order
  ColumnStatistics stats;
  std::optional<uGlobal::Channel> channel;  // of the settings' profile; none: the table's numbers
  LimitFigures limits;
  // The mean kinetic temperature in °C of a column whose unit is °C, over the rows counted:
  // ΔH/R / -ln(mean(exp(-ΔH/(R T)))) with T in kelvin.
  std::optional<double> meanKinetic;

  // A stored value as measured: the table's number times the channel's factor plus its offset.
  double Measured(double stored) const;
};

// The statistics of one column's stored values in row order, kNoValue for a row without one.
ColumnStatistics StatisticsOf(const int16_t* values, std::size_t rows);

// The rows of a device or diagnosis record as its table holds them.
struct RecordRows {
  std::vector<uint8_t> first;   // label number before the colon, per row
  std::vector<uint8_t> second;  // after it
  std::vector<int32_t> minute;  // the label as minutes on a running axis: a label smaller than
                                // the one before goes on into the next day (+1440)
  std::size_t columns = 0;      // the most values a row has
  std::vector<int16_t> values;  // column by column, Rows() per column; kNoValue where a row
                                // has fewer values
  std::vector<ColumnFigures> figures;  // one per column
  std::string problem;          // the error the record's conversion ends with, "" when none
  RecordTiming timing;          // where it starts, when known: each row's moment is
                                // timing.MomentOf(minute[r])
  int32_t interval = 0;         // the usual minutes between two rows (UsualInterval)
  std::vector<RowGap> gaps;     // the steps that differ from it, in row order
  std::size_t Rows() const { return first.size(); }
  int16_t Value(std::size_t row, std::size_t column) const { return values[column * Rows() + row]; }
};

// Marks a missing value: 0x8000 reads as 0, so no stored value is -32768.
constexpr int16_t kNoValue = -32768;

// Decodes the data part of a record that the description locates in dump, as the conversion
// does, with the decimal places of its kind. Records without data part give no rows.
RecordRows DecodeRecordRows(const Bytes& dump, const RecordDescription& record, const TableSettings& settings);
// The same with a buffer of the caller's that holds only zeros; it does so again afterwards.
RecordRows DecodeRecordRows(const Bytes& dump, const RecordDescription& record, const TableSettings& settings,
                            DataPartBuffer& zeroedBuffer);

}  // namespace uZRControl
