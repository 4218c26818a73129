// Tests of the dump archive's sidecars: what is written reads back, and a sidecar that is
// damaged or edited by hand leaves the entry listed with its dump's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "dump_archive.h"
#include "sandbox.h"
#include "sha256.h"

namespace uZRControl {
namespace {

class DumpArchiveTest : public zrtest::Sandbox {
 protected:
  // An entry made by hand: a dump of size bytes and the sidecar text given.
  ArchiveEntry Entry(std::size_t size, const std::string& sidecar) {
    zrtest::WriteFileBytes(archive_.File("20260101-000000-COM1.dat"), std::string(size, 'd'));
    zrtest::WriteFileBytes(archive_.File("20260101-000000-COM1.json"), sidecar);
    const auto entry = FindArchiveEntry(ArchiveFolder(), "20260101-000000-COM1");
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
  EXPECT_EQ(ListArchive(ArchiveFolder()).size(), 1u);
}

TEST_F(DumpArchiveTest, UnicodeEscapesBecomeUtf8) {
  const struct {
    const char* what;
    std::string escaped;
    std::string port;
  } cases[] = {
      {"one, two and three bytes", "\\u0041\\u00e4\\u20AC", "A\xC3\xA4\xE2\x82\xAC"},
      {"a pair of halves: four bytes", "\\uD83D\\uDE00", "\xF0\x9F\x98\x80"},
      {"a first half alone", "\\uD83Dx", "\xEF\xBF\xBDx"},
      {"a second half alone", "\\uDE00", "\xEF\xBF\xBD"},
      {"a first half before another escape", "\\uD83D\\u0041", "\xEF\xBF\xBD" "A"},
      {"backspace and form feed", "\\b\\f\\/", "\b\f/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ArchiveSidecar read = LoadSidecar(Entry(10, "{\"port\": \"" + c.escaped + "\"}"));
    EXPECT_EQ(read.port, c.port);
  }
}

// True for text that is valid UTF-8 throughout.
bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > text.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

TEST_F(DumpArchiveTest, SidecarIsValidJsonForAnyBytesInItsNames) {
  // A device's or a file's name may hold bytes that are no UTF-8; the sidecar stays a JSON
  // document, and each such byte reads back as the replacement character.
  ArchiveSidecar written;
  written.port = std::string("/dev/tty\xE4\x01\"\xFF\\", 13);
  written.tables = {"/daten/M\xFC" "000.TXT"};
  written.settings = {{"SaveDialog/LastFile", "C:\\\x81.txt"}};
  const std::string json = SidecarJson(written);
  EXPECT_TRUE(IsUtf8(json)) << json;
  const ArchiveSidecar read = LoadSidecar(Entry(10, json));
  EXPECT_EQ(read.port, "/dev/tty\xEF\xBF\xBD\x01\"\xEF\xBF\xBD\\");
  EXPECT_EQ(read.tables, std::vector<std::string>{"/daten/M\xEF\xBF\xBD" "000.TXT"});
  ASSERT_EQ(read.settings.size(), 1u);
  EXPECT_EQ(read.settings[0].second, "C:\\\xEF\xBF\xBD.txt");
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
  for (const ArchiveEntry& entry : ListArchive(ArchiveFolder())) listed.push_back(entry.name);
  EXPECT_EQ(listed, (std::vector<std::string>{stored[2], stored[1], stored[0], older}));
}

TEST_F(DumpArchiveTest, ReadoutsAtOnceOnPortsOfOneNamePartEachKeepAnEntry) {
  // Ports whose devices differ only in characters the entry's name drops: both reduce to
  // "ttyUSB0", and runs at once on them store in the same second.
  const std::vector<std::string> ports = {"/dev/ttyUSB0", "/dev/tty-USB0", "/dev/tty.USB0", "/dev/ttyUSB_0"};
  constexpr int kEach = 4;
  std::vector<std::string> dumps;
  for (std::size_t p = 0; p < ports.size(); ++p) {
    for (int i = 0; i < kEach; ++i) {
      dumps.push_back(std::string(100 + p * kEach + i, static_cast<char>('a' + p)));
      zrtest::WriteFileBytes(folder_.File("in" + std::to_string(dumps.size())), dumps.back());
    }
  }
  std::vector<std::thread> runs;
  std::vector<std::string> errors(dumps.size());
  for (std::size_t k = 0; k < dumps.size(); ++k) {
    runs.emplace_back([&, k] {
      try {
        ArchiveSidecar sidecar;
        sidecar.port = ports[k / kEach];
        sidecar.outcome = "run " + std::to_string(k);
        StoreInArchive(ArchiveFolder(), folder_.File("in" + std::to_string(k + 1)), sidecar, 0);
      } catch (const std::exception& e) {
        errors[k] = e.what();
      }
    });
  }
  for (std::thread& run : runs) run.join();
  EXPECT_EQ(errors, std::vector<std::string>(dumps.size()));

  // Every dump is there once, and each sidecar describes the dump beside it.
  const std::vector<ArchiveEntry> entries = ListArchive(ArchiveFolder());
  ASSERT_EQ(entries.size(), dumps.size());
  std::vector<bool> seen(dumps.size());
  for (const ArchiveEntry& entry : entries) {
    SCOPED_TRACE(entry.name);
    const ArchiveSidecar sidecar = LoadSidecar(entry);
    const std::size_t k = std::stoul(sidecar.outcome.substr(4));
    ASSERT_LT(k, dumps.size());
    EXPECT_FALSE(seen[k]);
    seen[k] = true;
    EXPECT_EQ(zrtest::ReadFileBytes(entry.dumpFile), dumps[k]);
    EXPECT_EQ(sidecar.port, ports[k / kEach]);
    EXPECT_EQ(sidecar.sha256, uGlobal::Sha256::HexOf(reinterpret_cast<const uint8_t*>(dumps[k].data()), dumps[k].size()));
  }
}

TEST_F(DumpArchiveTest, ANameThatIsTakenIsNeverReplaced) {
  // Whatever holds an entry's name, in this second or the next: a dump of another run, a
  // link, a folder.
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  for (const auto second : {now, now + std::chrono::seconds(1)}) {
    const auto day = std::chrono::floor<std::chrono::days>(second);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss<std::chrono::seconds> time{second - day};
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02ld%02ld%02ld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    zrtest::WriteFileBytes(archive_.File(std::string(stamp) + "-COM3.dat"), std::string("older"));
    std::filesystem::create_directory(archive_.File(std::string(stamp) + "-COM3-2.dat"));
  }
  zrtest::WriteFileBytes(folder_.File("new.bin"), std::string("newer"));
  ArchiveSidecar sidecar;
  sidecar.port = "COM3";
  const ArchiveEntry entry = StoreInArchive(ArchiveFolder(), folder_.File("new.bin"), sidecar, 0);
  EXPECT_EQ(entry.name.substr(15), "-COM3-3");
  EXPECT_EQ(zrtest::ReadFileBytes(entry.dumpFile), "newer");
  for (const ArchiveEntry& other : ListArchive(ArchiveFolder())) {
    if (other.name != entry.name) {
      EXPECT_EQ(zrtest::ReadFileBytes(other.dumpFile), "older") << other.name;
    }
  }
}

TEST_F(DumpArchiveTest, ASidecarUpdateAfterAnotherRunsCapLeavesNoOrphan) {
  // Archiv/Anzahl 1: run A stores its dump, run B stores its own and its cap removes A's; then
  // A, done converting, updates its sidecar.
  zrtest::WriteFileBytes(folder_.File("a.bin"), std::string("aaaa"));
  zrtest::WriteFileBytes(folder_.File("b.bin"), std::string("bbbb"));
  const ArchiveEntry a = StoreInArchive(ArchiveFolder(), folder_.File("a.bin"), ArchiveSidecar{}, 1);
  const ArchiveEntry b = StoreInArchive(ArchiveFolder(), folder_.File("b.bin"), ArchiveSidecar{}, 1);
  ASSERT_FALSE(uGlobal::FileExists(a.dumpFile));
  ArchiveSidecar converted = LoadSidecar(a);
  converted.outcome = "converted";
  UpdateSidecar(a, converted);

  EXPECT_FALSE(uGlobal::FileExists(a.sidecarFile));
  std::vector<std::string> files;
  for (const auto& file : std::filesystem::directory_iterator(archive_.Path())) {
    const std::string name = file.path().filename().string();
    if (name != ".lock") files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{b.name + ".dat", b.name + ".json"}));
}

TEST_F(DumpArchiveTest, ANumberStaysWithTheEntryTheListGaveIt) {
  zrtest::WriteFileBytes(folder_.File("d.bin"), std::string("dump"));
  const ArchiveEntry older = StoreInArchive(ArchiveFolder(), folder_.File("d.bin"), ArchiveSidecar{}, 0);
  const ArchiveEntry newer = StoreInArchive(ArchiveFolder(), folder_.File("d.bin"), ArchiveSidecar{}, 0);
  EXPECT_EQ(FindArchiveEntry(ArchiveFolder(), "1")->name, newer.name) << "before any list: newest first";
  RememberListed(ArchiveFolder(), ListArchive(ArchiveFolder()));  // 1 newer, 2 older

  // Another readout stores a dump, and another run removes the entry listed as 1.
  const ArchiveEntry newest = StoreInArchive(ArchiveFolder(), folder_.File("d.bin"), ArchiveSidecar{}, 0);
  EXPECT_EQ(FindArchiveEntry(ArchiveFolder(), "2")->name, older.name);
  ASSERT_TRUE(RemoveFromArchive(newer));
  EXPECT_FALSE(FindArchiveEntry(ArchiveFolder(), "1").has_value()) << "the entry listed as 1 has gone";
  EXPECT_EQ(FindArchiveEntry(ArchiveFolder(), "2")->name, older.name);
  EXPECT_FALSE(FindArchiveEntry(ArchiveFolder(), "3").has_value());
  EXPECT_EQ(FindArchiveEntry(ArchiveFolder(), newest.name)->name, newest.name) << "names find what numbers do not";
}

}  // namespace
}  // namespace uZRControl
