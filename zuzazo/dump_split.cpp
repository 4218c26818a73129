// The dump's header directory and the cutting of its records into record files.
#include <algorithm>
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
// end not above the read position makes an empty file. A dump that ends early raises EDumpCut
// for record number `number`, with the bytes copied so far kept in the record file.
void ExtractRecordFile(SplitState& split, const std::string& recordFileName, int number, int32_t endOffset) {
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
  record.Close();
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

SplitResult SplitDump(const std::string& fileName, uint8_t filterIndex) {
  InputFile dump(uGlobal::DumpFilePath());
  for (std::size_t i = 0; i < kDumpHeaderSize; ++i) dump.ReadByte();

  SplitState split{dump};
  SplitResult made;
  RecordFiles.clear();
  // The record files lie beside the dump, in the job's own folder; the user's folder gets
  // the tables alone.
  const std::string dumpPath = uGlobal::DumpFilePath();
  const std::string recordFolder = dumpPath.substr(0, dumpPath.size() - uGlobal::FileNamePart(dumpPath).size());
  for (std::size_t k = kFirstRecordEntry; k <= kDirectoryEntries; ++k) {
    if (DumpDirectory[k] == 0) continue;
    const int number = static_cast<int>(made.recordFiles.size());
    const std::string stem = RecordFileName(fileName, number);
    const std::string name = recordFolder + uGlobal::FileNamePart(stem);
    RecordFiles.push_back(name);
    made.recordFiles.push_back(name);
    ExtractRecordFile(split, name, number, static_cast<int32_t>(DumpDirectory[k]));
    std::string table = ConvertRecordFile(name, filterIndex, stem);
    if (!table.empty()) made.tables.push_back(std::move(table));
  }
  dump.Close();
  return made;
}

}  // namespace uZRControl
