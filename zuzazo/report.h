// The readout report: one self-contained HTML page per dump with its summary, a chart of
// every device and diagnosis record and the figures of each value column. Its parts:
// report_origin.cpp reads the dump and says where it came from, report_figures.cpp decodes a
// record's rows and works out its figures, report_page.cpp writes the page.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "dump_format.h"
#include "record_rows.h"
#include "record_timing.h"
#include "table_settings.h"
#include "uZRControl.h"
#include "uGlobal.h"

namespace uZRControl {

// Where a dump came from, as far as it is known: the dump archive's sidecar for an archived
// dump (OriginOfDump), else the file's path.
struct DumpOrigin {
  std::optional<std::string> receivedAt;  // local time as LocalTimeText gives it; none when unknown
  std::string zone;                       // receivedAt's offset from UTC, as UtcOffsetText gives it
  std::string source;                     // e.g. "COM3, 9600 Baud" or a file's path; may be empty
};

// The dump that a report shows.
struct ReportDump {
  Bytes bytes;         // its first bytes, at most kMaxDumpOffset + 1: no record reaches beyond
  uint64_t size = 0;   // bytes of the whole dump
  std::string sha256;  // of the whole dump, 64 hexadecimal digits
  DumpDescription description;  // its header check and records, as the split takes them

  // Reads a dump file once, to its end. A missing file raises I/O error 2, like any failing
  // read its error.
  static ReportDump FromFile(const std::string& path);
  static ReportDump FromBytes(Bytes bytes);
};

// A table of the dump found on disk that was written with other settings than the run's: the
// same heading, labels and digits, other separators, decimal character or decimal places.
struct TableOfOtherSettings {
  std::string table;
  std::optional<std::string> separator;    // the table's separator (UTF-8), when it differs
  std::optional<std::string> decimalChar;  // the table's decimal character, when it differs
  bool decimals = false;                   // its numbers have other decimal places
};

struct ReportInput {
  std::string name;                 // what the page is called, e.g. the tables' name "Messung"
  ReportDump dump;
  DumpOrigin origin;
  std::vector<std::string> tables;  // full names of the tables (and the workbook) written from
                                    // the dump, in order
  std::vector<std::string> notOfDump;  // tables found under the name asked for that are not
                                       // this dump's (TablesOfDumpOnDisk): named as such
  std::vector<TableOfOtherSettings> otherSettings;  // this dump's, but written with other settings
  std::vector<RecordResult> records;  // each record's table (or none), as the job that wrote
                                      // the tables tells it; a record not named has none
  TableSettings settings;
  int32_t language = 1;             // 1 German, 2 English, 3 French; any other value: German
};

// The whole page (UTF-8). It requests nothing from any other place: styles, script and the
// rows of every record are inside it.
std::string ReportHtml(const ReportInput& input);

// Writes the page to path, whole or not at all: under a name of its own beside path first,
// created exclusively, then renamed over an older file of that name. File errors pass on as
// EInOutError naming path, and the half-written file is removed. The caller sees to it that
// the dump is never the target. A file of the archive (but a report's) or of a job folder is
// never one either: EArchiveTarget. name: whether the user named path (a device or a FIFO of
// theirs is then written through), or the program made it (only a regular file is written).
void WriteReport(const ReportInput& input, const std::string& path,
                 uGlobal::OutputName name = uGlobal::OutputName::kGiven);

// The tables (TXT or CSV by settings.filterIndex) and the workbook (filter index 3) that a job
// under tablesName would write of dump, as they lie on disk, split by whether they are this
// dump's: a table or workbook is when a sidecar of the archive for a dump of the same SHA-256
// lists it (the job that wrote it said so), and a table is too when its bytes are what its
// record converts to with settings and language (converted in a folder of its own, removed
// after). Only the names of the dump's own records are looked at.
struct TablesOfDump {
  std::vector<RecordResult> records;   // each record, with its table when that is this dump's
  std::vector<std::string> tables;     // this dump's tables and workbook, in record order
  std::vector<std::string> notOfDump;  // found under those names, but not this dump's
  std::vector<TableOfOtherSettings> otherSettings;  // this dump's, written with other settings
};
TablesOfDump TablesOfDumpOnDisk(const ReportDump& dump, const std::string& tablesName, const TableSettings& settings,
                                int32_t language);

// The report's file beside the tables named after tablesName: StripExtension(tablesName) +
// ".html" ("C:\Daten\Messung.txt" gives "C:\Daten\Messung.html").
std::string ReportPathBesideTables(const std::string& tablesName);

// A moment as local time, "2024-05-14 10:02:13".
std::string LocalTimeText(std::time_t moment);

// The offset of the local time from UTC at a moment, "UTC+02:00", "UTC-03:30", "UTC+00:00".
std::string UtcOffsetText(std::time_t moment);

// The local time of a moment given in UTC as "2026-12-16T03:15:00Z" (as the archive's
// sidecars write it), as LocalTimeText gives it; nullopt for any other text.
std::optional<std::string> LocalTimeOfUtcText(const std::string& utc);

// What an archive entry's sidecar says of where its dump (dumpFile) came from: when it was
// received and the port and line speed; without a port, the file's path.
struct ArchiveSidecar;
DumpOrigin OriginOfSidecar(const ArchiveSidecar& sidecar, const std::string& dumpFile);

// Where the dump in dumpFile came from. For an entry of the dump archive, what its sidecar
// says: when it was received (stored) and the port and line speed it came over, e.g.
// "COM3, 9600 Baud". For any other file, or an archive that cannot be read, the file's
// path and no time. Never raises.
DumpOrigin OriginOfDump(const std::string& dumpFile);

// ---- The archive's overview ------------------------------------------------------------------
// One page that lists every dump of the archive, with a link to each one's report beside it.

// What the overview says of one archived dump.
struct ArchiveLine {
  std::string name;          // the entry's name, e.g. "20261216-031500-COM3"
  DumpOrigin origin;         // when (local time and zone) and over which port it came
  uint64_t size = 0;         // bytes of the dump
  HeaderVerdict verdict = HeaderVerdict::kNoFile;
  std::size_t records = 0;
  uint64_t rows = 0;         // of all its device and diagnosis records
  uint32_t lastDay = 0;      // the last day its longest record reaches (the first is day 1); 0 without rows
  std::vector<std::string> tables;  // the tables and workbooks written from it that are still there, as its
                                    // sidecar lists them (and its report)
  std::vector<std::string> headings;  // its records' headings, each once, in record order
  std::string report;        // its report beside the dump (ReportPathBesideDump); "" when there is none
};

// The report of an archived dump, beside it: the entry's dump file less ".dat" + ".html".
std::string ReportPathBesideDump(const std::string& dumpFile);

// Every entry of the archive, newest first. With writeReports each entry's report is written
// beside its dump first (with these settings and language, the tables its sidecar lists that
// exist); else only reports written before are named. A dump that cannot be read is listed
// with what its sidecar says. File errors of a report pass on as EInOutError.
std::vector<ArchiveLine> ReadArchiveLines(bool writeReports, const TableSettings& settings, int32_t language);

// Which reports ReadArchiveLines writes beside the dumps before it lists them.
enum class ArchiveReports {
  kNone,     // none: only reports written before are named
  kMissing,  // those of the dumps that have none beside them yet (the window's overview)
  kAll,      // every one, anew
};
std::vector<ArchiveLine> ReadArchiveLines(ArchiveReports write, const TableSettings& settings, int32_t language);

// The overview's file when no other is asked for: "archive.html" in the archive's folder.
std::string ArchiveOverviewPath();

// Reads the archive's lines (writing reports as write says), and writes the overview page to
// path whole or not at all, its links relative to path's folder. File errors pass on as
// EInOutError; a path that is a file of the archive (but a report's) or of a job folder raises
// EArchiveTarget before anything is written. path is the user's (OutputName::kGiven).
void WriteArchiveOverview(const std::string& path, ArchiveReports write, const TableSettings& settings,
                          int32_t language);

// The overview page (UTF-8), self-contained like a report, for a page that lies in folder:
// the links to reports in that folder are relative, the others file URLs. Its table sorts by
// any column.
std::string ArchiveOverviewHtml(const std::vector<ArchiveLine>& lines, const std::string& folder, int32_t language);

// ---- Figures of one record (what the page shows; tests and tools read them too) ---------------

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
