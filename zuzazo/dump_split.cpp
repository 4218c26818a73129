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
// end not above the read position makes an empty file. A dump that ends early raises "read
// past the end" with the bytes copied so far kept in the record file.
void ExtractRecordFile(SplitState& split, const std::string& recordFileName, int32_t endOffset) {
  OutputFile record(recordFileName);
  std::vector<uint8_t> chunk(65536);
  while (split.readPosition < endOffset) {
    const std::size_t want = std::min<std::size_t>(chunk.size(), static_cast<std::size_t>(endOffset - split.readPosition));
    const std::size_t got = split.dump.Read(chunk.data(), want);
    record.Write(chunk.data(), got);
    split.readPosition += static_cast<int32_t>(got);
    if (got < want) throw uGlobal::EInOutError(uGlobal::EInOutError::kReadPastEnd);
  }
  record.Close();
}

std::string RecordFileName(const std::string& fileName, int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return uGlobal::StripExtension(fileName) + digits;
}

}  // namespace

bool ReadDumpDirectory() {
  const std::string path = uGlobal::DumpFilePath();
  if (!uGlobal::FileExists(path)) return false;
  DumpDirectory.Fill(0);

  InputFile dump(path);
  if (dump.Size() < static_cast<int64_t>(kDumpHeaderSize)) {
    dump.Close();
    return false;
  }
  uint8_t header[kDumpHeaderSize];
  for (uint8_t& b : header) b = dump.ReadByte();

  std::size_t lastFilled = 0;
  for (std::size_t j = 0; j < kDirectoryEntries; ++j) {
    const uint32_t entry = header[1 + 3 * j] * 65536u + header[2 + 3 * j] * 256u + header[3 + 3 * j];
    if (entry == 0) continue;
    DumpDirectory[j] = uGlobal::CheckedSub(entry, kDumpHeaderSize);  // 1 to 1023: Integerüberlauf
    lastFilled = j;
  }
  dump.Close();
  return DumpDirectory[0] != 0 && header[0] != 0 && lastFilled != 0;
}

bool SplitDump(const std::string& fileName, uint8_t filterIndex) {
  InputFile dump(uGlobal::DumpFilePath());
  for (std::size_t i = 0; i < kDumpHeaderSize; ++i) dump.ReadByte();

  SplitState split{dump};
  int number = 0;
  RecordFiles.clear();
  for (std::size_t k = kFirstRecordEntry; k <= kDirectoryEntries; ++k) {
    if (DumpDirectory[k] == 0) continue;
    const std::string name = RecordFileName(fileName, number);
    RecordFiles.push_back(name);
    ++number;
    ExtractRecordFile(split, name, static_cast<int32_t>(DumpDirectory[k]));
    ConvertRecordFile(name, filterIndex);
  }
  dump.Close();
  return true;
}

}  // namespace uZRControl
