// The logger's dump and record layout: reading a dump's header and a record's head, building
// dumps and records, and describing a dump.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uZRControl {

using Bytes = std::vector<uint8_t>;

// ---- Layout ----------------------------------------------------------------------------------
// This file is the one place that knows where things lie in a dump and in a record; every
// other part of the program reads them through the functions below.

// The dump's header: byte 0 (must not be 0), then 300 directory entries of three bytes each,
// most significant first, at offsets 1 + 3j; offsets 901 to 1023 are unused. The records
// follow the header back to back.
constexpr std::size_t kDumpHeaderSize = 1024;
constexpr std::size_t kDirectoryEntries = 300;
constexpr std::size_t kDirectoryEnd = 1 + 3 * kDirectoryEntries;  // 901: the first unused byte
// The largest record end a 24-bit entry can hold, as an absolute offset in the dump.
constexpr uint32_t kMaxDumpOffset = 0xFFFFFF;
// Entries 2 to 299 end records, so a dump holds at most 298 records.
constexpr std::size_t kFirstRecordEntry = 2;
constexpr std::size_t kMaxRecords = kDirectoryEntries - kFirstRecordEntry;

// A record: its heading line up to and including the first line feed, then the type byte.
// A device record's data part begins at the type byte; a diagnosis record's second line runs
// from the type byte to the next line feed, and its data part follows; any other type byte
// makes an unknown record, whose bytes are copied through.
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kDeviceType = 0x00;
constexpr uint8_t kDiagnosisType = 0x44;  // "D"
// The largest data part of a device or diagnosis record (the conversion's buffer).
constexpr std::size_t kMaxDataPart = 500001;
// The most values a row may hold; a row ends with the marker 0xFF 0xFF behind a value.
constexpr std::size_t kMaxRowValues = 21;
constexpr uint8_t kRowMarkerByte = 0xFF;

enum class RecordKind { kDevice, kDiagnosis, kUnknown };

// A record's number as its files and messages show it: three digits at least (7: "007").
std::string RecordNumberText(int number);

// "device", "diagnosis" or "unknown".
const char* RecordKindName(RecordKind kind);

// ---- Reading the header ------------------------------------------------------------------------

// Whether the header is accepted, or the first reason the header check gives for not.
enum class HeaderVerdict {
  kAccepted,
  kNoFile,              // no dump file
  kTooShort,            // fewer than 1024 bytes
  kEntryBelowHeader,    // an entry of 1 to 1023 (at badEntry): the check raises "Integerüberlauf"
  kByte0Zero,           // header byte 0 is 0
  kEntry0NotAbove1024,  // entry 0 is 0 or 1024
  kNoRecordEntry,       // entries 1 to 299 are all empty
};

// A dump's header as the header check takes it.
struct DumpHeader {
  HeaderVerdict verdict = HeaderVerdict::kNoFile;
  int badEntry = -1;       // kEntryBelowHeader: the first such entry's index
  uint32_t badValue = 0;   // kEntryBelowHeader: its value
  uint8_t headerByte0 = 0;
  std::array<uint32_t, kDirectoryEntries> entries{};  // raw entries (absolute offsets, 0 empty)

  // The size of the dump that the header announces: the largest entry that ends a record (from
  // entry 2 on); 0 when it announces nothing or the header is not all there.
  uint32_t AnnouncedSize() const;
};

// Decodes the header from a dump's first size bytes (more are not looked at). Fewer than 1024
// give kTooShort with nothing else filled in.
DumpHeader ReadDumpHeader(const uint8_t* dump, std::size_t size);

// One line of text for a header's verdict, e.g. "entry 7 is 1000, inside the header ...".
std::string VerdictText(const DumpHeader& header);

// ---- Reading a record's head -------------------------------------------------------------------

// A record's heading line and the type byte behind it.
struct RecordHead {
  std::string heading;    // the heading line's bytes, its line feed included
  uint8_t typeByte = 0;
  RecordKind kind = RecordKind::kUnknown;
};

// The kind of record that a type byte makes.
constexpr RecordKind KindOf(uint8_t typeByte) {
  return typeByte == kDeviceType ? RecordKind::kDevice
         : typeByte == kDiagnosisType ? RecordKind::kDiagnosis
                                      : RecordKind::kUnknown;
}

// Reads a record's head from next(), which gives the record's bytes in order from its first
// and raises at its end (as InputFile::ReadByte does with "read past the end"). On such an
// error head keeps what was read: the heading so far, or the whole heading without a type byte.
template <typename NextByte>
void ReadRecordHead(NextByte&& next, RecordHead& head) {
  head.heading.clear();
  uint8_t byte;
  do {
    byte = next();
    head.heading.push_back(static_cast<char>(byte));
  } while (byte != kLineFeed);
  head.typeByte = next();
  head.kind = KindOf(head.typeByte);
}

// Skips a diagnosis record's second line from next(), which must give the type byte first:
// every byte up to and including the next line feed.
template <typename NextByte>
void SkipDiagnosisLine(NextByte&& next) {
  while (next() != kLineFeed) {
  }
}

// ---- Building --------------------------------------------------------------------------------
// The builders throw std::invalid_argument for what the layout cannot hold (more than 298
// records, a record end beyond kMaxDumpOffset, more than 21 values in a row).

// One row of measurements. The label reads first:second, e.g. 12:30.
struct RecordRow {
  uint8_t first = 0;    // number before the colon (row byte 3)
  uint8_t second = 0;   // number after the colon (row byte 2)
  std::vector<uint16_t> values;  // raw 16-bit values as stored, high byte first; 1 to 21 of them
};

// The raw 16-bit form of a value from -32767 to 32767 (two's complement).
uint16_t RawValue(int value);

// A data part: the rows back to back, each as 00 00 second first values..., rows separated by
// the end-of-row marker FF FF. markerAfterLast ends the last row with a marker too.
Bytes BuildDataPart(const std::vector<RecordRow>& rows, bool markerAfterLast = false);

// A whole record file's bytes. heading is the heading line; an LF is appended when it does not
// end with one. kind chooses the type byte:
//  - kDevice: the data part follows the heading; its first byte (0x00) is the type byte.
//  - kDiagnosis: diagnosisLine (default "D\n"; must begin with "D" and end with LF) follows the
//    heading, then the data part.
//  - kUnknown: the type byte 0x58 ("X"), then the data part less its first byte.
Bytes BuildRecord(std::string_view heading, RecordKind kind, const std::vector<RecordRow>& rows,
                  bool markerAfterLast = false, std::string_view diagnosisLine = "D\n");

// An unknown record: heading (LF appended when missing), the type byte, then body unchanged.
Bytes BuildUnknownRecord(std::string_view heading, uint8_t typeByte, std::string_view body);

// The 1024-byte header: headerByte0 at offset 0 and the raw directory entries (absolute
// offsets, 0 for empty) at 1 + 3j.
Bytes BuildDumpHeader(const std::array<uint32_t, kDirectoryEntries>& entries, uint8_t headerByte0 = 1);

// A dump that the program accepts and splits into exactly these records, in order: header
// byte 0 is 1, entry 0 is the end of the last record (at least 1025), entry 1 is empty,
// entries 2, 3, ... are the records' ends, and the records follow the header back to back.
// With no records entry 1 is set to 1024, so the dump is still accepted and yields none.
Bytes BuildDump(const std::vector<Bytes>& records);

// ---- Walking the records -------------------------------------------------------------------
// The one place that cuts a dump's data into records: the split, the description (and with it
// `zuzazo inspect` and the report) take the records from WalkRecords.

// Where one record lies in a dump.
struct RecordSpan {
  int number = 0;          // record number, 0 for the file ...000
  int entry = 0;           // directory entry that ends it, 2 to 299
  uint32_t entryValue = 0; // that entry as stored (absolute offset)
  uint32_t start = 0;      // first byte's absolute offset in the dump
  uint32_t end = 0;        // absolute offset just past the record's bytes (start when it is empty)
  uint32_t size = 0;       // bytes of the record file: end - start
  bool cut = false;        // the dump ends before the record's end: the split stops here with
                           // "Versuch hinter dem Dateiende zu lesen"; size is what was there
};

// The records of a dump of dumpSize bytes with this header, in order: one for each directory
// entry 2 to 299 that is neither 0 nor 1024. Each begins where the one before it ended (the
// first at 1024) and ends at its entry, or is empty when its entry is not above its start.
// A record that the dump ends inside is cut and the last one. None unless the header is
// accepted.
std::vector<RecordSpan> WalkRecords(const DumpHeader& header, uint64_t dumpSize);

// ---- Describing ------------------------------------------------------------------------------

// One record as the split would cut it and the conversion would read it.
struct RecordDescription : RecordSpan {
  RecordKind kind = RecordKind::kUnknown;
  bool hasTypeByte = false;  // false: empty record, or no LF, or nothing behind the heading
  Bytes heading;             // the heading line's bytes, LF included (all bytes when no LF)
  uint8_t typeByte = 0;
  uint32_t dataPartSize = 0; // device and diagnosis: bytes of the data part
  uint32_t rows = 0;         // device and diagnosis: rows the conversion writes
  uint32_t days = 0;         // the days they span: 1, and one more for every row whose label
                             // is smaller than the one before; 0 without rows
  int32_t firstMinute = 0;   // the first and the last row on the running axis: the label's
  int32_t lastMinute = 0;    // minutes (first * 60 + second) and 1440 for each day before it
  std::string problem;       // "" or the error text the conversion would end with
};

// A record's heading line as UTF-8 text: code page 1252, its line end (LF, CR) taken off.
std::string HeadingText(const Bytes& heading);

// A dump: its header as the check takes it, and the records the split would make of it.
struct DumpDescription : DumpHeader {
  uint64_t fileSize = 0;   // the file's bytes; for a device or a pipe, those read (at most the
                           // largest dump's and one more)
  bool longer = false;     // it holds more bytes than the largest dump that a reception stores
                           // (kDumpHeaderSize + 16 MiB); a device or a pipe was read no further
  std::vector<RecordDescription> records;  // only for an accepted header
};

// How many of the first bytes of a record that the dump ends inside (size of them at bytes)
// make a record of its whole rows, the bytes of its cut table: its heading, a diagnosis
// record's second line, and the data part up to the end marker of its last row whose marker
// came (the marker left out, as behind a record's last row). A row is whole only with its
// marker: without it, more values of it may have been on the way. 0 when no row is whole, or
// the record is of no kind with rows.
std::size_t WholeRowsSize(const uint8_t* bytes, std::size_t size);

// The whole rows of the record cut that the dump ends inside, described as a record of their
// own (its first WholeRowsSize bytes, as the table of its whole rows is made of them); nullopt
// when no row of it is whole.
std::optional<RecordDescription> DescribeWholeRows(const Bytes& dump, const RecordDescription& cut);

// Describes the dump file at path without writing anything; file errors of an existing file
// that cannot be read pass on as EInOutError. A device or a pipe is read as a dump is received:
// up to the largest dump's size and one byte more, and no longer than until it has been silent
// for OsFile::kSilentInputMs, so that /dev/zero, `yes |` or a serial line end.
DumpDescription DescribeDump(const std::string& path);

// The same for dump bytes in memory.
DumpDescription DescribeDumpBytes(const Bytes& dump);

}  // namespace uZRControl
