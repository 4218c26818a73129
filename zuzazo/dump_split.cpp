// The dump's header directory and the cutting of its records into record files.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dump_format.h"
#include "uZRControl.h"

namespace uZRControl {

namespace {

using uGlobal::InputFile;
using uGlobal::OutputFile;

// The dump file held open by a split, and how many record-data bytes it has given so far.
struct SplitState {
  InputFile& dump;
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
    if (got < want) throw EDumpCut(number, uGlobal::DumpFilePath());
  }
  if (cut) throw EDumpCut(number, uGlobal::DumpFilePath());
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
void WriteRecordFilesLeft(const std::vector<CutRecord>& spans, uGlobal::ByteBuffer& held, std::size_t heldCount) {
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
    InputFile dump(uGlobal::DumpFilePath());
    for (std::size_t i = 0; i < kDumpHeaderSize; ++i) dump.ReadByte();
    SplitState again{dump};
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

}  // namespace

DumpHeader ReadDumpDirectory() {
  const std::string path = uGlobal::DumpFilePath();
  if (!uGlobal::FileExists(path)) return DumpHeader{};  // kNoFile
  DumpDirectory.Fill(0);

  InputFile dump(path);
  uint8_t bytes[kDumpHeaderSize];
  std::size_t got = 0;
  if (dump.Size() >= static_cast<int64_t>(kDumpHeaderSize)) {
    for (uint8_t& b : bytes) b = dump.ReadByte();
    got = kDumpHeaderSize;
  }
  const DumpHeader header = ReadDumpHeader(bytes, got);
  if (header.verdict != HeaderVerdict::kTooShort) {
    for (std::size_t j = 0; j < kDirectoryEntries; ++j) {
      if (header.entries[j] == 0) continue;
      if (header.entries[j] < kDumpHeaderSize) throw EEntryInsideHeader(static_cast<int>(j), header.entries[j]);
      DumpDirectory[j] = header.entries[j] - kDumpHeaderSize;
    }
  }
  dump.Close();
  return header;
}

// The header that ReadDumpDirectory left in DumpDirectory.
DumpHeader DirectoryHeader() {
  DumpHeader header;
  header.verdict = HeaderVerdict::kAccepted;
  for (std::size_t j = 0; j < kDirectoryEntries; ++j) {
    header.entries[j] = DumpDirectory[j] == 0 ? 0 : DumpDirectory[j] + static_cast<uint32_t>(kDumpHeaderSize);
  }
  return header;
}

SplitResult SplitDump(const std::string& fileName, uint8_t filterIndex, RecordFileUse use) {
  InputFile dump(uGlobal::DumpFilePath());
  for (std::size_t i = 0; i < kDumpHeaderSize; ++i) dump.ReadByte();

  SplitState split{dump};
  SplitResult made;
  RecordFiles.clear();
  // The record files lie beside the dump, in the job's own folder; the user's folder gets
  // the tables alone.
  const std::string dumpPath = uGlobal::DumpFilePath();
  const std::string recordFolder = dumpPath.substr(0, dumpPath.size() - uGlobal::FileNamePart(dumpPath).size());
  std::vector<CutRecord> spans;
  std::optional<uGlobal::ByteBuffer> held;  // the bytes of the record being converted from memory
  std::size_t heldCount = 0;
  if (use == RecordFileUse::kOnError) held.emplace(kHeldRecordBytes);
  const auto dumpSize = static_cast<uint64_t>(std::max<int64_t>(dump.Size(), 0));
  for (const RecordSpan& record : WalkRecords(DirectoryHeader(), dumpSize)) {
    const int number = record.number;
    const std::string stem = RecordFileName(fileName, number);
    const std::string name = recordFolder + uGlobal::FileNamePart(stem);
    // Counted from the data's start, as the reads go.
    const auto endOffset = static_cast<int32_t>(record.end - kDumpHeaderSize);
    RecordFiles.push_back(name);
    made.recordFiles.push_back(name);
    spans.push_back(CutRecord{name, split.readPosition, endOffset});
    heldCount = 0;
    std::string table;
    try {
      if (held && record.size <= kHeldRecordBytes) {
        HoldRecord(split, *held, endOffset, heldCount);
        if (record.cut || split.readPosition < endOffset) throw EDumpCut(number, uGlobal::DumpFilePath());
        table = ConvertRecordBytes(name, held->data(), heldCount, filterIndex, stem);
      } else {
        spans.back().onDisk = true;
        ExtractRecordFile(split, name, number, endOffset, record.cut);
        table = ConvertRecordFile(name, filterIndex, stem);
      }
    } catch (...) {
      if (held) WriteRecordFilesLeft(spans, *held, heldCount);
      throw;
    }
    if (!table.empty()) made.tables.push_back(std::move(table));
  }
  dump.Close();
  return made;
}

}  // namespace uZRControl
