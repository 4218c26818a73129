// Tests of the dump header check, the split into record files and the dump description.
#include <gtest/gtest.h>

#include <filesystem>

#include "job_sandbox.h"
#include "process_routines.h"
#include "sandbox.h"
#include "sha256.h"
#include "uZRControl.h"

namespace uZRControl {
namespace {

namespace fs = std::filesystem;
using uGlobal::EInOutError;
using uGlobal::EIntOverflow;
using zrtest::AsString;
using zrtest::ReadFileBytes;
using zrtest::WriteFileBytes;

using Entries = std::array<uint32_t, kDirectoryEntries>;

using zrtest::SmallRecord;
using zrtest::SmallTable;

class DumpSplitTest : public zrtest::JobSandbox {
 protected:
  void WriteDump(const Bytes& dump) { WriteFileBytes(DumpFile(), dump); }
  // A dump of this header and data bytes behind it.
  void WriteDump(const Entries& entries, const Bytes& data, uint8_t byte0 = 1) {
    Bytes dump = BuildDumpHeader(entries, byte0);
    dump.insert(dump.end(), data.begin(), data.end());
    WriteDump(dump);
  }

  // The extension is there to be dropped: record names are made from "Messung" alone, as
  // RecordName builds them.
  std::string Chosen() const { return folder_.File("Messung.csv"); }
  std::string RecordName(int n) const {
    // Pads to three digits, so 7 gives "Messung007". The number must stay below 1000: with four
    // digits the unsigned subtraction would wrap and the string constructor would throw.
    const std::string digits = std::to_string(n);
    return folder_.File("Messung" + std::string(3 - digits.size(), '0') + digits);
  }
  // The record file names the split should list, 000 to count - 1.
  std::vector<std::string> Names(int count) const {
    std::vector<std::string> names;
    for (int n = 0; n < count; ++n) names.push_back(RecordName(n));
    return names;
  }

  // The test's dump: where the process routines look for it too (DumpFilePath).
  std::string DumpFile() const { return folder_.File("LUPTEMP.DAT"); }
  // The header check of the test's dump as a job runs it; Split cuts at the ends it read.
  DumpHeader Check() {
    header_ = ReadDumpDirectory(DumpFile());
    return header_;
  }
  // The split of the test's dump at the ends that Check() read, as a job runs it: record files
  // beside the dump, tables named after name as file type filterIndex with the settings'
  // values, captioned in the frame's language. Returns what it made; its error passes on as
  // the split raised it. recordFiles_ names the record files made, also after an error.
  SplitResult Split(const std::string& name, uint8_t filterIndex, RecordFileUse use = RecordFileUse::kAlways) {
    recordFiles_.clear();
    const TableRequest tables{name, TableSettingsOf(uGlobal::GlobalSettings(), filterIndex), frame_.Language};
    try {
      SplitResult made = SplitDump(DumpFile(), header_, tables, use);
      recordFiles_ = made.recordFiles;
      return made;
    } catch (const ESplitFailed& failed) {
      recordFiles_ = failed.Made().recordFiles;
      failed.Raise();
    }
  }
  DumpHeader header_;
  std::vector<std::string> recordFiles_;

};

// ---- Header check --------------------------------------------------------------------------

TEST_F(DumpSplitTest, HeaderAcceptance) {
  // Entries that are not listed stay 0, which means empty. The values are raw header values, with
  // the 1024 header bytes counted in.
  const auto with = [](std::initializer_list<std::pair<int, uint32_t>> set) {
    Entries e{};
    for (const auto& [j, v] : set) e[j] = v;
    return e;
  };
  const struct {
    const char* what;
    Entries entries;
    uint8_t byte0;
    HeaderVerdict verdict;
  } cases[] = {
      {"records behind entry 0", with({{0, 2000}, {2, 1500}, {3, 2000}}), 1, HeaderVerdict::kAccepted},
      {"header byte 0 is 0", with({{0, 2000}, {2, 1500}}), 0, HeaderVerdict::kByte0Zero},
      {"any non-zero header byte 0", with({{0, 2000}, {2, 1500}}), 0xFF, HeaderVerdict::kAccepted},
      {"entry 0 empty", with({{2, 1500}}), 1, HeaderVerdict::kEntry0NotAbove1024},
      {"entry 0 is 1024", with({{0, 1024}, {2, 1500}}), 1, HeaderVerdict::kEntry0NotAbove1024},
      {"entries 1 to 299 empty", with({{0, 2000}}), 1, HeaderVerdict::kNoRecordEntry},
      {"entry 1 alone", with({{0, 1025}, {1, 1030}}), 1, HeaderVerdict::kAccepted},
      {"entry 299 of exactly 1024", with({{0, 1025}, {299, 1024}}), 1, HeaderVerdict::kAccepted},
      {"entry 0 above the data", with({{0, 0xFFFFFF}, {2, 1500}}), 1, HeaderVerdict::kAccepted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The 1000 data bytes are the same for all cases, though one has 0xFFFFFF in entry 0:
    // acceptance rests on the header alone, not on whether the data reaches that far.
    WriteDump(c.entries, Bytes(1000, 0), c.byte0);
    const DumpHeader header = ReadDumpDirectory();
    EXPECT_EQ(header.verdict, c.verdict);
    EXPECT_EQ(header.headerByte0, c.byte0);
    EXPECT_EQ(header.entries, c.entries);
    // The stored directory counts from the start of the data: entry 1500 becomes 476, and 1024
    // becomes 0, just like an empty entry. It is filled even when the verdict is a refusal, as
    // with header byte 0 being 0.
    for (std::size_t j = 0; j < kDirectoryEntries; ++j) {
      EXPECT_EQ(DumpDirectory[j], c.entries[j] == 0 ? 0 : c.entries[j] - 1024) << "entry " << j;
    }
    // One element lies behind the last header entry, 299, and has to stay 0.
    EXPECT_EQ(DumpDirectory[300], 0u);
  }
}

TEST_F(DumpSplitTest, HeaderAnnouncesTheDumpsSize) {
  Entries entries{};
  entries[0] = 1400;  // the end of the last record
  entries[2] = 1100;  // record 0
  entries[3] = 1400;  // record 1
  const Bytes header = BuildDumpHeader(entries);
  const struct {
    const char* what;
    std::size_t bytes;
    uint32_t announced;
  } cases[] = {
      {"whole header", header.size(), 1400},
      {"header cut short", 1000, 0},
      {"nothing", 0, 0},
  };
  // The size is passed apart from the pointer, so the same buffer serves as a whole, a cut and an
  // empty header. Below the full header size nothing is announced, even though at 1000 bytes all
  // the entries are present.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadDumpHeader(header.data(), c.bytes).AnnouncedSize(), c.announced);
  }
  // The largest entry counts, wherever it stands.
  entries[299] = 0xFFFFFF;
  // The temporary header lives until the end of the full expression, so its data pointer is valid
  // during the call.
  EXPECT_EQ(ReadDumpHeader(BuildDumpHeader(entries).data(), kDumpHeaderSize).AnnouncedSize(), 0xFFFFFFu);
  EXPECT_EQ(ReadDumpHeader(BuildDumpHeader(Entries{}).data(), kDumpHeaderSize).AnnouncedSize(), 0u);
  // Entries 0 and 1 end no record: a memory size in entry 0 is no size of the dump, which a
  // whole dump would reach only in part.
  Entries memory{};
  memory[0] = 65536;
  memory[1] = 40000;
  memory[2] = 1100;
  memory[3] = 20000;
  // Of 65536, 40000, 1100 and 20000 only the last two can end a record, so the larger of them is
  // announced.
  EXPECT_EQ(ReadDumpHeader(BuildDumpHeader(memory).data(), kDumpHeaderSize).AnnouncedSize(), 20000u);
}

TEST_F(DumpSplitTest, UnusedHeaderBytesChangeNothing) {
  Bytes dump = BuildDump({SmallRecord(1), SmallRecord(2)});
  for (std::size_t i = 901; i < 1024; ++i) dump[i] = 0xA5;
  WriteDump(dump);
  ASSERT_EQ(Check().verdict, HeaderVerdict::kAccepted);
  EXPECT_EQ(Split(Chosen(), 2).recordFiles, Names(2));
  EXPECT_EQ(recordFiles_, Names(2));
  EXPECT_EQ(ReadFileBytes(RecordName(1) + ".CSV"), SmallTable(2));
}

TEST_F(DumpSplitTest, NoDumpOrShortDumpIsNotAccepted) {
  DumpDirectory[5] = 77;
  EXPECT_EQ(ReadDumpDirectory().verdict, HeaderVerdict::kNoFile);
  EXPECT_EQ(DumpDirectory[5], 77u);  // nothing read, nothing changed

  Bytes dump = BuildDump({SmallRecord(1)});
  dump.resize(1023);
  WriteDump(dump);
  EXPECT_EQ(ReadDumpDirectory().verdict, HeaderVerdict::kTooShort);
  EXPECT_EQ(DumpDirectory[5], 0u);
  EXPECT_EQ(DumpDirectory[0], 0u);
  EXPECT_TRUE(uGlobal::DeleteFileAt(DumpFile())) << "the dump was left open";
}

TEST_F(DumpSplitTest, EntryInsideTheHeaderIsAnOverflow) {
  Entries e{};
  e[0] = 3000;
  e[2] = 1500;
  e[7] = 1023;
  e[9] = 2000;
  WriteDump(e, Bytes(2000, 0));
  try {
    ReadDumpDirectory();
    FAIL() << "no error";
  } catch (const EIntOverflow& error) {
    EXPECT_STREQ(error.what(), "Integerüberlauf");
  }
  EXPECT_EQ(DumpDirectory[0], 3000u - 1024);
  EXPECT_EQ(DumpDirectory[2], 1500u - 1024);  // the values before it are stored
  EXPECT_EQ(DumpDirectory[7], 0u);
  EXPECT_EQ(DumpDirectory[9], 0u);            // those after it stay 0
  EXPECT_TRUE(uGlobal::DeleteFileAt(DumpFile())) << "the dump was left open";

  // The header names the first such entry.
  e[8] = 5;
  const DumpHeader header = ReadDumpHeader(BuildDumpHeader(e).data(), kDumpHeaderSize);
  EXPECT_EQ(header.verdict, HeaderVerdict::kEntryBelowHeader);
  EXPECT_EQ(header.badEntry, 7);
  EXPECT_EQ(header.badValue, 1023u);
  EXPECT_EQ(VerdictText(header), "entry 7 is 1023, inside the header (1 to 1023): Integerüberlauf");
}

// ---- Split -----------------------------------------------------------------------------------

TEST_F(DumpSplitTest, RecordsBecomeFilesAndTables) {
  const std::vector<Bytes> records = {SmallRecord(1), SmallRecord(22), SmallRecord(333)};
  WriteDump(BuildDump(records));
  ASSERT_EQ(Check().verdict, HeaderVerdict::kAccepted);
  const SplitResult made = Split(Chosen(), 2);
  EXPECT_EQ(made.recordFiles, Names(3));
  EXPECT_EQ(made.tables, (std::vector<std::string>{RecordName(0) + ".CSV", RecordName(1) + ".CSV", RecordName(2) + ".CSV"}));
  EXPECT_EQ(recordFiles_, Names(3));
  const int values[] = {1, 22, 333};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ReadFileBytes(RecordName(n)), AsString(records[n]));
    EXPECT_EQ(ReadFileBytes(RecordName(n) + ".CSV"), SmallTable(values[n]));
  }
  EXPECT_FALSE(uGlobal::FileExists(Chosen()));  // the chosen file itself is never written
  EXPECT_TRUE(uGlobal::DeleteFileAt(DumpFile())) << "the dump was left open";
}

TEST_F(DumpSplitTest, EntriesMakeRecordsInOrder) {
  // The data part: LF at every even offset and a letter of its own at every odd one, so every
  // record's bytes show where they came from, and each converts as an unknown record.
  Bytes data(60);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = i % 2 == 0 ? '\n' : static_cast<uint8_t>('A' + i / 2);
  const auto slice = [&](std::size_t from, std::size_t to) { return std::string(data.begin() + from, data.begin() + to); };
  const auto with = [](std::initializer_list<std::pair<int, uint32_t>> set) {
    Entries e{};
    e[0] = 1100;
    for (const auto& [j, v] : set) e[j] = 1024 + v;
    return e;
  };
  const struct {
    const char* what;
    Entries entries;               // record ends counted from the data's start
    std::vector<std::string> files;  // the record files' bytes, in order
  } cases[] = {
      {"empty entries take no number", with({{2, 10}, {5, 25}}), {slice(0, 10), slice(10, 25)}},
      {"entry 1 ends no record", with({{1, 40}, {2, 10}}), {slice(0, 10)}},
      {"end not above the one before", with({{2, 20}, {3, 5}, {4, 30}}), {slice(0, 20), "", slice(20, 30)}},
      {"an end equal to the one before", with({{2, 20}, {3, 20}, {4, 30}}), {slice(0, 20), "", slice(20, 30)}},
      {"entry of exactly 1024 makes no record", with({{2, 0}, {3, 8}}), {slice(0, 8)}},
      {"bytes behind the last record are ignored", with({{299, 50}}), {slice(0, 50)}},
      {"only entries 0 and 1", with({{1, 0}}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDump(c.entries, data);
    ASSERT_EQ(ReadDumpDirectory().verdict, HeaderVerdict::kAccepted);
    const SplitResult made = SplitDump(Chosen(), 0);  // filter index 0: no tables
    EXPECT_TRUE(made.tables.empty());
    EXPECT_EQ(made.recordFiles, RecordFiles);
    ASSERT_EQ(RecordFiles, Names(static_cast<int>(c.files.size())));
    for (std::size_t n = 0; n < c.files.size(); ++n) {
      EXPECT_EQ(ReadFileBytes(RecordFiles[n]), c.files[n]) << "record " << n;
    }
    const DumpDescription d = DescribeDump(DumpFile());
    ASSERT_EQ(d.records.size(), c.files.size());
    for (std::size_t n = 0; n < c.files.size(); ++n) EXPECT_EQ(d.records[n].size, c.files[n].size()) << n;
    for (const std::string& name : RecordFiles) fs::remove(name);
  }
}

TEST_F(DumpSplitTest, RecordFilesOnErrorAloneAreThoseOfASplitThatKeepsThem) {
  // What a split leaves: its error, the record files listed, each one's bytes on disk and each
  // table's (as size and fingerprint; "-" for a file that is not there).
  struct Left {
    std::string error;
    std::vector<std::string> recordFiles;
    std::vector<std::string> onDisk;
    std::vector<std::string> tables;
  };
  const auto split = [&](RecordFileUse use) {
    Left left;
    try {
      Split(Chosen(), 2, use);
    } catch (const std::exception& e) {
      left.error = e.what();
    }
    left.recordFiles = recordFiles_;
    for (const std::string& name : recordFiles_) {
      for (const std::string& file : {name, name + ".CSV"}) {
        std::string bytes = "-";
        if (fs::exists(file)) {
          const std::string read = ReadFileBytes(file);
          bytes = std::to_string(read.size()) + " " + uGlobal::Sha256::HexOf(read.data(), read.size());
        }
        (file == name ? left.onDisk : left.tables).push_back(bytes);
        fs::remove(file);
      }
    }
    return left;
  };
  const Bytes big = BuildUnknownRecord("Gross", 'Q', std::string(kHeldRecordBytes, '.'));  // converted from its file
  const Bytes broken = {'k', 'a', 'p', 'u', 't', 't'};  // no line feed: read past its end
  const Bytes whole = BuildDump({SmallRecord(1), big, SmallRecord(2), broken, SmallRecord(3)});
  const std::size_t secondSmallEnd = 1024 + SmallRecord(1).size() + big.size() + SmallRecord(2).size();
  const struct {
    const char* what;
    Bytes dump;
    bool fails;
  } cases[] = {
      {"a split without error", BuildDump({SmallRecord(1), big, SmallRecord(2)}), false},
      {"an error in a record after one from its file", whole, true},
      {"an error in the first record", BuildDump({broken, SmallRecord(1)}), true},
      {"a dump cut in a record after one from its file", Bytes(whole.begin(), whole.begin() + secondSmallEnd - 7), true},
      {"a dump cut in the first record", Bytes(whole.begin(), whole.begin() + 1030), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDump(c.dump);
    ASSERT_EQ(Check().verdict, HeaderVerdict::kAccepted);
    const Left always = split(RecordFileUse::kAlways);
    const Left onError = split(RecordFileUse::kOnError);
    EXPECT_EQ(always.error.empty(), !c.fails) << always.error;
    EXPECT_EQ(onError.error, always.error);
    EXPECT_EQ(onError.recordFiles, always.recordFiles);
    EXPECT_EQ(onError.tables, always.tables);
    // Without an error, only a record too large to be held in memory was written.
    std::vector<std::string> expected = always.onDisk;
    for (std::string& bytes : expected) {
      if (!c.fails && std::stoull(bytes) <= kHeldRecordBytes) bytes = "-";
    }
    EXPECT_EQ(onError.onDisk, expected);
  }
}

TEST_F(DumpSplitTest, EmptyRecordIsStillConverted) {
  Entries e{};
  e[0] = 2000;
  const Bytes first = SmallRecord(4);
  e[2] = static_cast<uint32_t>(1024 + first.size());
  e[3] = 1024;  // ... + 0: reads as empty, no record
  e[4] = 1025;  // not above the end before: an empty record
  WriteDump(e, first);
  ASSERT_EQ(Check().verdict, HeaderVerdict::kAccepted);
  EXPECT_EQ(Split(Chosen(), 1).tables, (std::vector<std::string>{RecordName(0) + ".TXT", RecordName(1) + ".TXT"}));
  EXPECT_EQ(recordFiles_, Names(2));
  EXPECT_EQ(ReadFileBytes(RecordName(0) + ".TXT"), SmallTable(4));
  EXPECT_EQ(ReadFileBytes(RecordName(1)), "");
  EXPECT_EQ(ReadFileBytes(RecordName(1) + ".TXT"), "");
}

TEST_F(DumpSplitTest, LargestNumberOfRecords) {
  std::vector<Bytes> records;
  for (int n = 0; n < 298; ++n) records.push_back(SmallRecord(n));
  const Bytes dump = BuildDump(records);
  EXPECT_EQ(dump[1 + 3 * 299 + 2], dump.size() & 0xFF);  // entry 299 ends the last
  WriteDump(dump);
  ASSERT_EQ(Check().verdict, HeaderVerdict::kAccepted);
  EXPECT_EQ(Split(Chosen(), 2).tables.size(), 298u);
  EXPECT_EQ(recordFiles_, Names(298));
  EXPECT_EQ(ReadFileBytes(RecordName(297) + ".CSV"), SmallTable(297));
  EXPECT_THROW(BuildDump(std::vector<Bytes>(299, SmallRecord(1))), std::invalid_argument);
}

TEST_F(DumpSplitTest, ChosenNameWithoutExtension) {
  const std::string folder = folder_.File("Daten.alt");
  fs::create_directory(folder);
  WriteDump(BuildDump({SmallRecord(7)}));
  ASSERT_EQ(Check().verdict, HeaderVerdict::kAccepted);
  const std::string chosen = folder + uGlobal::PathSeparator() + "Messung";
  EXPECT_EQ(Split(chosen, 2).tables, std::vector<std::string>{chosen + "000.CSV"});
  // The record file lies beside the dump; the table goes to the chosen folder.
  EXPECT_EQ(recordFiles_, std::vector<std::string>{RecordName(0)});
  EXPECT_EQ(ReadFileBytes(chosen + "000.CSV"), SmallTable(7));
}

TEST_F(DumpSplitTest, ExistingFileOfARecordNameIsOverwritten) {
  WriteFileBytes(RecordName(0), std::string(5000, 'x'));
  WriteFileBytes(RecordName(0) + ".CSV", std::string(5000, 'y'));
  WriteDump(BuildDump({SmallRecord(3)}));
  ASSERT_EQ(Check().verdict, HeaderVerdict::kAccepted);
  Split(Chosen(), 2);
  EXPECT_EQ(ReadFileBytes(RecordName(0)), AsString(SmallRecord(3)));
  EXPECT_EQ(ReadFileBytes(RecordName(0) + ".CSV"), SmallTable(3));
}

// ---- Split failures --------------------------------------------------------------------------

TEST_F(DumpSplitTest, DumpThatEndsEarly) {
  const Bytes first = SmallRecord(1);
  const Bytes second = SmallRecord(2);
  const struct {
    const char* what;
    std::size_t cutAfter;     // data bytes present
    std::size_t madeRecords;  // names in recordFiles_
    std::size_t tables;       // records converted
    std::string partial;      // the last record file's bytes
  } cases[] = {
      {"header alone", 0, 1, 0, ""},
      {"inside the second record", first.size() + 3, 2, 1, AsString(second).substr(0, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes dump = BuildDump({first, second});
    dump.resize(1024 + c.cutAfter);
    WriteDump(dump);
    recordFiles_.clear();
    ASSERT_EQ(Check().verdict, HeaderVerdict::kAccepted);
    try {
      Split(Chosen(), 2);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_STREQ(e.what(), "Versuch hinter dem Dateiende zu lesen");
    }
    EXPECT_EQ(recordFiles_, Names(static_cast<int>(c.madeRecords)));
    EXPECT_EQ(ReadFileBytes(recordFiles_.back()), c.partial);
    for (std::size_t n = 0; n < 2; ++n) {
      EXPECT_EQ(uGlobal::FileExists(RecordName(static_cast<int>(n)) + ".CSV"), n < c.tables) << n;
    }
    const DumpDescription d = DescribeDump(DumpFile());
    ASSERT_EQ(d.records.size(), c.madeRecords);
    EXPECT_TRUE(d.records.back().cut);
    EXPECT_TRUE(uGlobal::DeleteFileAt(DumpFile())) << "the dump was left open";
    for (int n = 0; n < 2; ++n) {
      fs::remove(RecordName(n));
      fs::remove(RecordName(n) + ".CSV");
    }
  }
}

TEST_F(DumpSplitTest, RecordFileOrTableThatCannotBeMade) {
  const std::string missing = folder_.File("nicht da") + uGlobal::PathSeparator();
  const struct {
    const char* what;
    std::string chosen;
    bool folderAtRecordFile;  // a folder where the record file goes, beside the dump
    std::string named;        // the file that the error names
  } cases[] = {
      {"record file", folder_.File("Messung.txt"), true, RecordName(0)},
      {"table in a folder that does not exist", missing + "Messung.txt", false, missing + "Messung000.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDump(BuildDump({SmallRecord(1), SmallRecord(2)}));
    ASSERT_EQ(Check().verdict, HeaderVerdict::kAccepted);
    if (c.folderAtRecordFile) fs::create_directory(RecordName(0));
    try {
      Split(c.chosen, 1);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Path(), c.named);
    }
    EXPECT_EQ(recordFiles_, std::vector<std::string>{RecordName(0)});
    EXPECT_TRUE(uGlobal::DeleteFileAt(DumpFile())) << "the dump was left open";
    fs::remove_all(RecordName(0));
  }
}

TEST_F(DumpSplitTest, ConversionErrorPassesThrough) {
  WriteDump(BuildDump({SmallRecord(1), Bytes{'o', 'h', 'n', 'e'}, SmallRecord(3)}));
  ASSERT_EQ(Check().verdict, HeaderVerdict::kAccepted);
  try {
    Split(Chosen(), 2);
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "Versuch hinter dem Dateiende zu lesen");
  }
  EXPECT_EQ(recordFiles_, Names(2));
  EXPECT_EQ(ReadFileBytes(RecordName(0) + ".CSV"), SmallTable(1));
  // A table appears whole or not at all: nothing of the failed record's.
  EXPECT_FALSE(uGlobal::FileExists(RecordName(1) + ".CSV"));
  EXPECT_EQ(ReadFileBytes(RecordName(1)), "ohne");
  EXPECT_FALSE(uGlobal::FileExists(RecordName(2)));
  EXPECT_TRUE(uGlobal::DeleteFileAt(DumpFile())) << "the dump was left open";
}

// ---- The walk over the records ----------------------------------------------------------------

TEST_F(DumpSplitTest, WalkCutsTheRecordsFromTheHeaderAndTheDumpsSize) {
  const auto header = [](std::initializer_list<std::pair<int, uint32_t>> set) {
    Entries e{};
    e[0] = 2000;
    for (const auto& [j, v] : set) e[j] = v;
    return ReadDumpHeader(BuildDumpHeader(e).data(), kDumpHeaderSize);
  };
  // A span as number, entry, start, end and whether it is cut.
  struct Span {
    int number;
    int entry;
    uint32_t start;
    uint32_t end;
    bool cut;
  };
  // A record is cut when its announced end lies behind the dump's end, and the walk stops with it:
  // at 1250 bytes the record announced to 1300 ends at 1250, and the one to 1400 is not listed. A
  // record that begins exactly at the dump's end is still listed, cut and without bytes. One whose
  // entry is not above its start is empty rather than cut, so the walk goes on to the next.
  const struct {
    const char* what;
    DumpHeader header;
    uint64_t dumpSize;
    std::vector<Span> spans;
  } cases[] = {
      {"records back to back", header({{2, 1100}, {3, 1300}}), 1300, {{0, 2, 1024, 1100, false}, {1, 3, 1100, 1300, false}}},
      {"empty entries and 1024 take no number", header({{2, 1024}, {4, 1100}, {9, 1300}}), 1300,
       {{0, 4, 1024, 1100, false}, {1, 9, 1100, 1300, false}}},
      {"entry 1 ends no record", header({{1, 1500}, {2, 1100}}), 1500, {{0, 2, 1024, 1100, false}}},
      {"an end not above the start is empty", header({{2, 1200}, {3, 1100}, {4, 1200}, {5, 1300}}), 1300,
       {{0, 2, 1024, 1200, false}, {1, 3, 1200, 1200, false}, {2, 4, 1200, 1200, false}, {3, 5, 1200, 1300, false}}},
      {"bytes behind the last record", header({{299, 1100}}), 5000, {{0, 299, 1024, 1100, false}}},
      {"the dump ends inside a record", header({{2, 1100}, {3, 1300}, {4, 1400}}), 1250,
       {{0, 2, 1024, 1100, false}, {1, 3, 1100, 1250, true}}},
      {"the dump ends where a record begins", header({{2, 1100}, {3, 1300}}), 1100,
       {{0, 2, 1024, 1100, false}, {1, 3, 1100, 1100, true}}},
      {"header alone", header({{2, 1100}}), 1024, {{0, 2, 1024, 1024, true}}},
      {"an empty record where the dump ends is not cut", header({{2, 1100}, {3, 1050}, {4, 1200}}), 1100,
       {{0, 2, 1024, 1100, false}, {1, 3, 1100, 1100, false}, {2, 4, 1100, 1100, true}}},
      {"a header that is not accepted", ReadDumpHeader(BuildDumpHeader({2000, 0, 1100}, 0).data(), kDumpHeaderSize), 2000,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<RecordSpan> walked = WalkRecords(c.header, c.dumpSize);
    ASSERT_EQ(walked.size(), c.spans.size());
    for (std::size_t n = 0; n < walked.size(); ++n) {
      SCOPED_TRACE(n);
      const RecordSpan& w = walked[n];
      const Span& e = c.spans[n];
      EXPECT_EQ(w.number, e.number);
      EXPECT_EQ(w.entry, e.entry);
      // entryValue keeps the raw header value even where the end differs from it: 1100 for a
      // record that is empty at 1200, or 1300 for one cut at 1250.
      EXPECT_EQ(w.entryValue, c.header.entries[static_cast<std::size_t>(e.entry)]);
      EXPECT_EQ(w.start, e.start);
      EXPECT_EQ(w.end, e.end);
      EXPECT_EQ(w.size, e.end - e.start);
      EXPECT_EQ(w.cut, e.cut);
    }
  }
}

TEST_F(DumpSplitTest, DumpCutAtEveryLengthSplitsIntoTheWholeRecordsDescribed) {
  // Records of every kind, an empty one among them, so that a cut falls in each part of one.
  const std::vector<Bytes> records = {
      SmallRecord(1),
      BuildRecord("Diag", RecordKind::kDiagnosis, {{1, 2, {3, 4}}, {1, 3, {5}}}, false, "D1\n"),
      Bytes{},
      BuildUnknownRecord("Fremd", 'Z', "abc"),
      SmallRecord(2),
  };
  const Bytes whole = BuildDump(records);
  // The diagnosis record's table in the whole dump: heading, caption, then its first row.
  WriteDump(whole);
  ASSERT_EQ(Check().verdict, HeaderVerdict::kAccepted);
  const std::string diagnosisTable = ReadFileBytes(Split(Chosen(), 2).tables.at(1));
  const std::string firstRow = diagnosisTable.substr(0, diagnosisTable.find("\r\n01:03") + 2);
  ASSERT_EQ(firstRow.rfind("Diag\r\nDatensatz: Diagnose\r\n01:02;", 0), 0u);
  for (const std::string& name : recordFiles_) {
    fs::remove(name);
    fs::remove(name + ".CSV");
  }
  for (std::size_t length = kDumpHeaderSize; length <= whole.size(); ++length) {
    SCOPED_TRACE("cut at " + std::to_string(length));
    const Bytes dump(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    const DumpDescription described = DescribeDumpBytes(dump);
    ASSERT_FALSE(described.records.empty());
    // The split ends where the description says the dump ends.
    const RecordDescription& last = described.records.back();
    const bool cut = last.cut;
    for (const RecordFileUse use : {RecordFileUse::kAlways, RecordFileUse::kOnError}) {
      SCOPED_TRACE(use == RecordFileUse::kAlways ? "always" : "on error");
      WriteDump(dump);
      ASSERT_EQ(Check().verdict, HeaderVerdict::kAccepted);
      int cutRecord = -1;
      std::vector<std::string> tables;
      try {
        tables = Split(Chosen(), 2, use).tables;
      } catch (const EDumpCut& e) {
        cutRecord = e.Record();
      }
      EXPECT_EQ(cutRecord, cut ? last.number : -1);
      ASSERT_EQ(recordFiles_.size(), described.records.size());
      if (!cut) {
        EXPECT_EQ(tables.size(), described.records.size());
      }
      for (const RecordDescription& r : described.records) {
        SCOPED_TRACE(r.number);
        const std::string name = recordFiles_[static_cast<std::size_t>(r.number)];
        // Each record file holds the bytes the description locates; the cut one what was there.
        if (use == RecordFileUse::kAlways || cut) {
          EXPECT_EQ(ReadFileBytes(name), std::string(dump.begin() + r.start, dump.begin() + r.end));
        } else {
          EXPECT_FALSE(uGlobal::FileExists(name)) << "held in memory only";
        }
        EXPECT_EQ(uGlobal::FileExists(name + ".CSV"), !r.cut);
        fs::remove(name);
        fs::remove(name + ".CSV");
      }
      // Only the diagnosis record has a row that its end marker closes: heading (5 bytes),
      // second line (3), row (8), marker (2). Cut behind that marker, its first row has a
      // table of its own, from memory as from its file.
      const std::string cutTable = CutTableFileName(Chosen(), last.number, 2);
      const bool rowWhole = cut && last.number == 1 && length - last.start >= 5 + 3 + 8 + 2;
      EXPECT_EQ(uGlobal::FileExists(cutTable), rowWhole);
      if (rowWhole) {
        EXPECT_EQ(ReadFileBytes(cutTable), firstRow);
      }
      fs::remove(cutTable);
    }
  }
}

// ---- Description -----------------------------------------------------------------------------

TEST_F(DumpSplitTest, DescriptionOfRecords) {
  const Bytes device = BuildRecord("Gerät", RecordKind::kDevice, {{1, 2, {3}}, {1, 3, {4, 5}}});
  const Bytes diagnosis = BuildRecord("Diag", RecordKind::kDiagnosis, {{1, 2, {3}}}, false, "D1\n");
  const Bytes unknown = BuildUnknownRecord("Fremd", 'Z', "abc");
  const Bytes dump = BuildDump({device, diagnosis, unknown});
  const DumpDescription d = DescribeDumpBytes(dump);
  ASSERT_EQ(d.verdict, HeaderVerdict::kAccepted);
  ASSERT_EQ(d.records.size(), 3u);
  EXPECT_EQ(d.records[0].kind, RecordKind::kDevice);
  EXPECT_EQ(d.records[0].rows, 2u);
  EXPECT_EQ(d.records[0].start, 1024u);
  EXPECT_EQ(d.records[0].size, device.size());
  EXPECT_EQ(AsString(d.records[0].heading), "Gerät\n");
  EXPECT_EQ(d.records[1].kind, RecordKind::kDiagnosis);
  // Record 1 ends at entry 3, since entries 0 and 1 are passed over. Start and end count from the
  // beginning of the dump, so the first start is 1024 and the last end is the dump's size.
  EXPECT_EQ(d.records[1].entry, 3);
  EXPECT_EQ(d.records[1].rows, 1u);
  EXPECT_EQ(d.records[1].dataPartSize, 6u);
  EXPECT_EQ(d.records[2].kind, RecordKind::kUnknown);
  EXPECT_EQ(d.records[2].typeByte, 'Z');
  EXPECT_EQ(d.records[2].end, dump.size());
  for (const auto& r : d.records) EXPECT_EQ(r.problem, "") << r.number;

  // 22 values in a row are one more than the 21 device decimals set by the fixture. The
  // description does not throw for such a record: it notes the problem and goes on, so the second
  // record's different problem is reported too.
  const Bytes tooMany = BuildRecord("X", RecordKind::kDevice, {{1, 2, std::vector<uint16_t>(22, 1)}});
  const DumpDescription bad = DescribeDumpBytes(BuildDump({tooMany, Bytes{'x'}}));
  ASSERT_EQ(bad.records.size(), 2u);
  EXPECT_EQ(bad.records[0].problem, "Fehler bei Bereichsprüfung");
  EXPECT_EQ(bad.records[1].problem, "Versuch hinter dem Dateiende zu lesen");
}

}  // namespace
}  // namespace uZRControl
