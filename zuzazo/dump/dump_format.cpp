// The dump's and the record's layout: reading a header and a record's head, building dumps and
// records byte by byte, and describing a dump as the split and the conversion would take it.
#include "dump_format.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "record_rows.h"
#include "uGlobal.h"

namespace uZRControl {

const char* RecordKindName(RecordKind kind) {
  switch (kind) {
    case RecordKind::kDevice: return "device";
    case RecordKind::kDiagnosis: return "diagnosis";
    case RecordKind::kUnknown: break;
  }
  return "unknown";
}

// ---- Reading the header ------------------------------------------------------------------------

uint32_t DumpHeader::AnnouncedSize() const {
  if (verdict == HeaderVerdict::kNoFile || verdict == HeaderVerdict::kTooShort) return 0;
  // Entries 0 and 1 end no record: a logger may keep its memory's size in entry 0, which a
  // whole dump never reaches.
  return *std::max_element(entries.begin() + kFirstRecordEntry, entries.end());
}

DumpHeader ReadDumpHeader(const uint8_t* dump, std::size_t size) {
  DumpHeader h;
  if (size < kDumpHeaderSize) {
    h.verdict = HeaderVerdict::kTooShort;
    return h;
  }
  h.headerByte0 = dump[0];
  for (std::size_t j = 0; j < kDirectoryEntries; ++j) {
    const uint8_t* entry = dump + 1 + 3 * j;
    h.entries[j] = entry[0] * 65536u + entry[1] * 256u + entry[2];
  }
  // The check stops at the first entry inside the header, before it looks at anything else.
  for (std::size_t j = 0; j < kDirectoryEntries; ++j) {
    if (h.entries[j] != 0 && h.entries[j] < kDumpHeaderSize) {
      h.verdict = HeaderVerdict::kEntryBelowHeader;
      h.badEntry = static_cast<int>(j);
      h.badValue = h.entries[j];
      return h;
    }
  }
  if (h.headerByte0 == 0) {
    h.verdict = HeaderVerdict::kByte0Zero;
  } else if (h.entries[0] <= kDumpHeaderSize) {
    h.verdict = HeaderVerdict::kEntry0NotAbove1024;
  } else if (std::all_of(h.entries.begin() + 1, h.entries.end(), [](uint32_t e) { return e == 0; })) {
    h.verdict = HeaderVerdict::kNoRecordEntry;
  } else {
    h.verdict = HeaderVerdict::kAccepted;
  }
  return h;
}

std::string VerdictText(const DumpHeader& header) {
  switch (header.verdict) {
    case HeaderVerdict::kAccepted: return "header accepted";
    case HeaderVerdict::kNoFile: return "no dump file";
    case HeaderVerdict::kTooShort: return "shorter than the 1024-byte header";
    case HeaderVerdict::kEntryBelowHeader:
      return "entry " + std::to_string(header.badEntry) + " is " + std::to_string(header.badValue) +
             ", inside the header (1 to 1023): " + uGlobal::EIntOverflow().what();
    case HeaderVerdict::kByte0Zero: return "header byte 0 is 0";
    case HeaderVerdict::kEntry0NotAbove1024: return "entry 0 is not above 1024";
    case HeaderVerdict::kNoRecordEntry: return "entries 1 to 299 are all empty";
  }
  return "";
}

// ---- Building --------------------------------------------------------------------------------

uint16_t RawValue(int value) {
  if (value < -32767 || value > 32767) throw std::invalid_argument("value outside -32767..32767");
  return static_cast<uint16_t>(value & 0xFFFF);
}

namespace {

void AppendBytes(Bytes& out, std::string_view bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

void AppendHeading(Bytes& out, std::string_view heading) {
  AppendBytes(out, heading);
  if (heading.empty() || heading.back() != '\n') out.push_back('\n');
}

}  // namespace

Bytes BuildDataPart(const std::vector<RecordRow>& rows, bool markerAfterLast) {
  Bytes out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RecordRow& row = rows[i];
    out.insert(out.end(), {0x00, 0x00, row.second, row.first});  // row bytes 0 to 3
    for (const uint16_t v : row.values) {
      out.push_back(static_cast<uint8_t>(v >> 8));
      out.push_back(static_cast<uint8_t>(v & 0xFF));
    }
    if (i + 1 < rows.size() || markerAfterLast) out.insert(out.end(), {kRowMarkerByte, kRowMarkerByte});
  }
  return out;
}

Bytes BuildRecord(std::string_view heading, RecordKind kind, const std::vector<RecordRow>& rows, bool markerAfterLast,
                  std::string_view diagnosisLine) {
  Bytes out;
  AppendHeading(out, heading);
  Bytes data = BuildDataPart(rows, markerAfterLast);
  switch (kind) {
    case RecordKind::kDevice:
      if (data.empty()) data.push_back(kDeviceType);
      break;
    case RecordKind::kDiagnosis:
      if (diagnosisLine.empty() || diagnosisLine.front() != 'D' || diagnosisLine.back() != '\n') {
        throw std::invalid_argument("a diagnosis line begins with D and ends with LF");
      }
      AppendBytes(out, diagnosisLine);
      break;
    case RecordKind::kUnknown:
      if (data.empty()) {
        data.push_back('X');
      } else {
        data[0] = 'X';
      }
      break;
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes BuildUnknownRecord(std::string_view heading, uint8_t typeByte, std::string_view body) {
  Bytes out;
  AppendHeading(out, heading);
  out.push_back(typeByte);
  AppendBytes(out, body);
  return out;
}

Bytes BuildDumpHeader(const std::array<uint32_t, kDirectoryEntries>& entries, uint8_t headerByte0) {
  Bytes header(kDumpHeaderSize, 0);
  header[0] = headerByte0;
  for (std::size_t j = 0; j < kDirectoryEntries; ++j) {
    const uint32_t e = entries[j];
    if (e > kMaxDumpOffset) throw std::invalid_argument("directory entry beyond 24 bits");
    header[1 + 3 * j] = static_cast<uint8_t>(e >> 16);
    header[2 + 3 * j] = static_cast<uint8_t>(e >> 8);
    header[3 + 3 * j] = static_cast<uint8_t>(e);
  }
  return header;
}

Bytes BuildDump(const std::vector<Bytes>& records) {
  if (records.size() > kMaxRecords) throw std::invalid_argument("more than 298 records");
  if (!records.empty() && records.front().empty()) {
    // A record ends where a non-empty entry says; the first one would need an end of 1024,
    // which reads as no record at all.
    throw std::invalid_argument("the first record cannot be empty");
  }
  std::array<uint32_t, kDirectoryEntries> entries{};
  uint64_t end = kDumpHeaderSize;
  for (std::size_t i = 0; i < records.size(); ++i) {
    end += records[i].size();
    if (end > kMaxDumpOffset) throw std::invalid_argument("records end beyond offset 16777215");
    entries[kFirstRecordEntry + i] = static_cast<uint32_t>(end);
  }
  entries[0] = static_cast<uint32_t>(std::max<uint64_t>(end, kDumpHeaderSize + 1));
  if (records.empty()) entries[1] = kDumpHeaderSize;
  Bytes dump = BuildDumpHeader(entries);
  dump.reserve(end);
  for (const Bytes& r : records) dump.insert(dump.end(), r.begin(), r.end());
  return dump;
}

// ---- Walking the records ----------------------------------------------------------------------

std::vector<RecordSpan> WalkRecords(const DumpHeader& header, uint64_t dumpSize) {
  std::vector<RecordSpan> records;
  if (header.verdict != HeaderVerdict::kAccepted) return records;
  uint64_t at = kDumpHeaderSize;  // where the next record begins
  for (std::size_t k = kFirstRecordEntry; k < kDirectoryEntries; ++k) {
    const uint32_t entry = header.entries[k];
    // An entry of 1024 ends no record: counted from the data's start it is 0, as empty as 0.
    if (entry == 0 || entry == kDumpHeaderSize) continue;
    RecordSpan r;
    r.number = static_cast<int>(records.size());
    r.entry = static_cast<int>(k);
    r.entryValue = entry;
    r.start = static_cast<uint32_t>(at);
    // An end not above the start makes an empty record; the next one begins here too.
    const uint64_t wantedEnd = std::max<uint64_t>(entry, at);
    const uint64_t end = std::min(wantedEnd, std::max<uint64_t>(dumpSize, at));
    r.end = static_cast<uint32_t>(end);
    r.size = r.end - r.start;
    r.cut = end < wantedEnd;
    at = end;
    records.push_back(r);
    if (r.cut) break;
  }
  return records;
}

// ---- Describing ------------------------------------------------------------------------------

namespace {

// What ConvertRecordFile makes of these record bytes, without writing anything.
void DescribeRecord(const uint8_t* data, std::size_t size, RecordDescription& r) {
  if (size == 0) return;
  std::size_t at = 0;
  const auto next = [&]() -> uint8_t {
    if (at == size) throw uGlobal::EInOutError(uGlobal::EInOutError::kReadPastEnd);
    return data[at++];
  };
  RecordHead head;
  try {
    ReadRecordHead(next, head);
  } catch (const uGlobal::EInOutError& e) {
    r.heading.assign(head.heading.begin(), head.heading.end());
    r.problem = e.what();
    return;
  }
  r.heading.assign(head.heading.begin(), head.heading.end());
  r.hasTypeByte = true;
  r.typeByte = head.typeByte;
  r.kind = head.kind;
  if (r.kind == RecordKind::kUnknown) return;

  // A device record's data part, or a diagnosis record's second line, begins at the type byte.
  at = head.heading.size();
  try {
    if (r.kind == RecordKind::kDiagnosis) SkipDiagnosisLine(next);
    // The conversion reads the data part's first byte before it looks for the end.
    if (at == size) throw uGlobal::EInOutError(uGlobal::EInOutError::kReadPastEnd);
  } catch (const uGlobal::EInOutError& e) {
    r.problem = e.what();
    return;
  }
  r.dataPartSize = static_cast<uint32_t>(size - at);
  if (r.dataPartSize > kMaxDataPart) {
    r.problem = uGlobal::ERangeError().what();
    return;
  }
  auto buffer = std::make_unique<DataPartBuffer>();
  std::copy(data + at, data + size, buffer->data());
  auto values = std::make_unique<RowValueTable>();
  try {
    // A label smaller than the one before begins the next day, as the report counts days.
    int32_t label = 0;
    int32_t previous = 0;
    WalkRows(
        *buffer, r.dataPartSize - 1, *values, [&](uint8_t first, uint8_t second) { label = first * 60 + second; },
        [&](std::size_t) {
          if (r.rows == 0 || label < previous) ++r.days;
          previous = label;
          r.lastMinute = static_cast<int32_t>(r.days - 1) * 1440 + label;
          if (r.rows == 0) r.firstMinute = r.lastMinute;
          ++r.rows;
        });
  } catch (const uGlobal::ERangeError& e) {
    r.problem = e.what();
  }
}

}  // namespace

std::string HeadingText(const Bytes& heading) {
  std::string bytes(heading.begin(), heading.end());
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  return uGlobal::Cp1252ToUtf8(bytes);
}

DumpDescription DescribeDumpBytes(const Bytes& dump) {
  DumpDescription d;
  static_cast<DumpHeader&>(d) = ReadDumpHeader(dump.data(), dump.size());
  d.fileSize = dump.size();
  for (const RecordSpan& span : WalkRecords(d, dump.size())) {
    RecordDescription r;
    static_cast<RecordSpan&>(r) = span;
    if (!r.cut) DescribeRecord(dump.data() + r.start, r.size, r);
    d.records.push_back(std::move(r));
  }
  return d;
}

std::size_t WholeRowsSize(const uint8_t* bytes, std::size_t size) {
  std::size_t i = 0;
  while (i < size && bytes[i] != kLineFeed) ++i;
  if (i + 1 >= size) return 0;  // no type byte behind the heading
  ++i;
  const RecordKind kind = KindOf(bytes[i]);
  if (kind == RecordKind::kUnknown) return 0;
  if (kind == RecordKind::kDiagnosis) {
    while (i < size && bytes[i] != kLineFeed) ++i;
    if (i >= size) return 0;
    ++i;
  }
  // The rows as the conversion walks them: four label bytes, then values of two bytes, each
  // looked at for the marker behind it; a 22nd value would be an error, so no row is whole there.
  std::size_t whole = 0;
  for (std::size_t row = i;;) {
    std::size_t value = row + 4;
    bool marked = false;
    for (std::size_t count = 0; count < kMaxRowValues && value + 4 <= size; ++count, value += 2) {
      if (bytes[value + 2] == kRowMarkerByte && bytes[value + 3] == kRowMarkerByte) {
        marked = true;
        break;
      }
    }
    if (!marked) return whole;
    whole = value + 2;
    row = value + 4;
  }
}

std::optional<RecordDescription> DescribeWholeRows(const Bytes& dump, const RecordDescription& cut) {
  if (!cut.cut || cut.start >= dump.size()) return std::nullopt;
  const std::size_t there = std::min<std::size_t>(cut.size, dump.size() - cut.start);
  const std::size_t whole = WholeRowsSize(dump.data() + cut.start, there);
  if (whole == 0) return std::nullopt;
  RecordDescription rows;
  static_cast<RecordSpan&>(rows) = cut;
  rows.cut = false;
  rows.size = static_cast<uint32_t>(whole);
  rows.end = rows.start + rows.size;
  DescribeRecord(dump.data() + rows.start, rows.size, rows);
  return rows;
}

DumpDescription DescribeDump(const std::string& path) {
  // A device has no attributes on Windows (\\.\COM5, COM5): whether it is there, its open tells.
  std::error_code ec;
  if (std::filesystem::is_directory(uGlobal::PathOf(path), ec)) return DumpDescription{};
  std::optional<uGlobal::InputFile> opened;
  try {
    opened.emplace(path, uGlobal::OsFile::Mode::kReadAny);
  } catch (const uGlobal::EInOutError& e) {
    if (!uGlobal::FileExists(path) && (e.Code() == uGlobal::EInOutError::kFileNotFound ||
                                       e.Code() == uGlobal::EInOutError::kInvalidFileName)) {
      return DumpDescription{};
    }
    throw;
  }
  uGlobal::InputFile& in = *opened;
  // Read once, whatever the file says its size is: a pipe or /dev/stdin says 0 and cannot be
  // read twice. No record ends beyond offset 16777215, so bytes behind it play no part; they
  // are only counted, and a source without end (/dev/zero, `yes |`) is read no further than
  // one byte past the largest dump.
  constexpr uint64_t kLargest = kDumpHeaderSize + 0x1000000u;
  Bytes dump;
  uint64_t total = 0;
  std::vector<uint8_t> chunk(65536);
  while (total <= kLargest) {
    const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(chunk.size(), kLargest + 1 - total));
    const std::size_t got = in.Read(chunk.data(), want);
    if (got == 0) break;
    const std::size_t keep = std::min<std::size_t>(got, kMaxDumpOffset + 1 - dump.size());
    dump.insert(dump.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(keep));
    total += got;
  }
  DumpDescription d = DescribeDumpBytes(dump);
  d.longer = total > kLargest;
  // A file on the disk tells its whole size; a device or a pipe only what was read of it.
  const int64_t size = in.Size();
  d.fileSize = d.longer && size > 0 && static_cast<uint64_t>(size) > total ? static_cast<uint64_t>(size) : total;
  in.Close();
  return d;
}

}  // namespace uZRControl
