// No output of ours goes over a file of the archive or of a job folder, whatever names it: the
// report, the summary, the overview, the tables and the workbook, each named directly, through "..", through
// a link, or spelled otherwise; and the archive's dumps are read-only on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dump_archive.h"
#include "process_routines.h"
#include "report.h"
#include "sandbox.h"
#include "summary_pdf.h"
#include "uZRControl.h"

namespace uZRControl {
namespace {

namespace fs = std::filesystem;
using zrtest::ReadFileBytes;
using zrtest::WriteFileBytes;

// Every file below folder with its bytes, to tell that nothing changed.
std::vector<std::pair<std::string, std::string>> Contents(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& item : fs::recursive_directory_iterator(uGlobal::PathOf(folder))) {
    if (item.is_regular_file()) files.emplace_back(uGlobal::Utf8Of(item.path()), ReadFileBytes(item.path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

class ArchiveTargets : public zrtest::Sandbox {
 protected:
  ArchiveTargets() {
    dump_ = BuildDump({zrtest::SmallRecord(0), zrtest::SmallRecord(1)});
    WriteFileBytes(folder_.File("given.dat"), dump_);
    ArchiveSidecar sidecar;
    sidecar.port = "COM1";
    entry_ = StoreInArchive(ArchiveFolder(), folder_.File("given.dat"), sidecar, 0);
    job_.emplace();
    WriteFileBytes(job_->DumpFile(), dump_);
    // The folders a run is handed, which are not the process's.
    handedEntry_ = StoreInArchive(handedArchive_.Path(), folder_.File("given.dat"), sidecar, 0);
    handedJob_.emplace(handedJobs_.Path());
    WriteFileBytes(handedJob_->DumpFile(), dump_);
  }

  Bytes dump_;
  ArchiveEntry entry_;
  std::optional<uGlobal::JobFolder> job_;
  zrtest::TempFolder handedArchive_;
  zrtest::TempFolder handedJobs_;
  ArchiveEntry handedEntry_;
  std::optional<uGlobal::JobFolder> handedJob_;
};

TEST_F(ArchiveTargets, NoOutputGoesOverAFileOfTheArchiveOrOfAJobFolder) {
  const bool windows = uGlobal::PathSeparator() == '\\';
  const char sep = uGlobal::PathSeparator();
  // A folder named in another way: through "..", through a link to it, another spelling.
  struct Way {
    const char* what;
    std::function<std::string(const std::string& folder)> name;  // "" where the system has no such way
  };
  const std::vector<Way> ways = {
      {"directly", [](const std::string& f) { return f; }},
      {"through ..",
       [&](const std::string& f) { return f + sep + ".." + sep + uGlobal::FileNamePart(f); }},
      {"through a link to the folder",
       [&](const std::string& f) {
         const std::string link = folder_.File("link-" + uGlobal::FileNamePart(f));
         std::error_code ec;
         if (!fs::exists(fs::symlink_status(uGlobal::PathOf(link)))) fs::create_directory_symlink(uGlobal::PathOf(f), uGlobal::PathOf(link), ec);
         return ec ? std::string() : link;
       }},
      {"spelled otherwise",
       [&](const std::string& f) {
         // Windows: the same folder in capitals; elsewhere a "." on the way.
         if (!windows) return uGlobal::FolderPart(f) + "." + sep + uGlobal::FileNamePart(f);
         std::string upper = f;
         for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         return upper;
       }},
  };
  // The archive and the job folders an output is handed ("" each: the process's).
  struct Handed {
    std::string archive;
    std::string jobs;
  };
  // What could be hit: an entry's dump and sidecar, and the files of a job folder, of the
  // process's folders and of those handed to the output instead.
  struct Place {
    const char* what;
    std::string folder;
    std::string name;  // the file's name in it, for the outputs that are named whole
    Handed handed;
  };
  const Handed handed{handedArchive_.Path(), handedJobs_.Path()};
  const std::vector<Place> places = {
      {"the entry's dump", archive_.Path(), entry_.name + ".dat", {}},
      {"the entry's sidecar", archive_.Path(), entry_.name + ".json", {}},
      {"a job folder's dump", job_->Path(), "LUPTEMP.DAT", {}},
      {"the handed archive's entry's dump", handedArchive_.Path(), handedEntry_.name + ".dat", handed},
      {"the handed archive's entry's sidecar", handedArchive_.Path(), handedEntry_.name + ".json", handed},
      {"a handed job folder's dump", handedJob_->Path(), "LUPTEMP.DAT", handed},
  };
  // Each output of ours, handed folders, written under a name in folder (name: for report and
  // overview).
  struct Output {
    const char* what;
    std::function<void(const std::string& folder, const std::string& name, const Handed& handed)> write;
  };
  const auto reportOf = [&](const Handed& h) {
    ReportInput input;
    input.dump = ReportDump::FromBytes(dump_);
    input.name = "given.dat";
    input.archiveFolder = h.archive;
    input.jobFolders = h.jobs;
    return input;
  };
  const auto convert = [&](const std::string& name, uint8_t filterIndex, const Handed& h) {
    JobContext context = JobContextFor(name, filterIndex);
    if (!h.archive.empty()) context.archiveFolder = h.archive;
    if (!h.jobs.empty()) context.jobFolders = h.jobs;
    RunJob(context, [&](const JobContext& c) { return ConvertDump(c, folder_.File("given.dat")); });
  };
  const std::vector<Output> outputs = {
      {"the report",
       [&](const std::string& f, const std::string& name, const Handed& h) { WriteReport(reportOf(h), f + sep + name); }},
      {"the summary",
       [&](const std::string& f, const std::string& name, const Handed& h) {
         WriteReportPdf(reportOf(h), f + sep + name);
       }},
      {"the overview",
       [&](const std::string& f, const std::string& name, const Handed& h) {
         WriteArchiveOverview(f + sep + name, ArchiveReports::kNone, ProcessTableSettings(), 1, h.archive, h.jobs);
       }},
      {"the tables",
       [&](const std::string& f, const std::string& name, const Handed& h) { convert(f + sep + name, 1, h); }},
      {"the workbook",
       [&](const std::string& f, const std::string& name, const Handed& h) { convert(f + sep + name, 3, h); }},
  };
  for (const Output& output : outputs) {
    for (const Place& place : places) {
      for (const Way& way : ways) {
        SCOPED_TRACE(std::string(output.what) + " over " + place.what + ", named " + way.what);
        const std::string folder = way.name(place.folder);
        if (folder.empty()) continue;  // no links here
        const auto archiveBefore = Contents(archive_.Path());
        const auto jobBefore = Contents(job_->Path());
        const auto handedArchiveBefore = Contents(handedArchive_.Path());
        const auto handedJobBefore = Contents(handedJob_->Path());
        try {
          output.write(folder, place.name, place.handed);
          ADD_FAILURE() << "written";
        } catch (const EArchiveTarget& e) {
          EXPECT_EQ(e.Code(), uGlobal::EInOutError::kAccessDenied);
        }
        EXPECT_EQ(Contents(archive_.Path()), archiveBefore);
        EXPECT_EQ(Contents(job_->Path()), jobBefore);
        EXPECT_EQ(Contents(handedArchive_.Path()), handedArchiveBefore);
        EXPECT_EQ(Contents(handedJob_->Path()), handedJobBefore);
      }
    }
  }
  // A link named as the output, leading to the entry's dump, and a second name of it.
  const std::string link = folder_.File("entry-link.dat");
  std::error_code ec;
  fs::create_symlink(uGlobal::PathOf(entry_.dumpFile), uGlobal::PathOf(link), ec);
  const std::string hard = folder_.File("entry-hard.dat");
  std::error_code hardError;
  fs::create_hard_link(uGlobal::PathOf(entry_.dumpFile), uGlobal::PathOf(hard), hardError);
  for (const std::string& name : {link, hard}) {
    if ((name == link && ec) || (name == hard && hardError)) continue;
    SCOPED_TRACE(name);
    ReportInput input;
    input.dump = ReportDump::FromBytes(dump_);
    EXPECT_THROW(WriteReport(input, name), EArchiveTarget);
    EXPECT_EQ(ReadFileBytes(entry_.dumpFile), zrtest::AsString(dump_));
  }
}

TEST_F(ArchiveTargets, TheArchivesOwnPagesAndOutputsBesideItAreWritten) {
  // The overview and a dump's report belong in the archive's folder; a folder beside it is
  // the user's.
  WriteArchiveOverview(ArchiveOverviewPath(), ArchiveReports::kAll, ProcessTableSettings(), 1);
  EXPECT_TRUE(uGlobal::FileExists(ArchiveOverviewPath()));
  EXPECT_TRUE(uGlobal::FileExists(archive_.File(entry_.name + ".html")));
  const JobResult job = ConvertFile(entry_.dumpFile, folder_.File("Messung.txt"), 1);
  EXPECT_EQ(job.outcome, JobOutcome::kDone);
  EXPECT_TRUE(uGlobal::FileExists(folder_.File("Messung000.TXT")));
  EXPECT_EQ(ReadFileBytes(entry_.dumpFile), zrtest::AsString(dump_));
}

TEST_F(ArchiveTargets, EachPageOfTheArchiveIsWrittenOnlyByWhatWritesThatPage) {
  // An entry's report goes beside that entry's dump and the overview to archive.html; an
  // output named otherwise never goes over another entry's report or over the overview.
  const char sep = uGlobal::PathSeparator();
  WriteFileBytes(folder_.File("other.dat"), BuildDump({zrtest::SmallRecord(2)}));
  ArchiveSidecar sidecar;
  sidecar.port = "COM2";
  const ArchiveEntry other = StoreInArchive(ArchiveFolder(), folder_.File("other.dat"), sidecar, 0);
  ASSERT_NE(other.name, entry_.name);
  const std::string own = archive_.File(entry_.name + ".html");
  const std::string others = archive_.File(other.name + ".html");
  const std::string overview = ArchiveOverviewPath();
  const std::string stray = archive_.File("notes.html");
  const std::string around = archive_.Path() + sep + ".." + sep + uGlobal::FileNamePart(archive_.Path()) + sep;
  const auto report = [&](const std::string& dumpFile, const std::string& target) {
    ReportInput input;
    input.dump = ReportDump::FromFile(dumpFile.empty() ? folder_.File("given.dat") : dumpFile);
    input.dumpFile = dumpFile;
    WriteReport(input, target);
  };
  const auto overviewTo = [&](const std::string& target) {
    WriteArchiveOverview(target, ArchiveReports::kNone, ProcessTableSettings(), 1);
  };
  struct Case {
    const char* what;
    std::string target;
    std::function<void(const std::string&)> write;
    bool written;
  };
  const std::vector<Case> cases = {
      {"an entry's report beside its dump", own, [&](const std::string& t) { report(entry_.dumpFile, t); }, true},
      {"an entry's report there, named through ..", around + entry_.name + ".html",
       [&](const std::string& t) { report(entry_.dumpFile, t); }, true},
      {"an entry's report over another entry's", others, [&](const std::string& t) { report(entry_.dumpFile, t); },
       false},
      {"an entry's report over the overview", overview, [&](const std::string& t) { report(entry_.dumpFile, t); },
       false},
      {"an entry's report under a name of its own there", stray,
       [&](const std::string& t) { report(entry_.dumpFile, t); }, false},
      {"a user's dump's report over an entry's", own, [&](const std::string& t) { report("", t); }, false},
      {"a user's dump's report over the overview", overview, [&](const std::string& t) { report("", t); }, false},
      {"the overview in its place", overview, overviewTo, true},
      {"the overview over an entry's report", own, overviewTo, false},
      {"the overview over an entry's report, named through ..", around + other.name + ".html", overviewTo, false},
      {"the overview under a name of its own there", stray, overviewTo, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each page holds a mark of its own, to tell whether it was written over.
    for (const std::string& page : {own, others, overview}) WriteFileBytes(page, std::string("mark ") + page);
    fs::remove(uGlobal::PathOf(stray));
    const auto before = Contents(archive_.Path());
    if (c.written) {
      EXPECT_NO_THROW(c.write(c.target));
      EXPECT_NE(ReadFileBytes(c.target).rfind("<!DOCTYPE", 0), std::string::npos);
    } else {
      EXPECT_THROW(c.write(c.target), EArchiveTarget);
      EXPECT_EQ(Contents(archive_.Path()), before);
    }
  }
}

TEST_F(ArchiveTargets, AnArchivedDumpIsReadOnlyAndStillRemoved) {
  const fs::perms perms = fs::status(uGlobal::PathOf(entry_.dumpFile)).permissions();
  EXPECT_EQ(perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write), fs::perms::none);
  // A job that shares the dump leaves it read-only, and removing the entry removes it.
  EXPECT_EQ(ConvertFile(entry_.dumpFile, folder_.File("M.txt"), 1).outcome, JobOutcome::kDone);
  EXPECT_EQ(fs::status(uGlobal::PathOf(entry_.dumpFile)).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_TRUE(RemoveFromArchive(entry_));
  EXPECT_FALSE(uGlobal::FileExists(entry_.dumpFile));
}

}  // namespace
}  // namespace uZRControl
