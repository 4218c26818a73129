// zuzazo report, in-process: where the report goes, what it lists, and the exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "dump_archive.h"
#include "dump_builder.h"
#include "dump_format.h"
#include "report.h"
#include "cli_run.h"
#include "sandbox.h"
#include "scoped_env.h"
#include "sha256.h"
#include "uGlobal.h"

namespace {

namespace fs = std::filesystem;
using uGlobal::PathOf;
using uZRControl::Bytes;

using Result = zrtest::CliRun;
using zrtest::Utf8;

// The sandbox's folder is the scratch folder; the tables go to its folder "out", and the
// current folder is its folder "here".
class CliReport : public zrtest::CliSandbox {
 protected:
  // Written for German runs: the locale says so, as neither --lang nor a stored language does.
  zrtest::GermanLocale german_;
  // root_ can be taken from folder_ because the base class is built before this class's members.
  // The order in the body matters: both folders must exist before the process moves into "here",
  // and the old current folder must be noted before the move, or the destructor would have nothing
  // to return to.
  CliReport() : root_(folder_.Path()) {
    fs::create_directories(root_ / "out");
    fs::create_directories(root_ / "here");
    previousFolder_ = fs::current_path();
    fs::current_path(root_ / "here");
    zrtest::WriteFileBytes(Dump(), dump_);
  }
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  // This body runs before the base class is torn down, so the process has left "here" while the
  // sandbox is still whole.
  ~CliReport() override { fs::current_path(previousFolder_); }

  Result Run(const std::vector<std::string>& args) { return RunCli(args); }

  // The name has a blank and a second dot on purpose: a report named after it must replace only
  // the last extension, giving "Messung 14.05.html" and not "Messung 14.html".
  std::string Dump() const { return Utf8(root_ / "Messung 14.05.dat"); }
  // This is the name handed to --tables and to convert, not a file that appears: convert derives
  // Messung000.TXT and so on from it, and the report beside the tables becomes Messung.html.
  std::string Output() const { return Utf8(root_ / "out" / "Messung.txt"); }

  // Two records, so a convert of this dump makes the tables 000 and 001. Record 0 has a single
  // row, 12:30 with the value 123; the test with another dump's tables relies on that one row. The
  // constructor body writes these bytes to Dump(), after all members are initialised.
  const Bytes dump_ = uZRControl::BuildDump(
      {uZRControl::BuildRecord("Test", uZRControl::RecordKind::kDevice, {{12, 30, {uZRControl::RawValue(123)}}}),
       zrtest::SmallRecord(7)});
  fs::path root_;
  // Holds the current folder from before the test, read by the destructor.
  fs::path previousFolder_;
};

TEST_F(CliReport, BesideTheTablesItListsThem) {
  // The tables are made as CSV, so the report below must be given the same format to find
  // Messung000.CSV and Messung001.CSV instead of the .TXT names.
  ASSERT_EQ(Run({"convert", "--dump", Dump(), "--format", "csv", Output()}).status, zuzazo::kExitOk);
  // A table of an earlier run with more records is not one of this dump's.
  zrtest::WriteFileBytes(root_ / "out" / "Messung002.CSV", std::string("older"));

  // The one decimal place given here is what convert used by default, where 123 is written as
  // 12.3. A table is recognised by comparing it with what the record converts to, so another
  // number of places would make the report disown it.
  const Result r = Run({"report", Dump(), "--tables", Output(), "--format", "csv", "--decimals-device", "1"});

  EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
  const std::string report = Utf8(root_ / "out" / "Messung.html");
  // Standard output carries the path of the report and nothing else, so a script can take the line
  // as it is.
  EXPECT_EQ(r.out, report + "\n");
  const std::string page = zrtest::ReadFileBytes(report);
  EXPECT_NE(page.find("<title>Bericht: Messung – Vazorevuviz OV</title>"), std::string::npos);
  EXPECT_NE(page.find(Utf8(root_ / "out" / "Messung000.CSV")), std::string::npos);
  EXPECT_NE(page.find(Utf8(root_ / "out" / "Messung001.CSV")), std::string::npos);
  // The dump's records end at 001, so a file numbered 002 must not be mentioned anywhere in the
  // page, neither as a table of the dump nor as a foreign one.
  EXPECT_EQ(page.find("Messung002.CSV"), std::string::npos);
  EXPECT_NE(page.find("<td id=\"zr-source\">" + Dump() + "</td>"), std::string::npos);
  // The dump is read, never changed.
  EXPECT_EQ(zrtest::ReadFileBytes(Dump()), zrtest::AsString(dump_));
}

// Tables under the name asked for are the dump's only when a sidecar of it lists them or they
// hold what its records convert to; the others are named as not belonging to it, never listed
// as its tables.
TEST_F(CliReport, TablesOfAnotherDumpAreNamedAsNotItsOwn) {
  // Another dump's tables under the name: its record 0 has other rows than this dump's.
  const std::string other = Utf8(root_ / "other.dat");
  // This record 0 has a second row at 12:40, so its table differs from that of dump_ although
  // heading, kind and first row agree.
  zrtest::WriteFileBytes(other, uZRControl::BuildDump({uZRControl::BuildRecord(
                                    "Test", uZRControl::RecordKind::kDevice,
                                    {{12, 30, {uZRControl::RawValue(123)}}, {12, 40, {uZRControl::RawValue(5)}}})}));
  // The other dump has one record and is converted under the same OUTPUT name, so out now holds
  // just Messung000.TXT, with foreign rows.
  ASSERT_EQ(Run({"convert", "--dump", other, Output()}).status, zuzazo::kExitOk);
  const std::string table0 = Utf8(root_ / "out" / "Messung000.TXT");

  // The order of the cases counts: the last one archives the dump, and the archive keeps that
  // entry afterwards. Placed earlier, its sidecar would make the table count as the dump's in the
  // other cases too.
  const struct {
    const char* what;
    std::vector<std::string> options;
    bool archived;              // this dump archived, its sidecar listing the table
    bool listed;                // Messung000.TXT listed as the dump's
  } cases[] = {
      {"another dump's rows", {}, false, false},
      {"the same rows with other decimal places", {"--decimals-device", "2"}, false, false},
      {"listed by the sidecar of this dump", {}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.archived) {
      uZRControl::ArchiveSidecar sidecar;
      sidecar.port = "COM3";
      // The table still holds the other dump's rows at this point, so only this entry in the
      // sidecar can turn it into one of the dump's tables.
      sidecar.tables = {table0};
      uZRControl::StoreInArchive(archive_.Path(), Dump(), sidecar, 0);
    }
    std::vector<std::string> args = {"report", Dump(), "--tables", Output()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = Run(args);
    ASSERT_EQ(r.status, zuzazo::kExitOk) << r.err;
    const std::string page = zrtest::ReadFileBytes(root_ / "out" / "Messung.html");
    // Each text joins the opening of a list to its first item, so a match shows not only that the
    // table is named but under which of the two headings it stands.
    const std::string listed = "<ul id=\"zr-tables\">\n<li><code>" + table0 + "</code></li>";
    const std::string notOfDump = "<ul id=\"zr-not-of-dump\">\n<li><code>" + table0 + "</code></li>";
    EXPECT_EQ(page.find(listed) != std::string::npos, c.listed);
    EXPECT_EQ(page.find(notOfDump) != std::string::npos, !c.listed);
    // The cell with the bare file name goes along with the listing: it is there for a table of the
    // dump and absent for a foreign one.
    EXPECT_EQ(page.find("<td><code>Messung000.TXT</code></td>") != std::string::npos, c.listed);
  }
  // A table that is what this dump's record converts to is its, archived or not.
  ASSERT_EQ(Run({"convert", "--dump", Dump(), Output()}).status, zuzazo::kExitOk);
  // The convert before this has written both tables from this dump over the older file. The
  // sidecar left by the last case names only Messung000.TXT, so Messung001.TXT has to be
  // recognised by its content for the page to go without a list of foreign tables.
  ASSERT_EQ(Run({"report", Dump(), "--tables", Output()}).status, zuzazo::kExitOk);
  const std::string page = zrtest::ReadFileBytes(root_ / "out" / "Messung.html");
  EXPECT_NE(page.find("<li><code>" + table0 + "</code></li>"), std::string::npos);
  EXPECT_EQ(page.find("zr-not-of-dump"), std::string::npos);
}

// With neither -o nor --tables the report has no folder to go by, so it lands in the current one,
// which the fixture has set to "here".
TEST_F(CliReport, WithoutTablesIntoTheCurrentFolder) {
  const Result r = Run({"report", Dump(), "--lang", "en"});
  EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
  // The printed path is just the file name, relative to the current folder. Only ".dat" is
  // replaced, and the dot in "14.05" survives.
  EXPECT_EQ(r.out, "Messung 14.05.html\n");
  const std::string page = zrtest::ReadFileBytes(root_ / "here" / "Messung 14.05.html");
  EXPECT_NE(page.find("<html lang=\"en\">"), std::string::npos);
  // The same id sits on a paragraph when there is nothing to list, so a check for the id alone
  // could not tell an empty list from a filled one.
  EXPECT_NE(page.find("<p id=\"zr-tables\">none</p>"), std::string::npos);
}

TEST_F(CliReport, AnArchivedDumpByDefaultByNameOrByNumber) {
  // A dump that a readout on COM1 stored a year ago, then the one stored now on COM3.
  uZRControl::ArchiveSidecar older;
  // This entry is written by hand, dump and sidecar under one base name, because the test needs a
  // fixed time in the past; StoreInArchive is used below for the entry of now.
  older.time = "2025-01-01T00:00:00Z";
  older.port = "COM1";
  older.baud = 19200;
  const std::string olderName = "20250101-000000-COM1";
  zrtest::WriteFileBytes(PathOf(archive_.Path()) / (olderName + ".dat"),
                         uZRControl::BuildDump({zrtest::SmallRecord(1)}));
  zrtest::WriteFileBytes(PathOf(archive_.Path()) / (olderName + ".json"), uZRControl::SidecarJson(older));
  // The result is dereferenced without a check; it exists because the dump and the sidecar with
  // this name were written just above.
  const uZRControl::ArchiveEntry first = *uZRControl::FindArchiveEntry(archive_.Path(), olderName);
  uZRControl::ArchiveSidecar sidecar;
  sidecar.port = "COM3";
  sidecar.baud = 9600;
  const uZRControl::ArchiveEntry entry = uZRControl::StoreInArchive(archive_.Path(), Dump(), sidecar, 0);
  // Checks what the cases build on: the list begins with the newest entry, so the default means
  // this one and the number 2 means the older.
  ASSERT_EQ(uZRControl::ListArchive(archive_.Path()).front().name, entry.name);
  // The expected local time is worked out from the time in the stored sidecar, since the moment of
  // storing and the time zone of the machine are not known beforehand.
  const std::string received = *uZRControl::LocalTimeOfUtcText(uZRControl::LoadSidecar(entry).time);

  // Each case is a way to name a dump, paired with the entry it must lead to. The two entries
  // differ in port and speed as well as in their bytes, so a wrong choice shows in the page's
  // source and in its hash.
  const struct {
    const char* what;
    std::vector<std::string> dump;  // the command's DUMP, if any
    const uZRControl::ArchiveEntry* shown;
    const char* source;
  } cases[] = {
      {"the newest by default", {}, &entry, "COM3, 9600 Baud"},
      {"by name", {entry.name}, &entry, "COM3, 9600 Baud"},
      {"by name with .dat", {entry.name + ".dat"}, &entry, "COM3, 9600 Baud"},
      {"by number", {"2"}, &first, "COM1, 19200 Baud"},
      {"by its path", {entry.dumpFile}, &entry, "COM3, 9600 Baud"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = Utf8(root_ / "out" / "r.html");
    // The options come first and DUMP last, and with an empty c.dump the command line ends after
    // the target, which is how the default is asked for.
    std::vector<std::string> args = {"report", "-o", target};
    args.insert(args.end(), c.dump.begin(), c.dump.end());
    const Result r = Run(args);
    EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
    EXPECT_EQ(r.out, target + "\n");
    const std::string page = zrtest::ReadFileBytes(root_ / "out" / "r.html");
    // Even when the entry is given by the path of its dump file, the source shown is the port and
    // speed from the sidecar, not the path.
    EXPECT_NE(page.find(std::string("<td id=\"zr-source\">") + c.source + "</td>"), std::string::npos);
    const std::string bytes = zrtest::ReadFileBytes(c.shown->dumpFile);
    // The hash is computed from the dump file of the expected entry, so it ties the page to those
    // bytes and not merely to the entry's labels.
    EXPECT_NE(page.find("<code>" + uGlobal::Sha256::HexOf(bytes.data(), bytes.size()) + "</code>"), std::string::npos);
    // Compares addresses, not contents: shown points at one of the two local entries. The received
    // time was worked out only for the newer one, so only its cases can check it.
    if (c.shown == &entry) {
      // The local time with its offset from UTC.
      EXPECT_NE(page.find("<td id=\"zr-received\">" + received + " (UTC"), std::string::npos);
    }
  }
  // The archive is read, never changed.
  EXPECT_EQ(uZRControl::ListArchive(archive_.Path()).size(), 2u);
  EXPECT_EQ(zrtest::ReadFileBytes(entry.dumpFile), zrtest::AsString(dump_));
}

TEST_F(CliReport, ExitStatuses) {
  Bytes rejected = dump_;
  // A zero in header byte 0 is enough to make the header unacceptable, while the rest of the dump
  // stays whole. That gives the one case that fails with a status and still writes its report.
  rejected[0] = 0;
  zrtest::WriteFileBytes(root_ / "rejected.dat", rejected);
  // An empty message is found in any text, so the case of the dump that is not accepted checks
  // status and report but says nothing about standard error.
  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* message;   // in err
    bool written;          // a report in the current folder
  } cases[] = {
      {"no such dump", {"report", Utf8(root_ / "none.dat")}, zuzazo::kExitNoDump, "es gibt keinen Abzug", false},
      {"an empty archive", {"report"}, zuzazo::kExitNoDump, "das Archiv enthält keinen Abzug", false},
      {"a folder", {"report", Utf8(root_ / "out")}, zuzazo::kExitError, "ist keine Datei", false},
      {"not accepted: written all the same", {"report", Utf8(root_ / "rejected.dat")}, zuzazo::kExitNotAccepted, "",
       true},
      {"the dump as the target", {"report", Dump(), "-o", Dump()}, zuzazo::kExitError, "würde den Abzug",
       false},
      {"a missing folder", {"report", Dump(), "-o", Utf8(root_ / "missing" / "r.html")}, zuzazo::kExitError,
       "existiert nicht: legen Sie ihn an oder wählen Sie einen anderen; nichts wurde geschrieben", false},
      {"two dumps", {"report", Dump(), Dump()}, zuzazo::kExitUsage, "unerwartetes Argument", false},
      {"an empty output", {"report", Dump(), "--output="}, zuzazo::kExitUsage, "braucht einen Dateinamen", false},
      {"a bad language", {"report", Dump(), "--lang", "it"}, zuzazo::kExitUsage, "de, en oder fr", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is emptied before each run because the last check of the loop judges only by
    // whether it is empty; the report of the rejected dump would otherwise make every later case
    // look as if it had written one.
    for (const auto& entry : fs::directory_iterator(root_ / "here")) fs::remove_all(entry.path());
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(!fs::is_empty(root_ / "here"), c.written);
  }
  // One of the cases names the dump itself as the target, so this comparison also proves that the
  // refusal came before any byte was written.
  EXPECT_EQ(zrtest::ReadFileBytes(Dump()), zrtest::AsString(dump_));
}

// Covers each kind of file to be guarded, a sidecar and a dump in the archive and a dump in a job
// folder, against each kind of output: report, PDF summary and archive overview.
TEST_F(CliReport, NoReportGoesOverAFileOfTheFoldersTheRunIsHanded) {
  // The run's archive and job folders are not the process's: those it is handed are guarded.
  zrtest::TempFolder archive;
  zrtest::TempFolder jobs;
  const uZRControl::ArchiveEntry entry =
      uZRControl::StoreInArchive(archive.Path(), Dump(), uZRControl::ArchiveSidecar{}, 0);
  uGlobal::JobFolder job(jobs.Path());
  zrtest::WriteFileBytes(job.DumpFile(), dump_);
  // From here on the runs use these two folders in place of the ones the fixture set up, so the
  // entry and the job above lie where the guard has to look.
  platform_.archiveFolder = archive.Path();
  platform_.jobFolders = jobs.Path();
  const std::string sidecar = Utf8(PathOf(archive.Path()) / (entry.name + ".json"));
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string target;
  } cases[] = {
      {"the report over the entry's sidecar", {"report", Dump(), "-o", sidecar}, sidecar},
      {"the summary over the entry's dump", {"report", Dump(), "--pdf", "-o", entry.dumpFile}, entry.dumpFile},
      {"the report over a job folder's dump", {"report", Dump(), "-o", job.DumpFile()}, job.DumpFile()},
      {"the overview over a job folder's dump", {"report", "--archive", "-o", job.DumpFile()}, job.DumpFile()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The content is taken anew for each case, and the comparison after the run shows that the
    // refused target was not even truncated.
    const std::string before = zrtest::ReadFileBytes(c.target);
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, zuzazo::kExitError) << r.err;
    EXPECT_NE(r.err.find(c.target + " wäre eine Datei des Archivs oder eines Auftragsordners"), std::string::npos)
        << r.err;
    EXPECT_EQ(zrtest::ReadFileBytes(c.target), before);
  }
}

TEST_F(CliReport, StoredSettingsThatCannotBeUsedStopIt) {
  // The separator decides the numbers' texts; one that cannot be read is not guessed.
  settings_->Set("Format", "Trennzeichen", ";");
  // The stored text ";" is a good separator; it is the type of the stored value that makes it
  // unreadable. The run must therefore stop on the failed read, not fall back to a default.
  settings_->wrongType = {"Trennzeichen"};
  const Result stopped = Run({"report", Dump()});
  EXPECT_EQ(stopped.status, zuzazo::kExitError);
  EXPECT_NE(stopped.err.find("Format/Trennzeichen"), std::string::npos) << stopped.err;
  EXPECT_NE(stopped.err.find("nichts wurde getan"), std::string::npos) << stopped.err;
  // The run stopped before writing, so no report appears in the current folder.
  EXPECT_TRUE(fs::is_empty(root_ / "here"));

  // Given for the run, it stands in for the stored one.
  const Result given = Run({"report", Dump(), "--separator", ";"});
  EXPECT_EQ(given.status, zuzazo::kExitOk) << given.err;
  EXPECT_TRUE(fs::exists(root_ / "here" / "Messung 14.05.html"));
}

TEST_F(CliReport, HelpTellsTheUsage) {
  // The language option counts on either side of --help, and without it the German locale of the
  // fixture decides. Only the word for usage is translated; command, options and argument names
  // stay the same.
  const struct {
    std::vector<std::string> args;
    const char* usage;  // the first line
  } cases[] = {
      {{"report", "--help"}, "Aufruf: zuzazo report [DUMP|ENTRY] [-o FILE] [--tables OUTPUT] [--pdf] [OPTIONS]\n"},
      {{"report", "--lang", "en", "--help"}, "usage: zuzazo report [DUMP|ENTRY] [-o FILE] [--tables OUTPUT] [--pdf] [OPTIONS]\n"},
      {{"report", "--help", "--lang", "fr"}, "usage : zuzazo report [DUMP|ENTRY] [-o FILE] [--tables OUTPUT] [--pdf] [OPTIONS]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.usage);
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, zuzazo::kExitOk);
    // A search backwards that may only start at 0 is a test for the beginning of the text.
    EXPECT_EQ(r.out.rfind(c.usage, 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--decimals-device"), std::string::npos);
  }
  EXPECT_NE(Run({"--help"}).out.find("report"), std::string::npos);
}

}  // namespace

// ---- the archive's overview -------------------------------------------------------------------

class CliArchiveOverview : public CliReport {
 protected:
  // Stores an entry named after its time with a dump of these records and its sidecar.
  void Store(const std::string& name, const std::vector<Bytes>& records, const std::vector<std::string>& tables = {}) {
    uZRControl::ArchiveSidecar sidecar;
    // Cuts the name by position: "20261201-080000-COM3" gives 2026, 12, 01, 08, 00 and 00, joined
    // to 2026-12-01T08:00:00Z. The name must keep this layout, as substr throws when it starts
    // beyond the end.
    sidecar.time = name.substr(0, 4) + "-" + name.substr(4, 2) + "-" + name.substr(6, 2) + "T" + name.substr(9, 2) + ":" +
                   name.substr(11, 2) + ":" + name.substr(13, 2) + "Z";
    sidecar.port = "COM3";
    sidecar.baud = 9600;
    sidecar.tables = tables;
    const Bytes dump = uZRControl::BuildDump(records);
    // The size is set from the dump that is written next, so sidecar and file agree.
    sidecar.size = dump.size();
    zrtest::WriteFileBytes(PathOf(archive_.Path()) / (name + ".dat"), dump);
    zrtest::WriteFileBytes(PathOf(archive_.Path()) / (name + ".json"), uZRControl::SidecarJson(sidecar));
  }
  // Where --all puts an entry's report: next to its dump, under the same base name.
  std::string Beside(const std::string& name) const {
    return Utf8(PathOf(archive_.Path()) / (name + ".html"));
  }
  // The page's line of an entry.
  static std::string LineOf(const std::string& page, const std::string& name) {
    // Returns the text from the row's opening tag up to its first closing tag, so a check on one
    // entry cannot match words in another entry's row. An entry without a row gives an empty text.
    const std::size_t at = page.find("<tr id=\"" + name + "\">");
    return at == std::string::npos ? std::string() : page.substr(at, page.find("</tr>", at) - at);
  }
};

TEST_F(CliArchiveOverview, ListsEveryDumpAndLinksTheReportsWritten) {
  // Three rows over midnight twice: days 1 to 3.
  const Bytes overMidnight = uZRControl::BuildRecord(
      "Nacht", uZRControl::RecordKind::kDevice,
      {{23, 0, {uZRControl::RawValue(1)}}, {1, 0, {uZRControl::RawValue(2)}}, {0, 30, {uZRControl::RawValue(3)}}});
  // The tables that are still there are listed, as the entry's report lists them; one that is
  // gone is not.
  fs::create_directories(root_ / "daten");
  const std::string table = Utf8(root_ / "daten" / "Messung000.TXT"), workbook = Utf8(root_ / "daten" / "Messung.xlsx");
  zrtest::WriteFileBytes(PathOf(table), zrtest::SmallTable(1));
  zrtest::WriteFileBytes(PathOf(workbook), "PK");
  Store("20261201-080000-COM3", {zrtest::SmallRecord(1), overMidnight},
        {table, Utf8(root_ / "daten" / "Messung001.TXT"), workbook});
  Store("20261202-080000-COM3", {zrtest::SmallRecord(2)});
  Bytes rejected = uZRControl::BuildDump({zrtest::SmallRecord(3)});
  rejected[0] = 0;  // header byte 0: not accepted
  // This entry gets a dump and no sidecar, so the overview has to list it from the file alone.
  zrtest::WriteFileBytes(PathOf(archive_.Path()) / "20261203-080000-COM3.dat", rejected);
  const std::string elsewhere = Utf8(root_ / "out" / "Übersicht.html");
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string page;    // where it goes
    bool reports;        // every report written and linked
    std::string prefix;  // how a link begins
  } cases[] = {
      {"into the archive's folder, reports not written", {}, Utf8(PathOf(archive_.Path()) / "archive.html"),
       false, ""},
      {"with every report, linked beside the page", {"--all"}, Utf8(PathOf(archive_.Path()) / "archive.html"),
       true, "href=\"20261201-080000-COM3.html\""},
      {"elsewhere, linked by file URL", {"-o", elsewhere, "--all"}, elsewhere, true, "href=\"file://"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"report", "--archive"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = Run(args);
    // One dump of the archive is not accepted, yet the overview as a whole succeeds; the verdict
    // appears in that entry's row.
    ASSERT_EQ(r.status, zuzazo::kExitOk) << r.err;
    EXPECT_EQ(r.out, c.page + "\n");
    const std::string page = zrtest::ReadFileBytes(PathOf(c.page));
    EXPECT_NE(page.find("<p>3 Abzüge, der neueste zuerst."), std::string::npos);
    // Newest first: the rejected one, then the others.
    EXPECT_LT(page.find("20261203-080000-COM3"), page.find("20261202-080000-COM3"));
    EXPECT_LT(page.find("20261202-080000-COM3"), page.find("20261201-080000-COM3"));
    const std::string first = LineOf(page, "20261201-080000-COM3");
    EXPECT_NE(first.find(">COM3, 9600 Baud<"), std::string::npos) << first;
    EXPECT_NE(first.find(">angenommen<"), std::string::npos) << first;
    // Two records with four rows in all: one row from the small record and three from the one over
    // midnight.
    EXPECT_NE(first.find("data-k=\"2\">2</td><td class=\"zr-num\" data-k=\"4\">4</td>"), std::string::npos) << first;
    // The times run 23:00, 01:00, 00:30. Each step back starts a new day, so the rows fall on days
    // 1, 2 and 3, and without a date the days are counted from 1.
    EXPECT_NE(first.find(">Tag 1 – Tag 3<"), std::string::npos) << first;
    EXPECT_NE(first.find("<details><summary>2 Tabellen</summary><code>Messung000.TXT</code><br><code>Messung.xlsx</code>"
                         "</details>"),
              std::string::npos)
        << first;
    // Each entry's headings, once each, to sort and filter by.
    EXPECT_NE(first.find("<span>Nacht</span>"), std::string::npos) << first;
    if (c.reports) {
      const std::string report = zrtest::ReadFileBytes(PathOf(Beside("20261201-080000-COM3")));
      EXPECT_NE(report.find("<li><code>" + table + "</code></li>"), std::string::npos);
      EXPECT_EQ(report.find("Messung001.TXT</code></li>"), std::string::npos);
    }
    EXPECT_NE(LineOf(page, "20261203-080000-COM3").find("zr-bad\">nicht angenommen<"), std::string::npos);
    // The reports are written for all three entries, the rejected dump included, and a row says
    // "nicht geschrieben" exactly as long as its report is missing.
    for (const char* name : {"20261201-080000-COM3", "20261202-080000-COM3", "20261203-080000-COM3"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(uGlobal::FileExists(Beside(name)), c.reports);
      const std::string line = LineOf(page, name);
      EXPECT_EQ(line.find("nicht geschrieben") == std::string::npos, c.reports) << line;
    }
    if (c.reports) {
      EXPECT_NE(first.find(c.prefix), std::string::npos) << first;
      // A report beside its dump is the dump's own.
      const std::string report = zrtest::ReadFileBytes(PathOf(Beside("20261201-080000-COM3")));
      EXPECT_NE(report.find("<td id=\"zr-source\">COM3, 9600 Baud</td>"), std::string::npos);
    }
    // The next case writes them anew, or not.
    for (const char* name : {"20261201-080000-COM3", "20261202-080000-COM3", "20261203-080000-COM3"}) {
      // Removing a file that is not there is no error, so this also passes after the first case,
      // which writes no reports.
      fs::remove(PathOf(Beside(name)));
    }
  }
  // The archive itself is only read: its dumps are listed as before.
  EXPECT_EQ(uZRControl::ListArchive(archive_.Path()).size(), 3u);
}

TEST_F(CliArchiveOverview, AnEmptyArchiveAndWhatDoesNotGoWithIt) {
  const Result r = Run({"report", "--archive", "--lang", "en"});
  ASSERT_EQ(r.status, zuzazo::kExitOk) << r.err;
  const std::string page = zrtest::ReadFileBytes(PathOf(archive_.Path()) / "archive.html");
  EXPECT_NE(page.find("<p id=\"zr-archive-none\">The archive holds no dump.</p>"), std::string::npos);
  // Each of these is a contradiction on the command line: --all without an archive overview, a
  // single DUMP beside it, and tables beside it. All are usage errors, not ignored options.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"report", "--all"}, {"report", "--archive", Dump()}, {"report", "--archive", "--tables", Output()}}) {
    SCOPED_TRACE(args.back());
    EXPECT_EQ(Run(args).status, zuzazo::kExitUsage);
  }
}
