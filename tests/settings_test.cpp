// Tests of loading and saving the settings over an in-memory store, and of the settings file's text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "memory_settings_store.h"
#include "process_routines.h"
#include "refused_settings.h"
#include "sandbox.h"
#include "settings_check.h"
#include "settings_file.h"
#include "table_settings.h"
#include "uGlobal.h"

namespace uGlobal {
namespace {

using Table = std::vector<int>;

Table Entries(const CheckedArray<uint8_t, 21>& table) {
  Table result;
  for (std::size_t k = 0; k < table.size(); ++k) result.push_back(table[k]);
  return result;
}

const Table kDefaultDiagnosis = {1, 0, 0, 0, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0};
const Table kDefaultDevice = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0};
const Table kZeros(21, 0);

using zrtest::TempFolder;

// Makes a file of that name in folder and gives its path.
std::string MakeFile(const TempFolder& folder, const std::string& name) {
  const std::string file = folder.File(name);
  zrtest::WriteFileBytes(uGlobal::PathOf(file), std::string("x"));
  return file;
}

// Every test starts as the program does: all settings 0 or empty, over an empty key.
class SettingsTest : public zrtest::Sandbox {
 protected:
  SettingsTest() : Sandbox({.settingsAsAtStart = true}) {}

  // The user's own values, none of them a default.
  void StoreUserValues() {
    key->Set("COMPort", "Nr", "3");
    key->Set("COMPort", "Baudrate", "19200");
    key->Set("SaveDialog", "FilterIndex", "2");
    key->Set("SaveDialog", "LastFile", "gone.txt");
    key->Set("Kommatabelle", "D", "222");
    key->Set("Kommatabelle", "ZR", "111");
    key->Set("Format", "Trennzeichen", "|");  // a decimal character "," needs another separator
    key->Set("Format", "Dezimalzeichen", ",");
    key->Set("Fenster", "Sprache", "3");
  }

  ScopedMemorySettings& key = settings_;
};

TEST_F(SettingsTest, NoKeyGivesTheDefaultsAndSaveCreatesEveryValue) {
  LoadSettings();
  EXPECT_EQ(ComPortNr, 1);
  EXPECT_EQ(BaudRate, 9600);
  EXPECT_EQ(FilterIndex, 1);
  EXPECT_EQ(LastFile, "");
  EXPECT_EQ(DecimalsDiagnosisText, "100011200000000120000");
  EXPECT_EQ(DecimalsDeviceText, "100000000000000120000");
  EXPECT_EQ(FieldSeparator, ";");
  EXPECT_EQ(DecimalChar, ".");
  EXPECT_EQ(InterfaceLanguage, 1);  // German
  EXPECT_EQ(ArchiveSize, 100);
  EXPECT_EQ(Entries(DecimalsDiagnosis), kDefaultDiagnosis);
  EXPECT_EQ(Entries(DecimalsDevice), kDefaultDevice);
  EXPECT_EQ(key->Count(), 0u) << "loading writes nothing";

  SaveSettings();
  const std::vector<std::string> expected = {
      "COMPort/Nr=1",
      "COMPort/Baudrate=9600",
      "SaveDialog/FilterIndex=1",
      "SaveDialog/LastFile=",
      "Kommatabelle/D=100011200000000120000",
      "Kommatabelle/ZR=100000000000000120000",
      "Format/Trennzeichen=;",
      "Format/Dezimalzeichen=.",
      "Fenster/Sprache=1",
      "Archiv/Anzahl=100",
      "Spaltennamen/Geraet=",
      "Spaltennamen/Diagnose=",
      "COMPort/Pfad=",
      "Datum/Beginn=",
      "Kanaele/Profil=",
      "Profile/Name1=",
      "Profile/Geraet1=",
      "Profile/Diagnose1=",
      "Profile/Name2=",
      "Profile/Geraet2=",
      "Profile/Diagnose2=",
      "Profile/Name3=",
      "Profile/Geraet3=",
      "Profile/Diagnose3=",
      "Kanaele/DeltaH=83.144",
  };
  EXPECT_EQ(key->writes, expected);
}

TEST_F(SettingsTest, EachRoutineHoldsTheKeyOnlyWhileItRuns) {
  LoadSettings();
  EXPECT_EQ(key->opened, 1);
  EXPECT_EQ(key->open, 0);
  SaveSettings();
  EXPECT_EQ(key->opened, 2);
  EXPECT_EQ(key->open, 0);
}

TEST_F(SettingsTest, SavedValuesLoadBackTheSame) {
  TempFolder folder;
  StoreUserValues();
  key->Set("SaveDialog", "LastFile", MakeFile(folder, "Messung.txt"));
  LoadSettings();
  ComPortNr = 4;
  SaveSettings();
  ComPortNr = BaudRate = FilterIndex = InterfaceLanguage = 0;
  LastFile = FieldSeparator = DecimalChar = DecimalsDiagnosisText = DecimalsDeviceText = "";
  LoadSettings();
  EXPECT_EQ(ComPortNr, 4);
  EXPECT_EQ(InterfaceLanguage, 3);
  EXPECT_EQ(BaudRate, 19200);
  EXPECT_EQ(FilterIndex, 2);
  EXPECT_EQ(LastFile, folder.Path() + PathSeparator() + "Messung.txt");
  EXPECT_EQ(DecimalsDiagnosisText, "222");
  EXPECT_EQ(DecimalsDeviceText, "111");
  EXPECT_EQ(FieldSeparator, "|");
  EXPECT_EQ(DecimalChar, ",");
}

TEST_F(SettingsTest, IntegerTexts) {
  const struct {
    const char* stored;
    int32_t value;
  } cases[] = {
      {"3", 3},
      {"abc", 1},           // no number: the default
      {"", 1},              // empty: the default
      {"   7", 7},          // leading blanks are skipped
      {"7 ", 1},            // a trailing blank is not part of a number
      {"+5", 5},
      {"-2", -2},
      {"0", 0},
      {"0012", 12},
      {"$1F", 31},          // hexadecimal after "$"
      {"0x10", 16},         // and after "0x"
      {"0X1a", 26},
      {"-$10", -16},
      {"$", 1},             // a prefix without digits
      {"0x", 1},
      {"12abc", 1},         // the number must be the whole text
      {"3.0", 1},
      {"$1G", 1},
      {"1F", 1},            // hex digits only after a prefix
      {"2147483647", 2147483647},
      {"2147483648", 1},    // does not fit in 32 bits
      {"-2147483648", -2147483647 - 1},
      {"-2147483649", 1},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", 1},
      {"99999999999999999999999", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("Nr stored as \"") + c.stored + "\"");
    key->Clear();
    key->Set("COMPort", "Nr", c.stored);
    LoadSettings();
    EXPECT_EQ(ComPortNr, c.value);
    EXPECT_EQ(ParseSettingInteger(c.stored).value_or(1), c.value);
    // The window's lists and the command line's settings take a text by the same rules,
    // and a text that is none is the run time's conversion error there.
    if (ParseSettingInteger(c.stored)) {
      EXPECT_EQ(IntegerOf(c.stored), c.value);
    } else {
      try {
        IntegerOf(c.stored);
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("'") + c.stored + "' ist kein gültiger Integerwert");
      }
    }
  }
}

TEST_F(SettingsTest, IntegerThatIsNoIntegerIsWrittenBackAsTheValueInUse) {
  key->Set("COMPort", "Baudrate", "schnell");
  key->Set("SaveDialog", "FilterIndex", "$2");
  LoadSettings();
  EXPECT_EQ(BaudRate, 9600);
  EXPECT_EQ(FilterIndex, 2);
  SaveSettings();
  EXPECT_EQ(key->Get("COMPort", "Baudrate"), "9600");
  EXPECT_EQ(key->Get("SaveDialog", "FilterIndex"), "2");
}

TEST_F(SettingsTest, NegativeIntegersAreWrittenWithTheirSign) {
  LoadSettings();
  ComPortNr = -12;
  SaveSettings();
  EXPECT_EQ(key->Get("COMPort", "Nr"), "-12");
}

TEST_F(SettingsTest, LastFileCountsOnlyForAnExistingFile) {
  TempFolder folder;
  const std::string existing = MakeFile(folder, "alt.csv");
  const struct {
    std::string stored;
    std::string lastFile;
  } cases[] = {
      {existing, existing},
      {folder.Path() + PathSeparator() + "fehlt.csv", ""},  // missing
      {"C:\\", ""},                                          // the default, a folder
      {folder.Path(), ""},                                   // a folder is no file
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("LastFile stored as \"" + c.stored + "\"");
    LastFile.clear();
    key->Set("SaveDialog", "LastFile", c.stored);
    LoadSettings();
    EXPECT_EQ(LastFile, c.lastFile);
  }
}

TEST_F(SettingsTest, DecimalPlacesTexts) {
  const struct {
    const char* d;
    const char* zr;
    Table diagnosis;
    Table device;
  } cases[] = {
      {"12", "", {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kZeros},
      {"", "0123456789", kZeros, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // 25 digits: the first 21 count, "9999" is ignored.
      {"2222222222222222222229999", "1111111111111111111119999", Table(21, 2), Table(21, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("D \"") + c.d + "\", ZR \"" + c.zr + "\"");
    key->Set("Kommatabelle", "D", c.d);
    key->Set("Kommatabelle", "ZR", c.zr);
    LoadSettings();
    EXPECT_EQ(Entries(DecimalsDiagnosis), c.diagnosis);
    EXPECT_EQ(Entries(DecimalsDevice), c.device);
    EXPECT_EQ(DecimalsDiagnosisText, c.d);
    EXPECT_EQ(DecimalsDeviceText, c.zr);
  }
}

// The faults that LoadSettings reported, as "SUBKEY/NAME: message"; none when it raised nothing.
std::vector<std::string> LoadFaults() {
  try {
    LoadSettings();
  } catch (const ESettingsError& e) {
    std::vector<std::string> lines;
    for (const SettingFault& fault : e.Faults()) lines.push_back(SettingKey(*fault.setting) + ": " + fault.message);
    return lines;
  }
  return {};
}

TEST_F(SettingsTest, EachDigitEntryIsTakenOnItsOwn) {
  // A character that is no digit gives its entry the default, the digit at that place of the
  // default text; every other entry, every other table and every other setting is as stored.
  const struct {
    const char* d;
    const char* zr;
    std::vector<std::string> faults;
    Table diagnosis;
    Table device;
    const char* inUse;  // the digits in use for the first faulty text
  } cases[] = {
      // A lower-case L for a one: the temperature keeps its one decimal place.
      {"100011200000000120000", "l00000000000000120000", {"Kommatabelle/ZR: 'l' ist kein gültiger Integerwert"},
       kDefaultDiagnosis, kDefaultDevice, "100000000000000120000"},
      // A typo among the diagnosis digits leaves the device table alone.
      {"10001120000000012000O", "100000000000000120000", {"Kommatabelle/D: 'O' ist kein gültiger Integerwert"},
       kDefaultDiagnosis, kDefaultDevice, "100011200000000120000"},
      {"1x0", "100000000000000120000", {"Kommatabelle/D: 'x' ist kein gültiger Integerwert"},
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kDefaultDevice, "100"},
      {"x2", "", {"Kommatabelle/D: 'x' ist kein gültiger Integerwert"},
       {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kZeros, "12"},
      {"123", "2ä-", {"Kommatabelle/ZR: 'ä' ist kein gültiger Integerwert"},
       {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "200"},
      // Both tables at once; the first bad character of each is named.
      {"1xy", "a",
       {"Kommatabelle/D: 'x' ist kein gültiger Integerwert", "Kommatabelle/ZR: 'a' ist kein gültiger Integerwert"},
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "100"},
      {"??????????????????????", "", {"Kommatabelle/D: '?' ist kein gültiger Integerwert"}, kDefaultDiagnosis,
       kZeros, "100011200000000120000"},
      {" 1", "", {"Kommatabelle/D: ' ' ist kein gültiger Integerwert"},
       {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kZeros, "11"},
      // A character beyond the 21st is never looked at.
      {"000000000000000000000x", "", {}, kZeros, kZeros, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("D \"") + c.d + "\", ZR \"" + c.zr + "\"");
    key->Set("Kommatabelle", "D", c.d);
    key->Set("Kommatabelle", "ZR", c.zr);
    key->Set("Format", "Dezimalzeichen", ",");
    DecimalChar.clear();
    const std::vector<std::string> faults = LoadFaults();
    EXPECT_EQ(DecimalChar, ",") << "every other setting has been read";
    EXPECT_EQ(DecimalsDiagnosisText, c.d) << "the text stays as stored";
    EXPECT_EQ(DecimalsDeviceText, c.zr);
    EXPECT_EQ(faults, c.faults);
    EXPECT_EQ(Entries(DecimalsDiagnosis), c.diagnosis);
    EXPECT_EQ(Entries(DecimalsDevice), c.device);
    if (c.inUse) {
      try {
        LoadSettings();
      } catch (const ESettingsError& e) {
        EXPECT_EQ(e.Faults()[0].textInUse, c.inUse);
      }
    }
  }
}

TEST_F(SettingsTest, NonDigitTextIsWrittenBackUnchangedWithEveryOtherValue) {
  StoreUserValues();
  key->Set("Kommatabelle", "D", "1x0");
  EXPECT_THROW(LoadSettings(), ESettingsError);
  SaveSettings();
  EXPECT_EQ(key->writes.size(), std::size(kSettings));
  EXPECT_EQ(key->Get("Kommatabelle", "D"), "1x0");
  EXPECT_EQ(key->Get("COMPort", "Baudrate"), "19200");
}

TEST_F(SettingsTest, AValueThatCannotBeReadTakesItsDefaultAndTheOthersAreRead) {
  StoreUserValues();
  key->wrongType = {"Nr"};
  EXPECT_EQ(LoadFaults(), (std::vector<std::string>{"COMPort/Nr: Ungültiger Datentyp für 'Nr'"}));
  EXPECT_EQ(ComPortNr, 1) << "the default";
  EXPECT_EQ(BaudRate, 19200);
  EXPECT_EQ(FilterIndex, 2);
  EXPECT_EQ(FieldSeparator, "|");
  EXPECT_EQ(DecimalChar, ",");
  EXPECT_EQ(DecimalsDiagnosisText, "222");
  EXPECT_EQ(Entries(DecimalsDiagnosis), (Table{2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  // The default in use does not go over the value that could not be read.
  SaveSettings();
  EXPECT_EQ(key->writes.size(), std::size(kSettings) - 1);
  for (const std::string& write : key->writes) EXPECT_NE(write.rfind("COMPort/Nr=", 0), 0u) << write;
  EXPECT_EQ(key->Get("COMPort", "Nr"), "3");
}

TEST_F(SettingsTest, EveryFaultIsNamedInOneErrorInTheOrderOfTheSettings) {
  StoreUserValues();
  key->wrongType = {"Trennzeichen", "Nr"};
  key->Set("Kommatabelle", "ZR", "1a1");
  try {
    LoadSettings();
    ADD_FAILURE() << "no error";
  } catch (const ESettingsError& e) {
    EXPECT_STREQ(e.what(),
                 "COMPort/Nr: Ungültiger Datentyp für 'Nr'\n"
                 "Kommatabelle/ZR: 'a' ist kein gültiger Integerwert\n"
                 "Format/Trennzeichen: Ungültiger Datentyp für 'Trennzeichen'");
    EXPECT_EQ(e.Location(), "memory");
    ASSERT_EQ(e.Faults().size(), 3u);
    EXPECT_EQ(e.Faults()[0].textInUse, "1");
    EXPECT_EQ(e.Faults()[1].textInUse, "101");
    EXPECT_EQ(e.Faults()[2].textInUse, ";");
  }
  EXPECT_EQ(ComPortNr, 1);
  EXPECT_EQ(FieldSeparator, ";");
  EXPECT_EQ(Entries(DecimalsDevice), (Table{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(BaudRate, 19200);
  EXPECT_EQ(DecimalChar, ",");
}

TEST_F(SettingsTest, AfterAWrongTypeWhatTheRunChangedIsStillSaved) {
  StoreUserValues();
  key->wrongType = {"FilterIndex"};
  EXPECT_THROW(LoadSettings(), ESettingsError);
  EXPECT_EQ(FilterIndex, 1) << "the default";
  EXPECT_EQ(ComPortNr, 3);
  EXPECT_EQ(BaudRate, 19200);
  ComPortNr = 2;     // the port list
  FilterIndex = 2;   // the save dialog of this run
  SaveSettings();
  EXPECT_EQ(key->writes.size(), std::size(kSettings));
  EXPECT_EQ(key->Get("COMPort", "Nr"), "2");
  EXPECT_EQ(key->Get("SaveDialog", "FilterIndex"), "2") << "not read, but set by the run";
  EXPECT_EQ(key->Get("Format", "Dezimalzeichen"), ",");
}

// A value of settings loads and saves as the globals do, and leaves them alone: what its load
// could not read travels with the value (and its copies), so that a broken stored value is
// not wiped by its default, while a value the run changed is written.
TEST_F(SettingsTest, AValueLoadsAndSavesOnItsOwnAndKeepsABrokenStoredValue) {
  StoreUserValues();
  key->Set("Archiv", "Anzahl", "7");
  key->wrongType = {"FilterIndex", "Trennzeichen"};
  Settings loaded;
  EXPECT_THROW(LoadSettings(loaded), ESettingsError);
  EXPECT_EQ(ComPortNr, 0) << "the globals are not the value's";
  EXPECT_EQ(FieldSeparator, "");
  EXPECT_EQ(loaded.comPortNr, 3);
  EXPECT_EQ(loaded.archiveSize, 7);
  EXPECT_EQ(loaded.filterIndex, 1) << "the default";
  EXPECT_EQ(loaded.fieldSeparator, ";") << "the default";
  EXPECT_EQ(Entries(loaded.decimalsDevice), (Table{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  key->wrongType.clear();
  key->Set("SaveDialog", "FilterIndex", "dword 2");
  key->Set("Format", "Trennzeichen", "binary |");
  key->writes.clear();

  // A copy edited (as the settings dialog edits one) carries what the load could not read.
  Settings edited = loaded;
  edited.filterIndex = 2;  // the save dialog of this run
  SaveSettings(edited);
  EXPECT_EQ(key->writes.size(), std::size(kSettings) - 1);
  EXPECT_EQ(key->Get("SaveDialog", "FilterIndex"), "2") << "not read, but set by the run";
  EXPECT_EQ(key->Get("Format", "Trennzeichen"), "binary |") << "kept until the run sets it";
  EXPECT_EQ(key->Get("COMPort", "Nr"), "3");
  EXPECT_EQ(ComPortNr, 0) << "saving a value leaves the globals alone";

  // A value built afresh was never loaded: every value of it is written.
  key->writes.clear();
  SaveSettings(Settings());
  EXPECT_EQ(key->writes.size(), std::size(kSettings));
}

TEST_F(SettingsTest, AFailingWriteStopsSavingThere) {
  const struct {
    const char* label;
    std::set<std::string> uncreatableSubkeys;
    std::set<std::string> unopenableSubkeys;
    std::set<std::string> unwritableNames;
    const char* message;  // nullptr: no error
    std::size_t written;
  } cases[] = {
      {"value cannot be set", {}, {}, {"FilterIndex"}, "Konnte Daten für 'FilterIndex' nicht setzen", 2},
      {"subkey cannot be created", {"Kommatabelle"}, {}, {}, "Erzeugung von Schlüssel Kommatabelle misslungen", 4},
      {"subkey cannot be opened", {}, {"SaveDialog"}, {}, nullptr, std::size(kSettings) - 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    key->Clear();
    key->writes.clear();
    LoadSettings();
    key->uncreatableSubkeys = c.uncreatableSubkeys;
    key->unopenableSubkeys = c.unopenableSubkeys;
    key->unwritableNames = c.unwritableNames;
    if (c.message) {
      try {
        SaveSettings();
        ADD_FAILURE() << "no error";
      } catch (const ERegistryError& e) {
        EXPECT_STREQ(e.what(), c.message);
      }
    } else {
      EXPECT_NO_THROW(SaveSettings());
    }
    EXPECT_EQ(key->writes.size(), c.written);
    EXPECT_EQ(key->open, 0);
    key->uncreatableSubkeys.clear();
    key->unopenableSubkeys.clear();
    key->unwritableNames.clear();
  }
}

TEST_F(SettingsTest, AKeyThatCannotBeOpenedGivesDefaultsAndIsReportedAtSave) {
  StoreUserValues();
  key->keyFails = true;
  EXPECT_NO_THROW(LoadSettings());
  EXPECT_EQ(ComPortNr, 1);
  EXPECT_EQ(BaudRate, 9600);
  EXPECT_EQ(FieldSeparator, ";");
  EXPECT_EQ(Entries(DecimalsDiagnosis), kDefaultDiagnosis);
  try {
    SaveSettings();
    ADD_FAILURE() << "no error";
  } catch (const ERegistryError& e) {
    EXPECT_STREQ(e.what(), "Erzeugung von Schlüssel LUP\\DUZORUZU misslungen");
  }

  // Should the key open at the end after all, the defaults in use do not replace the
  // user's values that were never seen; a port chosen in this run is kept.
  key->keyFails = false;
  ComPortNr = 4;
  SaveSettings();
  const std::vector<std::string> expected = {"COMPort/Nr=4"};
  EXPECT_EQ(key->writes, expected);
  EXPECT_EQ(key->Get("COMPort", "Baudrate"), "19200");
}

// ---- One setting at a time ----------------------------------------------------------------

TEST_F(SettingsTest, EveryStoredValueReachesItsGlobalAndComesBackAtSave) {
  TempFolder folder;
  const std::string file = MakeFile(folder, "Messung.csv");
  const struct {
    const char* subkey;
    const char* name;
    std::string stored;
    std::string saved;
  } cases[] = {
      {"COMPort", "Nr", "0x10", "16"},            // integers by the settings' rules,
      {"COMPort", "Baudrate", "$4B00", "19200"},  // saved as decimal digits
      {"SaveDialog", "FilterIndex", " 2", "2"},
      {"SaveDialog", "LastFile", file, file},
      {"Kommatabelle", "D", "21", "21"},
      {"Kommatabelle", "ZR", "012", "012"},
      {"Format", "Trennzeichen", " $A", " $A"},  // texts as they are, an integer's look and all
      {"Format", "Dezimalzeichen", "'", "'"},
  };
  for (const auto& c : cases) key->Set(c.subkey, c.name, c.stored);
  LoadSettings();
  EXPECT_EQ(ComPortNr, 16);
  EXPECT_EQ(BaudRate, 19200);
  EXPECT_EQ(FilterIndex, 2);
  EXPECT_EQ(LastFile, file);
  EXPECT_EQ(Entries(DecimalsDiagnosis), (Table{2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Entries(DecimalsDevice), (Table{0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(FieldSeparator, " $A");
  EXPECT_EQ(DecimalChar, "'");
  SaveSettings();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.subkey) + "/" + c.name);
    EXPECT_EQ(key->Get(c.subkey, c.name), c.saved);
  }
  EXPECT_EQ(key->writes.size(), std::size(kSettings)) << "one write for each setting";
}

TEST_F(SettingsTest, SettingsAreFoundByTheirValueNameWithoutCase) {
  EXPECT_EQ(SettingKey(*FindSetting("baudRATE")), "COMPort/Baudrate");
  EXPECT_EQ(SettingKey(*FindSetting("Dezimalzeichen")), "Format/Dezimalzeichen");
  EXPECT_EQ(FindSetting("COMPort"), nullptr) << "a subkey is no value name";
}

TEST_F(SettingsTest, ReadSettingTellsValueAndSource) {
  TempFolder folder;
  const std::string existing = MakeFile(folder, "da.txt");
  const struct {
    const char* name;
    std::optional<std::string> stored;
    std::string value;
    bool fromStore;
  } cases[] = {
      {"Nr", std::nullopt, "1", false},
      {"Nr", "0x10", "16", true},
      {"Nr", "abc", "1", false},  // stored, but not usable: the default is in use
      {"LastFile", std::nullopt, "", false},
      {"LastFile", "fehlt.txt", "", false},
      {"LastFile", existing, existing, true},
      {"Trennzeichen", std::nullopt, ";", false},
      {"Trennzeichen", "", "", true},
      {"D", "1x0", "1x0", true},  // taken as text here; the digits are checked when loading
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " stored as " + c.stored.value_or("(nothing)"));
    const SettingInfo& setting = *FindSetting(c.name);
    key->Clear();
    if (c.stored) key->Set(setting.subkey, setting.name, *c.stored);
    MemorySettingsStore store = key.Store();
    const SettingReading reading = ReadSetting(store, setting);
    EXPECT_EQ(reading.value, c.value);
    EXPECT_EQ(reading.stored, c.fromStore);
    EXPECT_EQ(reading.storedText, c.stored);
    EXPECT_EQ(reading.fault, c.name == std::string("D") ? "'x' ist kein gültiger Integerwert" : "");
  }
  // A digit text that a start would report tells the digits a run takes in its place, and
  // leaves the run's own table alone.
  key->Set("Kommatabelle", "ZR", "l0");
  MemorySettingsStore store = key.Store();
  const SettingReading reading = ReadSetting(store, *FindSetting("ZR"));
  EXPECT_EQ(reading.value, "l0");
  EXPECT_EQ(reading.textInUse, "10");
  EXPECT_EQ(Entries(DecimalsDevice), kZeros);
}

TEST_F(SettingsTest, WriteSettingKeepsTheStoresRules) {
  MemorySettingsStore store = key.Store();
  WriteSetting(store, *FindSetting("Nr"), " $1F");
  EXPECT_EQ(key->Get("COMPort", "Nr"), "31");
  WriteSetting(store, *FindSetting("Trennzeichen"), " \t ");
  EXPECT_EQ(key->Get("Format", "Trennzeichen"), " \t ");
  try {
    WriteSetting(store, *FindSetting("Baudrate"), "schnell");
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'schnell' ist kein gültiger Integerwert");
  }
  EXPECT_FALSE(key->Get("COMPort", "Baudrate"));
  // A digit text that every start would stop at is refused; characters beyond the 21st
  // are never read, so they do not matter.
  try {
    WriteSetting(store, *FindSetting("D"), "1x0");
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'x' ist kein gültiger Integerwert");
  }
  EXPECT_FALSE(key->Get("Kommatabelle", "D"));
  WriteSetting(store, *FindSetting("ZR"), "000000000000000000000x");
  EXPECT_EQ(key->Get("Kommatabelle", "ZR"), "000000000000000000000x");
  key->wrongType = {"Nr"};
  EXPECT_THROW(ReadSetting(store, *FindSetting("Nr")), ERegistryError);
}

// ---- The settings check ---------------------------------------------------------------------

TEST(SettingsCheck, EachRowIsFoundByItsOwnIdAndTheDefaultsPass) {
  for (const SettingInfo& setting : kSettings) {
    SCOPED_TRACE(SettingKey(setting));
    EXPECT_EQ(&Setting(setting.id), &setting);
  }
  SettingValues given = SettingValues::Defaults();
  for (const SettingInfo& setting : kSettings) given.Give(setting.id, given.Text(setting.id));
  EXPECT_TRUE(CheckSettings(SettingValues::Defaults()).empty());
  EXPECT_TRUE(CheckSettings(given).empty()) << "every default, as if typed";
}

// The values refused and taken, each given on the defaults (with the value beside it in use).
TEST(SettingsCheck, RefusedValuesTable) {
  for (const zrtest::RefusedSetting& c : zrtest::RefusedSettings()) {
    SCOPED_TRACE(c.label);
    SettingValues values = SettingValues::Defaults();
    if (c.beside) values.Keep(c.beside->first, c.beside->second);
    values.Give(c.setting, c.text);
    const std::vector<SettingProblem> problems = CheckSettings(values);
    if (!c.refusal) {
      EXPECT_TRUE(problems.empty()) << RefusalText(problems.front(), 2);
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << RefusalText(problems.back(), 2);
    EXPECT_EQ(problems[0].refusal, *c.refusal);
    EXPECT_EQ(problems[0].setting, c.refused);
    // Kept, as a stored value is: held only to what keeps a table readable.
    values.Keep(c.setting, c.text);
    EXPECT_EQ(CheckSettings(values).empty(), !c.reportedWhenStored);
    // A reason in each language, each its own sentence.
    const std::string de = RefusalText(problems[0], 1), en = RefusalText(problems[0], 2);
    const std::string fr = RefusalText(problems[0], 3);
    EXPECT_NE(de, en);
    EXPECT_NE(en, fr);
    EXPECT_EQ(de.find(SettingKey(Setting(c.setting))), std::string::npos) << "a sentence, not a key";
    EXPECT_EQ(RefusalText(problems[0], 7), de);
  }
}

TEST(SettingsCheck, ReasonsNameWhatTheyRefuse) {
  const struct {
    SettingId setting;
    std::string text;
    const char* de;
  } cases[] = {
      {SettingId::kFieldSeparator, "1", "Das Trennzeichen darf keine Ziffer und kein „-“ enthalten, die auch in den "
                                        "Werten stehen, nicht „1“."},
      {SettingId::kDecimalChar, "ab", "Das Dezimalzeichen ist ein einziges Zeichen, nicht „ab“."},
      {SettingId::kDecimalChar, "5", "Das Dezimalzeichen darf keine Ziffer sein."},
      {SettingId::kDecimalsDevice, "1x0", "Die Nachkommastellen der Gerätedatensätze dürfen nur Ziffern enthalten, "
                                          "nicht „x“."},
      {SettingId::kDecimalsDiagnosis, "1ä0", "Die Nachkommastellen der Diagnosedatensätze dürfen nur Ziffern "
                                                   "enthalten, nicht „ä“."},
      {SettingId::kFieldSeparator, "a→", "Das Trennzeichen enthält „→“ (U+2192), das eine Tabelle nicht speichern "
                                              "kann."},
      // Named by its code point too, for a message font that cannot draw it.
      {SettingId::kDecimalChar, "Ω", "Das Dezimalzeichen „Ω“ (U+03A9) kann eine Tabelle nicht speichern."},
      {SettingId::kFieldSeparator, "\xF0\x9F\x98\x80", "Das Trennzeichen enthält „\xF0\x9F\x98\x80“ (U+1F600), das eine "
                                                   "Tabelle nicht speichern kann."},
      {SettingId::kArchiveSize, "-3", "Das Archiv behält 0 (alle) oder mehr Abzüge, nicht -3."},
      {SettingId::kColumnNamesDevice, "A\nB", "Die Spaltennamen der Gerätedatensätze dürfen keinen Zeilenumbruch "
                                              "und kein anderes Steuerzeichen enthalten."},
      {SettingId::kColumnNamesDiagnosis, std::string(25, ';'), "Die Diagnosedatensätze haben höchstens 21 "
                                                               "Spaltennamen, einen je Wertespalte, getrennt durch „;“."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SettingValues values = SettingValues::Defaults();
    values.Give(c.setting, c.text);
    const std::vector<SettingProblem> problems = CheckSettings(values);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(RefusalText(problems[0], 1), c.de);
  }
}

TEST(SettingsCheck, AValueInUseKeepsItsReadingAndAGivenOneIsHeldToTheChoices) {
  // A stored speed that the list lacks is used as it is; typed anew it is refused.
  SettingValues values = SettingValues::Defaults();
  values.Keep(SettingId::kBaudRate, "4800");
  EXPECT_TRUE(CheckSettings(values).empty());
  values.Give(SettingId::kBaudRate, "4800");
  ASSERT_EQ(CheckSettings(values).size(), 1u);
  EXPECT_EQ(CheckSettings(values)[0].refusal, SettingRefusal::kNotAChoice);
  values.Give(SettingId::kBaudRate, " $4B00");  // 19200, by the settings' integer rules
  EXPECT_TRUE(CheckSettings(values).empty());
}

TEST(SettingsCheck, RulesBetweenValuesWaitForEachValuesOwn) {
  // A separator refused on its own is not compared with the decimal character as well.
  SettingValues values = SettingValues::Defaults();
  values.Give(SettingId::kFieldSeparator, "1.");
  const std::vector<SettingProblem> problems = CheckSettings(values);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].refusal, SettingRefusal::kDigitOrMinus);
  // Both values broken between them: the decimal character is named, the separator beside it.
  values.Give(SettingId::kFieldSeparator, ",");
  values.Give(SettingId::kDecimalChar, ",");
  ASSERT_EQ(CheckSettings(values).size(), 1u);
  EXPECT_EQ(CheckSettings(values)[0].setting, SettingId::kDecimalChar);
  EXPECT_EQ(CheckSettings(values)[0].other, SettingId::kFieldSeparator);
}

// A stored value that breaks a rule is reported as one that cannot be read: the run takes its
// default, the stored text is not written over, and every other value is read.
TEST_F(SettingsTest, AStoredValueThatBreaksARuleIsReportedAndTakesItsDefault) {
  for (const zrtest::RefusedSetting& c : zrtest::RefusedSettings()) {
    SCOPED_TRACE(c.label);
    key->Clear();
    key->writes.clear();
    const SettingInfo& setting = Setting(c.setting);
    key->Set("COMPort", "Nr", "3");
    if (c.beside) key->Set(Setting(c.beside->first).subkey, Setting(c.beside->first).name, c.beside->second);
    key->Set(setting.subkey, setting.name, c.text);
    const std::vector<std::string> faults = LoadFaults();
    if (c.setting != SettingId::kComPortNr) {
      EXPECT_EQ(ComPortNr, 3) << "every other value is read";
    }
    if (!c.refusal || !c.reportedWhenStored) {
      EXPECT_EQ(faults, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(faults.size(), 1u);
    // Of two values broken together, the one whose default mends them is named.
    const SettingInfo& named =
        c.beside && faults[0].rfind(SettingKey(setting) + ": ", 0) != 0 ? Setting(c.beside->first) : setting;
    const std::string namedText = &named == &setting ? c.text : c.beside->second;
    EXPECT_EQ(faults[0].rfind(SettingKey(named) + ": ", 0), 0u) << faults[0];
    if (c.refusal == SettingRefusal::kNotDigit) {
      // Its entries take their defaults one by one; the text stays as stored.
      EXPECT_EQ(setting.Text(GlobalSettings()), c.text);
      continue;
    }
    // The run's values pass the check.
    EXPECT_TRUE(CheckSettings(SettingValues::Of(GlobalSettings())).empty());
    EXPECT_EQ(named.Text(GlobalSettings()), named.defaultText);
    SaveSettings();
    EXPECT_EQ(key->Get(named.subkey, named.name), namedText) << "kept until it is mended";
    EXPECT_EQ(key->writes.size(), std::size(kSettings) - 1);
  }
}

TEST_F(SettingsTest, OfTwoStoredValuesBrokenTogetherTheOneWhoseDefaultMendsThemIsNamed) {
  const struct {
    const char* separator;
    const char* decimalChar;  // nullptr: none stored
    const char* fault;
    const char* separatorInUse;
    const char* decimalCharInUse;
  } cases[] = {
      // The default decimal character is a point: the separator holding one is at fault.
      {"x.y", nullptr, "Format/Trennzeichen: Dezimalzeichen und Trennzeichen müssen verschieden sein.", ";", "."},
      {"x.y", ".", "Format/Trennzeichen: Dezimalzeichen und Trennzeichen müssen verschieden sein.", ";", "."},
      // An empty decimal character keeps the point: only the separator's default mends it.
      {".", "", "Format/Trennzeichen: Dezimalzeichen und Trennzeichen müssen verschieden sein.", ";", ""},
      {",", ",", "Format/Dezimalzeichen: Dezimalzeichen und Trennzeichen müssen verschieden sein.", ",", "."},
      // The separator goes first, then its default meets the decimal character.
      {"a.b", ";",
       "Format/Trennzeichen: Das Trennzeichen darf keinen Punkt enthalten: jeder Punkt der Tabelle wird zum "
       "Dezimalzeichen.",
       ";", "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.separator) + " " + (c.decimalChar ? c.decimalChar : "(none)"));
    key->Clear();
    key->Set("Format", "Trennzeichen", c.separator);
    if (c.decimalChar) key->Set("Format", "Dezimalzeichen", c.decimalChar);
    const std::vector<std::string> faults = LoadFaults();
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults[0], c.fault);
    EXPECT_EQ(FieldSeparator, c.separatorInUse);
    EXPECT_EQ(DecimalChar, c.decimalCharInUse);
    EXPECT_TRUE(CheckSettings(SettingValues::Of(GlobalSettings())).empty());
  }
}

TEST_F(SettingsTest, AJobDoesNotStartOnValuesThatTheCheckRefuses) {
  LoadSettings();
  EXPECT_NO_THROW(CheckSettingsInUse(GlobalSettings()));
  DecimalChar = "5";
  try {
    CheckSettingsInUse(GlobalSettings());
    ADD_FAILURE() << "no error";
  } catch (const ESettingsError& e) {
    EXPECT_STREQ(e.what(), "Format/Dezimalzeichen: Das Dezimalzeichen darf keine Ziffer sein.");
  }
}

// ---- The settings file's text -------------------------------------------------------------

// A job's tables take everything from the value of settings they are built from, the channels
// of its profile among them, whatever the process's settings hold.
TEST_F(SettingsTest, TablesTakeTheirSettingsAndProfileFromTheirValue) {
  ChannelProfile = "Kühlraum";
  ProfileNames[0] = "Kühlraum";
  ProfileDevice[0] = "K|1";
  FieldSeparator = ";";
  Settings value;
  value.fieldSeparator = "|";
  value.decimalChar = ",";
  value.decimalsDevice[0] = 3;
  value.decimalsDeviceText = "3";
  value.startDate = "14.05.2024";
  value.activationEnergy = "90";
  value.channelProfile = " Brutschrank ";
  value.profileNames[2] = "Brutschrank";
  value.profileDevice[2] = "°C|0.1;%rF";
  value.profileDiagnosis[2] = "V";
  const uZRControl::TableSettings tables = uZRControl::TableSettingsOf(value, 2);
  EXPECT_EQ(tables.filterIndex, 2);
  EXPECT_EQ(tables.fieldSeparator, "|");
  EXPECT_EQ(tables.decimalChar, ",");
  EXPECT_EQ(tables.decimalsDevice[0], 3);
  EXPECT_EQ(tables.decimalsDeviceText, "3");
  EXPECT_EQ(tables.start, "14.05.2024");
  EXPECT_EQ(tables.activationEnergy, 90.0);
  EXPECT_EQ(tables.profile, "Brutschrank");
  ASSERT_EQ(tables.channelsDevice.size(), 2u);
  EXPECT_EQ(tables.channelsDevice[0].unit, "°C");
  EXPECT_EQ(tables.channelsDevice[1].unit, "%rF");
  ASSERT_EQ(tables.channelsDiagnosis.size(), 1u);
  EXPECT_EQ(tables.channelsDiagnosis[0].unit, "V");
  // The process's own tables are built the same way from the globals.
  EXPECT_EQ(uZRControl::ProcessTableSettings(1).profile, "Kühlraum");
  EXPECT_EQ(uZRControl::ProcessTableSettings(1).channelsDevice.at(0).unit, "K");
}

TEST(SettingsFileText, AwkwardTextsRoundTrip) {
  const std::string texts[] = {
      "C:\\Daten\\Messung 1.txt",   // backslashes
      "\\\\server\\share\\x.csv",
      "",
      " ",
      "  leading",
      "trailing\t",
      "\"quoted\"",
      "a\"b",
      "line\r\nbreak",
      "\n",
      "tab\there",
      "\x01\x1F\x7F",
      "; not a comment",
      "# nor this",
      "[not a section]",
      "=",
      "a=b=c",
      "Gerät: ünbekannt €",
      "\\x41 \\n",                 // looks like escapes, stays as typed
      std::string("\xFF\xFE", 2),  // no valid UTF-8
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    SettingsFile file = SettingsFile::Parse("");
    file.Set("Format", "Trennzeichen", text);
    file.Set("Format", "Dezimalzeichen", ",");
    const std::string written = file.Text();
    const SettingsFile again = SettingsFile::Parse(written);
    EXPECT_EQ(again.Find("Format", "Trennzeichen"), text);
    EXPECT_EQ(again.Find("Format", "Dezimalzeichen"), ",");
    EXPECT_EQ(SettingsFile::Parse(again.Text()).Text(), written) << "stable on a second pass";
  }
}

TEST(SettingsFileText, WindowsPathsStayReadable) {
  SettingsFile file = SettingsFile::Parse("");
  file.Set("SaveDialog", "LastFile", "C:\\Daten\\x.txt");
  EXPECT_NE(file.Text().find("\nLastFile=C:\\Daten\\x.txt\n"), std::string::npos) << file.Text();
}

TEST(SettingsFileText, TextEndsAtTheFirstNul) {
  SettingsFile file = SettingsFile::Parse("");
  file.Set("Format", "Trennzeichen", std::string("ab\0cd", 5));
  EXPECT_EQ(SettingsFile::Parse(file.Text()).Find("Format", "Trennzeichen"), "ab");
  EXPECT_EQ(SettingsFile::Parse("[F]\nx=\"a\\x00b\"\n").Find("F", "x"), "a");
}

TEST(SettingsFileText, HandWrittenLines) {
  const std::string text =
      "\xEF\xBB\xBF"                    // byte order mark of an editor
      "; my settings\r\n"               // comment, CR LF line ends
      "early=before any section\n"      // no section: not read
      "  [ comport ]  \n"               // blanks around and inside the brackets
      "  nr =  3  \n"                   // blanks around name and text
      "Nr=4\n"                          // a repeated name: the first counts
      "# comment\n"
      "[Format]\n"
      "Trennzeichen=\"; \"   \n"        // quoted, blanks after the closing quote
      "Dezimalzeichen\n"                // no "=": malformed
      "=orphan\n"                       // empty name: malformed
      "Q1=\"open\n"                     // not closed: malformed
      "Q2=\"bad \\q escape\"\n"         // unknown escape: malformed
      "Q3=\"x\" tail\n"                 // characters after the quote: malformed
      "Q4=\"\\x4\"\n"                   // short hex escape: malformed
      "[Broken\n"                       // a section line without "]"
      "Lost=under the broken line\n"
      "[COMPORT]\n"                     // the subkey again, further down
      "Baudrate=19200";                 // last line without line end
  const SettingsFile file = SettingsFile::Parse(text);
  const struct {
    const char* subkey;
    const char* name;
    std::optional<std::string> value;
  } cases[] = {
      {"COMPort", "Nr", "3"},
      {"COMPort", "early", std::nullopt},
      {"Format", "Trennzeichen", "; "},
      {"Format", "Dezimalzeichen", std::nullopt},
      {"Format", "", std::nullopt},
      {"Format", "Q1", std::nullopt},
      {"Format", "Q2", std::nullopt},
      {"Format", "Q3", std::nullopt},
      {"Format", "Q4", std::nullopt},
      {"Broken", "Lost", std::nullopt},
      {"Format", "Lost", std::nullopt},
      {"comport", "BAUDRATE", "19200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.subkey) + "/" + c.name);
    EXPECT_EQ(file.Find(c.subkey, c.name), c.value);
  }
}

TEST(SettingsFileText, WrittenTextReadsBackToTheSameLines) {
  const std::string texts[] = {
      "\xEF\xBB\xBF[F]\nx=1\n",                     // a byte order mark stays
      "\xEF\xBB\xBF\xEF\xBB\xBF[F]\nx=1\n",         // a second one is part of the first line
      "[F]\r\nx=1\r\n",                             // CR LF line ends become LF
      "[F]\nx=1\r\r\r\ny=2\r",                      // CRs that belong to the line stay
      "[F]\nx=\"a\nb\"\n",                          // a broken quote across two lines
      "",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const std::string once = SettingsFile::Parse(text).Text();
    EXPECT_EQ(SettingsFile::Parse(once).Text(), once);
    EXPECT_EQ(SettingsFile::Parse(once).Find("F", "x"), SettingsFile::Parse(text).Find("F", "x"));
  }
}

TEST(SettingsFileText, SettingKeepsWhatTheUserWrote) {
  SettingsFile file = SettingsFile::Parse(
      "; mine\n"
      "[COMPort]\n"
      "nr = 3\n"
      "junk line\n"
      "NR=4\n"
      "\n"
      "[Format]\n"
      "Trennzeichen=,\n");
  file.Set("COMPort", "Nr", "5");
  file.Set("COMPort", "Baudrate", "9600");
  file.Set("Kommatabelle", "D", "12");
  EXPECT_EQ(file.Text(),
            "; mine\n"
            "[COMPort]\n"
            "nr=5\n"            // in place, in the user's spelling
            "junk line\n"       // kept
            "Baudrate=9600\n"   // the repeated NR went; new names end the section
            "\n"
            "[Format]\n"
            "Trennzeichen=,\n"
            "\n"
            "[Kommatabelle]\n"
            "D=12\n");
}

TEST(SettingsFileText, NamesThatCannotStandInTheFile) {
  SettingsFile file = SettingsFile::Parse("");
  const struct {
    const char* subkey;
    const char* name;
    const char* message;
  } cases[] = {
      {"", "Nr", "Erzeugung von Schlüssel  misslungen"},
      {" COMPort", "Nr", "Erzeugung von Schlüssel  COMPort misslungen"},
      {"COM\nPort", "Nr", "Erzeugung von Schlüssel COM\nPort misslungen"},
      {"COMPort", "", "Konnte Daten für '' nicht setzen"},
      {"COMPort", "a=b", "Konnte Daten für 'a=b' nicht setzen"},
      {"COMPort", "[x", "Konnte Daten für '[x' nicht setzen"},
      {"COMPort", ";x", "Konnte Daten für ';x' nicht setzen"},
      {"COMPort", "x ", "Konnte Daten für 'x ' nicht setzen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.subkey) + "/" + c.name));
    try {
      file.Set(c.subkey, c.name, "1");
      ADD_FAILURE() << "no error";
    } catch (const ERegistryError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(file.Text(), "");
}

}  // namespace
}  // namespace uGlobal
