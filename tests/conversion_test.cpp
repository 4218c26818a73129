// Tests of the record conversion, of ApplyDecimalChar and of StripExtension.
#include <gtest/gtest.h>

#include <filesystem>

#include "sandbox.h"
#include "record_rows.h"
#include "uZRControl.h"
#include "value_text.h"

namespace uZRControl {
namespace {

using uGlobal::EInOutError;
using uGlobal::ERangeError;
using zrtest::AsString;
using zrtest::ReadFileBytes;
using zrtest::WriteFileBytes;

void SetDecimals(uGlobal::CheckedArray<uint8_t, 21>& table, const std::string& digits) {
  for (std::size_t k = 0; k < 21; ++k) table[k] = static_cast<uint8_t>(digits[k] - '0');
}

// The settings hold their defaults: separator ";", decimal character ".", decimal places
// 100000000000000120000 for device and 100011200000000120000 for diagnosis records.
class ConversionTest : public zrtest::Sandbox {
 protected:
  // The record file's conversion as a job asks for it: its table named after the record file,
  // written with the settings' values as file type filterIndex and captioned in the frame's
  // language; the text of a conversion without a table into textFile_.
  std::string ConvertRecord(uint8_t filterIndex) {
    const TableSettings settings = TableSettingsOf(uGlobal::GlobalSettings(), filterIndex);
    return ConvertRecordFile(RecordPath(), RecordTarget{RecordPath(), settings, frame_.Language, textFile_});
  }
  // Where a conversion without a table leaves its text: the scratch text of the test's folder.
  std::string textFile_ = uGlobal::TextFilePath(folder_.File("LUPTEMP.DAT"));

  // Converts the record bytes as record file "Messung000" and returns the output's bytes.
  std::string Convert(const std::string& record, uint8_t filterIndex = 2) {
    WriteFileBytes(RecordPath(), record);
    EXPECT_EQ(ConvertRecord(filterIndex), OutputPath(filterIndex));
    return Output(filterIndex);
  }
  std::string Convert(const Bytes& record, uint8_t filterIndex = 2) { return Convert(AsString(record), filterIndex); }

  std::string RecordPath() const { return folder_.File("Messung000"); }
  std::string OutputPath(uint8_t filterIndex = 2) const { return RecordPath() + (filterIndex == 1 ? ".TXT" : ".CSV"); }
  std::string Output(uint8_t filterIndex = 2) const { return ReadFileBytes(OutputPath(filterIndex)); }
  // The text of the record file before the decimal-character pass: what a conversion without
  // a table leaves in the scratch text. The table is this text through that pass.
  std::string ScratchText() {
    EXPECT_EQ(ConvertRecord(0), "");
    return ReadFileBytes(textFile_);
  }
  // After a failure: no table, not even under a temporary name; the record file stays.
  void ExpectNoTable() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "Messung000" || name == "LUPTEMP2.DAT") << "left behind: " << name;
    }
  }

  // A device record whose one row has these raw values, behind the heading "H".
  static std::string DeviceRow(std::initializer_list<uint16_t> values) {
    return AsString(BuildRecord("H", RecordKind::kDevice, {{12, 30, values}}));
  }

  // The heading "H" and the device caption, as the output shows them.
  const std::string kHead = "H\r\nDatensatz: orvi ZR\r\n";
};

// ---- The two worked examples ---------------------------------------------------------------

const std::string kWorkedDevice(
    "Test 1.5\n"          // heading line, ended by a line feed alone
    "\x00"                // type byte: device record; also row byte 0 of the first row
    "\x07\x1E\x0C"        // row bytes 1 to 3: the label is 12:30
    "\x00\x7B"            // value 0: 123
    "\xFF\x38"            // value 1: 65336 - 65536 = -200
    "\x80\x00"            // value 2: 0x8000 reads as 0
    "\xFF\xFF"            // end-of-row marker
    "\x00\x00\x05\x0D"    // label bytes of the second row: 13:05
    "\x01\x2C",           // value 0: 300; the data part ends here, which ends the row
    27);

TEST_F(ConversionTest, WorkedDeviceExample) {
  uGlobal::DecimalChar = ",";
  const std::string output = Convert(kWorkedDevice, 2);
  EXPECT_EQ(ScratchText(),
            "Test 1.5\n"
            "Datensatz: orvi ZR\r\n"
            "12:30;12.3;-200;0\r\n"
            "13:05;30.0\r\n");
  EXPECT_EQ(output,
            "Test 1,5\r\n"
            "Datensatz: orvi ZR\r\n"
            "12:30;12,3;-200;0\r\n"
            "13:05;30,0\r\n");
}

TEST_F(ConversionTest, WorkedDiagnosisAndUnknownExamples) {
  const std::string diagnosis(
      "Test\n"                  // heading
      "\x44\x31\x0A"            // type byte "D" and the rest of its line: never written
      "\x00\x00\x1E\x0C"        // label 12:30
      "\x00\x0A"                // value 0: 10, one decimal
      "\xFF\xFF"                // marker
      "\x00\x00\x1F\x0C"        // label 12:31
      "\x00\x14",               // value 0: 20
      22);
  EXPECT_EQ(Convert(diagnosis), "Test\r\nDatensatz: Diagnose\r\n12:30;1.0\r\n12:31;2.0\r\n");
  EXPECT_EQ(ScratchText(), "Test\nDatensatz: Diagnose\r\n12:30;1.0\r\n12:31;2.0\r\n");

  const std::string unknown("Test\n\x58\x01\x02.x", 10);  // type byte 0x58, then opaque bytes
  Convert(unknown);
  EXPECT_EQ(ScratchText(), "Test\nGer\xE4t: unbekannt\r\n\x58\x01\x02.x");
  uGlobal::DecimalChar = ",";
  EXPECT_EQ(Convert(unknown), "Test\r\nGer\xE4t: unbekannt\r\n\x58\x01\x02,x\r\n");
}

// ---- Values, numbers and rows ----------------------------------------------------------------

TEST_F(ConversionTest, NumberTextsByDecimals) {
  const struct {
    int value;
    const char* texts[3];  // 0, 1 and 2 decimals
  } cases[] = {
      {0, {"0", "0.0", "0.00"}},
      {5, {"5", "0.5", "0.05"}},
      {-5, {"-5", "-0.5", "-0.05"}},
      {123, {"123", "12.3", "1.23"}},
      {-200, {"-200", "-20.0", "-2.00"}},
      {32767, {"32767", "3276.7", "327.67"}},
      {-32767, {"-32767", "-3276.7", "-327.67"}},
  };
  for (const auto& c : cases) {
    for (uint8_t d = 0; d < 3; ++d) {
      SCOPED_TRACE(testing::Message() << c.value << " with " << int{d} << " decimals");
      uGlobal::DecimalsDevice[1] = d;
      EXPECT_EQ(Convert(DeviceRow({RawValue(7), RawValue(c.value)})), kHead + "12:30;0.7;" + c.texts[d] + "\r\n");
    }
  }
}

TEST_F(ConversionTest, RawValueDecoding) {
  const struct {
    uint16_t raw;
    const char* text;  // with one decimal
  } cases[] = {
      {0x8000, "0.0"},       // reads as 0, not -32768
      {0x8001, "-3276.7"},   // -32767
      {0x7FFF, "3276.7"},
      {0xFFFE, "-0.2"},
      {0x0001, "0.1"},
  };
  uGlobal::DecimalsDevice[1] = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Convert(DeviceRow({0, c.raw})), kHead + "12:30;0.0;" + c.text + "\r\n");
  }
}

TEST_F(ConversionTest, DecimalsThreeToNineLeaveEmptyFields) {
  for (uint8_t d = 3; d <= 9; ++d) {
    SCOPED_TRACE(int{d});
    uGlobal::DecimalsDevice[1] = d;
    uGlobal::DecimalsDevice[2] = d;
    EXPECT_EQ(Convert(DeviceRow({10, 20, 30})), kHead + "12:30;1.0;;\r\n");
  }
}

TEST_F(ConversionTest, DataPartShapes) {
  const struct {
    const char* what;
    std::string dataPart;  // from the type byte on
    std::string rows;      // the lines behind the caption
  } cases[] = {
      {"only the type byte", std::string("\x00", 1), "00:00;0.0\r\n"},
      {"label without values", std::string("\x00\x00\x05\x0C", 4), "12:05;0.0\r\n"},
      {"missing low byte reads as 0", std::string("\x00\x00\x05\x0C\x00\x0A\x01", 7), "12:05;1.0;256\r\n"},
      {"ends exactly behind a marker", std::string("\x00\x00\x05\x0C\x00\x0A\xFF\xFF", 8), "12:05;1.0\r\n"},
      {"one byte behind the marker", std::string("\x00\x00\x05\x0C\x00\x0A\xFF\xFF\x01", 9),
       "12:05;1.0\r\n00:00;0.0\r\n"},
      {"three bytes behind the marker", std::string("\x00\x00\x05\x0C\x00\x0A\xFF\xFF\x01\x02\x03", 11),
       "12:05;1.0\r\n00:03;0.0\r\n"},
      {"FF FF as first value is -1", std::string("\x00\x00\x05\x0C\xFF\xFF\x00\x0A", 8), "12:05;-0.1;10\r\n"},
      {"FF FF as a later value ends the row", std::string("\x00\x00\x05\x0C\x00\x0A\xFF\xFF\x00\x0A", 10),
       "12:05;1.0\r\n00:00;0.0\r\n"},
      {"label of three digits", std::string("\x00\x00\x05\xC8\x00\x01", 6), "200:05;0.1\r\n"},
      {"FF then 00 is a value", std::string("\x00\x00\x05\x0C\x00\x01\xFF\x00", 8), "12:05;0.1;-256\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Convert("Kopf\n" + c.dataPart), "Kopf\r\nDatensatz: orvi ZR\r\n" + c.rows);
  }
}

TEST_F(ConversionTest, TwentyOneValuesFitATwentySecondIsARangeError) {
  SetDecimals(uGlobal::DecimalsDevice, "100000000000000000000");
  std::vector<uint16_t> values(21, 1);
  const Bytes full = BuildRecord("Kopf", RecordKind::kDevice, {{1, 2, values}, {1, 3, {5}}});
  std::string all21 = "01:02;0.1";
  for (int k = 1; k < 21; ++k) all21 += ";1";
  all21 += "\r\n";
  const std::string whole = "Kopf\r\nDatensatz: orvi ZR\r\n" + all21 + "01:03;0.5\r\n";
  EXPECT_EQ(Convert(full), whole);

  values.push_back(1);
  const Bytes tooMany = BuildRecord("Kopf", RecordKind::kDevice, {{1, 2, {4}}, {1, 3, values}});
  WriteFileBytes(RecordPath(), tooMany);
  try {
    ConvertRecord(2);
    FAIL() << "a 22nd value passed";
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "Fehler bei Bereichsprüfung");
  }
  // A table is whole or absent: the older table stays, nothing of the cut one appears.
  EXPECT_EQ(Output(), whole);
  std::filesystem::remove(OutputPath());
  ExpectNoTable();
}

TEST_F(ConversionTest, LargestDataPartAndBeyond) {
  // 62500 rows of 8 bytes fill indices 0 to 499999 exactly.
  std::string rows;
  for (int i = 0; i < 62500; ++i) rows += std::string("\x00\x00\x01\x02\x00\x03\xFF\xFF", 8);
  const std::string head = "Kopf\n";

  // One more byte makes 500001: a row begins at index 500000, and its label reads beyond it.
  WriteFileBytes(RecordPath(), head + rows + std::string(1, '\x00'));
  EXPECT_THROW(ConvertRecord(2), ERangeError);
  ExpectNoTable();
  std::string expected = "Kopf\r\nDatensatz: orvi ZR\r\n";
  for (int i = 0; i < 62500; ++i) expected += "02:01;0.3\r\n";

  // 500002 bytes: the range error comes while the data part is read, before any row.
  WriteFileBytes(RecordPath(), head + rows + std::string(2, '\x00'));
  EXPECT_THROW(ConvertRecord(2), ERangeError);
  ExpectNoTable();

  // 500000 bytes are converted whole.
  EXPECT_EQ(Convert(head + rows), expected);
}

// ---- Heading, captions, separators and decimal characters ------------------------------------

TEST_F(ConversionTest, HeadingLineEnds) {
  const struct {
    std::string heading;  // up to and including the first LF
    std::string shown;    // the heading's lines in the output
  } cases[] = {
      {"A.b\n", "A.b\r\n"},
      {"A\r\n", "A\r\n"},
      {"A\rB\n", "A\r\nB\r\n"},          // a lone CR is a line end
      {"\n", "\r\n"},                    // an empty heading
      {std::string("A\0B\n", 4), std::string("A\0B\r\n", 5)},  // a NUL keeps what follows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.heading));
    EXPECT_EQ(Convert(c.heading + std::string("\x00\x00\x00\x00\x00\x01", 6)),
              c.shown + "Datensatz: orvi ZR\r\n00:00;0.1\r\n");
  }
  // LF then CR: the CR is the first byte of the data part here, and an unknown record's body
  // keeps it as an empty line.
  EXPECT_EQ(Convert(std::string("A\n\x58\n\rB", 6)), "A\r\nGer\xE4t: unbekannt\r\nX\r\n\r\nB\r\n");
}

TEST_F(ConversionTest, CaptionsByLanguage) {
  const struct {
    int language;
    const char* device;
    const char* diagnosis;
    const char* unknown;  // as Windows-1252 bytes
  } cases[] = {
      {1, "Datensatz: orvi ZR\r\n", "Datensatz: Diagnose\r\n", "Ger\xE4t: unbekannt\r\n"},
      {2, "record: orvi ZR\r\n", "record: diagnosis\r\n", "device: unknown\r\n"},
      {3, "m\xE9moriser : orvi ZR\r\n", "m\xE9moriser : diagnostic\r\n", "appareil : inconnu\r\n"},
      {0, "", "", ""},
      {4, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    frame_.Language = c.language;
    EXPECT_EQ(Convert(std::string("K\n\x00\x00\x00\x00\x00\x01", 8)), std::string("K\r\n") + c.device + "00:00;0.1\r\n");
    EXPECT_EQ(Convert(std::string("K\nD\n\x00\x00\x00\x00\x00\x01", 10)),
              std::string("K\r\n") + c.diagnosis + "00:00;0.1\r\n");
    EXPECT_EQ(Convert(std::string("K\nZ", 3)), std::string("K\r\n") + c.unknown + "Z\r\n");
  }
}

TEST_F(ConversionTest, SeparatorsAndDecimalCharacters) {
  const struct {
    std::string separator;    // FieldSeparator, UTF-8
    std::string decimalChar;  // DecimalChar, UTF-8
    std::string rows;         // expected rows, Windows-1252
  } cases[] = {
      {";", ",", "12:30;1,0;-2;3\r\n"},
      {"", ",", "12:301,0-23\r\n"},              // an empty separator runs the fields together
      {" | ", ".", "12:30 | 1.0 | -2 | 3\r\n"},  // several characters
      {".", ",", "12:30,1,0,-2,3\r\n"},          // a "." separator gets the decimal character too
      {"\t", "", "12:30\t1.0\t-2\t3\r\n"},       // an empty decimal character keeps "."
      {";", ",;", "12:30;1,0;-2;3\r\n"},         // only the first character counts
      {"€", "·", "12:30\x80" "1\xB7" "0\x80-2\x80" "3\r\n"},  // written as Windows-1252
      {"\r", ",", "12:30\r\n1,0\r\n-2\r\n3\r\n"},  // a line end in the separator is a line end
      {"\n\r", ",", "12:30\r\n\r\n1,0\r\n\r\n-2\r\n\r\n3\r\n"},  // LF then CR: two
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("separator " + c.separator + ", decimal " + c.decimalChar);
    uGlobal::FieldSeparator = c.separator;
    uGlobal::DecimalChar = c.decimalChar;
    const std::string caption = "Datensatz: orvi ZR\r\n";
    EXPECT_EQ(Convert(DeviceRow({10, RawValue(-2), 3})), "H\r\n" + caption + c.rows);
  }
}

// Every kind of separator, decimal character and decimal places over rows of every shape: the
// table is byte for byte the scratch text through the decimal-character pass.
TEST_F(ConversionTest, TableIsTheScratchTextThroughThePass) {
  const std::vector<uint16_t> all21 = {
      RawValue(-32767), 0x8000,  RawValue(32767), RawValue(-5), 5,   0,     RawValue(-200),
      123,              99,      100,             1000,         9999, 10000, RawValue(-10000),
      RawValue(-99),    RawValue(-100), 1,        10,           RawValue(-1000), 32767, 0x8001};
  const std::string record =
      "Kopf 1.5\r2.\n" +  // a heading with points and a lone CR
      AsString(BuildDataPart({{1, 2, all21},                      // 21 values, ended by the marker
                              {255, 0, {RawValue(-1), 7}},        // FF FF first is -1
                              {9, 59, {RawValue(-32767)}}}));     // the last row, no marker
  const char* separators[] = {";", "", " | ", ".", "\t", "\r", "\n", "\r\n", "\n\r", "a\rb", "x.\n", "\xE2\x82\xAC"};
  const char* decimalChars[] = {",", "", ".", "\xC2\xB7", "\r"};  // the last is a line end itself
  const char* decimals[] = {"100000000000000120000", "012345678901234567890", "222222222222222222222",
                            "333333333333333333333"};
  for (const char* separator : separators) {
    for (const char* decimalChar : decimalChars) {
      for (const char* places : decimals) {
        SCOPED_TRACE(testing::Message() << "separator " << testing::PrintToString(std::string(separator))
                                        << ", decimal " << decimalChar << ", places " << places);
        uGlobal::FieldSeparator = separator;
        uGlobal::DecimalChar = decimalChar;
        SetDecimals(uGlobal::DecimalsDevice, places);
        const std::string table = Convert(record);
        EXPECT_EQ(table, uGlobal::ApplyDecimalCharToText(ScratchText(), decimalChar));
      }
    }
  }

  // The scratch text and the table written out, for the shapes that are easy to get wrong.
  uGlobal::FieldSeparator = ";";
  uGlobal::DecimalChar = ",";
  SetDecimals(uGlobal::DecimalsDevice, "012345678901234567890");
  EXPECT_EQ(Convert(record),
            "Kopf 1,5\r\n2,\r\nDatensatz: orvi ZR\r\n"
            "01:02;-32767;0,0;327,67;;;;;;;;1000;999,9;100,00;;;;;;;;-32767\r\n"
            "255:00;-1;0,7\r\n"
            "09:59;-32767\r\n");
  EXPECT_EQ(ScratchText(),
            "Kopf 1.5\r2.\nDatensatz: orvi ZR\r\n"
            "01:02;-32767;0.0;327.67;;;;;;;;1000;999.9;100.00;;;;;;;;-32767\r\n"
            "255:00;-1;0.7\r\n"
            "09:59;-32767\r\n");
  // Empty fields between separators that begin with LF and end with CR.
  uGlobal::FieldSeparator = "\n\r";
  SetDecimals(uGlobal::DecimalsDevice, "333000000000000000000");
  EXPECT_EQ(Convert(DeviceRow({10, 20, 30})), kHead + "12:30\r\n\r\n\r\n\r\n\r\n");
  EXPECT_EQ(ScratchText(), "H\nDatensatz: orvi ZR\r\n12:30\n\r\n\r\n\r\r\n");
}

// ---- Output files and failures -------------------------------------------------------------------

TEST_F(ConversionTest, FilterIndexChoosesTheOutput) {
  const std::string record = DeviceRow({10});
  const std::string text = "H\r\nDatensatz: orvi ZR\r\n12:30;1.0\r\n";
  EXPECT_EQ(Convert(record, 1), text);
  EXPECT_FALSE(uGlobal::FileExists(OutputPath(2)));
  for (const uint8_t filterIndex : {0, 3}) {
    SCOPED_TRACE(int{filterIndex});
    std::filesystem::remove(OutputPath(1));
    WriteFileBytes(RecordPath(), record);
    EXPECT_EQ(ConvertRecord(filterIndex), "");
    EXPECT_FALSE(uGlobal::FileExists(OutputPath(1)));
    EXPECT_FALSE(uGlobal::FileExists(OutputPath(2)));
    EXPECT_EQ(ScratchText(), "H\nDatensatz: orvi ZR\r\n12:30;1.0\r\n");
  }
}

TEST_F(ConversionTest, EmptyRecordGivesEmptyOutput) {
  WriteFileBytes(OutputPath(), std::string("older table"));
  EXPECT_EQ(Convert(std::string()), "");
  EXPECT_FALSE(uGlobal::FileExists(textFile_)) << "a table needs no scratch text";
}

TEST_F(ConversionTest, FailuresAndWhatStaysOnDisk) {
  // Whatever was written before the error, the table does not appear: an older table of
  // its name stays as it was.
  const struct {
    const char* what;
    std::string record;
    const char* error;   // what() of the error
  } cases[] = {
      {"no line feed", "Kopf ohne Ende", "Versuch hinter dem Dateiende zu lesen"},
      {"no type byte", "Kopf\n", "Versuch hinter dem Dateiende zu lesen"},
      {"diagnosis line without line feed", "Kopf\nD1", "Versuch hinter dem Dateiende zu lesen"},
      {"diagnosis ends behind its line", "Kopf\nD1\n", "Versuch hinter dem Dateiende zu lesen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(RecordPath(), c.record);
    WriteFileBytes(OutputPath(), std::string("older table"));
    try {
      ConvertRecord(2);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    EXPECT_EQ(Output(), "older table");
    std::filesystem::remove(OutputPath());
    ExpectNoTable();
  }
}

TEST_F(ConversionTest, MissingRecordFileMakesNoOutput) {
  WriteFileBytes(textFile_, std::string("from an earlier record"));
  try {
    ConvertRecord(2);
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Code(), EInOutError::kFileNotFound);
    EXPECT_STREQ(e.what(), "Datei nicht gefunden");
  }
  EXPECT_FALSE(uGlobal::FileExists(OutputPath()));
  EXPECT_FALSE(uGlobal::FileExists(textFile_));
}

TEST_F(ConversionTest, FailedCopyIsAnErrorAndKeepsTheOlderTarget) {
  // A folder in the output's place: the copy cannot replace it.
  std::filesystem::create_directory(OutputPath());
  WriteFileBytes(RecordPath(), DeviceRow({10}));
  EXPECT_THROW(ConvertRecord(2), EInOutError);
  EXPECT_TRUE(std::filesystem::is_directory(OutputPath()));
  std::filesystem::remove(OutputPath());
  ExpectNoTable();
}

TEST_F(ConversionTest, ScratchFolderMissingIsAnErrorOnlyForTheScratchText) {
  // A table is written straight into its folder; only the text of a conversion without a
  // table goes to the scratch folder.
  textFile_ = uGlobal::TextFilePath(folder_.File("nicht da") + uGlobal::PathSeparator() + "LUPTEMP.DAT");
  WriteFileBytes(RecordPath(), DeviceRow({10}));
  EXPECT_THROW(ConvertRecord(0), EInOutError);
  EXPECT_EQ(ConvertRecord(2), OutputPath());
  EXPECT_EQ(Output(), "H\r\nDatensatz: orvi ZR\r\n12:30;1.0\r\n");
}

// Every stored value with 0, 1 and 2 decimal places, in rows of 21 and at every column: the
// table shows what the report's own text rules give.
TEST_F(ConversionTest, EveryStoredValueReadsAsTheReportShowsIt) {
  // 0xFFFF behind a value would end its row: it stands first in a row of its own.
  std::vector<RecordRow> rows;
  RecordRow row{0, 0, {}};
  for (uint32_t u = 0; u <= 0xFFFF; ++u) {
    if (u == 0xFFFF || row.values.size() == kMaxRowValues) {
      rows.push_back(row);
      row = RecordRow{static_cast<uint8_t>(rows.size() / 60 % 24), static_cast<uint8_t>(rows.size() % 60), {}};
    }
    row.values.push_back(static_cast<uint16_t>(u));
  }
  rows.push_back(row);
  const Bytes record = BuildRecord("H", RecordKind::kDevice, rows);
  for (const char places : {'0', '1', '2'}) {
    SCOPED_TRACE(std::string("decimal places ") + places);
    SetDecimals(uGlobal::DecimalsDevice, std::string(21, places));
    std::string expected = kHead;
    for (const RecordRow& r : rows) {
      AppendRowLabel(expected, r.first, r.second);
      for (const uint16_t u : r.values) {
        expected += ';';
        AppendValueText(expected, DecodeValue(u), static_cast<uint8_t>(places - '0'));
      }
      expected += "\r\n";
    }
    const std::string table = Convert(record);
    EXPECT_TRUE(table == expected) << "the table differs from byte "
                                   << std::mismatch(table.begin(), table.end(), expected.begin(), expected.end()).first -
                                          table.begin();
  }
}

// A row shown outside a table (the settings dialog's sample) is the very line the table holds.
TEST_F(ConversionTest, RowTextIsTheTablesRow) {
  const struct {
    const char* device;     // DecimalsDevice digits
    const char* separator;  // FieldSeparator (UTF-8)
    const char* decimalChar;
  } cases[] = {
      {"100000000000000120000", ";", "."},
      {"100000000000000120000", ";", ","},
      {"210900000000000000000", "\t", ","},
      {"000000000000000000000", "", "."},
      {"222222222222222222222", " | ", "\xC2\xB7"},  // a middle dot, one byte in the table
      {"100000000000000120000", "\xC2\xA7", ""},      // "§"; an empty setting keeps "."
  };
  const std::vector<double> values = {182, 78, -5, 1013};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " [" + c.separator + "] [" + c.decimalChar + "]");
    SetDecimals(uGlobal::DecimalsDevice, c.device);
    uGlobal::FieldSeparator = c.separator;
    uGlobal::DecimalChar = c.decimalChar;
    const std::string table = Convert(DeviceRow({182, 78, 0xFFFB, 1013}));
    const std::string row =
        RowText(12, 30, values, uGlobal::DecimalsDevice, uGlobal::Utf8ToCp1252(uGlobal::FieldSeparator));
    EXPECT_EQ(table, uGlobal::ApplyDecimalCharToText(kHead, c.decimalChar) +
                         uGlobal::ApplyDecimalCharToText(row, c.decimalChar));
  }
  EXPECT_THROW(RowText(0, 0, std::vector<double>(22, 1.0), uGlobal::DecimalsDevice, ";"), ERangeError);
}

// ---- ApplyDecimalChar and StripExtension ---------------------------------------------------------

TEST_F(ConversionTest, ApplyDecimalCharRewritesLinesAndPoints) {
  const struct {
    std::string before;
    std::string after;  // with DecimalChar ","
  } cases[] = {
      {"", ""},
      {"1.5", "1,5\r\n"},
      {"a.b\r\nc.d\r\n", "a,b\r\nc,d\r\n"},
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\rb", "a\r\nb\r\n"},
      {"a\n\rb", "a\r\n\r\nb\r\n"},    // LF then CR: two line ends
      {"\r\n\r\n", "\r\n\r\n"},
      {std::string("a.\0.b\n", 6), std::string("a,\0,b\r\n", 7)},  // text behind NUL is kept
      {"..", ",,\r\n"},
  };
  const std::string file = folder_.File("t.TXT");
  uGlobal::DecimalChar = ",";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.before));
    WriteFileBytes(file, c.before);
    uGlobal::ApplyDecimalChar(file);
    EXPECT_EQ(ReadFileBytes(file), c.after);
    // The same rewriting for a text in memory, with the character given rather than stored.
    EXPECT_EQ(uGlobal::ApplyDecimalCharToText(c.before, ","), c.after);
  }
  uGlobal::ApplyDecimalChar(folder_.File("nicht da.TXT"));
  EXPECT_FALSE(uGlobal::FileExists(folder_.File("nicht da.TXT")));
}

TEST_F(ConversionTest, ApplyDecimalCharOnALargeFile) {
  // Beyond the size that is rewritten from memory.
  std::string before;
  std::string after;
  for (int i = 0; i < 1000000; ++i) {
    before += "1.25\n";
    after += "1,25\r\n";
  }
  before += "x";
  after += "x\r\n";
  const std::string file = folder_.File("gross.TXT");
  WriteFileBytes(file, before);
  uGlobal::DecimalChar = ",";
  uGlobal::ApplyDecimalChar(file);
  EXPECT_TRUE(ReadFileBytes(file) == after);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), std::filesystem::directory_iterator()), 1);
}

TEST(StripExtension, CutsOnlyAnExtension) {
  const struct {
    const char* given;
    const char* returned;
  } cases[] = {
      {"C:\\Daten\\Messung.txt", "C:\\Daten\\Messung"},
      {"C:\\Daten\\Messung", "C:\\Daten\\Messung"},
      {"C:\\Daten.alt\\Messung", "C:\\Daten.alt\\Messung"},
      {"C:\\Daten\\a.b.csv", "C:\\Daten\\a.b"},
      {"C:\\Daten\\Messung.", "C:\\Daten\\Messung"},
      {"C:Messung.txt", "C:Messung"},
      {"C:.x\\", "C:.x\\"},
      {"a.b:c", "a.b:c"},
      {"/data/run.2/Messung", "/data/run.2/Messung"},  // "/" is a folder separator too
      {"/data/run.2/Messung.csv", "/data/run.2/Messung"},
      {"C:/Daten.alt/Messung", "C:/Daten.alt/Messung"},
      {".txt", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(uGlobal::StripExtension(c.given), c.returned);
  }
}

}  // namespace
}  // namespace uZRControl
