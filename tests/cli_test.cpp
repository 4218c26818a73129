// zuzazo end to end, in-process: convert, inspect and settings with their exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "dump_builder.h"
#include "dump_format.h"
#include "memory_settings_store.h"
#include "options.h"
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
const std::string kDiagnosisTable = "Test\r\nDatensatz: Diagnose\r\n12:30;1.0\r\n12:31;2.0\r\n";
const std::string kUnknownTable = "Test\r\nGer\xE4t: unbekannt\r\nXa.b\r\n";

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

struct Result {
  int status;
  std::string out;
  std::string err;
};

class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / (std::string("zuzazo_cli_") + info->test_suite_name() + "_" + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "scratch");
    fs::create_directories(root_ / "out");
    uGlobal::SetScratchFolder(Utf8(root_ / "scratch"));
  }
  void TearDown() override {
    uGlobal::SetScratchFolder("");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  Result Run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    zuzazo::Console console{out, err};
    const int status = zuzazo::RunCommandLine(args, console);
    return {status, out.str(), err.str()};
  }

  fs::path Scratch() const { return root_ / "scratch" / "LUPTEMP.DAT"; }
  std::string Output() const { return Utf8(root_ / "out" / "Messung.txt"); }
  fs::path Table(const std::string& name) const { return root_ / "out" / name; }
  std::vector<std::string> OutFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ / "out")) names.push_back(Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
  uGlobal::ScopedMemorySettings settings_;
};

// ---- convert ---------------------------------------------------------------------------------

TEST_F(CliTest, ConvertWritesOneTablePerRecordAndListsThem) {
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord, kDiagnosisRecord, kUnknownRecord}));

  const Result r = Run({"convert", Output()});

  EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string stem = Utf8(root_ / "out" / "Messung");
  EXPECT_EQ(r.out, "Übertragung beendet.\n" + stem + "000.TXT\n" + stem + "001.TXT\n" + stem + "002.TXT\n");
  EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung000.TXT")), kDeviceTable);
  EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung001.TXT")), kDiagnosisTable);
  EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung002.TXT")), kUnknownTable);
  // Only the tables stay: the record files and the dump are gone, the chosen file is never made.
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"Messung000.TXT", "Messung001.TXT", "Messung002.TXT"}));
  EXPECT_FALSE(fs::exists(Scratch()));
}

TEST_F(CliTest, OptionsOfOneRunOverrideTheStoredSettingsAndAreNotSaved) {
  settings_->Set("Format", "Trennzeichen", "|");
  settings_->Set("SaveDialog", "FilterIndex", "1");
  const Bytes dump = uZRControl::BuildDump({kDeviceRecord});
  struct Case {
    const char* what;
    std::vector<std::string> options;
    const char* table;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"stored separator", {}, "Messung000.TXT",
       "Test 1.5\r\nDatensatz: orvi ZR\r\n12:30|12.3|-200|0\r\n13:05|30.0\r\n"},
      {"separator and decimal character", {"--separator", ";", "--decimal-char", ",x"}, "Messung000.TXT",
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
    fs::remove(Table(c.table));
    // Nothing of the run reaches the store.
    EXPECT_TRUE(settings_->writes.empty());
    EXPECT_EQ(settings_->Get("Format", "Trennzeichen"), "|");
  }
}

TEST_F(CliTest, DecimalsOfDiagnosisRecordsOverride) {
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDiagnosisRecord}));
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    settings_->Set("SaveDialog", "FilterIndex", c.stored);
    zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
    const Result r = Run({"convert", Output()});
    ASSERT_EQ(r.status, zuzazo::kExitOk) << r.err;
    EXPECT_EQ(OutFiles(), std::vector<std::string>{c.table});
    fs::remove(Table(c.table));
  }
}

TEST_F(CliTest, DumpOptionConvertsACopyAndLeavesTheUsersFileAlone) {
  const fs::path mine = root_ / "mine.bin";
  Bytes cut = uZRControl::BuildDump({kDeviceRecord});
  cut.pop_back();  // the record's end lies beyond the dump's end
  struct Case {
    const char* what;
    Bytes dump;
    int status;
  };
  const std::vector<Case> cases = {
      {"accepted", uZRControl::BuildDump({kDeviceRecord, kUnknownRecord}), zuzazo::kExitOk},
      {"not accepted", Bytes(2000, 0), zuzazo::kExitNotAccepted},
      {"error in the job", cut, zuzazo::kExitError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zrtest::WriteFileBytes(mine, c.dump);
    const auto written = fs::last_write_time(mine);

    const Result r = Run({"convert", "--dump", Utf8(mine), Output()});

    EXPECT_EQ(r.status, c.status) << r.err;
    ASSERT_TRUE(fs::exists(mine));
    EXPECT_EQ(zrtest::ReadFileBytes(mine), std::string(c.dump.begin(), c.dump.end()));
    EXPECT_EQ(fs::last_write_time(mine), written);
    // The copy is gone either way: taken by the job, or removed since the user's file keeps it.
    EXPECT_FALSE(fs::exists(Scratch()));
  }
}

TEST_F(CliTest, DumpOptionNeverReplacesAnotherDumpInTheScratchFolder) {
  const fs::path mine = root_ / "mine.bin";
  const Bytes received = Bytes(3000, 0);  // a dump that a readout did not accept
  const Bytes dump = uZRControl::BuildDump({kDeviceRecord});
  zrtest::WriteFileBytes(mine, dump);
  zrtest::WriteFileBytes(Scratch(), received);

  const Result refused = Run({"convert", "--dump", Utf8(mine), Output()});

  EXPECT_EQ(refused.status, zuzazo::kExitError);
  EXPECT_NE(refused.err.find("holds another dump"), std::string::npos) << refused.err;
  EXPECT_EQ(zrtest::ReadFileBytes(Scratch()), std::string(received.begin(), received.end()));
  EXPECT_TRUE(OutFiles().empty());

  // The same bytes again are no loss: the run goes on.
  zrtest::WriteFileBytes(Scratch(), dump);
  const Result same = Run({"convert", "--dump", Utf8(mine), Output()});
  EXPECT_EQ(same.status, zuzazo::kExitOk) << same.err;
  EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung000.TXT")), kDeviceTable);
}

TEST_F(CliTest, DumpOptionNamingTheScratchDumpItselfConvertsIt) {
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
  const Result r = Run({"convert", "--dump", Utf8(Scratch()), Output()});
  EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
  EXPECT_EQ(zrtest::ReadFileBytes(Table("Messung000.TXT")), kDeviceTable);
}

TEST_F(CliTest, ExitStatusTellsTheOutcome) {
  Bytes overflow = uZRControl::BuildDumpHeader({2000, 0, 1000});  // entry 2 is below the header's end
  overflow.resize(2000, 0);
  Bytes cut = uZRControl::BuildDump({kDeviceRecord});
  cut.resize(cut.size() - 5);  // the record's end lies beyond the dump's end
  struct Case {
    const char* what;
    bool hasDump;
    Bytes dump;
    int status;
    const char* errorText;  // in stderr
    bool dumpStays;
  };
  const std::vector<Case> cases = {
      {"no dump", false, {}, zuzazo::kExitNoDump, "nothing to convert", false},
      {"shorter than the header", true, Bytes(100, 1), zuzazo::kExitNotAccepted, "not accepted", true},
      {"header byte 0 is 0", true, uZRControl::BuildDumpHeader({2000, 1500}, 0), zuzazo::kExitNotAccepted,
       "not accepted: header byte 0 is 0", true},
      {"entry below the header", true, overflow, zuzazo::kExitError, "Integerüberlauf.\n", true},
      {"record cut short", true, cut, zuzazo::kExitError, "Versuch hinter dem Dateiende zu lesen.\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Scratch());
    if (c.hasDump) zrtest::WriteFileBytes(Scratch(), c.dump);

    const Result r = Run({"convert", Output()});

    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.errorText), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Übertragung beendet."), std::string::npos);
    EXPECT_EQ(fs::exists(Scratch()), c.dumpStays);
  }
}

TEST_F(CliTest, AcceptedDumpWithoutRecordsSucceedsWithNoTables) {
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({}));
  const Result r = Run({"convert", Output()});
  EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
  EXPECT_EQ(r.out, "Übertragung beendet.\n");
  EXPECT_TRUE(OutFiles().empty());
  EXPECT_FALSE(fs::exists(Scratch()));
}

TEST_F(CliTest, MissingDumpFileIsAnError) {
  const Result r = Run({"convert", "--dump", Utf8(root_ / "none.bin"), Output()});
  EXPECT_EQ(r.status, zuzazo::kExitError);
  EXPECT_NE(r.err.find("Datei nicht gefunden.\n"), std::string::npos) << r.err;
}

TEST_F(CliTest, BrokenStoredSettingIsReportedAndTheRunGoesOn) {
  settings_->Set("Kommatabelle", "D", "1x0");
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
  const Result r = Run({"convert", Output()});
  EXPECT_EQ(r.status, zuzazo::kExitOk);
  EXPECT_EQ(r.err, "'x' ist kein gültiger Integerwert.\n");
  EXPECT_TRUE(fs::exists(Table("Messung000.TXT")));
}

// ---- usage -----------------------------------------------------------------------------------

TEST_F(CliTest, BadUsageExitsWithTwoAndTouchesNothing) {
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
  };
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
  for (const auto& args : cases) {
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

TEST(CommandLineNumbers, DecimalDigitsWithinTheirRangeOnly) {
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
  for (const zuzazo::Command& command : zuzazo::Commands()) {
    SCOPED_TRACE(command.name);
    EXPECT_NE(overview.out.find(std::string("  ") + command.name + " "), std::string::npos);
    // --help wins over anything else on the line.
    const Result help = Run({command.name, "--bogus", "--help"});
    EXPECT_EQ(help.status, zuzazo::kExitOk);
    EXPECT_EQ(help.out.rfind(std::string("usage: zuzazo ") + command.name, 0), 0u) << help.out;
  }
}

// ---- inspect ---------------------------------------------------------------------------------

TEST_F(CliTest, InspectShowsEveryRecordAndWritesNothing) {
  const Bytes dump = uZRControl::BuildDump({kDeviceRecord, kDiagnosisRecord, kUnknownRecord});
  const fs::path file = root_ / "dump.bin";
  zrtest::WriteFileBytes(file, dump);

  const Result r = Run({"inspect", Utf8(file)});

  EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
  // Records back to back from 1024: 27, 22 and 9 bytes.
  const std::string expected = "dump: " + Utf8(file) + " (1082 bytes)\n" +
                               "header: accepted, 3 records\n"
                               "record  entry     start       end      size  kind        rows  heading\n"
                               "   000      2      1024      1051        27  device         2  Test 1.5\n"
                               "   001      3      1051      1073        22  diagnosis      2  Test\n"
                               "   002      4      1073      1082         9  unknown        -  Test\n";
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(zrtest::ReadFileBytes(file), std::string(dump.begin(), dump.end()));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 3);  // scratch, out, dump.bin
  EXPECT_TRUE(fs::is_empty(root_ / "scratch"));
}

TEST_F(CliTest, InspectShowsHeadingsAsUtf8AndEscapesControls) {
  const Bytes record = {
      'M', 0xE4, 'r', 'z', 0x1B, '[', '2', 'J', 0x0D, 0x0A,  // heading "März", an escape sequence, CR LF
      0x58, 'z',                                             // unknown record
  };
  const fs::path file = root_ / "dump.bin";
  zrtest::WriteFileBytes(file, uZRControl::BuildDump({record}));
  const Result text = Run({"inspect", Utf8(file)});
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
    const Result text = Run({"inspect", Utf8(file)});
    EXPECT_EQ(text.status, zuzazo::kExitNotAccepted);
    EXPECT_NE(text.out.find("header: not accepted: "), std::string::npos) << text.out;
    const Result json = Run({"inspect", Utf8(file), "--json"});
    EXPECT_EQ(json.status, zuzazo::kExitNotAccepted);
    EXPECT_NE(json.out.find(std::string("\"accepted\": false, \"verdict\": \"") + c.verdict + "\", \"reason\": "),
              std::string::npos)
        << json.out;
  }
}

TEST_F(CliTest, InspectWithoutFileLooksAtTheScratchDump) {
  EXPECT_EQ(Run({"inspect"}).status, zuzazo::kExitNoDump);
  EXPECT_EQ(Run({"inspect", Utf8(root_ / "none.bin")}).status, zuzazo::kExitNoDump);
  zrtest::WriteFileBytes(Scratch(), uZRControl::BuildDump({kDeviceRecord}));
  const Result r = Run({"inspect", "--json"});
  EXPECT_EQ(r.status, zuzazo::kExitOk);
  EXPECT_EQ(r.out.rfind("{\"file\": ", 0), 0u);
  EXPECT_NE(r.out.find("\"kind\": \"device\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"rows\": 2"), std::string::npos) << r.out;
}

// ---- settings --------------------------------------------------------------------------------

TEST_F(CliTest, SettingsShowsEveryValueAndWhereItComesFrom) {
  settings_->Set("COMPort", "Nr", "3");
  settings_->Set("COMPort", "Baudrate", "schnell");
  settings_->Set("Format", "Trennzeichen", "\t");

  const Result r = Run({"settings"});

  EXPECT_EQ(r.status, zuzazo::kExitOk) << r.err;
  EXPECT_EQ(r.out,
            "settings: memory\n"
            "COMPort/Nr = \"3\" (stored)\n"
            "COMPort/Baudrate = \"9600\" (default; the stored text \"schnell\" is no integer)\n"
            "SaveDialog/FilterIndex = \"1\" (default)\n"
            "SaveDialog/LastFile = \"\" (default)\n"
            "Kommatabelle/D = \"100011200000000120000\" (default)\n"
            "Kommatabelle/ZR = \"100000000000000120000\" (default)\n"
            "Format/Trennzeichen = \"\t\" (stored)\n"
            "Format/Dezimalzeichen = \".\" (default)\n");
  EXPECT_TRUE(settings_->writes.empty());
}

TEST_F(CliTest, SettingsReportsAnUnreadableValueAndShowsTheRest) {
  settings_->Set("COMPort", "Nr", "3");
  settings_->wrongType.insert("Nr");
  const Result r = Run({"settings"});
  EXPECT_EQ(r.status, zuzazo::kExitError);
  // The text ends in a quote, which sorts before ".": no full stop is added.
  EXPECT_EQ(r.err, "COMPort/Nr: Ungültiger Datentyp für 'Nr'\n");
  EXPECT_NE(r.out.find("Format/Dezimalzeichen = \".\" (default)\n"), std::string::npos);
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
  const Case cases[] = {
      {"COMPort/Nr", "4", zuzazo::kExitOk, "COMPort", "Nr", "4", "COMPort/Nr = \"4\" (stored)\n"},
      {"comport\\BAUDRATE", " 0x10", zuzazo::kExitOk, "COMPort", "Baudrate", "16", "COMPort/Baudrate = \"16\""},
      {"Format/Trennzeichen", "", zuzazo::kExitOk, "Format", "Trennzeichen", "", "= \"\" (stored)"},
      {"Kommatabelle/ZR", "2100", zuzazo::kExitOk, "Kommatabelle", "ZR", "2100", "= \"2100\" (stored)"},
      {"COMPort/Nr", "-1", zuzazo::kExitOk, "COMPort", "Nr", "-1", "= \"-1\" (stored)"},
      // What every start would refuse is refused now, with the start's own message.
      {"Kommatabelle/D", "1x0", zuzazo::kExitError, "Kommatabelle", "D", nullptr,
       "'x' ist kein gültiger Integerwert.\n"},
      {"COMPort/Nr", "drei", zuzazo::kExitError, "COMPort", "Nr", nullptr, "'drei' ist kein gültiger Integerwert.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    settings_->Clear();
    const Result r = Run({"settings", "set", c.key, c.value});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE((r.status == 0 ? r.out : r.err).find(c.shown), std::string::npos) << r.out << r.err;
    if (c.stored) {
      EXPECT_EQ(settings_->Get(c.subkey, c.name), c.stored);
    } else {
      EXPECT_EQ(settings_->Count(), 0u);
    }
  }
}

}  // namespace
