// The logger's dump and record layout: building dumps and records, and describing a dump.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace uZRControl {

using Bytes = std::vector<uint8_t>;

// ---- Layout ----------------------------------------------------------------------------------

// The dump's header: byte 0 (must not be 0), then 300 directory entries of three bytes each,
// most significant first, at offsets 1 + 3j; offsets 901 to 1023 are unused.
constexpr std::size_t kDumpHeaderSize = 1024;
constexpr std::size_t kDirectoryEntries = 300;
// The largest record end a 24-bit entry can hold, as an absolute offset in the dump.
constexpr uint32_t kMaxDumpOffset = 0xFFFFFF;
// Entries 2 to 299 end records, so a dump holds at most 298 records.
constexpr std::size_t kFirstRecordEntry = 2;
constexpr std::size_t kMaxRecords = kDirectoryEntries - kFirstRecordEntry;
// The largest data part of a device or diagnosis record (the conversion's buffer).
constexpr std::size_t kMaxDataPart = 500001;
// The most values a row may hold.
constexpr std::size_t kMaxRowValues = 21;

// The type byte behind a record's heading line.
constexpr uint8_t kDeviceType = 0x00;
constexpr uint8_t kDiagnosisType = 0x44;  // "D"

enum class RecordKind { kDevice, kDiagnosis, kUnknown };

// "device", "diagnosis" or "unknown".
const char* RecordKindName(RecordKind kind);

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

// ---- Describing ------------------------------------------------------------------------------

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

// One line of text for a verdict, e.g. "entry 7 is 1000, below the header's end (1024)".
std::string VerdictText(HeaderVerdict verdict, int badEntry, uint32_t badValue);

// One record as the split would cut it and the conversion would read it.
struct RecordDescription {
  int number = 0;          // record number, 0 for the file ...000
  int entry = 0;           // directory entry that ends it, 2 to 299
  uint32_t entryValue = 0; // that entry as stored (absolute offset)
  uint32_t start = 0;      // first byte's absolute offset in the dump
  uint32_t end = 0;        // absolute offset just past the record (start when it is empty)
  uint32_t size = 0;       // bytes of the record file
  bool cut = false;        // the dump ends before the record's end: the split stops here with
                           // "Versuch hinter dem Dateiende zu lesen"; size is what was there
  RecordKind kind = RecordKind::kUnknown;
  bool hasTypeByte = false;  // false: empty record, or no LF, or nothing behind the heading
  Bytes heading;             // the heading line's bytes, LF included (all bytes when no LF)
  uint8_t typeByte = 0;
  uint32_t dataPartSize = 0; // device and diagnosis: bytes of the data part
  uint32_t rows = 0;         // device and diagnosis: rows the conversion writes
  std::string problem;       // "" or the error text the conversion would end with
};

struct DumpDescription {
  uint64_t fileSize = 0;
  HeaderVerdict verdict = HeaderVerdict::kNoFile;
  int badEntry = -1;       // kEntryBelowHeader: the entry's index
  uint32_t badValue = 0;   // kEntryBelowHeader: its value
  uint8_t headerByte0 = 0;
  std::array<uint32_t, kDirectoryEntries> entries{};  // raw entries (absolute offsets, 0 empty)
  std::vector<RecordDescription> records;             // only for an accepted header
};

// Describes the dump file at path without writing anything; file errors of an existing file
// that cannot be read pass on as EInOutError.
DumpDescription DescribeDump(const std::string& path);

// The same for dump bytes in memory.
DumpDescription DescribeDumpBytes(const Bytes& dump);

}  // namespace uZRControl
