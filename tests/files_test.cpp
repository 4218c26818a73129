// Tests of the buffered files: reads in pieces of every size and a seek back to the start,
// from a file and from memory; a dump file given to a job, shared or copied.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files.h"
#include "sandbox.h"

namespace uGlobal {
namespace {

namespace fs = std::filesystem;
using zrtest::ReadFileBytes;
using zrtest::WriteFileBytes;

class FilesTest : public zrtest::Sandbox {};

TEST(PathParts, FolderAndNameAtTheLastSeparatorOfAnyKind) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"C:\\Daten\\Messung.txt", "C:\\Daten\\", "Messung.txt"},
      {"/data/run.2/Messung", "/data/run.2/", "Messung"},
      {"C:Messung.txt", "C:", "Messung.txt"},
      {"D:/mixed\\sep/M000.TXT", "D:/mixed\\sep/", "M000.TXT"},
      {"Messung.txt", "", "Messung.txt"},
      {"/", "/", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderPart(c.path), c.folder);
    EXPECT_EQ(FileNamePart(c.path), c.name);
  }
}

// Bytes that differ from place to place, so a piece read from the wrong place shows.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

TEST_F(FilesTest, ReadsInPiecesOfEverySizeGiveTheFileInOrder) {
  // Pieces smaller, as large as and larger than the buffer (65536 bytes), in turn with a seek
  // back to the start (0 stands for it): what was read must be the file's bytes from there.
  const std::string bytes = Pattern(300000);
  const std::string path = folder_.File("pieces.bin");
  WriteFileBytes(path, bytes);
  const struct {
    const char* what;
    std::vector<std::size_t> pieces;
  } cases[] = {
      {"one large piece", {300000}},
      {"small pieces", {1, 10, 1000, 65535, 2}},
      {"a piece of the buffer's size after a small one", {100, 65536, 65536, 200000}},
      {"back to the start while the buffer holds it", {5, 0, 70000}},
      {"back to the start after a large piece", {70000, 0, 3, 0, 100000}},
      {"back to the start after the first buffer and a large piece", {5, 65531, 70000, 0, 100000}},
      {"beyond the end", {299990, 100}},
  };
  for (const bool inMemory : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (inMemory ? ", in memory" : ", from the file"));
      InputFile in = inMemory ? InputFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())
                              : InputFile(path);
      EXPECT_EQ(in.Size(), static_cast<int64_t>(bytes.size()));
      std::size_t at = 0;
      for (const std::size_t piece : c.pieces) {
        if (piece == 0) {
          in.SeekToStart();
          at = 0;
          EXPECT_EQ(in.ReadByte(), static_cast<uint8_t>(bytes[0]));
          at = 1;
          continue;
        }
        std::string got(piece, '\0');
        const std::size_t count = in.Read(reinterpret_cast<uint8_t*>(got.data()), piece);
        ASSERT_EQ(count, std::min(piece, bytes.size() - at));
        EXPECT_TRUE(got.compare(0, count, bytes, at, count) == 0) << "piece of " << piece << " from " << at;
        at += count;
      }
      in.Close();
    }
  }
}

TEST_F(FilesTest, ReadingPastTheEndOfBytesInMemoryNamesTheirFile) {
  const std::string bytes = "abc";
  InputFile in("/so/heisst/sie", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  for (int i = 0; i < 3; ++i) in.ReadByte();
  try {
    in.ReadByte();
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Code(), EInOutError::kReadPastEnd);
    EXPECT_EQ(e.Path(), "/so/heisst/sie");
  }
}

TEST_F(FilesTest, SharedDumpIsTheGivenFileUnchangedOrABoundedCopy) {
  const std::string bytes = Pattern(5000);
  const std::string given = folder_.File("given.dat");
  WriteFileBytes(given, bytes);
  // A link, where the system lets the user make one.
  const std::string link = folder_.File("link.dat");
  std::error_code noLink;
  fs::create_symlink(given, link, noLink);
  const struct {
    const char* what;
    std::string from;
    uint64_t bound;
    std::string taken;
    bool cut;
  } cases[] = {
      {"a file within the bound", given, 5000, bytes, false},
      {"a link to it", link, 5000, bytes, false},
      {"a file beyond the bound", given, 4096, bytes.substr(0, 4096), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.from == link && noLink) continue;
    const std::string to = folder_.File("job.dat");
    bool cut = !c.cut;
    EXPECT_EQ(ShareBounded(c.from, to, c.bound, &cut).size, c.taken.size());
    EXPECT_EQ(cut, c.cut);
    EXPECT_EQ(ReadFileBytes(to), c.taken);
    EXPECT_FALSE(fs::is_symlink(to)) << "the job's name is no link to follow";
    // Made a file of its own, it can be written without touching the given one.
    EXPECT_TRUE(UnshareFile(to));
    EXPECT_EQ(ReadFileBytes(to), c.taken);
    WriteFileBytes(to, std::string("overwritten"));
    EXPECT_TRUE(DeleteFileAt(to));
    EXPECT_EQ(ReadFileBytes(given), bytes) << "the given file stays as it was";
    EXPECT_EQ(fs::hard_link_count(given), 1u) << "and has no other name left";
  }
  // A name that is taken is never replaced.
  WriteFileBytes(folder_.File("taken.dat"), std::string("mine"));
  EXPECT_THROW(ShareBounded(given, folder_.File("taken.dat"), 5000, nullptr), EInOutError);
  EXPECT_EQ(ReadFileBytes(folder_.File("taken.dat")), "mine");
}

TEST_F(FilesTest, ANewNameIsGivenOnlyWhenFree) {
  WriteFileBytes(folder_.File("new"), std::string("new"));
  WriteFileBytes(folder_.File("taken"), std::string("older"));
  fs::create_directory(folder_.File("folder"));
  EXPECT_EQ(RenameFileNew(folder_.File("new"), folder_.File("taken")), NewName::kTaken);
  EXPECT_EQ(RenameFileNew(folder_.File("new"), folder_.File("folder")), NewName::kTaken);
  EXPECT_EQ(ReadFileBytes(folder_.File("taken")), "older");
  EXPECT_EQ(ReadFileBytes(folder_.File("new")), "new") << "the file keeps its name";
  EXPECT_EQ(RenameFileNew(folder_.File("new"), folder_.File("free")), NewName::kGiven);
  EXPECT_EQ(ReadFileBytes(folder_.File("free")), "new");
  EXPECT_FALSE(FileExists(folder_.File("new")));
  int osError = 0;
  EXPECT_EQ(RenameFileNew(folder_.File("gone"), folder_.File("other"), &osError), NewName::kFailed);
  EXPECT_NE(osError, 0);
}

TEST_F(FilesTest, TheNullDeviceIsWrittenThroughNeverReplaced) {
  // The platform's null device: a report sent there by name is simply dropped.
  const std::string device = PathSeparator() == '/' ? "/dev/null" : "NUL";
  WriteFileWhole(
      device, 4096, true, [](OutputFile& out) { out.Write(std::string(100000, 'x')); }, OutputName::kGiven);
  std::error_code ec;
  EXPECT_FALSE(fs::is_regular_file(fs::path(device), ec)) << device;
}

TEST_F(FilesTest, ANameTheProgramMadeNeverReachesADevice) {
  // A table or workbook name may be a device's on any system (a link to one, NUL). Such a
  // name is refused before a byte is written.
  const std::vector<std::string> devices = {PathSeparator() == '/' ? "/dev/null" : "NUL"};
  for (const std::string& device : devices) {
    SCOPED_TRACE(device);
    bool written = false;
    try {
      WriteFileWhole(device, 4096, true, [&written](OutputFile& out) {
        written = true;
        out.Write(std::string("x"));
      });
      ADD_FAILURE() << "a device took a file of a name the program made";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Code(), EInOutError::kAccessDenied);
      EXPECT_EQ(e.Path(), device);
    }
    EXPECT_FALSE(written);
  }
  EXPECT_TRUE(fs::is_empty(PathOf(folder_.Path()))) << "no temporary file stays";
}

}  // namespace
}  // namespace uGlobal
