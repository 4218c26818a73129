// The dump's header directory and the cutting of its records into record files.
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "dump_split.h"

#include "dump_format.h"
#include "file_names.h"
#include "record_conversion.h"
#include "record_timing.h"
#include "table_settings.h"

namespace uZRControl {

namespace {

using uGlobal::InputFile;
using uGlobal::OutputFile;

// The dump file held open by a split, and how many record-data bytes it has given so far.
struct SplitState {
  InputFile& dump;
  const std::string& dumpFile;
  int32_t readPosition = 0;
};

// Copies the dump's bytes from the read position up to endOffset into a new record file. An
// end not above the read position makes an empty file. A record that the dump ends inside
// (cut, or a read that comes short) raises EDumpCut for record number `number`, with the
// bytes copied so far kept in the record file.
void ExtractRecordFile(SplitState& split, const std::string& recordFileName, int number, int32_t endOffset, bool cut) {
  // The bytes go from the dump straight into the record file's buffer.
  constexpr std::size_t kPiece = 65536;
  OutputFile record(recordFileName, kPiece);
  while (split.readPosition < endOffset) {
    const std::size_t want = std::min<std::size_t>(kPiece, static_cast<std::size_t>(endOffset - split.readPosition));
    const std::size_t got = split.dump.Read(record.Reserve(want), want);
    record.Commit(got);
    split.readPosition += static_cast<int32_t>(got);
    if (got < want) throw EDumpCut(number, split.dumpFile);
  }
  if (cut) throw EDumpCut(number, split.dumpFile);
  record.Close();
}

// A record of a split: the name of its record file, where its bytes lie in the record data,
// and whether its record file is on disk.
struct CutRecord {
  std::string name;
  int32_t begin = 0;
  int32_t end = 0;
  bool onDisk = false;
};

// Reads the dump's bytes from the read position up to endOffset (at most kHeldRecordBytes)
// into held, counting them in count as they come: fewer come only where the dump ends, and a
// read that fails leaves the count of those before it.
void HoldRecord(SplitState& split, uGlobal::ByteBuffer& held, int32_t endOffset, std::size_t& count) {
  count = 0;
  while (split.readPosition < endOffset) {
    const auto want = static_cast<std::size_t>(endOffset - split.readPosition);
    const std::size_t got = split.dump.Read(held.data() + count, want);
    if (got == 0) break;
    count += got;
    split.readPosition += static_cast<int32_t>(got);
  }
}

// Writes the record files of the spans that are not on disk: the last one (the record the
// split was at) from the heldCount bytes of held, those before it from the dump. What fails
// is passed over: the error that made them needed is the one the user sees.
void WriteRecordFilesLeft(const std::string& dumpFile, const std::vector<CutRecord>& spans, uGlobal::ByteBuffer& held,
                          std::size_t heldCount) {
  const auto write = [](const std::string& name, auto&& fill) {
    try {
      OutputFile record(name);
      fill(record);
      record.Close();
    } catch (...) {
    }
  };
  // The held bytes go first: held is then free to pass over the bytes of records on disk.
  if (!spans.back().onDisk) {
    write(spans.back().name, [&](OutputFile& record) { record.Write(held.data(), heldCount); });
  }
  try {
    InputFile dump(dumpFile);
    for (std::size_t i = 0; i < kDumpHeaderSize; ++i) dump.ReadByte();
    SplitState again{dump, dumpFile};
    for (std::size_t n = 0; n + 1 < spans.size(); ++n) {
      const CutRecord& span = spans[n];
      if (span.onDisk) {
        // Its bytes are passed over.
        while (again.readPosition < span.end) {
          const auto skip = static_cast<std::size_t>(std::min<int32_t>(span.end - again.readPosition, 65536));
          if (again.dump.Read(held.data(), skip) < skip) return;
          again.readPosition += static_cast<int32_t>(skip);
        }
        continue;
      }
      write(span.name, [&](OutputFile& record) {
        while (again.readPosition < span.end) {
          const auto want = static_cast<std::size_t>(std::min<int32_t>(span.end - again.readPosition, 65536));
          const std::size_t got = again.dump.Read(record.Reserve(want), want);
          record.Commit(got);
          again.readPosition += static_cast<int32_t>(got);
          if (got < want) break;
        }
      });
    }
  } catch (...) {
  }
}

// The kind of record that a record file holds, as far as its bytes go.
RecordKind KindOfRecordFile(const std::string& recordFile) {
  try {
    InputFile record(recordFile);
    RecordHead head;
    ReadRecordHead([&record] { return record.ReadByte(); }, head);
    return head.kind;
  } catch (...) {
    return RecordKind::kUnknown;  // too short for a type byte, or not to be read
  }
}

// Why a record that the split stopped in has no table.
std::string WhyNoTable(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const EDumpCut&) {
    return "the dump ends inside it";
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  } catch (...) {
  }
  return "error";
}

// The first directory entry that ends inside the header (1 to 1023), or -1.
int EntryInsideHeader(const DumpHeader& header) {
  if (header.verdict == HeaderVerdict::kTooShort || header.verdict == HeaderVerdict::kNoFile) return -1;
  for (std::size_t j = 0; j < kDirectoryEntries; ++j) {
    if (header.entries[j] != 0 && header.entries[j] < kDumpHeaderSize) return static_cast<int>(j);
  }
  return -1;
}

// Writes the table of the whole rows of the record that the dump ends inside, from its bytes
// that came (size of them at bytes), and names it in record. What fails is passed over: the
// cut is what the user is told.
void WriteCutTable(const std::string& recordFileName, const uint8_t* bytes, std::size_t size, int number,
                   const TableRequest& tables, const std::string& textFile, RecordResult& record) {
  const std::size_t whole = WholeRowsSize(bytes, size);
  if (whole == 0 || CutTableFileName(tables.name, number, tables.settings.filterIndex).empty()) return;
  try {
    const RecordTarget target{CutTableStem(tables.name, number), tables.settings, tables.language, textFile};
    record.cutTable = ConvertRecordBytes(recordFileName, bytes, whole, target);
  } catch (...) {
    record.cutTable.clear();
  }
}

// The bytes of a record file; none when it cannot be read.
std::vector<uint8_t> BytesOfRecordFile(const std::string& recordFile) {
  std::vector<uint8_t> bytes;
  try {
    InputFile record(recordFile);
    std::vector<uint8_t> chunk(65536);
    for (std::size_t got; (got = record.Read(chunk.data(), chunk.size())) > 0;) {
      bytes.insert(bytes.end(), chunk.data(), chunk.data() + got);
    }
  } catch (...) {
    bytes.clear();
  }
  return bytes;
}

bool IsCut(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const EDumpCut&) {
    return true;
  } catch (...) {
  }
  return false;
}

// The header of the dump file as the check takes it; kNoFile when there is none.
DumpHeader ReadHeaderOf(const std::string& dumpFile) {
  if (!uGlobal::FileExists(dumpFile)) return DumpHeader{};  // kNoFile
  InputFile dump(dumpFile);
  uint8_t bytes[kDumpHeaderSize];
  std::size_t got = 0;
  if (dump.Size() >= static_cast<int64_t>(kDumpHeaderSize)) {
    for (uint8_t& b : bytes) b = dump.ReadByte();
    got = kDumpHeaderSize;
  }
  const DumpHeader header = ReadDumpHeader(bytes, got);
  dump.Close();
  return header;
}

}  // namespace

DumpHeader ReadDumpDirectory(const std::string& dumpFile) {
  const DumpHeader header = ReadHeaderOf(dumpFile);
  if (const int j = EntryInsideHeader(header); j >= 0) throw EEntryInsideHeader(j, header.entries[j], header);
  return header;
}

namespace {

// The split of SplitDump, with made told as it goes.
void SplitInto(const std::string& dumpFile, const DumpHeader& header, const TableRequest& tables, RecordFileUse use,
               SplitResult& made) {
  InputFile dump(dumpFile);
  for (std::size_t i = 0; i < kDumpHeaderSize; ++i) dump.ReadByte();

  SplitState split{dump, dumpFile};
  // The record files lie beside the dump, in the job's own folder; the user's folder gets
  // the tables alone.
  const std::string recordFolder = dumpFile.substr(0, dumpFile.size() - uGlobal::FileNamePart(dumpFile).size());
  const std::string textFile = uGlobal::TextFilePath(dumpFile);
  std::vector<CutRecord> spans;
  std::optional<uGlobal::ByteBuffer> held;  // the bytes of the record being converted from memory
  std::size_t heldCount = 0;
  if (use == RecordFileUse::kOnError) held.emplace(kHeldRecordBytes);
  const auto dumpSize = static_cast<uint64_t>(std::max<int64_t>(dump.Size(), 0));
  for (const RecordSpan& span : WalkRecords(header, dumpSize)) {
    const int number = span.number;
    const std::string stem = RecordFileName(tables.name, number);
    const std::string name = recordFolder + uGlobal::FileNamePart(stem);
    // Counted from the data's start, as the reads go.
    const auto endOffset = static_cast<int32_t>(span.end - kDumpHeaderSize);
    made.recordFiles.push_back(name);
    RecordResult& record = made.records.emplace_back();
    record.number = number;
    spans.push_back(CutRecord{name, split.readPosition, endOffset});
    heldCount = 0;
    RecordClock clock;
    const RecordTarget target{stem, tables.settings, tables.language, textFile, &record.kind, &clock};
    std::string table;
    try {
      if (held && span.size <= kHeldRecordBytes) {
        HoldRecord(split, *held, endOffset, heldCount);
        if (span.cut || split.readPosition < endOffset) throw EDumpCut(number, dumpFile);
        table = ConvertRecordBytes(name, held->data(), heldCount, target);
      } else {
        spans.back().onDisk = true;
        record.recordFile = name;
        ExtractRecordFile(split, name, number, endOffset, span.cut);
        table = ConvertRecordFile(name, target);
      }
    } catch (...) {
      // The cut record's whole rows, before the held bytes serve to write the record files left.
      if (IsCut(std::current_exception())) {
        if (held && !spans.back().onDisk) {
          WriteCutTable(name, held->data(), heldCount, number, tables, textFile, record);
        } else {
          const std::vector<uint8_t> bytes = BytesOfRecordFile(name);
          WriteCutTable(name, bytes.data(), bytes.size(), number, tables, textFile, record);
        }
      }
      if (held) WriteRecordFilesLeft(dumpFile, spans, *held, heldCount);
      // The record files that are on disk now, the one it stopped in among them.
      for (RecordResult& met : made.records) {
        const std::string& file = made.recordFiles[static_cast<std::size_t>(met.number)];
        if (met.recordFile.empty() && uGlobal::FileExists(file)) met.recordFile = file;
      }
      if (record.kind == RecordKind::kUnknown && !record.recordFile.empty()) {
        record.kind = KindOfRecordFile(record.recordFile);
      }
      record.whyNoTable = WhyNoTable(std::current_exception());
      throw;
    }
    if (clock.rows > 0) {
      const RecordTiming timing = TimingOf(clock.heading, clock.firstMinute, tables.settings.start);
      if (timing.axisZero) {
        record.start = uGlobal::IsoMinuteText(*timing.axisZero + clock.firstMinute);
        record.end = uGlobal::IsoMinuteText(*timing.axisZero + clock.lastMinute);
      }
    }
    if (table.empty()) {
      record.whyNoTable = "the table type makes no table";
    } else {
      record.table = table;
      made.tables.push_back(std::move(table));
    }
  }
  dump.Close();
}

}  // namespace

ESplitFailed::ESplitFailed(std::exception_ptr error, SplitResult made)
    : error_(std::move(error)), text_(uGlobal::ErrorText(error_)), made_(std::move(made)) {}

SplitResult SplitDump(const std::string& dumpFile, const DumpHeader& header, const TableRequest& tables,
                      RecordFileUse use) {
  SplitResult made;
  try {
    SplitInto(dumpFile, header, tables, use, made);
  } catch (...) {
    throw ESplitFailed(std::current_exception(), std::move(made));
  }
  return made;
}

}  // namespace uZRControl
