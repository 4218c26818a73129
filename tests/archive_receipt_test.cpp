// The archive in the order of receipt, whatever the clock says, and its entries' files going
// together; a kept job folder goes only when the archive's dump, read again, has its digest;
// no copy of a dump that the user still has outlives a failed conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "dump_archive.h"
#include "dump_builder.h"
#include "process_routines.h"
#include "sandbox.h"
#include "scripted_port.h"
#include "uZRControl.h"

namespace uZRControl {
namespace {

namespace fs = std::filesystem;
using zrtest::AsString;
using zrtest::ReadFileBytes;
using zrtest::SmallRecord;
using zrtest::WriteFileBytes;

class ArchiveReceipt : public zrtest::Sandbox {
 protected:
  // Stores a dump of one record n as a new entry of the archive.
  ArchiveEntry Store(int n, int32_t keep = 0) {
    const std::string file = folder_.File("d" + std::to_string(n) + ".bin");
    WriteFileBytes(file, BuildDump({SmallRecord(n)}));
    ArchiveSidecar sidecar;
    sidecar.port = "COM1";
    return StoreInArchive(archive_.Path(), file, sidecar, keep);
  }
  // Renames an entry's files as if the clock had stood at stamp when it was stored.
  ArchiveEntry Restamp(const ArchiveEntry& entry, const std::string& stamp) {
    const std::string name = stamp + "-COM1";
    for (const char* ext : {".dat", ".json", ".html"}) {
      const std::string from = archive_.File(entry.name + ext);
      if (fs::exists(uGlobal::PathOf(from))) fs::rename(uGlobal::PathOf(from), uGlobal::PathOf(archive_.File(name + ext)));
    }
    return ArchiveEntry{name, archive_.File(name + ".dat"), archive_.File(name + ".json")};
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const ArchiveEntry& entry : ListArchive(archive_.Path())) names.push_back(entry.name);
    return names;
  }
  static std::string ReportOf(const ArchiveEntry& entry) {
    return entry.dumpFile.substr(0, entry.dumpFile.size() - 4) + ".html";
  }
};

TEST_F(ArchiveReceipt, TheOrderOfReceiptHoldsWhateverTheClockSaid) {
  // The first dump came while the clock stood a year ahead; then the clock was set right.
  const ArchiveEntry first = Restamp(Store(1), "20991231-235959");
  const ArchiveEntry second = Store(2);
  EXPECT_EQ(Names(), (std::vector<std::string>{second.name, first.name})) << "the dump received last is the newest";

  // The newest dump is the one received last.
  const JobResult newest = ConvertStoredDump(1, 9600, folder_.File("N.txt"), 1);
  EXPECT_EQ(newest.dumpFile, second.dumpFile);

  // The cap removes the oldest received, never the one received last, and the archive stays
  // within it.
  const ArchiveEntry third = Store(3, 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{third.name, second.name}));
  EXPECT_FALSE(fs::exists(uGlobal::PathOf(first.dumpFile)));
  const ArchiveEntry fourth = Restamp(Store(4, 2), "20000101-000000");
  Store(5, 2);
  EXPECT_EQ(Names().size(), 2u);
  EXPECT_EQ(Names()[1], fourth.name) << "received before the fifth, though its name says 2000";
}

TEST_F(ArchiveReceipt, AnEntrysFilesGoTogether) {
  // report --archive --all writes a report beside each dump.
  const ArchiveEntry removed = Store(1);
  const ArchiveEntry capped = Store(2);
  for (const ArchiveEntry& entry : {removed, capped}) WriteFileBytes(ReportOf(entry), std::string(5000, 'r'));
  EXPECT_TRUE(RemoveFromArchive(removed));
  EXPECT_FALSE(fs::exists(uGlobal::PathOf(ReportOf(removed))));
  EXPECT_FALSE(fs::exists(uGlobal::PathOf(removed.sidecarFile)));
  Store(3, 1);
  for (const std::string& file : {capped.dumpFile, capped.sidecarFile, ReportOf(capped)}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(fs::exists(uGlobal::PathOf(file)));
  }
  // Nothing but the newest entry's files is left.
  std::vector<std::string> left;
  for (const auto& file : fs::directory_iterator(uGlobal::PathOf(archive_.Path()))) {
    const std::string name = uGlobal::Utf8Of(file.path().filename());
    if (name[0] != '.') left.push_back(name);
  }
  EXPECT_EQ(left.size(), 2u);
}

TEST_F(ArchiveReceipt, AKeptFolderGoesOnlyWhenTheArchivedDumpIsReadAgain) {
  // Two old folders kept after errors, each holding the dump an entry's sidecar names; the
  // archive's copy of the second no longer has those bytes (its sidecar's word alone says so).
  const auto twoDaysAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
  const ArchiveEntry good = Store(1);
  const ArchiveEntry changed = Store(2);
  const std::string changedBytes = ReadFileBytes(changed.dumpFile);
  fs::permissions(uGlobal::PathOf(changed.dumpFile), fs::perms::owner_read | fs::perms::owner_write);
  WriteFileBytes(changed.dumpFile, std::string("not the dump any more"));
  const struct {
    const char* name;
    std::string dump;
    bool stays;
  } cases[] = {
      {"job-000000000001", ReadFileBytes(good.dumpFile), false},
      {"job-000000000002", changedBytes, true},
  };
  for (const auto& c : cases) {
    const std::string folder = folder_.File(c.name);
    fs::create_directory(uGlobal::PathOf(folder));
    WriteFileBytes(folder + "/LUPTEMP.DAT", c.dump);
    fs::last_write_time(uGlobal::PathOf(folder + "/LUPTEMP.DAT"), twoDaysAgo);
    std::error_code ec;
    fs::last_write_time(uGlobal::PathOf(folder), twoDaysAgo, ec);
    if (ec) GTEST_SKIP() << "a folder's time cannot be set here (wine): " << ec.message();
  }
  // The next readout looks at them before it waits for the logger (who sends nothing here).
  UseFakeClock();
  zrtest::PortScript script(clock_, {});
  script.InstallOpener();
  EXPECT_EQ(ReadOutZuzazo(1, 9600, folder_.File("N.txt"), 1).outcome, JobOutcome::kTimeOut);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(uGlobal::PathOf(folder_.File(c.name))), c.stays);
  }
}

TEST_F(ArchiveReceipt, AFailedConversionKeepsNoCopyOfTheUsersDump) {
  // A mistyped output folder: the conversion fails at the first table.
  const Bytes dump = BuildDump({SmallRecord(1), SmallRecord(2)});
  const std::string given = folder_.File("given.dat");
  WriteFileBytes(given, dump);
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_THROW(ConvertFile(given, folder_.File("no such folder/M.txt"), 1), uGlobal::Error);
  }
  // No file of the scratch folder holds the dump's bytes but the user's own.
  for (const auto& file : fs::recursive_directory_iterator(uGlobal::PathOf(folder_.Path()))) {
    if (!file.is_regular_file() || file.path() == uGlobal::PathOf(given)) continue;
    SCOPED_TRACE(uGlobal::Utf8Of(file.path()));
    EXPECT_NE(ReadFileBytes(uGlobal::Utf8Of(file.path())), AsString(dump));
  }
  EXPECT_EQ(ReadFileBytes(given), AsString(dump));
}

}  // namespace
}  // namespace uZRControl
