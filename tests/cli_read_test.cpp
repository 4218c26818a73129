// Tests of `zuzazo read` run in-process: its usage, and its ending when no logger answers; and
// the language of what the commands that take and keep dumps say.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "cli.h"
#include "cli_run.h"
#include "dump_archive.h"
#include "dump_builder.h"
#include "job_folders_left.h"
#include "sandbox.h"
#include "scoped_env.h"
#include "scripted_port.h"
#include "uZRControl.h"

namespace zuzazo {
namespace {

namespace fs = std::filesystem;

class ReadCommand : public zrtest::CliSandbox {
 protected:
  // Written for German runs: the locale says so, as neither --lang nor a stored language does.
  zrtest::GermanLocale german_;
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    Console console{out_, err_};
    return RunCommandLine(args, console, platform_);
  }
  std::ostringstream out_, err_;
};

TEST_F(ReadCommand, BadUsage) {
  const struct {
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"no output name", {"read"}},
      {"two output names", {"read", "a.txt", "b.txt"}},
      {"speed that is no number", {"read", "--baud", "fast", "a.txt"}},
      {"negative speed", {"read", "--baud", "-1", "a.txt"}},
      {"speed the logger does not offer", {"read", "--baud", "12345", "a.txt"}},
      {"empty output name", {"read", ""}},
      {"unknown option", {"read", "--parity", "even", "a.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.args), kExitUsage);
    EXPECT_NE(err_.str().find("zuzazo read --help"), std::string::npos) << err_.str();
  }
}

TEST_F(ReadCommand, NoLoggerEndsWithTheTimeoutStatus) {
  // A port that opens but where no logger sends; every reading of the clock moves it on a
  // second, so the 30 s for the first bytes pass at once.
  UseFakeClock();
  clock_.stepPerReading = 1000;
  zrtest::PortScript silent(clock_, {});
  UsePort(silent);
  const std::string output = folder_.File("Messung.txt");
  EXPECT_EQ(Run({"read", "--port", "COM250", "--lang", "en", output}), kExitTimeout);
  EXPECT_EQ(silent.openedPortNr, 250);
  // The news on standard error, and no result on standard output.
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(err_.str().rfind("PC is ready to receive data... ESC to abort.\nTimeout error\n", 0), 0u) << err_.str();
  EXPECT_NE(err_.str().find("zuzazo read: No byte came from the logger within 30 s"), std::string::npos) << err_.str();
  // Nothing came, so nothing is kept: no table, no archived dump, no job folder.
  EXPECT_TRUE(uZRControl::ListArchive(archive_.Path()).empty());
  EXPECT_TRUE(fs::is_empty(folder_.Path()));
  ASSERT_EQ(clock_.sleeps.size(), 1u);
  EXPECT_EQ(clock_.sleeps[0].ms, 1000u);
}

TEST_F(ReadCommand, StatusAndMessagesTellHowTheJobEnded) {
  uZRControl::Bytes rejected = uZRControl::BuildDump({zrtest::SmallRecord(1)});
  rejected[0] = 0;  // header byte 0
  uZRControl::Bytes cut = uZRControl::BuildDump({zrtest::SmallRecord(1), zrtest::SmallRecord(2)});
  cut.pop_back();  // the line ends inside record 001
  // A table that cannot be written after the wait: a folder holds its name. (A folder that is
  // missing is told before the wait: ReadTellsAFolderThatCannotTakeTheTablesBeforeTheWait.)
  const std::string blocked = folder_.File("blocked") + uGlobal::PathSeparator();
  fs::create_directories(uGlobal::PathOf(blocked + "M000.TXT"));
  // The system's text for a file that a folder's name stands in the way of.
  const std::string notThere = uGlobal::ErrorBoxText(zrtest::ErrorOf([&] { uGlobal::OutputFile probe(blocked + "M000.TXT"); }));
  // Where the dump and the job's files are kept is known after the run: in the texts below,
  // DUMP stands for the archived dump and FOLDER for the job's folder.
  const std::string accepted = std::to_string(uZRControl::BuildDump({zrtest::SmallRecord(1), zrtest::SmallRecord(2)}).size());
  const std::string cutBytes = std::to_string(cut.size());
  const struct {
    const char* what;
    uZRControl::Bytes dump;
    std::string output;
    int status;
    std::string out;      // standard output: the tables written, then the summary line that
    std::string summary;  // begins so ("": no summary)
    std::string err;      // in standard error, after the ready line
  } cases[] = {
      {"accepted", uZRControl::BuildDump({zrtest::SmallRecord(1), zrtest::SmallRecord(2)}), folder_.File("M.txt"),
       kExitOk, folder_.File("M000.TXT") + "\n" + folder_.File("M001.TXT") + "\n",
       "Bytes: " + accepted + ", Datensätze: 2, Tabellen: 2, Sekunden: ", "Übertragung beendet.\n"},
      {"not accepted", rejected, folder_.File("M.txt"), kExitNotAccepted, "", "",
       "der Kopf des Abzugs wird nicht angenommen: Byte 0 des Kopfes ist 0; der Abzug bleibt in DUMP"},
      {"no record", uZRControl::BuildDump({}), folder_.File("M.txt"), kExitNotAccepted, "", "",
       "zuzazo read: Der Abzug enthält keinen Datensatz; es wurde keine Tabelle geschrieben. Der Abzug bleibt in "
       "DUMP.\n"},
      {"cut by the line", cut, folder_.File("M.txt"), kExitCut, folder_.File("M000.TXT") + "\n",
       "Bytes: " + cutBytes + ", Datensätze: 2, Tabellen: 1, Sekunden: ",
       "zuzazo read: Der Logger sendete 2 s lang nichts mehr, mitten im Abzug. Der Abzug bricht in Datensatz 001 ab. "
       "Die Tabellen der ganzen Datensätze 000 bis 000 davor sind geschrieben. Der Abzug bleibt in DUMP.\n"},
      {"a table that cannot be written", uZRControl::BuildDump({zrtest::SmallRecord(1)}), blocked + "M.txt", kExitError,
       "", "", "zuzazo read: " + blocked + "M000.TXT: " + notThere + "\nzuzazo read: Die Datei " + blocked +
       "M000.TXT ließ sich nicht schreiben. Es wurde keine Tabelle geschrieben.\nzuzazo read: der Abzug bleibt "
       "in DUMP; 'zuzazo inspect' zeigt ihn, 'zuzazo convert --dump' nimmt ihn wieder auf\n"
       "zuzazo read: die Dateien des Auftrags bleiben in FOLDER\n"},
  };
  // Where the run left the dump (the archive's newest entry) and the job's files (the job
  // folder left in the scratch folder, after an error).
  std::string dumpKept;
  std::string folderKept;
  const auto filled = [&](std::string text) {
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"DUMP", dumpKept}, {"FOLDER", folderKept}}) {
      for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
        text.replace(at, name.size(), value);
      }
    }
    return text;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseFakeClock();
    zrtest::PortScript logger(clock_, {{100, c.dump}});
    UsePort(logger);
    EXPECT_EQ(Run({"read", "--port", "COM3", "--format", "txt", c.output}), c.status);
    EXPECT_EQ(logger.openedPortNr, 3);
    // Every dump that came is in the archive, byte for byte.
    const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive(archive_.Path());
    dumpKept = entries.empty() ? std::string() : entries.front().dumpFile;
    folderKept = zrtest::JobFolderLeft(folder_.Path());
    ASSERT_FALSE(dumpKept.empty());
    EXPECT_EQ(zrtest::ReadFileBytes(dumpKept), zrtest::AsString(c.dump));
    EXPECT_EQ(folderKept.empty(), c.status != kExitError) << "kept only after an error";
    // Standard output: only the results.
    const std::string out = out_.str();
    ASSERT_EQ(out.substr(0, c.out.size()), c.out) << out;
    const std::string summary = out.substr(c.out.size());
    if (c.summary.empty()) {
      EXPECT_EQ(summary, "");
    } else {
      EXPECT_EQ(summary.rfind(c.summary, 0), 0u) << summary;
      EXPECT_EQ(summary.find('\n'), summary.size() - 1) << "one line";
    }
    // Standard error: the news, then what went wrong.
    const std::string err = err_.str();
    EXPECT_EQ(err.rfind("PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...\n", 0), 0u) << err;
    EXPECT_NE(err.find(filled(c.err)), std::string::npos) << err;
    EXPECT_EQ(err.find("Übertragung beendet.") != std::string::npos, c.status == kExitOk) << err;
    if (c.status == kExitOk) {
      // Then the hint: tables with the defaults ";" and "." are no German spreadsheet's numbers.
      EXPECT_EQ(err, "PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...\nÜbertragung beendet.\n"
                     "Hinweis: Tabellenkalkulationen mit den Ländereinstellungen dieses Systems lesen die Werte "
                     "dieser Tabellen nicht als Zahlen; mit --preset de tun sie es\n");
    }
  }
}

TEST_F(ReadCommand, AnArchiveThatCannotTakeTheDumpStopsNoTableAndTheOnlyCopyIsNamed) {
  // A file holds the archive's name.
  zrtest::WriteFileBytes(archive_.File("blocked"), std::string("a file"));
  platform_.archiveFolder = archive_.File("blocked");
  UseFakeClock();
  const uZRControl::Bytes dump = uZRControl::BuildDump({zrtest::SmallRecord(1)});
  zrtest::PortScript logger(clock_, {{100, dump}});
  UsePort(logger);
  const std::string output = folder_.File("M.txt");
  // The tables are written, and the exit status says that the archive has not got the dump.
  EXPECT_EQ(Run({"read", "--port", "COM3", "--lang", "en", output}), kExitNotArchived);
  EXPECT_TRUE(fs::exists(folder_.File("M000.TXT")));
  // The job's folder stays, with the only copy of the dump.
  uZRControl::JobResult job;
  job.jobFolder = zrtest::JobFolderLeft(folder_.Path());
  ASSERT_FALSE(job.jobFolder.empty());
  job.dumpFile = job.jobFolder + uGlobal::PathSeparator() + "LUPTEMP.DAT";
  EXPECT_EQ(zrtest::ReadFileBytes(job.dumpFile), zrtest::AsString(dump));
  EXPECT_NE(err_.str().find("zuzazo read: The dump could not be archived (" + archive_.File("blocked")),
            std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("its only copy is " + job.dumpFile + ".\n"), std::string::npos) << err_.str();
  fs::remove_all(job.jobFolder);
}

TEST_F(ReadCommand, TheJsonOfAReadoutSaysWhetherTheArchiveHasItsDump) {
  const uZRControl::Bytes dump = uZRControl::BuildDump({zrtest::SmallRecord(1)});
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "an archive that cannot take the dump" : "an archive that takes it");
    UseFakeClock();
    if (blocked) {
      zrtest::WriteFileBytes(archive_.File("blocked"), std::string("a file"));
      platform_.archiveFolder = archive_.File("blocked");
    }
    zrtest::PortScript logger(clock_, {{100, dump}});
    UsePort(logger);
    const int status = Run({"read", "--port", "COM3", "--json", folder_.File("M.txt")});
    EXPECT_EQ(status, blocked ? kExitNotArchived : kExitOk);
    // An archive that cannot take the dump leaves the job's folder with its only copy.
    uZRControl::JobResult job;
    job.jobFolder = zrtest::JobFolderLeft(folder_.Path());
    if (blocked) job.dumpFile = job.jobFolder + uGlobal::PathSeparator() + "LUPTEMP.DAT";
    const std::string json = out_.str();
    EXPECT_NE(json.find("\"status\": " + std::to_string(status) + ","), std::string::npos) << json;
    EXPECT_NE(json.find(blocked ? "\"archived\": false" : "\"archived\": true"), std::string::npos) << json;
    EXPECT_NE(json.find(blocked ? "\"only_copy\": " + uGlobal::JsonString(job.dumpFile) : "\"only_copy\": null"),
              std::string::npos)
        << json;
    EXPECT_EQ(json.find("\"archive_error\": null") == std::string::npos, blocked) << json;
    EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 1) << "one document, one line";
    if (blocked) fs::remove_all(job.jobFolder);
  }
}

TEST_F(ReadCommand, TheSidecarNamesTheTablesWhereverTheRunWas) {
  UseFakeClock();
  zrtest::PortScript logger(clock_, {{100, uZRControl::BuildDump({zrtest::SmallRecord(1)})}});
  UsePort(logger);
  const fs::path before = fs::current_path();
  fs::current_path(uGlobal::PathOf(folder_.Path()));
  const int status = Run({"read", "--port", "COM3", "M.txt"});
  fs::current_path(before);
  EXPECT_EQ(status, kExitOk);
  const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive(archive_.Path());
  ASSERT_EQ(entries.size(), 1u);
  const uZRControl::ArchiveSidecar sidecar = uZRControl::LoadSidecar(entries[0]);
  ASSERT_EQ(sidecar.tables.size(), 1u);
  // Found from here, another folder than the run's.
  EXPECT_TRUE(uGlobal::PathOf(sidecar.tables[0]).is_absolute()) << sidecar.tables[0];
  EXPECT_TRUE(uGlobal::SameFile(sidecar.tables[0], folder_.File("M000.TXT"))) << sidecar.tables[0];
}

// The archive's sidecar names the settings the readout had: the stored ones with the run's
// options in their place, the profiles among them, though the run loads them into no global.
TEST_F(ReadCommand, TheSidecarNamesTheStoredSettingsWithTheRunsOptions) {
  settings_->Set("Profile", "Name1", "Kühlraum");
  settings_->Set("Profile", "Geraet1", "°C|0.1");
  settings_->Set("Profile", "Name2", "Brutschrank");
  settings_->Set("Format", "Trennzeichen", "|");
  settings_->Set("Archiv", "Anzahl", "5");
  settings_->Set("COMPort", "Baudrate", "19200");
  zrtest::ClearSettings();  // nothing in the globals: the run has its own value
  UseFakeClock();
  zrtest::PortScript logger(clock_, {{100, uZRControl::BuildDump({zrtest::SmallRecord(1)})}});
  UsePort(logger);
  ASSERT_EQ(Run({"read", "--port", "COM3", "--profile", "Brutschrank", "--decimal-char", ",", folder_.File("M.txt")}),
            kExitOk)
      << err_.str();
  const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive(archive_.Path());
  ASSERT_EQ(entries.size(), 1u);
  const auto used = uZRControl::LoadSidecar(entries[0]).settings;
  const auto value = [&used](const std::string& key) {
    for (const auto& [name, text] : used) {
      if (name == key) return text;
    }
    return std::string("(missing)");
  };
  EXPECT_EQ(value("Profile/Name1"), "Kühlraum");
  EXPECT_EQ(value("Profile/Geraet1"), "°C|0.1");
  EXPECT_EQ(value("Profile/Name2"), "Brutschrank");
  EXPECT_EQ(value("Kanaele/Profil"), "Brutschrank");
  EXPECT_EQ(value("Format/Trennzeichen"), "|");
  EXPECT_EQ(value("Format/Dezimalzeichen"), ",");
  EXPECT_EQ(value("Archiv/Anzahl"), "5");
  EXPECT_EQ(value("COMPort/Nr"), "3");
  EXPECT_EQ(value("COMPort/Baudrate"), "19200");
  EXPECT_TRUE(settings_->writes.empty());
}

TEST_F(ReadCommand, ALineThatHangsUpBeforeAnyByteIsToldAsSuch) {
  UseFakeClock();
  zrtest::PortScript logger(clock_, {});
  logger.hangUpAtMs = 300;
  UsePort(logger);
  EXPECT_EQ(Run({"read", "--port", "COM3", "--lang", "en", folder_.File("M.txt")}), kExitTimeout);
  // The news on standard error.
  EXPECT_EQ(out_.str(), "");
  EXPECT_NE(err_.str().find("Connection to the logger lost: the line has gone."), std::string::npos) << err_.str();
  EXPECT_EQ(err_.str().find("Timeout error"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("Connection to the logger lost: the line has gone.\nzuzazo read: No byte had come; "
                            "nothing was written.\n"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(err_.str().find("within 30 s"), std::string::npos) << err_.str();
  EXPECT_TRUE(fs::is_empty(folder_.Path()));
}

TEST_F(ReadCommand, EachOutcomeIsToldOnceOnStandardError) {
  uZRControl::Bytes cut = uZRControl::BuildDump({zrtest::SmallRecord(1), zrtest::SmallRecord(2)});
  cut.pop_back();  // the dump ends inside record 001
  const std::string ready = "PC is ready to receive data... ESC to abort.\n";
  const std::string cutNews = "The dump is cut in record 001. The tables of the whole records 000 to 000 before it "
                              "are written. The dump is kept in DUMP.";
  const struct {
    const char* what;
    std::vector<zrtest::PortScript::Arrival> arrivals;
    uint64_t hangUpAtMs;
    int status;
    std::string news;   // standard error after the ready line; DUMP stands for the archived dump
    std::string quiet;  // standard error of the same run with -q
  } cases[] = {
      {"no byte within 30 s", {}, UINT64_MAX, kExitTimeout,
       "Timeout error\nzuzazo read: No byte came from the logger within 30 s; nothing was written.\n",
       "zuzazo read: Timeout error. No byte came from the logger within 30 s; nothing was written.\n"},
      {"the line lost before a byte", {}, 300, kExitTimeout,
       "Connection to the logger lost: the line has gone.\nzuzazo read: No byte had come; nothing was written.\n",
       "zuzazo read: Connection to the logger lost: the line has gone. No byte had come; nothing was written.\n"},
      {"cut by the logger's silence", {{100, cut}}, UINT64_MAX, kExitCut,
       "zuzazo read: The logger sent nothing more for 2 s, in the middle of the dump. " + cutNews + "\n",
       "zuzazo read: The logger sent nothing more for 2 s, in the middle of the dump. " + cutNews + "\n"},
      {"cut by the line's loss", {{100, cut}}, 400, kExitCut,
       "Connection to the logger lost: the line has gone.\nzuzazo read: " + cutNews + "\n",
       "zuzazo read: Connection to the logger lost: the line has gone. " + cutNews + "\n"},
      {"no record", {{100, uZRControl::BuildDump({})}}, UINT64_MAX, kExitNotAccepted,
       "zuzazo read: The dump holds no record; no table was written. The dump is kept in DUMP.\n",
       "zuzazo read: The dump holds no record; no table was written. The dump is kept in DUMP.\n"},
  };
  for (const auto& c : cases) {
    for (const bool quiet : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (quiet ? ", quiet" : ""));
      UseFakeClock();
      clock_.stepPerReading = c.arrivals.empty() && c.hangUpAtMs == UINT64_MAX ? 1000 : 0;
      zrtest::PortScript logger(clock_, c.arrivals);
      logger.hangUpAtMs = c.hangUpAtMs;
      UsePort(logger);
      const fs::path out = fs::path(folder_.Path()) / (std::string(c.what) + (quiet ? " q" : ""));
      fs::create_directories(out);
      std::vector<std::string> args = {"read", "--port", "COM3", "--lang", "en", (out / "M.txt").string()};
      if (quiet) args.insert(args.begin() + 1, "-q");
      EXPECT_EQ(Run(args), c.status);
      std::string said = quiet ? c.quiet : ready + c.news;
      if (const std::size_t at = said.find("DUMP"); at != std::string::npos) {
        const std::vector<uZRControl::ArchiveEntry> archived = uZRControl::ListArchive(archive_.Path());  // newest first
        ASSERT_FALSE(archived.empty());
        said.replace(at, 4, archived.front().dumpFile);
      }
      EXPECT_EQ(err_.str(), said);
    }
  }
}

TEST_F(ReadCommand, StoredSettingsThatCannotBeUsedStopItBeforeThePortIsOpened) {
  settings_->Set("COMPort", "Nr", "3");
  settings_->Set("COMPort", "Baudrate", "9600");
  settings_->Set("Format", "Trennzeichen", ";");
  settings_->wrongType = {"Nr", "Baudrate", "Trennzeichen"};
  UseFakeClock();
  clock_.stepPerReading = 1000;
  // A port that opens but where no logger sends.
  zrtest::PortScript silent(clock_, {});
  UsePort(silent);
  const std::string output = folder_.File("Messung.txt");
  const struct {
    const char* label;
    std::vector<std::string> options;
    int status;
    std::vector<std::string> named;  // in this order on stderr
  } cases[] = {
      {"nothing given", {}, kExitError,
       {"gespeicherte Einstellungen, die sich nicht verwenden lassen", "  COMPort/Nr: Ungültiger Datentyp für 'Nr'",
        "oder für einen Lauf --port angeben", "  COMPort/Baudrate: ", "oder für einen Lauf --baud angeben",
        "  Format/Trennzeichen: ", "zuzazo settings set Format/Trennzeichen \";\""}},
      {"the port given", {"--port", "COM250", "--baud", "9600"}, kExitError,
       {"COMPort/Nr: Ungültiger Datentyp für 'Nr' (--port tritt in diesem Lauf an ihre Stelle)",
        "COMPort/Baudrate: Ungültiger Datentyp für 'Baudrate' (--baud tritt in diesem Lauf an ihre Stelle)",
        "nichts wurde getan:\n  Format/Trennzeichen: "}},
      // With every broken setting given, the run goes on and waits for the logger.
      {"all given", {"--port", "COM250", "--baud", "9600", "--separator", ";"}, kExitTimeout,
       {"(--separator tritt in diesem Lauf an ihre Stelle)", "Vom Logger kam binnen 30 s kein Byte"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args = {"read"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(output);
    EXPECT_EQ(Run(args), c.status);
    std::size_t at = 0;
    for (const std::string& text : c.named) {
      at = err_.str().find(text, at);
      EXPECT_NE(at, std::string::npos) << text << "\n" << err_.str();
    }
    if (c.status == kExitError) {
      // Nothing began: no ready line, no port opened, nothing kept.
      EXPECT_EQ(out_.str(), "");
      EXPECT_EQ(err_.str().find("empfangsbereit"), std::string::npos) << err_.str();
      EXPECT_EQ(silent.opens, 0);
      EXPECT_TRUE(uZRControl::ListArchive(archive_.Path()).empty());
      EXPECT_TRUE(fs::is_empty(folder_.Path()));
    }
  }
  EXPECT_EQ(silent.opens, 1) << "only the run with every setting it needs";
  EXPECT_TRUE(settings_->writes.empty());
}

// Each command of dumps says its help, its usage errors, its notes and its labels in the
// language of the run: --lang, else the stored Fenster/Sprache, else the locale (German here).
TEST_F(ReadCommand, EveryTextInTheLanguageOfTheRun) {
  const std::string missing = folder_.File("none.dat");
  const std::string good = folder_.File("good.dat");
  zrtest::WriteFileBytes(good, uZRControl::BuildDump({zrtest::SmallRecord(1)}));
  const std::string archive = archive_.Path();
  const struct {
    std::vector<std::string> args;
    const char* stored;  // the stored Fenster/Sprache; nullptr: none
    const char* locale;  // LC_ALL in place of the German one; nullptr: German
    int status;
    bool help;         // out is a help text
    std::string out;   // in standard output
    std::string err;   // in standard error
  } cases[] = {
      // Help.
      {{"read", "--help", "--lang", "en"}, nullptr, nullptr, kExitOk, true, "usage: zuzazo read [--port ", ""},
      {{"convert", "--help"}, nullptr, nullptr, kExitOk, true, "Aufruf: zuzazo convert [--dump ", ""},
      {{"archive", "--help"}, "3", nullptr, kExitOk, true, "usage : zuzazo archive [list] ", ""},
      {{"inspect", "--help", "--lang", "de"}, "3", "fr_FR.UTF-8", kExitOk, true, "Aufruf: zuzazo inspect [DUMP] ",
       ""},
      {{"report", "--help"}, nullptr, "fr_FR.UTF-8", kExitOk, true, "usage : zuzazo report [DUMP|ENTRY] ", ""},
      {{"report", "--help"}, "2", "fr_FR.UTF-8", kExitOk, true, "usage: zuzazo report [DUMP|ENTRY] ", ""},
      // Usage errors.
      {{"read", "--port", "0", "a.txt"}, "3", nullptr, kExitUsage, false, "",
       "zuzazo read: --port prend un numéro de port à partir de 1, COMn ou un périphérique, pas '0'\n"},
      {{"archive", "show"}, nullptr, nullptr, kExitUsage, false, "", "zuzazo archive: show nimmt einen ENTRY\n"},
      {{"archive", "frobnicate", "--lang", "fr"}, nullptr, nullptr, kExitUsage, false, "",
       "zuzazo archive: action inconnue 'frobnicate' ; list, show, convert ou remove\n"},
      {{"archive", "--lang", "it"}, nullptr, nullptr, kExitUsage, false, "",
       "zuzazo archive: Option '--lang' nimmt de, en oder fr\n"},
      {{"report", "--all"}, "2", nullptr, kExitUsage, false, "", "zuzazo report: option '--all' goes with '--archive'\n"},
      {{"report", "--archive", "--tables", "M.txt"}, nullptr, "fr_FR.UTF-8", kExitUsage, false, "",
       "zuzazo report: l'option '--tables' ne va pas avec '--archive'\n"},
      // Notes on standard error.
      {{"inspect", missing, "--lang", "fr"}, nullptr, nullptr, kExitNoDump, false, "",
       "zuzazo inspect: il n'y a pas de dump " + missing + "\n"},
      {{"inspect"}, "2", nullptr, kExitNoDump, false, "", "zuzazo inspect: the archive holds no dump\n"},
      {{"convert", "--dump", missing, folder_.File("M.txt")}, "3", nullptr, kExitNoDump, false, "",
       "zuzazo convert: il n'y a pas de dump " + missing + " : "},
      {{"report"}, nullptr, nullptr, kExitNoDump, false, "", "zuzazo report: das Archiv enthält keinen Abzug\n"},
      // Labels for people on standard output.
      {{"archive"}, nullptr, nullptr, kExitOk, false, "Archiv " + archive + ": 0 Abzüge\n", ""},
      {{"archive", "list", "--lang", "fr"}, "1", nullptr, kExitOk, false, "archive " + archive + " : 0 dumps\n", ""},
      {{"inspect", good}, nullptr, "fr_FR.UTF-8", kExitOk, false,
       "dump : " + good + " (1033 octets)\nen-tête : accepté, 1 enregistrement\n"
       "enregistrement entrée     début       fin    taille  type       lignes  titre\n"
       "           000      2      1024      1033         9  appareil        1  R1\n",
       ""},
      {{"inspect", good}, nullptr, nullptr, kExitOk, false,
       "Abzug: " + good + " (1033 Bytes)\nKopf: angenommen, 1 Datensatz\n"
       "Datensatz Eintrag    Anfang      Ende     Größe  Art        Zeilen  Überschrift\n"
       "      000       2      1024      1033         9  Gerät           1  R1\n",
       ""},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += arg + " ";
    SCOPED_TRACE(line + (c.stored ? std::string("(stored ") + c.stored + ")" : "") + (c.locale ? c.locale : ""));
    settings_->Clear();
    if (c.stored) settings_->Set("Fenster", "Sprache", c.stored);
    std::optional<zrtest::ScopedEnv> locale;
    if (c.locale) locale.emplace("LC_ALL", c.locale);
    EXPECT_EQ(Run(c.args), c.status) << err_.str();
    const std::string out = out_.str();
    if (c.help) {
      EXPECT_EQ(out.rfind(c.out, 0), 0u) << out;
      // French marks after a space stay on the line of the word before them.
      std::istringstream lines(out);
      for (std::string text; std::getline(lines, text);) {
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        EXPECT_EQ(std::string(";:?!").find(text[first]), std::string::npos) << text;
        EXPECT_NE(text.rfind("\xC2\xBB", first), first) << text;                   // »
        EXPECT_NE(text.size() >= 2 ? text.substr(text.size() - 2) : "", "\xC2\xAB") << text;  // «
      }
    } else if (c.out.empty()) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_NE(out.find(c.out), std::string::npos) << out;
    }
    if (c.err.empty()) {
      EXPECT_EQ(err_.str(), "");
    } else {
      EXPECT_EQ(err_.str().rfind(c.err, 0), 0u) << err_.str();
    }
  }
}

// The list of the archive says what each sidecar stores in the words of the run: the verdict
// when the dump's header still gives it, how the readout ended, the bytes and the tables.
TEST_F(ReadCommand, TheArchiveListInTheLanguageOfTheRun) {
  const uZRControl::Bytes accepted = uZRControl::BuildDump({zrtest::SmallRecord(1)});
  const uZRControl::Bytes rejected = uZRControl::BuildDumpHeader({2000, 1500}, 0);  // byte 0 is 0
  const struct {
    uZRControl::Bytes dump;
    const char* verdict;  // as stored
    const char* outcome;  // as stored
    std::size_t tables;
  } entries[] = {
      {accepted, "header accepted", "line lost, cut in record 001", 1},
      {rejected, "header byte 0 is 0", "not accepted", 0},
      {accepted, "", "broken off: E/A-Fehler 32", 0},
      // A verdict that the dump no longer gives, and an outcome of no known form, as stored.
      {accepted, "header byte 0 is 0", "sent by carrier pigeon", 2},
  };
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    const std::string file = folder_.File("dump" + std::to_string(i) + ".dat");
    zrtest::WriteFileBytes(file, entries[i].dump);
    uZRControl::ArchiveSidecar sidecar;
    sidecar.verdict = entries[i].verdict;
    sidecar.outcome = entries[i].outcome;
    sidecar.tables.assign(entries[i].tables, folder_.File("M.TXT"));
    uZRControl::StoreInArchive(archive_.Path(), file, sidecar, 0);
  }
  const std::string accepteds = std::to_string(accepted.size());
  const std::string rejecteds = std::to_string(rejected.size());
  const struct {
    const char* lang;
    std::vector<std::string> lines;  // the end of each entry's line, newest first
  } cases[] = {
      {"de",
       {accepteds + " Bytes  Kopf angenommen  Leitung verloren, abgebrochen in Datensatz 001  1 Tabelle\n",
        rejecteds + " Bytes  Byte 0 des Kopfes ist 0  nicht angenommen  0 Tabellen\n",
        accepteds + " Bytes  nicht geprüft  abgebrochen: E/A-Fehler 32  0 Tabellen\n",
        accepteds + " Bytes  header byte 0 is 0  sent by carrier pigeon  2 Tabellen\n"}},
      {"en",
       {accepteds + " bytes  header accepted  line lost, cut in record 001  1 table\n",
        rejecteds + " bytes  header byte 0 is 0  not accepted  0 tables\n",
        accepteds + " bytes  not checked  broken off: E/A-Fehler 32  0 tables\n",
        accepteds + " bytes  header byte 0 is 0  sent by carrier pigeon  2 tables\n"}},
      {"fr",
       {accepteds + " octets  en-tête accepté  ligne perdue, coupé dans l'enregistrement 001  1 table\n",
        rejecteds + " octets  l'octet 0 de l'en-tête vaut 0  non accepté  0 tables\n",
        accepteds + " octets  non vérifié  interrompu : E/A-Fehler 32  0 tables\n",
        accepteds + " octets  header byte 0 is 0  sent by carrier pigeon  2 tables\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    EXPECT_EQ(Run({"archive", "list", "--lang", c.lang}), kExitOk) << err_.str();
    const std::string out = out_.str();
    std::size_t at = 0;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      // Stored one after the other, the last is the newest: the list's first.
      const std::size_t line = out.find("\n" + std::to_string(i + 1) + "  ", at);
      ASSERT_NE(line, std::string::npos) << out;
      const std::size_t end = out.find('\n', line + 1);
      const std::string text = out.substr(line + 1, end - line);
      const std::string& expected = c.lines[c.lines.size() - 1 - i];
      EXPECT_EQ(text.size() >= expected.size() ? text.substr(text.size() - expected.size()) : text, expected);
      at = end;
    }
  }
}

}  // namespace
}  // namespace zuzazo
