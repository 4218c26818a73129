// zuzazo end to end, in-process: convert, inspect and settings with their exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "dump_archive.h"
#include "dump_format.h"
#include "folder_names.h"
#include "job_folders_left.h"
#include "job_outcome.h"
#include "options.h"
#include "cli_run.h"
#include "refused_settings.h"
#include "sandbox.h"
#include "scoped_env.h"
#include "sha256.h"
#include "uZRControl.h"

namespace {

namespace fs = std::filesystem;
using uZRControl::Bytes;

// A device record: the worked example of the record layout.
const Bytes kDeviceRecord = {
    'T', 'e', 's', 't', ' ', '1', '.', '5', 0x0A,  // heading line "Test 1.5", LF alone
    0x00,                                          // type byte: device; also row byte 0
    0x07, 0x1E, 0x0C,                              // row bytes 1 to 3: label 12:30
    0x00, 0x7B,                                    // value 0: 123
    0xFF, 0x38,                                    // value 1: -200
    0x80, 0x00,                                    // value 2: 0x8000 reads as 0
    0xFF, 0xFF,                                    // end of row
    0x00, 0x00, 0x05, 0x0D,                        // label of row 2: 13:05
    0x01, 0x2C,                                    // value 0: 300; the data part ends here
};

// A diagnosis record with two rows.
const Bytes kDiagnosisRecord = {
    'T', 'e', 's', 't', 0x0A,  // heading line
    0x44, 0x31, 0x0A,          // type byte "D" and the rest of its line, never written
    0x00, 0x00, 0x1E, 0x0C,    // label 12:30
    0x00, 0x0A,                // value 0: 10
    0xFF, 0xFF,                // end of row
    0x00, 0x00, 0x1F, 0x0C,    // label 12:31
    0x00, 0x14,                // value 0: 20
};

// An unknown record: copied through from its type byte on.
const Bytes kUnknownRecord = {
    'T', 'e', 's', 't', 0x0A,  // heading line
    0x58,                      // type byte "X": unknown
    'a', '.', 'b',             // opaque bytes; the point becomes the decimal character
};

// The tables of the three records with the default settings, German, as cp1252 bytes.
const std::string kDeviceTable = "Test 1.5\r\nDatensatz: orvi ZR\r\n12:30;12.3;-200;0\r\n13:05;30.0\r\n";
// The line after the heading, "D1", is dropped and replaced by the caption. With the default one
// decimal place the values 10 and 20 come out as 1.0 and 2.0.
const std::string kDiagnosisTable = "Test\r\nDatensatz: Diagnose\r\n12:30;1.0\r\n12:31;2.0\r\n";
// \xE4 is the letter ä in code page 1252, one byte where UTF-8 has two. The record's bytes follow
// its type byte unchanged, because the default decimal character is the point that is already
// there.
const std::string kUnknownTable = "Test\r\nGer\xE4t: unbekannt\r\nXa.b\r\n";

using Result = zrtest::CliRun;

// What a German run says after tables that German spreadsheets do not read as numbers (the
// stored defaults ";" and ".").
const std::string kPresetHint =
    "Hinweis: Tabellenkalkulationen mit den Ländereinstellungen dieses Systems lesen die Werte dieser Tabellen nicht "
    "als Zahlen; mit --preset de tun sie es\n";
using zrtest::Utf8;

// The sandbox's folder is the scratch folder; the tables go to its folder "out"; the stored
// dump is an entry of the sandbox's archive.
class CliTest : public zrtest::CliSandbox {
 protected:
  // Written for German runs: the locale says so, as neither --lang nor a stored language does.
  zrtest::GermanLocale german_;
  // The folder for the tables is made up front, as a run refuses an OUTPUT whose folder is missing
  // instead of creating it.
  CliTest() : root_(folder_.Path()) { fs::create_directories(root_ / "out"); }

  Result Run(const std::vector<std::string>& args) { return RunCli(args); }

  // A file with this name in the archive's folder is a complete entry, even without a sidecar.
  // Writing it is all a test has to do to give convert and inspect a dump to take when none is
  // named.
  fs::path Scratch() const { return fs::path(archive_.Path()) / "20260101-000000-COM1.dat"; }
  // Only a base for names: the tables become Messung000.TXT and so on, and Messung.txt itself is
  // never created.
  std::string Output() const { return Utf8(root_ / "out" / "Messung.txt"); }
  fs::path Table(const std::string& name) const { return root_ / "out" / name; }
  // The tests compare this whole list, so a stray file in the output folder fails them as much as
  // a missing table does.
  std::vector<std::string> OutFiles() const { return zrtest::NamesIn(root_ / "out"); }

  fs::path root_;
};

// ---- convert ---------------------------------------------------------------------------------

TEST_F(CliTest, ConvertWritesOneTablePerRecordAndListsThem) {
  // One record of each kind, so one run covers numbers with decimal places, the dropped type line
  // of a diagnosis and the bytes of an unknown record that are passed through.
  const Bytes dump = uZRControl::BuildDump({kDeviceRecord, kDiagnosisRecord, kUnknownRecord});
  zrtest::WriteFileBytes(Scratch(), dump);
  UseFakeClock();  // the job's time in the summary: no time passes

  const Result r = Run({"convert", Output()});

  EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
  // The news on standard error; standard output carries only the results.
  EXPECT_EQ(r.err, "Übertragung beendet.\n" + kPresetHint);
  const std::string stem = Utf8(root_ / "out" / "Messung");
  // The paths come in the order of the records, then one line of totals. The extension of OUTPUT
  // gives way to the number and the table's own one, so Messung.txt becomes Messung000.TXT. The
  // seconds take the decimal comma of the run's language, unlike the tables.
  EXPECT_EQ(r.out, stem + "000.TXT\n" + stem + "001.TXT\n" + stem + "002.TXT\n" + "Bytes: " +
                       std::to_string(dump.size()) + ", Datensätze: 3, Tabellen: 3, Sekunden: 0,0\n");
  EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung000.TXT")), kDeviceTable);
  EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung001.TXT")), kDiagnosisTable);
  EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung002.TXT")), kUnknownTable);
  // Only the tables reach the user's folder, the chosen file is never made; the archived dump stays.
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"Messung000.TXT", "Messung001.TXT", "Messung002.TXT"}));
  EXPECT_TRUE(fs::exists(Scratch()));
}

TEST_F(CliTest, OptionsOfOneRunOverrideTheStoredSettingsAndAreNotSaved) {
  // The stored separator differs from the default ";", so the cases show which value was used: "|"
  // wherever the run gives none of its own.
  settings_->Set("Format", "Trennzeichen", "|");
  settings_->Set("SaveDialog", "FilterIndex", "1");
  const Bytes dump = uZRControl::BuildDump({kDeviceRecord});
  struct Case {
    const char* what;
    std::vector<std::string> options;
    const char* table;
    std::string bytes;
  };
  // The decimal character also replaces the point in the heading, "Test 1.5" to "Test 1,5". With
  // two decimal places for the first value 123 becomes 1.23 and 300 becomes 3.00, while the other
  // columns, which the text "2" does not reach, stay whole numbers.
  const std::vector<Case> cases = {
      {"stored separator", {}, "Messung000.TXT",
       "Test 1.5\r\nDatensatz: orvi ZR\r\n12:30|12.3|-200|0\r\n13:05|30.0\r\n"},
      {"separator and decimal character", {"--separator", ";", "--decimal-char", ","}, "Messung000.TXT",
       "Test 1,5\r\nDatensatz: orvi ZR\r\n12:30;12,3;-200;0\r\n13:05;30,0\r\n"},
      {"decimals of device records", {"--decimals-device=2"}, "Messung000.TXT",
       "Test 1.5\r\nDatensatz: orvi ZR\r\n12:30|1.23|-200|0\r\n13:05|3.00\r\n"},
      {"format and language", {"--format", "csv", "--lang", "en"}, "Messung000.CSV",
       "Test 1.5\r\nrecord: orvi ZR\r\n12:30|12.3|-200|0\r\n13:05|30.0\r\n"},
      {"French caption", {"--lang", "fr"}, "Messung000.TXT",
       "Test 1.5\r\nm\xE9moriser : orvi ZR\r\n12:30|12.3|-200|0\r\n13:05|30.0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zrtest::WriteFileBytes(Scratch(), dump);
    std::vector<std::string> args = {"convert"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(Output());

    const Result r = Run(args);

    ASSERT_EQ(r.status, zuzazo::kExitOk) << r.err;
    EXPECT_EQ(zrtest::ReadFileBytes(Table(c.table)), c.bytes);
    // Several cases write the same name, so the table is removed; a run that wrote nothing could
    // otherwise pass on the file of the run before it.
    fs::remove(Table(c.table));
    // Nothing of the run reaches the store.
    EXPECT_TRUE(settings_->writes.empty());
    // The options of a run replace the stored values for that run alone: the store has seen no
    // write and still holds the separator from the start.
    EXPECT_EQ(settings_->Get("Format", "Trennzeichen"), "|");
  }
}

TEST_F(CliTest, DecimalsOfDiagnosisRecordsOverride) {
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDiagnosisRecord}));
  // Without decimal places the values 10 and 20 stay as they are, where the default writes 1.0 and
  // 2.0.
  const Result r = Run({"convert", "--decimals-diagnosis", "0", Output()});
  ASSERT_EQ(r.status, zuzazo::kExitOk) << r.err;
  EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung000.TXT")), "Test\r\nDatensatz: Diagnose\r\n12:30;10\r\n12:31;20\r\n");
}

TEST_F(CliTest, StoredFilterIndexChoosesTheFormat) {
  struct Case {
    const char* stored;
    const char* table;
  };
  // The save dialog offers two file types; any other stored index means its first one.
  const Case cases[] = {{"2", "Messung000.CSV"}, {"1", "Messung000.TXT"}, {"7", "Messung000.TXT"},
                        {"0", "Messung000.TXT"}, {"258", "Messung000.TXT"}};
  // The index 258 is 0x102, so its low byte is 2. If the number were cut to a byte it would choose
  // CSV; read whole, it is out of range and gives the first type, TXT.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    settings_->Set("SaveDialog", "FilterIndex", c.stored);
    zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
    const Result r = Run({"convert", Output()});
    ASSERT_EQ(r.status, zuzazo::kExitOk) << r.err;
    // Compares the complete folder, so a run that wrote both formats would fail as well.
    EXPECT_EQ(OutFiles(), std::vector<std::string>{c.table});
    fs::remove(Table(c.table));
  }
}

// Runs the same file through each outcome of a conversion, since a failed run must leave the
// user's file as untouched as a successful one.
TEST_F(CliTest, DumpOptionConvertsACopyAndLeavesTheUsersFileAlone) {
  const fs::path mine = root_ / "mine.bin";
  Bytes cut = uZRControl::BuildDump({kDeviceRecord});
  cut.pop_back();  // the record's end lies beyond the dump's end
  struct Case {
    const char* what;
    Bytes dump;
    int status;
  };
  // 2000 zero bytes fail on header byte 0. A dump without records has a good header, yet it ends
  // with the same status as a header that is not accepted, because there is nothing to convert.
  const std::vector<Case> cases = {
      {"accepted", uZRControl::BuildDump({kDeviceRecord, kUnknownRecord}), zuzazo::kExitOk},
      {"not accepted", Bytes(2000, 0), zuzazo::kExitNotAccepted},
      {"cut inside its record", cut, zuzazo::kExitCut},
      {"no record", uZRControl::BuildDump({}), zuzazo::kExitNotAccepted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zrtest::WriteFileBytes(mine, c.dump);
    // Taken after the test's own write and before the run, so a run that rewrote the file with the
    // same bytes would still be noticed.
    const auto written = fs::last_write_time(mine);

    const Result r = Run({"convert", "--dump", Utf8(mine), Output()});

    EXPECT_EQ(r.status, c.status) << r.err;
    ASSERT_TRUE(fs::exists(mine));
    EXPECT_EQ(zrtest::ReadFileBytes(mine), std::string(c.dump.begin(), c.dump.end()));
    EXPECT_EQ(fs::last_write_time(mine), written);
    // A given file is not archived.
    EXPECT_TRUE(fs::is_empty(archive_.Path()));
  }
}

TEST_F(CliTest, DumpOptionLeavesTheArchiveAlone) {
  const fs::path mine = root_ / "mine.bin";
  // These zero bytes would end the run with the status for a dump not accepted. A successful run
  // therefore proves that the file given was converted and not the archive's entry.
  const Bytes received = Bytes(3000, 0);  // a dump that a readout did not accept
  const Bytes dump = uZRControl::BuildDump({kDeviceRecord});
  zrtest::WriteFileBytes(mine, dump);
  zrtest::WriteFileBytes(Scratch(), received);

  const Result r = Run({"convert", "--dump", Utf8(mine), Output()});

  EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
  EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung000.TXT")), kDeviceTable);
  // The entry in the archive was neither used nor replaced by the dump that was converted.
  EXPECT_EQ(zrtest::ReadFileBytes(Scratch()), std::string(received.begin(), received.end()));
}

TEST_F(CliTest, DumpOptionTakesAnArchiveEntryByNameOrNumber) {
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
  // Three names for the one entry: its base name, its place in the list counted from 1 for the
  // newest, and the path of its dump file.
  for (const std::string& entry : std::vector<std::string>{"20260101-000000-COM1", "1", Utf8(Scratch())}) {
    SCOPED_TRACE(entry);
    const Result r = Run({"convert", "--dump", entry, Output()});
    EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
    EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung000.TXT")), kDeviceTable);
    // Removed so that the next way of naming the entry has to write the table itself.
    fs::remove(Table("Messung000.TXT"));
  }
  EXPECT_TRUE(fs::exists(Scratch()));
}

TEST_F(CliTest, AFileNamedLikeAnEntryIsTakenAndTheEntryIsNamed) {
  // In the current folder, files bear an entry's number and an entry's name; each command
  // that takes a DUMP takes the file and says how to name the entry instead.
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
  const fs::path here = root_ / "here";
  fs::create_directories(here);
  // The files hold a diagnosis record and the archive's entry a device record, so the table shows
  // which of the two was taken.
  zrtest::WriteFileBytes(here / "1", uZRControl::BuildDump({kDiagnosisRecord}));
  zrtest::WriteFileBytes(here / "20260101-000000-COM1", uZRControl::BuildDump({kDiagnosisRecord}));
  const fs::path previous = fs::current_path();
  // The names "1" and "20260101-000000-COM1" are looked up in the current folder, so the process
  // has to move there. That affects the whole process, and the last line of the test moves it
  // back.
  fs::current_path(here);
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* command;
  } cases[] = {
      {"convert by number", {"convert", "--dump", "1", Output()}, "convert"},
      {"convert by name", {"convert", "--dump", "20260101-000000-COM1", Output()}, "convert"},
      {"inspect", {"inspect", "1"}, "inspect"},
      {"inspect as JSON", {"inspect", "--json", "1"}, "inspect"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
    // Picks the DUMP argument out of the command line for the expected note. For convert it is the
    // last but one, as OUTPUT follows; for inspect it is the last. Both {"convert", "--dump", "1",
    // OUTPUT} and {"inspect", "--json", "1"} lead to index 2.
    const std::string note = std::string("zuzazo ") + c.command + ": '" + c.args[c.args.size() - (c.args[0] == "convert" ? 2 : 1)] +
                             "' nennt sowohl eine Datei hier als auch den Eintrag 20260101-000000-COM1 des Archivs; "
                             "die Datei wird genommen, der Abzug des Eintrags ist " + Utf8(Scratch()) + "\n";
    // A job's news follows on standard error.
    EXPECT_EQ(r.err, note + (c.args[0] == "convert" ? "Übertragung beendet.\n" + kPresetHint : ""));
    if (c.args[0] == "convert") {
      EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung000.TXT")), kDiagnosisTable) << "the file's record";
      fs::remove(Table("Messung000.TXT"));
    }
  }
  // Named by its dump, the entry is taken without a word.
  const Result entry = Run({"convert", "--dump", Utf8(Scratch()), Output()});
  // A path can mean only one thing, so there is no note, just the usual news of the job, and the
  // table is that of the entry's device record.
  EXPECT_EQ(entry.err, "Übertragung beendet.\n" + kPresetHint);
  EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung000.TXT")), kDeviceTable);
  fs::current_path(previous);
}

TEST_F(CliTest, ExitStatusTellsTheOutcome) {
  // The zero in entry 1 passes, as the verdict names entry 2. Its value 1000 points into the
  // header, whose 1024 bytes end at 1023.
  Bytes overflow = uZRControl::BuildDumpHeader({2000, 0, 1000});  // entry 2 is below the header's end
  overflow.resize(2000, 0);
  Bytes cut = uZRControl::BuildDump({kDeviceRecord});
  // Five bytes are missing from the only record, so no whole record comes before the cut.
  cut.resize(cut.size() - 5);  // the record's end lies beyond the dump's end
  struct Case {
    const char* what;
    bool hasDump;
    Bytes dump;
    int status;
    const char* errorText;  // in stderr
    bool dumpStays;
  };
  // The runs are in English, yet "Integerüberlauf" stays German: it is an error text of the
  // system, which is not translated. The cases tell a refused header, a cut record and a dump
  // without records apart by their texts, though two of them share a status.
  const std::vector<Case> cases = {
      {"no dump", false, {}, zuzazo::kExitNoDump, "nothing to convert", false},
      {"shorter than the header", true, Bytes(100, 1), zuzazo::kExitNotAccepted, "not accepted", true},
      {"header byte 0 is 0", true, uZRControl::BuildDumpHeader({2000, 1500}, 0), zuzazo::kExitNotAccepted,
       "not accepted: header byte 0 is 0", true},
      // The same verdict and status as inspect gives, naming the entry.
      {"entry below the header", true, overflow, zuzazo::kExitNotAccepted,
       "the dump's header is not accepted: entry 2 is 1000, inside the header (1 to 1023): Integerüberlauf\n", true},
      {"record cut short", true, cut, zuzazo::kExitCut,
       "zuzazo convert: The file ends in the middle of the dump. The dump is cut in record 000. No whole record lies",
       true},
      {"no record", true, uZRControl::BuildDump({}), zuzazo::kExitNotAccepted, "zuzazo convert: The dump holds no record",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The dump of the case before would still be in the archive, and the case without a dump needs
    // it empty.
    fs::remove(Scratch());
    if (c.hasDump) zrtest::WriteFileBytes(Scratch(), c.dump);

    const Result r = Run({"convert", "--lang", "en", Output()});

    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.errorText), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Transfer finished."), std::string::npos);
    EXPECT_EQ(fs::exists(Scratch()), c.dumpStays);
    if (c.dumpStays) {
      // The first letter is left out so that the search finds the sentence both at the start of a
      // message, "The dump", and inside one, "the dump".
      EXPECT_NE(r.err.find("he dump is kept in " + Utf8(Scratch())), std::string::npos) << r.err;
    }
  }
}

TEST_F(CliTest, AcceptedDumpWithoutRecordsSaysSoAndKeepsTheDump) {
  // The header alone, accepted but with no entry for a record.
  const Bytes dump = uZRControl::BuildDump({});
  const struct {
    const char* lang;
    std::string line;  // before the dump's path
  } cases[] = {
      {"de", "Der Abzug enthält keinen Datensatz; es wurde keine Tabelle geschrieben. Der Abzug bleibt in "},
      {"en", "The dump holds no record; no table was written. The dump is kept in "},
      {"fr", "Le dump ne contient aucun enregistrement ; aucune table n'a été écrite. Le dump est conservé dans "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    zrtest::WriteFileBytes(Scratch(), dump);
    const Result r = Run({"convert", "--lang", c.lang, Output()});
    EXPECT_EQ(r.status, zuzazo::kExitNotAccepted) << r.err;
    // Not even the line of totals appears: standard output is for results, and this run has none.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zuzazo convert: " + c.line + Utf8(Scratch()) + ".\n");
    EXPECT_TRUE(OutFiles().empty());
    EXPECT_EQ(zrtest::ReadFileBytes(Scratch()), zrtest::AsString(dump));
  }
}

TEST_F(CliTest, DumpCutInsideARecordKeepsTheTablesBeforeItAndTheDump) {
  Bytes dump = uZRControl::BuildDump({kDeviceRecord, kDiagnosisRecord, kUnknownRecord});
  // The three records end at 1051, 1073 and 1082. Ten bytes less leave 1072, which takes away all
  // of record 002 and the last byte of record 001. Its second row then has half a value, so only
  // the row of 12:30 is whole.
  dump.resize(dump.size() - 10);  // the dump ends inside record 001, behind the marker of its first row
  const std::string stem = Utf8(root_ / "out" / "Messung");
  // The table of the cut record has a name of its own, so it cannot be mistaken for a complete one
  // or overwrite it.
  const std::string cutTable = stem + "001-cut.TXT";
  const std::string bytes = std::to_string(dump.size());
  // Two records are counted, the whole one and the cut one; record 002 lies fully behind the cut
  // and does not count. The range of whole records is written from first to last even when both
  // are 000.
  const struct {
    const char* lang;
    std::string line;     // the one line of news on standard error
    std::string summary;  // the last line on standard output
  } cases[] = {
      {"de", "Die Datei endet mitten im Abzug. Der Abzug bricht in Datensatz 001 ab. Die Tabellen der ganzen Datensätze 000 bis 000 davor sind "
             "geschrieben. Die ganzen Zeilen des Datensatzes 001 stehen in " + cutTable + ". Der Abzug bleibt in " +
             Utf8(Scratch()) + ".\n",
       "Bytes: " + bytes + ", Datensätze: 2, Tabellen: 2, Sekunden: 0,0"},
      {"en", "The file ends in the middle of the dump. The dump is cut in record 001. The tables of the whole records 000 to 000 before it are written. "
             "The whole rows of record 001 are in " + cutTable + ". The dump is kept in " + Utf8(Scratch()) + ".\n",
       "bytes: " + bytes + ", records: 2, tables: 2, seconds: 0.0"},
      {"fr", "Le fichier se termine au milieu du dump. Le dump est coupé dans l'enregistrement 001. Les tables des enregistrements complets 000 à 000 sont "
             "écrites. Les lignes complètes de l'enregistrement 001 sont dans " + cutTable +
             ". Le dump est conservé dans " + Utf8(Scratch()) + ".\n",
       "octets : " + bytes + ", enregistrements : 2, tables : 2, secondes : 0,0"},
  };
  UseFakeClock();  // the job's time in the summary: no time passes
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    zrtest::WriteFileBytes(Scratch(), dump);
    const Result r = Run({"convert", "--lang", c.lang, Output()});
    EXPECT_EQ(r.status, zuzazo::kExitCut) << r.err;
    // The cut record's table is listed behind those of the whole records, and counted.
    EXPECT_EQ(r.out, stem + "000.TXT\n" + cutTable + "\n" + c.summary + "\n");
    EXPECT_EQ(r.err, "zuzazo convert: " + c.line);
    // The whole record's table and the cut record's whole row; no record file in the output folder.
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"Messung000.TXT", "Messung001-cut.TXT"}));
    // The caption in a table follows the run's language, so the bytes are compared for German
    // only; the other languages check names, totals and news.
    if (std::string(c.lang) == "de") {
      EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung000.TXT")), kDeviceTable);
      EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung001-cut.TXT")), "Test\r\nDatensatz: Diagnose\r\n12:30;1.0\r\n");
    }
    EXPECT_EQ(zrtest::ReadFileBytes(Scratch()), zrtest::AsString(dump));
    fs::remove(Table("Messung000.TXT"));
    // Both tables go before the next language, which writes the same names.
    fs::remove(Table("Messung001-cut.TXT"));
  }
}

TEST_F(CliTest, MissingDumpFileHasTheStatusOfNoDump) {
  // A file named on the command line that does not exist has the same status as an empty archive,
  // not that of a general error.
  const Result convert = Run({"convert", "--dump", Utf8(root_ / "none.bin"), Output()});
  EXPECT_EQ(convert.status, zuzazo::kExitNoDump);
  EXPECT_EQ(convert.err, "zuzazo convert: es gibt keinen Abzug " + Utf8(root_ / "none.bin") + ": Datei nicht gefunden.\n");
  // The same as inspect says of it.
  EXPECT_EQ(Run({"inspect", Utf8(root_ / "none.bin")}).status, zuzazo::kExitNoDump);
}

TEST_F(CliTest, ErrorsNameTheFileNotTheRecordAndWhereTheDumpAndTheJobsFilesAreKept) {
  // A folder in the way of the first table: the folder of the tables is there, the file cannot be.
  const std::string blocked = Utf8(Table("Messung000.TXT"));
  // A folder with the table's own name makes opening the file fail while its parent folder exists.
  // The run therefore gets past the check for a missing output folder and fails only in the job.
  fs::create_directories(blocked);
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
  const Result r = Run({"convert", Output()});
  EXPECT_EQ(r.status, zuzazo::kExitError);
  // After a failure the job's folder is kept, and its path is needed for the last line of the
  // expected message.
  const std::string kept = zrtest::JobFolderLeft(folder_.Path());
  ASSERT_FALSE(kept.empty());
  // The reason is obtained by provoking the same failure here: opening the blocked path for output
  // and turning the error into text. The expected wording thus follows the system the test runs
  // on.
  const std::string refused =
      uGlobal::ErrorBoxText(zrtest::ErrorOf([&] { uGlobal::OutputFile probe(blocked); }));
  // The file is named, not the record, which is no fault of its own.
  EXPECT_EQ(r.err, "zuzazo convert: " + blocked + ": " + refused + "\n" + "zuzazo convert: Die Datei " + blocked +
                       " ließ sich nicht schreiben. Es wurde keine Tabelle geschrieben.\n" +
                       "zuzazo convert: der Abzug bleibt in " + Utf8(Scratch()) +
                       "; 'zuzazo inspect' zeigt ihn, 'zuzazo convert --dump' nimmt ihn wieder auf\n" +
                       "zuzazo convert: die Dateien des Auftrags bleiben in " + kept + "\n");
  EXPECT_TRUE(fs::exists(Scratch()));
  // The record file has the table's name without an extension and is what the table would have
  // been made from.
  EXPECT_TRUE(fs::exists(fs::path(kept) / "Messung000")) << "the record file stays in the job's folder";
}

TEST_F(CliTest, AMissingOutputFolderIsToldBeforeTheJobAndKeepsNoJobFolder) {
  struct Case {
    const char* lang;
    const char* missing;  // the line, with %s for the folder
  };
  const Case languages[] = {
      {"de", "Der Ordner %s existiert nicht: legen Sie ihn an oder wählen Sie einen anderen; nichts wurde geschrieben."},
      {"en", "The folder %s does not exist: create it or choose another; nothing was written."},
      {"fr", "Le dossier %s n'existe pas : créez-le ou choisissez-en un autre ; rien n'a été écrit."},
  };
  // The message names the folder with its trailing separator, so the expected text needs it as
  // well.
  const std::string folder = Utf8(root_ / "nicht da") + uGlobal::PathSeparator();
  const std::string userDump = Utf8(root_ / "eigen.dat");
  const std::vector<uint8_t> dump = uZRControl::BuildDump({kDeviceRecord});
  zrtest::WriteFileBytes(Scratch(), dump);
  zrtest::WriteFileBytes(uGlobal::PathOf(userDump), dump);
  // The table's name would be fine; only the folder above it is missing.
  const std::string tables = Utf8(root_ / "nicht da" / "Messung.txt");
  for (const Case& l : languages) {
    // The folder takes the place of %s, which gives one expected line per language for all the
    // commands below.
    const std::string line = uGlobal::Filled(l.missing, {folder});
    struct Run_ {
      const char* label;
      std::vector<std::string> args;
      std::string command;
    };
    // The commands reach the check by different ways: a dump from the archive or from the user, a
    // report with its own -o, and one whose place follows from --tables. All must give the same
    // line, with only the command's name changed.
    const Run_ runs[] = {
        {"convert of the archived dump", {"convert", "--lang", l.lang, tables}, "convert"},
        {"convert of an archived entry", {"convert", "--lang", l.lang, "--dump", "1", tables}, "convert"},
        {"convert of the user's file", {"convert", "--lang", l.lang, "--dump", userDump, tables}, "convert"},
        {"report", {"report", "--lang", l.lang, userDump, "-o", Utf8(root_ / "nicht da" / "r.html")}, "report"},
        {"report beside tables", {"report", "--lang", l.lang, "--tables", tables}, "report"},
        {"summary", {"report", "--lang", l.lang, "--pdf", "--tables", tables}, "report"},
    };
    for (const Run_& run : runs) {
      SCOPED_TRACE(std::string(l.lang) + ": " + run.label);
      const Result r = Run(run.args);
      EXPECT_EQ(r.status, zuzazo::kExitError);
      EXPECT_EQ(r.err, "zuzazo " + run.command + ": " + line + "\n");
      // The check comes before the job starts, so no job folder may be left. The loop below looks
      // once more for any name that begins with "job-".
      EXPECT_TRUE(zrtest::JobFoldersLeft(folder_.Path()).empty());
      for (const auto& entry : fs::directory_iterator(uGlobal::PathOf(folder_.Path()))) {
        EXPECT_NE(Utf8(entry.path().filename()).rfind("job-", 0), 0u) << Utf8(entry.path());
      }
      // The run must not create the folder it complains about.
      EXPECT_FALSE(fs::exists(root_ / "nicht da"));
      EXPECT_EQ(zrtest::ReadFileBytes(Scratch()), std::string(dump.begin(), dump.end()));
    }
  }
}

TEST_F(CliTest, BrokenStoredSettingsStopTheRunUnlessItDoesWithoutThem) {
  struct Case {
    const char* label;
    std::vector<std::string> options;
    int status;
    std::string err;  // the whole of stderr
  };
  // Three stored values are broken, and each is treated by its use. The port is not needed by
  // convert and is only mentioned. Decimal places and separator stop the run until an option
  // stands in for each, so the first case lists both, the second only the separator, and the third
  // goes through.
  const Case cases[] = {
      {"a letter among the decimal places",
       {},
       zuzazo::kExitError,
       "zuzazo convert: COMPort/Nr: Ungültiger Datentyp für 'Nr' (von diesem Lauf nicht gebraucht)\n"
       "zuzazo convert: gespeicherte Einstellungen, die sich nicht verwenden lassen, in memory; nichts wurde getan:\n"
       "  Kommatabelle/ZR: 'l' ist kein gültiger Integerwert.\n"
       "    beheben: zuzazo settings set Kommatabelle/ZR 100000000000000120000  (oder für einen Lauf "
       "--decimals-device angeben)\n"
       "  Format/Trennzeichen: Ungültiger Datentyp für 'Trennzeichen'\n"
       "    beheben: zuzazo settings set Format/Trennzeichen \";\"  (oder für einen Lauf --separator angeben)\n"},
      {"one of them given for the run",
       {"--decimals-device", "1"},
       zuzazo::kExitError,
       "zuzazo convert: COMPort/Nr: Ungültiger Datentyp für 'Nr' (von diesem Lauf nicht gebraucht)\n"
       "zuzazo convert: Kommatabelle/ZR: 'l' ist kein gültiger Integerwert. (--decimals-device tritt in diesem "
       "Lauf an ihre Stelle)\n"
       "zuzazo convert: gespeicherte Einstellungen, die sich nicht verwenden lassen, in memory; nichts wurde getan:\n"
       "  Format/Trennzeichen: Ungültiger Datentyp für 'Trennzeichen'\n"
       "    beheben: zuzazo settings set Format/Trennzeichen \";\"  (oder für einen Lauf --separator angeben)\n"},
      {"both given for the run",
       {"--decimals-device", "1", "--separator", "|"},
       zuzazo::kExitOk,
       "zuzazo convert: COMPort/Nr: Ungültiger Datentyp für 'Nr' (von diesem Lauf nicht gebraucht)\n"
       "zuzazo convert: Kommatabelle/ZR: 'l' ist kein gültiger Integerwert. (--decimals-device tritt in diesem "
       "Lauf an ihre Stelle)\n"
       "zuzazo convert: Format/Trennzeichen: Ungültiger Datentyp für 'Trennzeichen' (--separator tritt in diesem "
       "Lauf an ihre Stelle)\n"
       "Übertragung beendet.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from the same store, so nothing an earlier run did could mend a setting for
    // a later one.
    settings_->Clear();
    settings_->Set("COMPort", "Nr", "3");
    // The first character is the letter l, not the digit 1. Every other place holds a digit, so
    // this is a text of the right length with one bad entry.
    settings_->Set("Kommatabelle", "ZR", "l00000000000000120000");
    settings_->Set("Format", "Trennzeichen", ";");
    settings_->wrongType = {"Nr", "Trennzeichen"};
    const Bytes dump = uZRControl::BuildDump({kDeviceRecord});
    zrtest::WriteFileBytes(Scratch(), dump);
    std::vector<std::string> args = {"convert"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(Output());
    const Result r = Run(args);
    EXPECT_EQ(r.status, c.status);
    // Tables with "|" are no German spreadsheet's numbers: the run says which preset are.
    EXPECT_EQ(r.err, std::string(c.err) + (c.status == zuzazo::kExitOk ? kPresetHint : ""));
    // The run that goes through uses both options: "|" between the values and one decimal place
    // for the first of them.
    if (c.status == zuzazo::kExitOk) {
      EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung000.TXT")),
                "Test 1.5\r\nDatensatz: orvi ZR\r\n12:30|12.3|-200|0\r\n13:05|30.0\r\n");
      fs::remove(Table("Messung000.TXT"));
    } else {
      // Before any job: the dump waits as it was, and nothing is written.
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(OutFiles().empty());
      EXPECT_EQ(zrtest::ReadFileBytes(Scratch()), zrtest::AsString(dump));
    }
    EXPECT_TRUE(settings_->writes.empty()) << "the store is never written";
  }
}

TEST_F(CliTest, WithJsonARunRefusedBeforeItsJobIsOneDocumentOfTheError) {
  struct Case {
    const char* label;
    std::vector<std::string> args;
    bool brokenSetting;
    std::string reason;  // a part of the reason
  };
  // The parent folder exists and "missing" below it does not, so the run is refused for its output
  // folder before it touches the port.
  const std::string missing = (fs::path(uGlobal::PathOf(Output())).parent_path() / "missing" / "M.txt").string();
  const Case cases[] = {
      {"convert on a stored setting that cannot be used", {"convert", "--json", Output()}, true,
       "Format/Trennzeichen: Ungültiger Datentyp für 'Trennzeichen'"},
      {"read on a stored setting that cannot be used", {"read", "--port", "COM3", "--json", Output()}, true,
       "Format/Trennzeichen: Ungültiger Datentyp für 'Trennzeichen'"},
      {"read into a missing folder", {"read", "--port", "COM3", "--json", missing}, false, "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    settings_->Clear();
    settings_->Set("Format", "Trennzeichen", ";");
    // The list is set or emptied in each round, because the fixture's store lives on through the
    // loop and the last case needs a readable setting.
    if (c.brokenSetting) settings_->wrongType = {"Trennzeichen"};
    else settings_->wrongType.clear();
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, zuzazo::kExitError);
    // Command, outcome and status come first and in this order, so the test can compare the
    // beginning of the document as one text.
    EXPECT_EQ(r.out.rfind("{\"command\": \"" + c.args[0] + "\", \"outcome\": \"error\", \"status\": 1, ", 0), 0u)
        << r.out;
    const std::size_t reason = r.out.find("\"reason\": \"");
    ASSERT_NE(reason, std::string::npos) << r.out;
    // JsonString adds quotes, so the first character is skipped and as many are taken as the
    // reason has. The search begins at the field "reason", so the same words elsewhere in the
    // document before it do not count.
    EXPECT_NE(r.out.find(uGlobal::JsonString(c.reason).substr(1, c.reason.size()), reason), std::string::npos) << r.out;
    // A single line feed means one document on one line, with no path or total printed before or
    // after it.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one document";
    EXPECT_FALSE(r.err.empty()) << "the reason is told on standard error as well";
  }
}

TEST_F(CliTest, ASettingThatTheRunDoesNotUseLetsItGoOn) {
  // zuzazo convert opens no port, and no command offers a save dialog.
  settings_->Set("COMPort", "Baudrate", "9600");
  settings_->Set("SaveDialog", "LastFile", "x");
  // Both stored texts could be read if their type were right; it is the failed read that has to be
  // forgiven here.
  settings_->wrongType = {"Baudrate", "LastFile"};
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
  const Result r = Run({"convert", Output()});
  EXPECT_EQ(r.status, zuzazo::kExitOk);
  // Each unreadable setting gets its own line before the job's news, so the user learns of it
  // although the run succeeds.
  EXPECT_EQ(r.err,
            "zuzazo convert: COMPort/Baudrate: Ungültiger Datentyp für 'Baudrate' (von diesem Lauf nicht gebraucht)\n"
            "zuzazo convert: SaveDialog/LastFile: Ungültiger Datentyp für 'LastFile' (von diesem Lauf nicht "
            "gebraucht)\n"
            "Übertragung beendet.\n" +
                kPresetHint);
  EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung000.TXT")), kDeviceTable);
}

// ---- usage -----------------------------------------------------------------------------------

TEST_F(CliTest, BadUsageExitsWithTwoAndTouchesNothing) {
  // Each line fails on the command line itself or on a check of its values. The folders come in
  // several spellings, with a slash at the end and through "..", because each would otherwise lead
  // to a table named only by its number.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"convert"},                                  // no OUTPUT
      {"convert", "a.txt", "b.txt"},                // two
      {"convert", "--bogus", "a.txt"},              // unknown option
      {"convert", "a.txt", "--dump"},               // option without its value
      {"convert", "--format", "xls", "a.txt"},
      {"convert", "--lang", "es", "a.txt"},
      {"convert", "--decimals-device", "1x", "a.txt"},
      {"convert", "--decimals-diagnosis=-1", "a.txt"},
      {"inspect", "a.bin", "b.bin"},
      {"inspect", "--json=yes", "a.bin"},
      {"settings", "get"},
      {"settings", "set", "COMPort/Nr"},
      {"settings", "set", "COMPort/Nummer", "2"},
      {"settings", "set", "Format/Nr", "2"},  // Nr lies in COMPort
      {"simulate", "99999999999", "--sample"},  // no port has a number so large
      {"simulate", "COM0", "--sample"},
      {"simulate", "--baud", "99999999999", "COM1", "--sample"},
      {"simulate", "--stop-after", "-1", "COM1", "--sample"},
      {"read", "--port", "0", "a.txt"},
      {"read", "--port", "", "a.txt"},
      {"read", "--baud", "0x2580", "a.txt"},  // hexadecimal is for stored settings only
      {"read", "--baud", "-1", "a.txt"},
      {"read", "--baud", "12345", "a.txt"},   // no speed of the logger's
      {"read", "--baud", "57600", "a.txt"},
      {"read", "--baud", "9600", "--baud=19200", "a.txt"},
      {"read", ""},                           // an empty OUTPUT would write 000.TXT
      {"convert", ""},
      {"convert", "--dump", "a.bin", "--dump", "b.bin", "a.txt"},
      {"convert", "--decimal-char", "7", "a.txt"},     // a digit would change the numbers
      {"convert", "--decimal-char", ";", "a.txt"},     // the stored separator
      {"convert", "--separator", ",", "--decimal-char", ",", "a.txt"},
      {"convert", "--separator", "\xE2\x86\x92", "a.txt"},         // U+2192, not in code page 1252
      {"convert", "--decimal-char", "\xCE\xBB", "a.txt"},           // U+03BB
      {"convert", "--separator", "\xE4", "a.txt"},                   // no UTF-8
      // A folder as OUTPUT would write 000.TXT, or a hidden .000.TXT, into it.
      {"convert", "."},
      {"convert", ".."},
      {"convert", "/"},
      {"convert", Utf8(root_ / "out")},
      {"convert", Utf8(root_ / "out") + "/"},
      {"convert", Utf8(root_ / "out" / "..")},
      {"read", "."},
  };
  // A dump that could be converted lies ready, so a case that slipped through the checks would not
  // end with the status for a missing dump but go on to the job.
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
  for (const auto& args : cases) {
    // Joins the arguments for the trace, as the cases have no label of their own.
    std::string line;
    for (const auto& arg : args) line += arg + " ";
    SCOPED_TRACE(line);
    const Result r = Run(args);
    EXPECT_EQ(r.status, zuzazo::kExitUsage);
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_TRUE(OutFiles().empty());
  EXPECT_TRUE(fs::exists(Scratch()));
  EXPECT_TRUE(settings_->writes.empty());
}

// The run's settings: the options laid over the loaded value, each in its own member; a port
// given by its number leaves no stored device to name it, and the file type stays as stored.
TEST(RunSettings, OptionsAreLaidOverTheLoadedValue) {
  uGlobal::Settings stored;
  stored.comPortNr = 3;
  stored.portDevice = "/dev/ttyUSB0";
  stored.baudRate = 9600;
  stored.filterIndex = 2;
  stored.fieldSeparator = ";";
  stored.decimalChar = ".";
  stored.channelProfile = "Kühlraum";
  // A text the store could not use when it was loaded. It must survive the laying over of options,
  // which the last checks confirm.
  stored.unreadAtLoad[0] = "3";
  // An empty device together with a number means that --port gave a number: the stored path must
  // then be cleared, as a path would name the port first. A device given leaves the stored number
  // 3 in place, unused.
  const struct {
    const char* label;
    std::optional<std::string> device;
    std::optional<int32_t> number;
    int32_t port;
    const char* deviceInUse;
  } cases[] = {
      {"no --port: the stored device", std::nullopt, std::nullopt, 3, "/dev/ttyUSB0"},
      {"--port 5: the number alone", "", 5, 5, ""},
      {"--port /dev/ttyACM1: that device", "/dev/ttyACM1", std::nullopt, 3, "/dev/ttyACM1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    zuzazo::RunOptions options;
    options.portDevice = c.device;
    options.portNumber = c.number;
    options.baud = 19200;
    options.separator = "|";
    options.decimalChar = ",";
    // A text of two digits for the decimal places. It is kept as typed, and its digits are also
    // spread over the columns: index 1 gets the second 2, and index 2, beyond the text, gets 0.
    options.decimalsDevice = "22";
    options.profile = "Brutschrank";
    options.filterIndex = 3;
    const uGlobal::Settings run = zuzazo::WithRunOptions(stored, options);
    EXPECT_EQ(run.comPortNr, c.port);
    EXPECT_EQ(run.portDevice, c.deviceInUse);
    EXPECT_EQ(run.baudRate, 19200);
    EXPECT_EQ(run.fieldSeparator, "|");
    EXPECT_EQ(run.decimalChar, ",");
    EXPECT_EQ(run.decimalsDeviceText, "22");
    EXPECT_EQ(run.decimalsDevice[1], 2);
    EXPECT_EQ(run.decimalsDevice[2], 0);
    EXPECT_EQ(run.channelProfile, "Brutschrank");
    // The run's file type is deliberately not laid over the settings: they keep the stored 2, and
    // ChosenFilterIndex and TableSettingsForRun bring in the 3 where the format is decided.
    EXPECT_EQ(run.filterIndex, 2) << "the stored file type";
    EXPECT_EQ(zuzazo::ChosenFilterIndex(options, run), 3) << "the run's";
    EXPECT_EQ(run.unreadAtLoad[0], "3");
    EXPECT_EQ(zuzazo::TableSettingsForRun(options, run).fieldSeparator, "|");
    EXPECT_EQ(zuzazo::TableSettingsForRun(options, run).filterIndex, 3);
  }
}

TEST(CommandLineNumbers, DecimalDigitsWithinTheirRangeOnly) {
  // A minus sign is accepted only where the range reaches below zero: -1 with a minimum of 0 is no
  // whole number, while -2147483649 with a negative minimum is too small. "007" is decimal 7. A
  // number too long for 64 bits is still reported as too large instead of wrapping round.
  const struct {
    const char* text;
    int64_t min;
    int64_t max;
    std::optional<int64_t> number;  // nullopt: a usage error
    const char* message;
  } cases[] = {
      {"9600", 0, 4294967295, 9600, nullptr},
      {"0", 0, 4294967295, 0, nullptr},
      {"4294967295", 0, 4294967295, 4294967295, nullptr},
      {"-2147483648", -2147483648LL, 2147483647, -2147483648LL, nullptr},
      {"-1", -2147483648LL, 2147483647, -1, nullptr},
      {"007", 0, 10, 7, nullptr},
      {"4294967296", 0, 4294967295, std::nullopt, "--n is too large: 4294967296"},
      {"99999999999999999999999", 0, 4294967295, std::nullopt, "--n is too large: 99999999999999999999999"},
      {"-2147483649", -2147483648LL, 2147483647, std::nullopt, "--n is too small: -2147483649"},
      {"-1", 0, 10, std::nullopt, "--n wants a whole number, not '-1'"},
      {"", 0, 10, std::nullopt, "--n wants a whole number, not ''"},
      {"-", -10, 10, std::nullopt, "--n wants a whole number, not '-'"},
      {" 5", 0, 10, std::nullopt, "--n wants a whole number, not ' 5'"},
      {"+5", 0, 10, std::nullopt, "--n wants a whole number, not '+5'"},
      {"$A", 0, 10, std::nullopt, "--n wants a whole number, not '$A'"},
      {"5 ", 0, 10, std::nullopt, "--n wants a whole number, not '5 '"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    if (c.number) {
      EXPECT_EQ(zuzazo::NumberOption("--n", c.text, c.min, c.max), *c.number);
    } else {
      // A refusal has to be a UsageError with exactly this text. Coming back without an exception
      // is recorded as a failure, and an exception of another type is not caught here and fails
      // the test.
      try {
        zuzazo::NumberOption("--n", c.text, c.min, c.max);
        ADD_FAILURE() << "no error";
      } catch (const zuzazo::UsageError& e) {
        EXPECT_STREQ(e.what(), c.message);
      }
    }
  }
}

TEST_F(CliTest, HelpListsTheCommandsAndEachCommandHasOne) {
  const Result overview = Run({"--help"});
  EXPECT_EQ(overview.status, zuzazo::kExitOk);
  // Walks the program's own table of commands, so a new command must appear in the overview and
  // have a help of its own without a change here.
  for (const zuzazo::Command& command : zuzazo::Commands()) {
    SCOPED_TRACE(command.name);
    // Blanks on both sides keep a name from matching inside a longer word or in the running text.
    EXPECT_NE(overview.out.find(std::string("  ") + command.name + " "), std::string::npos);
    // --help wins over anything else on the line.
    const Result help = Run({command.name, "--bogus", "--help", "--lang", "en"});
    EXPECT_EQ(help.status, zuzazo::kExitOk);
    // The help appears although "--bogus" stands before it on the line, so the unknown option is
    // not even complained about.
    EXPECT_EQ(help.out.rfind(std::string("usage: zuzazo ") + command.name, 0), 0u) << help.out;
  }
}

// Every line of help fits a terminal of 80 columns, in every language, and says everything it
// said before.
TEST_F(CliTest, EveryHelpFitsEightyColumns) {
  std::vector<std::vector<std::string>> calls = {{"--help"}};
  for (const zuzazo::Command& command : zuzazo::Commands()) calls.push_back({command.name, "--help"});
  for (const char* language : {"de", "en", "fr"}) {
    // The call is copied for each language because the language option is appended to it; a
    // reference would pile up one --lang after another.
    for (auto call : calls) {
      call.insert(call.end(), {"--lang", language});
      SCOPED_TRACE(call[0] + " --lang " + language);
      const Result r = Run(call);
      EXPECT_EQ(r.status, zuzazo::kExitOk);
      std::istringstream lines(r.out);
      for (std::string line; std::getline(lines, line);) {
        // Counts characters rather than bytes. In UTF-8 every byte after the first of a character
        // has the bits 10 on top and is left out, so "ü", with the bytes C3 BC, counts as one
        // column.
        const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(columns, 80) << line;
      }
    }
  }
}

// The German help calls the dump "Abzug", as the window's menu does ("Gespeicherten Abzug
// umwandeln"); the names of options and arguments (--dump, DUMP) stay as they are.
TEST_F(CliTest, GermanHelpCallsTheDumpAbzug) {
  std::vector<std::vector<std::string>> calls = {{"--help", "--lang", "de"}};
  // The commands come from the program's own table, so the help of a new one is checked too.
  for (const zuzazo::Command& command : zuzazo::Commands()) calls.push_back({command.name, "--help", "--lang", "de"});
  for (const auto& call : calls) {
    SCOPED_TRACE(call[0]);
    const Result r = Run(call);
    EXPECT_EQ(r.status, zuzazo::kExitOk);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      // The search heeds case, so the option --dump and the argument DUMP do not match; only the
      // English noun in a German sentence does.
      EXPECT_EQ(line.find("Dump"), std::string::npos) << line;
    }
  }
}

TEST(FitHelp, FillsOnlyWhatIsTooWideAndKeepsItsColumns) {
  // Seventy characters without a blank cannot be broken, which puts the edge of the line at a
  // known place in the cases.
  const std::string wide(70, 'x');
  // Indent 2, the 70 characters and " one two" make exactly 80 columns, so "three" moves down and
  // "four" joins it. The option's text would end at 84 and moves as a whole to its column 14. A
  // usage line continues under the first argument, at 23 in English and at 24 where the first word
  // is one longer. The line with umlauts has 80 characters but 84 bytes and stays.
  const struct {
    const char* name;
    std::string text;
    std::string fitted;
  } cases[] = {
      {"what fits stays as it is", "usage: zuzazo ports\n\nLists the ports.\n  short lines\n  stay short\n",
       "usage: zuzazo ports\n\nLists the ports.\n  short lines\n  stay short\n"},
      {"a paragraph goes on at its indent", "  " + wide + " one two three\n  four\n",
       "  " + wide + " one two\n  three four\n"},
      {"an option's description goes on under itself",
       "  --port P    " + wide + "\n              more\n  --baud B    speed\n",
       "  --port P\n              " + wide + "\n              more\n  --baud B    speed\n"},
      {"a usage line goes on after the command, a bracket whole",
       "usage: zuzazo simulate [--baud B] " + std::string(50, 'x') + " PORT\n",
       "usage: zuzazo simulate [--baud B]\n" + std::string(23, ' ') + std::string(50, 'x') + " PORT\n"},
      {"a German usage line likewise",
       "Aufruf: zuzazo simulate [--baud B] " + std::string(50, 'x') + " PORT\n",
       "Aufruf: zuzazo simulate [--baud B]\n" + std::string(24, ' ') + std::string(50, 'x') + " PORT\n"},
      {"a French usage line likewise",
       "usage : zuzazo simulate [--baud B] " + std::string(50, 'x') + " PORT\n",
       "usage : zuzazo simulate [--baud B]\n" + std::string(24, ' ') + std::string(50, 'x') + " PORT\n"},
      {"a French colon stays with its word", "  " + std::string(74, 'x') + " mot : suite\n",
       "  " + std::string(74, 'x') + "\n  mot : suite\n"},
      {"characters count, not bytes", "Gerät " + std::string(36, 'x') + " äöü " + std::string(33, 'y') + "\n",
       "Gerät " + std::string(36, 'x') + " äöü " + std::string(33, 'y') + "\n"},
      {"no final line feed gets none", "  " + wide + " one two three", "  " + wide + " one two\n  three"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zuzazo::FitHelp(c.text), c.fitted);
    // Nothing said is lost.
    std::istringstream before(c.text), after(c.fitted);
    // Reads both texts word by word, skipping blanks and line feeds, so only breaks and indents
    // may differ. With four iterators a text with fewer or more words does not count as equal.
    EXPECT_TRUE(std::equal(std::istream_iterator<std::string>(before), std::istream_iterator<std::string>(),
                           std::istream_iterator<std::string>(after), std::istream_iterator<std::string>()));
  }
}

// Without --lang and a stored language, the user's locale decides, as for gettext: LC_ALL
// before LC_MESSAGES before LANG, an empty one as none.
TEST(RunLanguage, TheLocaleDecidesWhenNothingIsGiven) {
  // The numbers are 1 for German, 2 for English and 3 for French. Only the language part decides,
  // so de_AT is German and fr_CH French. C, an unknown language such as nl and no locale at all
  // give English. An empty LC_ALL is passed over, so LC_MESSAGES de_DE wins in that case.
  const struct {
    const char *lcAll, *lcMessages, *lang;
    int32_t language;
  } cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", 1},     {nullptr, nullptr, "fr_CH.UTF-8", 3},
      {nullptr, nullptr, "en_GB.UTF-8", 2},     {nullptr, nullptr, "C.UTF-8", 2},
      {nullptr, nullptr, nullptr, 2},           {"", "", "", 2},
      {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", 3}, {"de_AT.UTF-8", "fr_FR.UTF-8", "en_US", 1},
      {"", "de_DE", "fr_FR", 1},                {nullptr, nullptr, "nl_NL.UTF-8", 2},
  };
  for (const auto& c : cases) {
    // A std::string must not be built from a null pointer, so an unset variable is shown as "-" in
    // the trace.
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " +
                 (c.lang ? c.lang : "-"));
    EXPECT_EQ(zuzazo::LocaleLanguage(c.lcAll, c.lcMessages, c.lang), c.language);
  }
}

TEST_F(CliTest, AStoredLanguageComesBeforeTheLocale) {
  // With nothing stored the answer is that of the environment the test runs in, which is read here
  // the same way for comparison.
  EXPECT_EQ(zuzazo::RunLanguage(platform_), zuzazo::LocaleLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                                           std::getenv("LANG")));
  // A stored number that stands for no language, such as 9, gives German, as 1 does. It does not
  // fall back to the locale, which is asked only when nothing is stored.
  for (const auto& [stored, language] : {std::pair{"3", 3}, {"2", 2}, {"1", 1}, {"9", 1}}) {
    SCOPED_TRACE(stored);
    settings_->Set("Fenster", "Sprache", stored);
    EXPECT_EQ(zuzazo::RunLanguage(platform_), language);
  }
}

// Every text that the command line says itself is in the run's language, whichever way the
// language was chosen: --lang, the stored Fenster/Sprache, or the locale. The system's own
// error texts stay German, as the window's error box shows them.
TEST_F(CliTest, OneLanguagePerRunByEveryWayOfChoosingIt) {
  const std::string missing = Utf8(root_ / "none.bin");
  // Expected texts of one language. An empty out demands silence, other texts are compared from
  // the beginning, and an err that starts with an asterisk is only searched for.
  struct Said {
    std::string out;  // what standard output begins with ("" for nothing at all)
    std::string err;  // the whole of standard error ("*" followed by a text: what it holds)
  };
  // The cases cover each source of text: the parser, the settings check, the help, the settings
  // list and an error of the system. The last has the same wording in all three columns.
  const struct Case {
    const char* label;
    std::vector<std::string> args;
    int status;
    Said de, en, fr;
  } cases[] = {
      {"an unknown option",
       {"convert", "--bogus", "a.txt"},
       zuzazo::kExitUsage,
       {"", "zuzazo convert: unbekannte Option '--bogus'\n'zuzazo convert --help' zeigt seinen Aufruf\n"},
       {"", "zuzazo convert: unknown option '--bogus'\n'zuzazo convert --help' shows its usage\n"},
       {"", "zuzazo convert: option inconnue '--bogus'\n'zuzazo convert --help' montre son usage\n"}},
      {"an unknown command",
       {"frob"},
       zuzazo::kExitUsage,
       {"", "zuzazo: unbekannter Befehl 'frob'; 'zuzazo --help' nennt die Befehle\n"},
       {"", "zuzazo: unknown command 'frob'; 'zuzazo --help' lists the commands\n"},
       {"", "zuzazo: commande inconnue 'frob' ; 'zuzazo --help' liste les commandes\n"}},
      {"a value that the settings check refuses",
       {"convert", "--decimal-char", "5", "a.txt"},
       zuzazo::kExitUsage,
       {"", "zuzazo convert: Option '--decimal-char': Das Dezimalzeichen darf keine Ziffer sein.\n"
            "'zuzazo convert --help' zeigt seinen Aufruf\n"},
       {"", "zuzazo convert: option '--decimal-char': The decimal character must not be a digit.\n"
            "'zuzazo convert --help' shows its usage\n"},
       {"", "zuzazo convert: l'option '--decimal-char' : Le caractère décimal ne doit pas être un chiffre.\n"
            "'zuzazo convert --help' montre son usage\n"}},
      {"a number that is none",
       {"simulate", "--baud", "x", "COM1", "--sample"},
       zuzazo::kExitUsage,
       {"", "*--baud will eine ganze Zahl, nicht 'x'\n"},
       {"", "*--baud wants a whole number, not 'x'\n"},
       {"", "*--baud veut un nombre entier, pas 'x'\n"}},
      {"the overview and its exit statuses",
       {"--help"},
       zuzazo::kExitOk,
       {"Aufruf: zuzazo COMMAND [OPTIONS] [ARGUMENTS]\n", ""},
       {"usage: zuzazo COMMAND [OPTIONS] [ARGUMENTS]\n", ""},
       {"usage : zuzazo COMMAND [OPTIONS] [ARGUMENTS]\n", ""}},
      {"a command's help",
       {"ports", "--help"},
       zuzazo::kExitOk,
       {"Aufruf: zuzazo ports", ""},
       {"usage: zuzazo ports", ""},
       {"usage : zuzazo ports", ""}},
      {"a command's help by 'zuzazo help'",
       {"help", "simulate"},
       zuzazo::kExitOk,
       {"Aufruf: zuzazo simulate", ""},
       {"usage: zuzazo simulate", ""},
       {"usage : zuzazo simulate", ""}},
      {"the labels of the settings shown, not their keys and values",
       {"settings"},
       zuzazo::kExitOk,
       {"Einstellungen: memory\nCOMPort/Nr = \"1\" (Vorgabe)\n", ""},
       {"settings: memory\nCOMPort/Nr = \"1\" (default)\n", ""},
       {"paramètres : memory\nCOMPort/Nr = \"1\" (par défaut)\n", ""}},
      {"the system's text of an error is German",
       {"simulate", "COM1", missing},
       zuzazo::kExitError,
       {"", "zuzazo simulate: " + missing + ": Datei nicht gefunden.\n"},
       {"", "zuzazo simulate: " + missing + ": Datei nicht gefunden.\n"},
       {"", "zuzazo simulate: " + missing + ": Datei nicht gefunden.\n"}},
  };
  // The last member points to a member of Case and selects the column of expected texts for the
  // language, so one loop can serve all three.
  const struct {
    const char* code;
    const char* stored;
    const char* locale;
    Said Case::*said;
  } languages[] = {
      {"de", "1", "de_DE.UTF-8", &Case::de},
      {"en", "2", "en_GB.UTF-8", &Case::en},
      {"fr", "3", "fr_FR.UTF-8", &Case::fr},
  };
  for (const auto& language : languages) {
    for (const char* way : {"--lang", "stored", "locale"}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + ", " + language.code + " by " + way);
        // Removes the language that an earlier round stored; it would come before the locale and
        // spoil the rounds that choose by locale.
        settings_->Clear();
        std::vector<std::string> args = c.args;
        // The fixture's German locale, unless the case's language comes from the locale.
        zrtest::ScopedEnv locale{"LC_ALL", std::string(way) == "locale" ? language.locale : "de_DE.UTF-8"};
        // The option goes to the end of the line, behind the mistake in some cases. The error must
        // still come in that language, so the language has to be known before the first complaint
        // is put into words.
        if (std::string(way) == "--lang") args.insert(args.end(), {"--lang", language.code});
        // The locale stays German in this round and in the one with --lang, so an English or
        // French answer proves that these two ways come before it.
        if (std::string(way) == "stored") settings_->Set("Fenster", "Sprache", language.stored);
        const Result r = Run(args);
        const Said& said = c.*language.said;
        EXPECT_EQ(r.status, c.status) << r.err;
        if (said.out.empty()) {
          EXPECT_EQ(r.out, "");
        } else {
          // Only the beginning is compared: the list of settings goes on with rows that differ
          // between the rounds, as the language itself is stored in some of them.
          EXPECT_EQ(r.out.rfind(said.out, 0), 0u) << r.out;
        }
        if (said.err.rfind("*", 0) == 0) {
          EXPECT_NE(r.err.find(said.err.substr(1)), std::string::npos) << r.err;
        } else {
          EXPECT_EQ(r.err, said.err);
        }
      }
    }
  }
  // Not one of these runs got as far as writing a table.
  EXPECT_TRUE(OutFiles().empty());
}

TEST_F(CliTest, VersionAndHelpOfACommand) {
  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, zuzazo::kExitOk);
  EXPECT_EQ(version.out.rfind("zuzazo ", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("Vazorevuviz OV"), std::string::npos) << version.out;
  EXPECT_EQ(version.err, "");
  for (const zuzazo::Command& command : zuzazo::Commands()) {
    SCOPED_TRACE(command.name);
    const Result help = Run({"help", command.name});
    EXPECT_EQ(help.status, zuzazo::kExitOk);
    // Both ways of asking for a command's help must give the same text, so they cannot drift
    // apart.
    EXPECT_EQ(help.out, Run({command.name, "--help"}).out);
  }
  EXPECT_EQ(Run({"help"}).out, Run({"--help"}).out);
}

// ---- inspect ---------------------------------------------------------------------------------

TEST_F(CliTest, InspectShowsEveryRecordAndWritesNothing) {
  const Bytes dump = uZRControl::BuildDump({kDeviceRecord, kDiagnosisRecord, kUnknownRecord});
  const fs::path file = root_ / "dump.bin";
  zrtest::WriteFileBytes(file, dump);

  const Result r = Run({"inspect", "--lang", "en", Utf8(file)});

  EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
  // Records back to back from 1024: 27, 22 and 9 bytes.
  const std::string expected = "dump: " + Utf8(file) + " (1082 bytes)\n" +
                               "header: accepted, 3 records\n"
                               "record  entry     start       end      size  kind        rows  heading\n"
                               "   000      2      1024      1051        27  device         2  Test 1.5\n"
                               "   001      3      1051      1073        22  diagnosis      2  Test\n"
                               "   002      4      1073      1082         9  unknown        -  Test\n";
  // The first record belongs to entry 2 of the header, so the entry number is always two above the
  // record number here. Each end is the next start: 1024 + 27 = 1051, + 22 = 1073, + 9 = 1082. An
  // unknown record has no rows to count and shows a dash.
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(zrtest::ReadFileBytes(file), std::string(dump.begin(), dump.end()));
  // No scratch file: the folder holds only out and dump.bin.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);
}

TEST_F(CliTest, InspectShowsHeadingsAsUtf8AndEscapesControls) {
  const Bytes record = {
      'M', 0xE4, 'r', 'z', 0x1B, '[', '2', 'J', 0x0D, 0x0A,  // heading "März", an escape sequence, CR LF
      0x58, 'z',                                             // unknown record
  };
  const fs::path file = root_ / "dump.bin";
  zrtest::WriteFileBytes(file, uZRControl::BuildDump({record}));
  const Result text = Run({"inspect", Utf8(file)});
  // The byte E4 of the heading is turned into UTF-8, and the escape character is written out as
  // \x1B so that it cannot act on a terminal. The line end CR LF is not part of the heading.
  EXPECT_NE(text.out.find("  März\\x1B[2J\n"), std::string::npos) << text.out;
  const Result json = Run({"inspect", "--json", Utf8(file)});
  EXPECT_NE(json.out.find("\"heading\": \"März\\u001B[2J\""), std::string::npos) << json.out;
}

TEST_F(CliTest, InspectTellsWhichConditionFails) {
  struct Case {
    const char* what;
    Bytes dump;
    const char* verdict;
  };
  // One dump for each condition, close to its limit where there is one: 1023 bytes are one short
  // of the header, and entry 0 has to be above 1024, so 1024 itself fails. In the last, the zero
  // in entry 1 is passed over and the 7 in entry 2 is refused.
  const std::vector<Case> cases = {
      {"too short", Bytes(1023, 1), "too-short"},
      {"byte 0", uZRControl::BuildDumpHeader({2000, 1500}, 0), "byte0-zero"},
      {"entry 0", uZRControl::BuildDumpHeader({1024, 1500}), "entry0-not-above-1024"},
      {"no record entry", uZRControl::BuildDumpHeader({2000}), "no-record-entry"},
      {"entry below the header", uZRControl::BuildDumpHeader({2000, 0, 7}), "entry-below-header"},
  };
  const fs::path file = root_ / "dump.bin";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zrtest::WriteFileBytes(file, c.dump);
    const Result text = Run({"inspect", "--lang", "en", Utf8(file)});
    EXPECT_EQ(text.status, zuzazo::kExitNotAccepted);
    EXPECT_NE(text.out.find("header: not accepted: "), std::string::npos) << text.out;
    // The option may stand behind the file as well as before it.
    const Result json = Run({"inspect", Utf8(file), "--json"});
    EXPECT_EQ(json.status, zuzazo::kExitNotAccepted);
    // The verdict is a fixed word for programs to test, and the reason beside it is for people.
    // Both belong to one text here, so their order is checked as well.
    EXPECT_NE(json.out.find(std::string("\"accepted\": false, \"verdict\": \"") + c.verdict + "\", \"reason\": "),
              std::string::npos)
        << json.out;
  }
}

TEST_F(CliTest, InspectWithoutFileLooksAtTheNewestArchivedDump) {
  // The archive is still empty, so there is no newest dump. A file that does not exist gives the
  // same status.
  EXPECT_EQ(Run({"inspect"}).status, zuzazo::kExitNoDump);
  EXPECT_EQ(Run({"inspect", Utf8(root_ / "none.bin")}).status, zuzazo::kExitNoDump);
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
  const Result r = Run({"inspect", "--json"});
  EXPECT_EQ(r.status, zuzazo::kExitOk);
  EXPECT_EQ(r.out.rfind("{\"file\": ", 0), 0u);
  // The dump found is the device record just written into the archive, with its two rows.
  EXPECT_NE(r.out.find("\"kind\": \"device\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"rows\": 2"), std::string::npos) << r.out;
}

// ---- archive ---------------------------------------------------------------------------------

TEST_F(CliTest, ArchiveListsShowsConvertsAndRemovesEntries) {
  const Bytes dump = uZRControl::BuildDump({kDeviceRecord});
  uZRControl::ArchiveSidecar sidecar;
  sidecar.port = "COM3";
  sidecar.baud = 9600;
  sidecar.verdict = "header accepted";
  sidecar.outcome = "converted";
  sidecar.tables = {"C:\\Daten\\M000.TXT"};
  const fs::path older = root_ / "older.bin";
  zrtest::WriteFileBytes(older, Bytes(2000, 0));
  // Stored first with an empty sidecar, so it becomes number 2 in the list; its zero bytes do not
  // matter, as it is only listed and removed.
  uZRControl::StoreInArchive(archive_.Path(), Utf8(older), uZRControl::ArchiveSidecar{}, 0);
  zrtest::WriteFileBytes(root_ / "dump.bin", dump);
  const uZRControl::ArchiveEntry newest = uZRControl::StoreInArchive(archive_.Path(), Utf8(root_ / "dump.bin"), sidecar, 0);

  const Result list = Run({"archive", "--lang", "en"});
  EXPECT_EQ(list.status, zuzazo::kExitOk) << list.err;
  EXPECT_NE(list.out.find("2 dumps"), std::string::npos) << list.out;
  // The numbering begins with the newest. The row takes its verdict, outcome and count of tables
  // from the sidecar, but the size given here is that of the dump, and each table's path follows
  // on a line of its own.
  EXPECT_NE(list.out.find("1  " + newest.name + "  " + std::to_string(dump.size()) +
                          " bytes  header accepted  converted  1 table\n     C:\\Daten\\M000.TXT\n"),
            std::string::npos)
      << list.out;

  const Result show = Run({"archive", "show", "1"});
  EXPECT_EQ(show.status, zuzazo::kExitOk);
  EXPECT_NE(show.out.find("\"sha256\": \"" + uGlobal::Sha256::HexOf(dump.data(), dump.size()) + "\""),
            std::string::npos)
      << show.out;

  // --json: one document, nothing before it, its brackets in balance outside its strings.
  const auto balanced = [](const std::string& json) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
      const char c = json[i];
      if (inString) {
        // Skips the character behind a backslash, so an escaped quote does not end the string.
        if (c == '\\') ++i;
        else if (c == '"') inString = false;
      } else if (c == '"') {
        inString = true;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        // A bracket that closes more than was opened fails at once, even if the count came back to
        // zero later.
        if (--depth < 0) return false;
      }
    }
    return depth == 0 && !inString;
  };
  const std::string sha = "\"sha256\": \"" + uGlobal::Sha256::HexOf(dump.data(), dump.size()) + "\"";
  // Without a word behind it archive means list, so both calls must give the same kind of
  // document.
  for (const std::vector<std::string>& call :
       {std::vector<std::string>{"archive", "--json"}, {"archive", "list", "--json"}}) {
    const Result json = Run(call);
    EXPECT_EQ(json.status, zuzazo::kExitOk) << json.err;
    EXPECT_EQ(json.out.rfind("{\"folder\": ", 0), 0u) << json.out;
    EXPECT_NE(json.out.find("{\"number\": 1, \"name\": \"" + newest.name + "\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"number\": 2"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find(sha), std::string::npos) << json.out;
    EXPECT_TRUE(balanced(json.out)) << json.out;
  }
  const Result shown = Run({"archive", "show", "--json", "1"});
  EXPECT_EQ(shown.status, zuzazo::kExitOk) << shown.err;
  // A single entry begins with the same number and name as in the list and goes on with the path
  // of its dump.
  EXPECT_EQ(shown.out.rfind("{\"number\": 1, \"name\": \"" + newest.name + "\", \"dump\": ", 0), 0u) << shown.out;
  EXPECT_NE(shown.out.find(sha), std::string::npos) << shown.out;
  EXPECT_TRUE(balanced(shown.out)) << shown.out;
  // Points the run at a folder that this test has not made. The document still comes, with an
  // empty list, and the next steps need the real archive back.
  platform_.archiveFolder = Utf8(root_ / "empty-archive");
  const std::string none = Run({"archive", "--json"}).out;
  EXPECT_NE(none.find(", \"entries\": []}\n"), std::string::npos) << none;
  platform_.archiveFolder = archive_.Path();

  const Result convert = Run({"archive", "convert", newest.name, "--format", "csv", Output()});
  EXPECT_EQ(convert.status, zuzazo::kExitOk) << convert.err;
  // The entry's one record gives one table, in the format of the option.
  EXPECT_EQ(OutFiles(), std::vector<std::string>{"Messung000.CSV"});

  // Number 2 is the older entry. The checks below make sure that the count went down by one and
  // that the newest dump kept its bytes.
  EXPECT_EQ(Run({"archive", "remove", "2"}).status, zuzazo::kExitOk);
  EXPECT_EQ(uZRControl::ListArchive(archive_.Path()).size(), 1u);
  // A number beyond the list is a mistake on the command line, so it has the status of wrong usage
  // and not that of a missing dump.
  EXPECT_EQ(Run({"archive", "show", "7"}).status, zuzazo::kExitUsage);
  EXPECT_EQ(zrtest::ReadFileBytes(newest.dumpFile), std::string(dump.begin(), dump.end()));
}

// ---- settings --------------------------------------------------------------------------------

TEST_F(CliTest, SettingsShowsEveryValueAndWhereItComesFrom) {
  settings_->Set("COMPort", "Nr", "3");
  // A text that is not a number does not make the command fail: the row shows the default that is
  // in use and says why the stored text is not.
  settings_->Set("COMPort", "Baudrate", "schnell");
  settings_->Set("Format", "Trennzeichen", "\t");

  const Result r = Run({"settings"});

  EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
  // The whole output is compared, so the order of the rows is fixed too, and a new setting has to
  // be added here at its place.
  EXPECT_EQ(r.out,
            "Einstellungen: memory\n"
            "COMPort/Nr = \"3\" (gespeichert)\n"
            "COMPort/Baudrate = \"9600\" (Vorgabe; der gespeicherte Text \"schnell\" ist keine ganze Zahl)\n"
            "SaveDialog/FilterIndex = \"1\" (Vorgabe)\n"
            "SaveDialog/LastFile = \"\" (Vorgabe)\n"
            "Kommatabelle/D = \"100011200000000120000\" (Vorgabe)\n"
            "Kommatabelle/ZR = \"100000000000000120000\" (Vorgabe)\n"
            "Format/Trennzeichen = \"\\t\" (gespeichert)\n"
            "Format/Dezimalzeichen = \".\" (Vorgabe)\n"
            "Fenster/Sprache = \"1\" (Vorgabe)\n"
            "Archiv/Anzahl = \"100\" (Vorgabe)\n"
            "Spaltennamen/Geraet = \"\" (Vorgabe)\n"
            "Spaltennamen/Diagnose = \"\" (Vorgabe)\n"
            "COMPort/Pfad = \"\" (Vorgabe)\n"
            "Datum/Beginn = \"\" (Vorgabe)\n"
            "Kanaele/Profil = \"\" (Vorgabe)\n"
            "Profile/Name1 = \"\" (Vorgabe)\n"
            "Profile/Geraet1 = \"\" (Vorgabe)\n"
            "Profile/Diagnose1 = \"\" (Vorgabe)\n"
            "Profile/Name2 = \"\" (Vorgabe)\n"
            "Profile/Geraet2 = \"\" (Vorgabe)\n"
            "Profile/Diagnose2 = \"\" (Vorgabe)\n"
            "Profile/Name3 = \"\" (Vorgabe)\n"
            "Profile/Geraet3 = \"\" (Vorgabe)\n"
            "Profile/Diagnose3 = \"\" (Vorgabe)\n"
            "Kanaele/DeltaH = \"83.144\" (Vorgabe)\n");
  EXPECT_TRUE(settings_->writes.empty());
}

// A tab and a backslash before a t, the two a shell's "\t" may give, never look alike; nor does
// a quote inside a text look like the end of it.
TEST_F(CliTest, SettingsShowsEveryTextSoThatNoTwoLookAlike) {
  // Quote and backslash get a backslash in front, tab and line ends get their letter, and other
  // control characters their hexadecimal number. So a tab shows as \t, and a backslash followed by
  // t as \\t. The degree sign is printable and stays.
  const struct {
    std::string stored;
    std::string shown;
  } cases[] = {
      {"\t", "\"\\t\""},
      {"\\t", "\"\\\\t\""},
      {"a\"b", "\"a\\\"b\""},
      {"\r\n", "\"\\r\\n\""},
      {"\x1B[2J", "\"\\x1B[2J\""},
      {"C:\\", "\"C:\\\\\""},
      {"Grad °C", "\"Grad °C\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    settings_->Set("Format", "Trennzeichen", c.stored);
    const Result r = Run({"settings"});
    EXPECT_NE(r.out.find("Format/Trennzeichen = " + c.shown + " (gespeichert)\n"), std::string::npos) << r.out;
  }
}

// The help names the text a setting reads as when none is stored, as 'settings' shows it.
TEST_F(CliTest, SettingsHelpGivesTheValuesThatSettingsShows) {
  const Result help = Run({"settings", "--help"});
  const Result shown = Run({"settings"});
  // Nothing is stored in this test, so settings shows defaults only. The same key and value must
  // stand in the help, where the line ends directly behind the value, and in the list, where the
  // word for a default follows.
  for (const char* key : {"SaveDialog/LastFile = \"\"", "Format/Trennzeichen = \";\"", "Archiv/Anzahl = \"100\""}) {
    SCOPED_TRACE(key);
    EXPECT_NE(help.out.find(std::string("  ") + key + "\n"), std::string::npos) << help.out;
    EXPECT_NE(shown.out.find(std::string(key) + " (Vorgabe)\n"), std::string::npos) << shown.out;
  }
}

TEST_F(CliTest, SettingsReportsAnUnreadableValueAndShowsTheRest) {
  settings_->Set("COMPort", "Nr", "3");
  // Makes the read fail although the stored text is a number, so the row has no value to show and
  // the error goes to standard error.
  settings_->wrongType.insert("Nr");
  const Result r = Run({"settings"});
  EXPECT_EQ(r.status, zuzazo::kExitError);
  // The text ends in a quote, which sorts before ".": no full stop is added.
  EXPECT_EQ(r.err, "COMPort/Nr: Ungültiger Datentyp für 'Nr'\n");
  // A later row is still printed, so one failed read does not end the list.
  EXPECT_NE(r.out.find("Format/Dezimalzeichen = \".\" (Vorgabe)\n"), std::string::npos);
}

TEST_F(CliTest, SettingsTellsADigitTextThatAStartWouldReport) {
  settings_->Set("Kommatabelle", "ZR", "l00000000000000120000");
  const Result r = Run({"settings"});
  EXPECT_EQ(r.status, zuzazo::kExitError);
  // The letter l stands where the first digit should be. That place alone takes its default, 1,
  // and the others keep the stored digits, so the text in use begins with 1. The command shows
  // both and still fails.
  EXPECT_NE(r.out.find("Kommatabelle/ZR = \"l00000000000000120000\" (gespeichert; in Gebrauch: \"100000000000000120000\")\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err,
            "Kommatabelle/ZR: 'l' ist kein gültiger Integerwert. (jeder Eintrag, der keine Ziffer ist, nimmt seine Vorgabe)\n");
}

// Every value of the table of refused settings values, by each way the command line takes one:
// settings set, an option of one run, and a stored value that a run finds.
TEST_F(CliTest, RefusedSettingsValuesByEveryWayIn) {
  const Bytes dump = uZRControl::BuildDump({kDeviceRecord});
  // One dump serves every value of the table, as no run in the loop takes it away.
  zrtest::WriteFileBytes(Scratch(), dump);
  for (const zrtest::RefusedSetting& c : zrtest::RefusedSettings()) {
    SCOPED_TRACE(c.label);
    const uGlobal::SettingInfo& setting = uGlobal::Setting(c.setting);
    const std::string key = uGlobal::SettingKey(setting);
    // Sets the store to a known state before each of the three ways: empty, no writes noted, and,
    // for a value that is refused only together with another, that other value in place.
    const auto storeBeside = [&] {
      settings_->Clear();
      settings_->writes.clear();
      if (c.beside) {
        const uGlobal::SettingInfo& beside = uGlobal::Setting(c.beside->first);
        settings_->Set(beside.subkey, beside.name, c.beside->second);
      }
    };

    storeBeside();
    Result r = Run({"settings", "set", key, c.text});
    if (c.refusal) {
      EXPECT_NE(r.status, zuzazo::kExitOk) << "settings set";
      // The store gives an optional, so this means that there is no value at all, not an empty
      // one.
      EXPECT_FALSE(settings_->Get(setting.subkey, setting.name)) << "settings set stored it";
    } else {
      EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
      EXPECT_EQ(settings_->Get(setting.subkey, setting.name), c.text);
    }

    // The option of the setting's row, for one run (read only where it stops before the port;
    // --port names a number or a device, which the settings check does not judge).
    const bool port = c.setting == uGlobal::SettingId::kBaudRate;
    const bool portName = c.setting == uGlobal::SettingId::kComPortNr || c.setting == uGlobal::SettingId::kPortDevice;
    // Leaves out settings without an option and those that --port names. A good speed is left out
    // as well, because that run would go on to open a port; a refused one stops before it.
    if (setting.option && !portName && (c.refusal || !port)) {
      storeBeside();
      r = Run({port ? "read" : "convert", setting.option, c.text, Output()});
      if (!c.refusal) {
        EXPECT_EQ(r.status, zuzazo::kExitOk) << setting.option << " " << r.err;
        // The name of the table depends on the setting under test, so whatever was written is
        // removed.
        for (const std::string& table : OutFiles()) fs::remove(Table(table));
      } else if (!c.beside) {
        // A value that is wrong by itself is wrong usage. One that clashes only with a stored
        // neighbour may be reported in another way, so the branch below asks merely for a failure.
        EXPECT_EQ(r.status, zuzazo::kExitUsage) << setting.option;
      } else {
        EXPECT_NE(r.status, zuzazo::kExitOk) << setting.option;
      }
      EXPECT_TRUE(OutFiles().empty());
      EXPECT_TRUE(settings_->writes.empty());
    }

    // Stored: a run that uses it does nothing and says how to mend it (of two values broken
    // together, the one whose default mends them).
    if (c.refusal && c.reportedWhenStored) {
      storeBeside();
      // Puts the text straight into the store, past the check of settings set, as a value left
      // there by some other way would be.
      settings_->Set(setting.subkey, setting.name, c.text);
      // The column names and the channels go into a workbook alone: a run that makes tables
      // does without them.
      const bool names =
          c.setting == uGlobal::SettingId::kColumnNamesDevice || c.setting == uGlobal::SettingId::kColumnNamesDiagnosis ||
          (c.setting >= uGlobal::SettingId::kChannelProfile && c.setting <= uGlobal::SettingId::kActivationEnergy);
      r = names ? Run({"convert", "--format", "xlsx", Output()}) : Run({"convert", Output()});
      EXPECT_EQ(r.status, zuzazo::kExitError);
      // With two values that clash, the message may name either of them. If the tested key does
      // not head a line of its own, its neighbour is expected, and the advice on mending must name
      // the same key.
      const std::string named =
          c.beside && r.err.find("\n  " + key + ": ") == std::string::npos
              ? uGlobal::SettingKey(uGlobal::Setting(c.beside->first))
              : key;
      EXPECT_NE(r.err.find("\n  " + named + ": "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("beheben: zuzazo settings set " + named), std::string::npos) << r.err;
      EXPECT_TRUE(OutFiles().empty());
      // The run stopped before the job, so the dump in the archive is as it was.
      EXPECT_EQ(zrtest::ReadFileBytes(Scratch()), zrtest::AsString(dump));
    }
  }
}

TEST_F(CliTest, ADecimalCharacterOfADigitNeverReachesATable) {
  // As a new user would try it: settings set refuses it, and a stored one stops the run.
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
  // A digit as decimal character could not be told from the digits of the value, so 12.3 would
  // read as 1253.
  const Result set = Run({"settings", "set", "Format/Dezimalzeichen", "5"});
  EXPECT_EQ(set.status, zuzazo::kExitUsage);
  EXPECT_EQ(set.err,
            "zuzazo settings: Format/Dezimalzeichen: Das Dezimalzeichen darf keine Ziffer sein.\n"
            "'zuzazo settings --help' zeigt seinen Aufruf\n");
  EXPECT_FALSE(settings_->Get("Format", "Dezimalzeichen"));
  // Written directly into the store, since settings set has just refused it.
  settings_->Set("Format", "Dezimalzeichen", "5");
  const Result shown = Run({"settings"});
  EXPECT_EQ(shown.status, zuzazo::kExitError);
  EXPECT_NE(shown.out.find("Format/Dezimalzeichen = \"5\" (gespeichert)\n"), std::string::npos) << shown.out;
  // The list still shows the stored text but ends with an error and tells which character a start
  // uses in its place.
  EXPECT_EQ(shown.err, "Format/Dezimalzeichen: Das Dezimalzeichen darf keine Ziffer sein. (ein Start nimmt an seiner "
                       "Stelle \".\")\n");
  const Result r = Run({"convert", Output()});
  EXPECT_EQ(r.status, zuzazo::kExitError);
  EXPECT_EQ(r.err,
            "zuzazo convert: gespeicherte Einstellungen, die sich nicht verwenden lassen, in memory; nichts wurde "
            "getan:\n"
            "  Format/Dezimalzeichen: Das Dezimalzeichen darf keine Ziffer sein.\n"
            "    beheben: zuzazo settings set Format/Dezimalzeichen .  (oder für einen Lauf --decimal-char angeben)\n");
  EXPECT_TRUE(OutFiles().empty());
  // Given for the run in its place, the tables come out.
  const Result mended = Run({"convert", "--decimal-char", ",", Output()});
  EXPECT_EQ(mended.status, zuzazo::kExitOk) << mended.err;
  // The option replaces the stored digit for this run, and the comma appears in the heading as
  // well as in the values.
  EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung000.TXT")),
            "Test 1,5\r\nDatensatz: orvi ZR\r\n12:30;12,3;-200;0\r\n13:05;30,0\r\n");
}

// A USB adapter has no port number: its device path is stored in a row of its own, which names
// the port before COMPort/Nr until a number is set again.
TEST_F(CliTest, AReadoutTheArchiveDidNotFullyTakeIsNoPlainSuccess) {
  struct Case {
    const char* what;
    std::string archiveError;
    std::string sidecarError;
    int status;
    const char* archived;
  };
  // In all three cases the conversion itself succeeded. The status differs only by what the
  // archive took: an error with the dump or with its sidecar is enough to make it the one for a
  // readout not archived.
  const Case cases[] = {
      {"archived, sidecar up to date", "", "", zuzazo::kExitOk, "\"archived\": true"},
      {"the archive's disk full", "archive/x.dat: Zu wenig Speicherplatz", "", zuzazo::kExitNotArchived,
       "\"archived\": false"},
      {"the sidecar not brought up to date", "", "archive/x.json: Zu wenig Speicherplatz", zuzazo::kExitNotArchived,
       "\"archived\": true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool json : {false, true}) {
      // The result is put together by hand and handed over by a function, so the report on a job
      // is tested without a port or a real full disk.
      uZRControl::JobResult job;
      job.outcome = uZRControl::JobOutcome::kDone;
      job.bytesReceived = 2048;
      // Names the place where the dump is: the archive if it was stored there, and otherwise the
      // job's own folder, which then holds the only copy.
      job.dumpFile = c.archiveError.empty() ? "archive/x.dat" : "cache/job-1/LUPTEMP.DAT";
      job.archiveError = c.archiveError;
      job.sidecarError = c.sidecarError;
      std::ostringstream out;
      std::ostringstream err;
      zuzazo::Console console{out, err};
      // The command poses as a readout from the logger, with the output as JSON or as text
      // according to the round.
      const zuzazo::JobCommand command{"read", zuzazo::DumpSource::kLogger, {}, false, json};
      EXPECT_EQ(zuzazo::RunJobAndReport(command, [&job] { return job; }, frame_, platform_.ClockInUse(), console), c.status);
      if (json) {
        EXPECT_NE(out.str().find("\"status\": " + std::to_string(c.status) + ","), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(c.archived), std::string::npos) << out.str();
        // "only_copy" has a path just when the archive failed. With a sidecar that could not be
        // updated the dump itself is in the archive, so it is null there.
        EXPECT_NE(out.str().find(c.archiveError.empty() ? "\"only_copy\": null" : "\"only_copy\": \"cache/job-1/LUPTEMP.DAT\""),
                  std::string::npos)
            << out.str();
        EXPECT_NE(out.str().find(c.sidecarError.empty() ? "\"sidecar_error\": null" : "\"sidecar_error\": \"archive/x.json"),
                  std::string::npos)
            << out.str();
      }
      // Standard error tells it in words, whatever standard output carries.
      EXPECT_EQ(err.str().empty(), c.status == zuzazo::kExitOk) << err.str();
    }
  }
}

TEST_F(CliTest, ArchiveListShowsTheDumpsOwnSizeAndASidecarsTextAsText) {
  // A sidecar edited, damaged or planted: its size is not the dump's, its texts hold a
  // terminal's commands.
  zrtest::WriteFileBytes(root_ / "dump.bin", uZRControl::BuildDump({kDeviceRecord}));
  uZRControl::ArchiveSidecar sidecar;
  sidecar.port = "COM3";
  const uZRControl::ArchiveEntry entry = uZRControl::StoreInArchive(archive_.Path(), Utf8(root_ / "dump.bin"), sidecar, 0);
  // Starts from the sidecar as it was stored and changes three values, so everything else in it
  // stays plausible.
  uZRControl::ArchiveSidecar planted = uZRControl::LoadSidecar(entry);
  // The real size is taken from the file, as the expected row must not rely on what the sidecar
  // claims.
  const uintmax_t size = fs::file_size(uGlobal::PathOf(entry.dumpFile));
  planted.size = 7;
  planted.outcome = "converted\x1b]0;owned\x07";
  planted.tables = {"M000.TXT\x1b[2J"};
  zrtest::WriteFileBytes(uGlobal::PathOf(entry.sidecarFile), uZRControl::SidecarJson(planted));
  const Result list = Run({"archive", "--lang", "en"});
  EXPECT_EQ(list.status, zuzazo::kExitOk);
  // The size of the file comes first, and the one in the sidecar is added because the two differ.
  EXPECT_NE(list.out.find("  " + std::to_string(size) + " bytes (the sidecar says 7)  "), std::string::npos) << list.out;
  EXPECT_EQ(list.out.find('\x1b'), std::string::npos) << "no control character reaches the terminal";
  EXPECT_EQ(list.out.find('\x07'), std::string::npos);
  // The escape character appears as the four characters \x1B, so the rest of the text can still be
  // read and nothing acts on the terminal.
  EXPECT_NE(list.out.find("M000.TXT\\x1B[2J"), std::string::npos) << list.out;
}

TEST_F(CliTest, SettingsSetStoresAPortDeviceInItsOwnRow) {
  // The steps build on each other, as the store is not cleared between them. A path given for the
  // number goes into the row for the device, the refused third step leaves the path of the second
  // in place, and the number of the last step empties the device so that it no longer comes first.
  const struct {
    const char* key;
    const char* value;
    int status;
    const char* nr;      // COMPort/Nr stored after it; nullptr: none
    const char* device;  // COMPort/Pfad stored after it; nullptr: none
    const char* shown;   // on stdout, or on stderr for a refusal
  } steps[] = {
      {"COMPort/Nr", "/dev/ttyUSB0", zuzazo::kExitOk, nullptr, "/dev/ttyUSB0",
       "COMPort/Pfad = \"/dev/ttyUSB0\" (gespeichert)\n"},
      {"COMPort/Pfad", "/dev/serial/by-id/usb-FTDI-if00-port0", zuzazo::kExitOk, nullptr,
       "/dev/serial/by-id/usb-FTDI-if00-port0", "COMPort/Pfad = \"/dev/serial/by-id/usb-FTDI-if00-port0\" (gespeichert)\n"},
      {"COMPort/Pfad", "ttyUSB0", zuzazo::kExitUsage, nullptr, "/dev/serial/by-id/usb-FTDI-if00-port0",
       "zuzazo settings: COMPort/Pfad: „ttyUSB0“ ist kein Gerätepfad wie /dev/ttyUSB0; eine Portnummer gehört in "
       "COMPort/Nr.\n"},
      {"COMPort/Nr", "3", zuzazo::kExitOk, "3", "",
       "COMPort/Nr = \"3\" (gespeichert)\nCOMPort/Pfad = \"\" (gespeichert)\n"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.key) + " " + step.value);
    const Result r = Run({"settings", "set", step.key, step.value});
    EXPECT_EQ(r.status, step.status) << r.err;
    // A success is compared with all of standard output. A refusal is followed by a pointer to the
    // help, so only its first line is compared.
    EXPECT_EQ(r.status == zuzazo::kExitOk ? r.out : r.err.substr(0, r.err.find('\n') + 1), step.shown);
    EXPECT_EQ(settings_->Get("COMPort", "Nr"), step.nr ? std::optional<std::string>(step.nr) : std::nullopt);
    // No value and an empty value are different here: before the last step the number was never
    // stored, while after it the device is stored as an empty text.
    EXPECT_EQ(settings_->Get("COMPort", "Pfad"), step.device ? std::optional<std::string>(step.device) : std::nullopt);
  }
}

// A stored device names the port of a readout without --port; --port names it before that,
// also beside a stored device that settings set would refuse.
TEST_F(CliTest, ReadOpensTheStoredPortDevice) {
  // No file with this name exists, so opening the port fails with its name in the message, and
  // that shows which port the run chose.
  const std::string stored = Utf8(root_ / "ttyNOPE");
  settings_->Set("COMPort", "Pfad", stored);
  // A number is stored beside the device. The message must still name the device.
  settings_->Set("COMPort", "Nr", "250");
  const Result r = Run({"read", "--lang", "en", Output()});
  EXPECT_EQ(r.status, zuzazo::kExitError);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(stored + " cannot be opened"), std::string::npos) << r.err;
  const std::string given = Utf8(root_ / "ttyGIVEN");
  const Result other = Run({"read", "--lang", "en", "--port", given, Output()});
  EXPECT_EQ(other.status, zuzazo::kExitError);
  EXPECT_NE(other.err.find(given + " cannot be opened"), std::string::npos) << other.err;
  // The port of the option takes the place of the stored one completely; the stored path is not
  // tried or mentioned.
  EXPECT_EQ(other.err.find(stored), std::string::npos) << other.err;
  // This text is not a path, and settings set would refuse it. A run with a port of its own does
  // not need it and must reach the opening of that port.
  settings_->Set("COMPort", "Pfad", "ttyUSB0");
  const Result beside = Run({"read", "--lang", "en", "--port", given, Output()});
  EXPECT_EQ(beside.status, zuzazo::kExitError);
  EXPECT_NE(beside.err.find(given + " cannot be opened"), std::string::npos) << beside.err;
  EXPECT_TRUE(OutFiles().empty());
}

TEST_F(CliTest, SettingsSetWritesOneValueByTheStoresRules) {
  struct Case {
    const char* key;
    const char* value;
    int status;
    const char* subkey;
    const char* name;
    const char* stored;  // nullptr: nothing written
    const char* shown;   // on stdout or stderr
  };
  // The key may be written in any case and with a backslash, and a number may have a blank before
  // it or be hexadecimal: 0x4B00 is 19200, and that decimal text is what gets stored. A text of
  // decimal places is stored as typed. A port number of -1 passes, but a speed must be one of
  // those listed.
  const Case cases[] = {
      {"COMPort/Nr", "4", zuzazo::kExitOk, "COMPort", "Nr", "4", "COMPort/Nr = \"4\" (gespeichert)\n"},
      {"comport\\BAUDRATE", " 0x4B00", zuzazo::kExitOk, "COMPort", "Baudrate", "19200",
       "COMPort/Baudrate = \"19200\""},
      {"Format/Trennzeichen", "|", zuzazo::kExitOk, "Format", "Trennzeichen", "|", "= \"|\" (gespeichert)"},
      {"Kommatabelle/ZR", "2100", zuzazo::kExitOk, "Kommatabelle", "ZR", "2100", "= \"2100\" (gespeichert)"},
      {"COMPort/Nr", "-1", zuzazo::kExitOk, "COMPort", "Nr", "-1", "= \"-1\" (gespeichert)"},
      // What every start would refuse is refused now, with the start's own message.
      {"Kommatabelle/D", "1x0", zuzazo::kExitError, "Kommatabelle", "D", nullptr,
       "'x' ist kein gültiger Integerwert.\n"},
      {"COMPort/Nr", "drei", zuzazo::kExitError, "COMPort", "Nr", nullptr, "'drei' ist kein gültiger Integerwert.\n"},
      {"Kommatabelle/ZR", "l00000000000000120000", zuzazo::kExitError, "Kommatabelle", "ZR", nullptr,
       "'l' ist kein gültiger Integerwert.\n"},
      // A speed that the program does not offer would fail at every readout.
      {"COMPort/Baudrate", "12345", zuzazo::kExitUsage, "COMPort", "Baudrate", nullptr,
       "zuzazo settings: COMPort/Baudrate nimmt einen der Werte 9600, 14400, 19200, 38400, 115200, nicht '12345'\n"},
      {"COMPort/Baudrate", "-9600", zuzazo::kExitUsage, "COMPort", "Baudrate", nullptr, "nicht '-9600'\n"},
      {"COMPort/Baudrate", "115200", zuzazo::kExitOk, "COMPort", "Baudrate", "115200", "= \"115200\" (gespeichert)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    // An empty store for each case, so that the count below can show that a refused value left
    // nothing behind.
    settings_->Clear();
    const Result r = Run({"settings", "set", c.key, c.value});
    EXPECT_EQ(r.status, c.status) << r.err;
    // Looks in standard output after a success and in standard error after a refusal; some cases
    // give only a part of the line.
    EXPECT_NE((r.status == 0 ? r.out : r.err).find(c.shown), std::string::npos) << r.out << r.err;
    if (c.stored) {
      EXPECT_EQ(settings_->Get(c.subkey, c.name), c.stored);
    } else {
      // Counts everything in the store, so a value written under some other key would be noticed
      // too.
      EXPECT_EQ(settings_->Count(), 0u);
    }
  }
}

}  // namespace

namespace {

// --preset sets separator and decimal character as a spreadsheet of that locale reads the
// values as numbers; an option of their own says more, before or after it. A run whose tables
// the user's spreadsheets would not read as numbers names the preset that they would.
TEST_F(CliTest, PresetsAndTheHintOfTheOneThatTheLocaleReads) {
  // A hint is in the language of the run and names the preset of the locale. Mostly the two agree;
  // the case of the C locale sets the language itself.
  const std::string hintDe = kPresetHint;
  const std::string hintEn =
      "hint: spreadsheets with this system's regional settings do not read the values of these tables as numbers; "
      "with --preset en they do\n";
  const std::string hintFr =
      "remarque : les tableurs avec les paramètres régionaux de ce système ne lisent pas les valeurs de ces tables "
      "comme des nombres ; avec --preset fr, ils le font\n";
  // An option for the separator wins over the preset on either side of it, so both orders give "|"
  // with the comma of the preset. The hint depends on the tables and the locale: German settings
  // do not read "|" as the separator, even with the right comma. A quiet run, a workbook and a
  // locale without a preset get no hint.
  const struct {
    const char* what;
    const char* locale;  // LC_ALL
    std::vector<std::string> options;
    const char* table;   // "": no table
    std::string rows;    // the table's rows behind its heading and caption
    std::string hint;    // the line behind the job's news
  } cases[] = {
      {"German defaults", "de_DE.UTF-8", {}, "Messung000.TXT", "12:30;12.3;-200;0\r\n13:05;30.0\r\n", hintDe},
      {"German preset", "de_DE.UTF-8", {"--preset", "de"}, "Messung000.TXT", "12:30;12,3;-200;0\r\n13:05;30,0\r\n", ""},
      {"French preset in capitals, CSV", "fr_FR.UTF-8", {"--preset", "FR", "--format", "csv"}, "Messung000.CSV",
       "12:30;12,3;-200;0\r\n13:05;30,0\r\n", ""},
      {"French defaults", "fr_CH.UTF-8", {}, "Messung000.TXT", "12:30;12.3;-200;0\r\n13:05;30.0\r\n", hintFr},
      {"English defaults", "en_US.UTF-8", {}, "Messung000.TXT", "12:30;12.3;-200;0\r\n13:05;30.0\r\n", hintEn},
      {"English preset", "en_GB.UTF-8", {"--preset=en"}, "Messung000.TXT", "12:30,12.3,-200,0\r\n13:05,30.0\r\n", ""},
      {"the C locale reads as English", "C", {"--preset", "de", "--lang", "en"}, "Messung000.TXT",
       "12:30;12,3;-200;0\r\n13:05;30,0\r\n", hintEn},
      {"a separator after the preset", "de_DE.UTF-8", {"--preset", "de", "--separator", "|"}, "Messung000.TXT",
       "12:30|12,3|-200|0\r\n13:05|30,0\r\n", hintDe},
      {"a separator before the preset", "de_DE.UTF-8", {"--separator", "|", "--preset", "de"}, "Messung000.TXT",
       "12:30|12,3|-200|0\r\n13:05|30,0\r\n", hintDe},
      {"a tab before the English preset", "de_DE.UTF-8", {"--separator", "\t", "--preset", "en"}, "Messung000.TXT",
       "12:30\t12.3\t-200\t0\r\n13:05\t30.0\r\n", hintDe},
      {"a locale that no preset fits", "it_IT.UTF-8", {"--lang", "de"}, "Messung000.TXT",
       "12:30;12.3;-200;0\r\n13:05;30.0\r\n", ""},
      {"quiet", "de_DE.UTF-8", {"-q"}, "Messung000.TXT", "12:30;12.3;-200;0\r\n13:05;30.0\r\n", ""},
      {"a workbook", "de_DE.UTF-8", {"--format", "xlsx"}, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Lives until the end of the round and takes the place of the fixture's German locale for it.
    zrtest::ScopedEnv locale("LC_ALL", c.locale);
    zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
    std::vector<std::string> args = {"convert"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(Output());
    const Result r = Run(args);
    ASSERT_EQ(r.status, zuzazo::kExitOk) << r.err;
    // Everything behind the first line feed counts as the hint, as the job's news takes one line.
    // The quiet run says nothing at all, which the next line treats as no hint.
    const std::size_t news = r.err.find('\n');
    EXPECT_EQ(news == std::string::npos ? std::string() : r.err.substr(news + 1), c.hint) << r.err;
    if (*c.table) {
      const std::string table = zrtest::ReadFileBytes(Table(c.table));
      // Finds the end of the second line, so heading and caption are skipped. The caption differs
      // with the language, and the cases can then list the rows alone.
      const std::size_t rows = table.find("\r\n", table.find("\r\n") + 2) + 2;
      EXPECT_EQ(table.substr(rows), c.rows);
    }
    // Removes whatever was written, the workbook included, so that the last check of the test can
    // ask for an empty folder.
    for (const std::string& name : OutFiles()) fs::remove(Table(name));
    EXPECT_TRUE(settings_->writes.empty()) << "a preset of a run is never stored";
  }
  // A preset that does not exist is wrong usage, even though a locale of that language is merely
  // passed over without a hint.
  const Result wrong = Run({"convert", "--preset", "it", Output()});
  EXPECT_EQ(wrong.status, zuzazo::kExitUsage);
  EXPECT_NE(wrong.err.find("--preset"), std::string::npos) << wrong.err;
  EXPECT_TRUE(OutFiles().empty());
}

// settings set preset stores separator and decimal character together, each checked beside the
// other as they will be stored: from English (",", ".") to German (";", ",") never passes
// through a separator that holds the decimal character.
TEST_F(CliTest, SettingsSetOfAPresetStoresSeparatorAndDecimalCharacter) {
  settings_->Set("Format", "Trennzeichen", ",");
  settings_->Set("Format", "Dezimalzeichen", ".");
  Result r = Run({"settings", "set", "preset", "de"});
  ASSERT_EQ(r.status, zuzazo::kExitOk) << r.err;
  // Both rows are reported, separator first, just as two single settings would be.
  EXPECT_EQ(r.out, "Format/Trennzeichen = \";\" (gespeichert)\nFormat/Dezimalzeichen = \",\" (gespeichert)\n");
  EXPECT_EQ(settings_->Get("Format", "Trennzeichen"), ";");
  EXPECT_EQ(settings_->Get("Format", "Dezimalzeichen"), ",");
  // The word preset may be written with a capital, as the keys of settings may.
  r = Run({"settings", "set", "Preset", "en"});
  ASSERT_EQ(r.status, zuzazo::kExitOk) << r.err;
  EXPECT_EQ(settings_->Get("Format", "Trennzeichen"), ",");
  EXPECT_EQ(settings_->Get("Format", "Dezimalzeichen"), ".");
  r = Run({"settings", "set", "preset", "xx"});
  EXPECT_EQ(r.status, zuzazo::kExitUsage);
  EXPECT_EQ(r.err.rfind("zuzazo settings: preset nimmt de, fr oder en, nicht 'xx'\n", 0), 0u) << r.err;
  // The refused preset has changed nothing; the separator is still that of the English one.
  EXPECT_EQ(settings_->Get("Format", "Trennzeichen"), ",");
}

}  // namespace

namespace {

// A record dated by its heading, one dated by --start, and one without a date: --json names
// the periods of the dated ones in ISO 8601, and the tables keep their bytes whatever the
// start.
TEST_F(CliTest, EachRecordsPeriodInTheJsonAndTheSidecar) {
  // The heading carries its own date and time. The rows run from 23:50 over midnight to 00:10, so
  // the period has to end on the next day, 15 May.
  const Bytes dated = uZRControl::BuildRecord("Messung 14.05.2024 23:50", uZRControl::RecordKind::kDevice,
                                              zrtest::Rows({{23, 50}, {0, 0}, {0, 10}}, {{1}, {2}, {3}}));
  // There is no date in this heading, so only --start can give the record a day.
  const Bytes undated = uZRControl::BuildRecord("Lager 3", uZRControl::RecordKind::kDiagnosis,
                                                zrtest::Rows({{9, 0}, {9, 30}}, {{4}, {5}}));
  const Bytes dump = uZRControl::BuildDump({dated, undated, kUnknownRecord});
  std::string tablesWithout;
  // The round without a start has to come first, because it fills tablesWithout, with which the
  // second round is compared.
  for (const bool start : {false, true}) {
    SCOPED_TRACE(start ? "with --start" : "without a start");
    zrtest::WriteFileBytes(Scratch(), dump);
    std::vector<std::string> args = {"convert", "--json"};
    if (start) args.insert(args.end(), {"--start", "2024-06-01"});
    args.push_back(Output());
    const Result r = Run(args);
    ASSERT_EQ(r.status, zuzazo::kExitOk) << r.err;
    // Cuts the list of periods out of the document, from its name to the first closing bracket;
    // the entries contain none themselves.
    const std::string periods = r.out.substr(r.out.find("\"periods\""));
    // The start option gives its day to the undated record only: 2024-06-01 with the times 09:00
    // and 09:30 of its rows. The date in a heading comes before it, and the unknown record has no
    // rows and never gets a period.
    EXPECT_EQ(periods.substr(0, periods.find(']') + 1),
              start ? "\"periods\": [{\"record\": 0, \"start\": \"2024-05-14T23:50\", \"end\": \"2024-05-15T00:10\"}, "
                      "{\"record\": 1, \"start\": \"2024-06-01T09:00\", \"end\": \"2024-06-01T09:30\"}]"
                    : "\"periods\": [{\"record\": 0, \"start\": \"2024-05-14T23:50\", \"end\": \"2024-05-15T00:10\"}]");
    std::string tables;
    // Names and contents are joined into one text, so a table that is missing, added or changed
    // shows up in a single comparison.
    for (const std::string& name : OutFiles()) tables += name + ":" + zrtest::ReadFileBytes(Table(name)) + "\n";
    if (!start) tablesWithout = tables;
    EXPECT_EQ(tables, tablesWithout) << "the tables keep the logger's bytes";
    for (const std::string& name : OutFiles()) fs::remove(Table(name));
  }
}

}  // namespace
