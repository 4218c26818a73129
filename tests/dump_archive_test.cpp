// Tests of the dump archive's sidecars: what is written reads back, and a sidecar that is
// damaged or edited by hand leaves the entry listed with its dump's size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dump_archive.h"
#include "sandbox.h"

namespace uZRControl {
namespace {

class DumpArchiveTest : public zrtest::Sandbox {
 protected:
  // An entry made by hand: a dump of size bytes and the sidecar text given.
  ArchiveEntry Entry(std::size_t size, const std::string& sidecar) {
    zrtest::WriteFileBytes(archive_.File("20260101-000000-COM1.dat"), std::string(size, 'd'));
    zrtest::WriteFileBytes(archive_.File("20260101-000000-COM1.json"), sidecar);
    const auto entry = FindArchiveEntry("20260101-000000-COM1");
    EXPECT_TRUE(entry.has_value());
    return entry.value_or(ArchiveEntry{});
  }
};

TEST_F(DumpArchiveTest, SidecarReadsBackAsWritten) {
  ArchiveSidecar written;
  written.time = "2026-12-16T03:15:00Z";
  written.port = "\\\\.\\COM3";
  written.baud = 115200;
  written.size = 5000;
  written.sha256 = std::string(64, 'a');
  written.verdict = "header byte 0 is 0";
  written.outcome = "error: \"Datei\"\tnicht gefunden\r\n\x01";  // quotes, controls
  written.tables = {"C:\\Daten\\Gerät 1\\M000.TXT", "/daten/ünter/M001.CSV"};
  written.settings = {{"Format/Trennzeichen", "\t"}, {"Format/Dezimalzeichen", "€"}};
  const ArchiveEntry entry = Entry(5000, SidecarJson(written));

  const ArchiveSidecar read = LoadSidecar(entry);
  EXPECT_EQ(read.time, written.time);
  EXPECT_EQ(read.port, written.port);
  EXPECT_EQ(read.baud, written.baud);
  EXPECT_EQ(read.size, written.size);
  EXPECT_EQ(read.sha256, written.sha256);
  EXPECT_EQ(read.verdict, written.verdict);
  EXPECT_EQ(read.outcome, written.outcome);
  EXPECT_EQ(read.tables, written.tables);
  EXPECT_EQ(read.settings, written.settings);
}

TEST_F(DumpArchiveTest, DamagedSidecarGivesTheDumpsSizeAlone) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"cut short", "{\n  \"time\": \"2026-12-16T03:15:00Z\",\n  \"port\": \"CO"},
      {"no JSON", "Messung vom Mai"},
      {"an escape with letters that are no hexadecimal digits", "{\"port\": \"\\uZZZZ\"}"},
      {"an escape cut short", "{\"port\": \"\\u12"},
      {"an escape with a sign", "{\"port\": \"\\u-1ff\"}"},
      {"a size that is no number", "{\"size\": \"groß\"}"},
      {"a name the sidecar does not have", "{\"farbe\": \"rot\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ArchiveSidecar read = LoadSidecar(Entry(1234, c.text));
    EXPECT_EQ(read.size, 1234u);
    EXPECT_EQ(read.port, "");
    EXPECT_EQ(read.verdict, "");
    EXPECT_TRUE(read.tables.empty());
  }
  // The listing takes such an entry as any other.
  EXPECT_EQ(ListArchive().size(), 1u);
}

TEST_F(DumpArchiveTest, UnicodeEscapesBecomeUtf8) {
  const ArchiveSidecar read = LoadSidecar(Entry(10, "{\"port\": \"\\u0041\\u00e4\\u20AC\"}"));
  EXPECT_EQ(read.port, "A\xC3\xA4\xE2\x82\xAC");
}

TEST_F(DumpArchiveTest, NewestFirstAlsoWhereTheFileSystemKeepsWholeSeconds) {
  // Three dumps of one second and port, stored in this order, and one of a second before;
  // all with the same time written, as a file system that keeps whole seconds gives them.
  const std::vector<std::string> stored = {"20260101-120000-COM1", "20260101-120000-COM1-2",
                                           "20260101-120000-COM1-10"};
  const std::string older = "20260101-115959-COM1";
  const auto written = std::filesystem::file_time_type::clock::now();
  for (const std::string& name : {older, stored[0], stored[1], stored[2]}) {
    zrtest::WriteFileBytes(archive_.File(name + ".dat"), std::string("d"));
    std::filesystem::last_write_time(archive_.File(name + ".dat"), written);
  }
  std::vector<std::string> listed;
  for (const ArchiveEntry& entry : ListArchive()) listed.push_back(entry.name);
  EXPECT_EQ(listed, (std::vector<std::string>{stored[2], stored[1], stored[0], older}));
}

}  // namespace
}  // namespace uZRControl
