// Tests of the settings file store in the user's config folder: place, modes, round trips, replacement.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "sandbox.h"
#include "settings_store_posix.h"
#include "uGlobal.h"

namespace uGlobal {
namespace {

namespace fs = std::filesystem;
using zrtest::ReadFileBytes;
using zrtest::WriteFileBytes;

// The mask keeps the nine permission bits and drops the file type, so a regular file made with
// 0600 compares equal to 0600u. A failed stat is recorded as a test failure, and the zeroed struct
// keeps the return value from being indeterminate.
unsigned Mode(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

// A config folder of its own in a fresh temporary folder, put in place through
// XDG_CONFIG_HOME; the environment and the globals are restored afterwards.
class SettingsFileStoreTest : public zrtest::Sandbox {
 protected:
  // Only root_ is created here. config_ is just a name inside it, so the tests can see the store
  // make the folders and check their modes. HOME is saved but left alone, because a test may
  // overwrite it.
  SettingsFileStoreTest() : Sandbox({.platformSettings = true, .settingsAsAtStart = true}) {
    char pattern[] = "/tmp/zr_settings_XXXXXX";
    // mkdtemp writes the chosen suffix into its argument, so pattern must be a writable array.
    root_ = mkdtemp(pattern);
    config_ = root_ + "/config";
    // The text is copied before setenv runs, since that call may invalidate the pointer that
    // getenv gave.
    if (const char* old = getenv("XDG_CONFIG_HOME")) oldXdg_ = old;
    if (const char* old = getenv("HOME")) oldHome_ = old;
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  ~SettingsFileStoreTest() override {
    if (oldXdg_) setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    if (oldHome_) setenv("HOME", oldHome_->c_str(), 1); else unsetenv("HOME");
    // The error_code overload keeps a file system error during cleanup from throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  // Spelled out by hand instead of calling SettingsFilePath, so that the tests compare the store
  // with an independent expectation. It holds only while XDG_CONFIG_HOME is config_.
  std::string File() const { return config_ + "/LUP/DUZORUZU.ini"; }

  std::string root_;
  std::string config_;
  // No value means the variable was unset at the start, which is not the same as set to an empty
  // text; the destructor unsets it in that case.
  std::optional<std::string> oldXdg_;
  std::optional<std::string> oldHome_;
};

TEST_F(SettingsFileStoreTest, ThePlaceOfTheFile) {
  const struct {
    std::optional<std::string> xdg;
    std::string home;
    std::string path;
  } cases[] = {
      {"/cfg", "/home/u", "/cfg/LUP/DUZORUZU.ini"},
      {std::nullopt, "/home/u", "/home/u/.config/LUP/DUZORUZU.ini"},
      {"", "/home/u", "/home/u/.config/LUP/DUZORUZU.ini"},          // empty: unset
      {"relative/cfg", "/home/u", "/home/u/.config/LUP/DUZORUZU.ini"},  // not absolute: unset
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    // Both variables are set or unset in every round, because the environment of the previous case
    // is still in force.
    if (c.xdg) setenv("XDG_CONFIG_HOME", c.xdg->c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", c.home.c_str(), 1);
    EXPECT_EQ(SettingsFilePath(), c.path);
  }
}

TEST_F(SettingsFileStoreTest, OpeningMakesTheFoldersForTheUserOnly) {
  auto store = OpenSettingsStore();
  EXPECT_EQ(store->Location(), File());
  EXPECT_EQ(Mode(config_), 0700u);
  EXPECT_EQ(Mode(config_ + "/LUP"), 0700u);
  EXPECT_FALSE(fs::exists(File())) << "the file comes with the first value";
  // A missing file is no error for a read: the value is simply absent.
  EXPECT_EQ(store->Read("COMPort", "Nr"), std::nullopt);
}

TEST_F(SettingsFileStoreTest, AFolderThatCannotBeMadeGivesDefaultsAndAnErrorAtSave) {
  // A regular file under the folder's name blocks the creation of LUP below it even for root, whom
  // permission bits would not stop.
  WriteFileBytes(config_, "a file where the folder should be");
  EXPECT_THROW(OpenSettingsStore(), ERegistryError);
  // Loading swallows the failed opening and falls back to the defaults; the user hears of it at
  // the save below.
  EXPECT_NO_THROW(LoadSettings());
  EXPECT_EQ(ComPortNr, 1);
  EXPECT_EQ(FieldSeparator, ";");
  try {
    SaveSettings();
    ADD_FAILURE() << "no error";
  } catch (const ERegistryError& e) {
    EXPECT_STREQ(e.what(), "Erzeugung von Schlüssel LUP\\DUZORUZU misslungen");
  }
}

TEST_F(SettingsFileStoreTest, AFileThatCannotBeReadGivesEveryDefaultAndNamesEachSetting) {
  // A folder in the file's place opens, and every read of it fails.
  fs::create_directories(File());
  try {
    LoadSettings();
    ADD_FAILURE() << "no error";
  } catch (const ESettingsError& e) {
    EXPECT_EQ(e.Location(), File());
    EXPECT_EQ(e.Faults().size(), std::size(kSettings));
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // message begins with these two lines.
    EXPECT_EQ(std::string(e.what()).rfind("COMPort/Nr: Konnte Daten für 'Nr' nicht holen\n"
                                          "COMPort/Baudrate: Konnte Daten für 'Baudrate' nicht holen\n", 0),
              0u)
        << e.what();
  }
  EXPECT_EQ(ComPortNr, 1);
  EXPECT_EQ(BaudRate, 9600);
  EXPECT_EQ(FilterIndex, 1);
  EXPECT_EQ(FieldSeparator, ";");
  EXPECT_EQ(DecimalChar, ".");
  EXPECT_EQ(DecimalsDeviceText, "100000000000000120000");
  // What was not read is not written; what the run changed is, and that fails loudly.
  EXPECT_NO_THROW(SaveSettings());
  // The load left the default 1 here, so 2 counts as a change of this run and has to be written,
  // which the folder in the file's place prevents.
  ComPortNr = 2;
  EXPECT_THROW(SaveSettings(), ERegistryError);
  EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(SettingsFileStoreTest, OnlyARegularFileInAFolderOfTheUsersOwnIsRead) {
  // Each case plants an archive cap of 1 where the settings are looked for, or puts something
  // that is no settings file there; none of it is read, none of it hangs or fills the memory.
  constexpr uid_t kOtherUser = 65534;  // nobody
  // A cap of 1 differs from both the default 100 and the 0 set before each load, so a planted text
  // that was read would show in ArchiveSize.
  const std::string planted = "[Archiv]\nAnzahl=1\n";
  struct Case {
    const char* what;
    // Gets the existing, empty LUP folder. An ASSERT in it leaves only the lambda, and the loop
    // body still goes on.
    std::function<void(const std::string& lup)> make;
    bool needsRoot;
  };
  // The oversized file holds the planted lines followed by 2 << 20 = 2097152 semicolons, which
  // form one comment line. Its text would parse, so size is the only ground for turning it down.
  const std::vector<Case> cases = {
      {"the file is a link to /dev/zero", [](const std::string& lup) { fs::create_symlink("/dev/zero", lup + "/DUZORUZU.ini"); },
       false},
      {"the file is a FIFO without a writer",
       [](const std::string& lup) { ASSERT_EQ(mkfifo((lup + "/DUZORUZU.ini").c_str(), 0600), 0); }, false},
      {"the file is larger than any settings file",
       [&](const std::string& lup) { WriteFileBytes(lup + "/DUZORUZU.ini", planted + std::string(2 << 20, ';')); }, false},
      {"the folder is writable by everyone",
       [&](const std::string& lup) {
         WriteFileBytes(lup + "/DUZORUZU.ini", planted);
         ASSERT_EQ(chmod(lup.c_str(), 0777), 0);
       },
       false},
      {"the folder is a link to another folder",
       [&](const std::string& lup) {
         const std::string elsewhere = root_ + "/elsewhere";
         fs::create_directory(elsewhere);
         // Mode 0700 makes the target acceptable in itself, so the link is the only thing left to
         // object to.
         chmod(elsewhere.c_str(), 0700);
         WriteFileBytes(elsewhere + "/DUZORUZU.ini", planted);
         // The link needs the name free, and fs::remove can delete the folder because it is still
         // empty.
         fs::remove(lup);
         fs::create_directory_symlink(elsewhere, lup);
       },
       false},
      {"the folder is another user's",
       [&](const std::string& lup) {
         WriteFileBytes(lup + "/DUZORUZU.ini", planted);
         // A group of -1 leaves the group unchanged. Giving a folder to another user takes root,
         // hence needsRoot.
         ASSERT_EQ(chown(lup.c_str(), kOtherUser, static_cast<gid_t>(-1)), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && geteuid() != 0) continue;
    std::error_code ignored;
    // Clears what the previous case planted. A link is removed as a link, without following it to
    // its target.
    fs::remove_all(config_, ignored);
    OpenSettingsStore();  // makes the folders
    const std::string lup = config_ + "/LUP";
    c.make(lup);
    // The previous round left 100 here; starting from 0 shows that this load set the default.
    ArchiveSize = 0;
    try {
      LoadSettings();
      ADD_FAILURE() << "read";
    } catch (const ESettingsError& e) {
      EXPECT_EQ(e.Faults().size(), std::size(kSettings));
    }
    EXPECT_EQ(ArchiveSize, 100) << "the default, never the planted cap";
    // Either the opening or the write may throw; both count as refusing to store into such a
    // place.
    EXPECT_THROW(OpenSettingsStore()->Write("Archiv", "Anzahl", "5"), ERegistryError);
  }
}

TEST_F(SettingsFileStoreTest, FirstRunWritesEveryValueAndTheNextRunReadsThem) {
  LoadSettings();
  ComPortNr = 3;
  FieldSeparator = "\t";
  SaveSettings();
  EXPECT_EQ(Mode(File()), 0600u);
  // The file groups values by section whatever the order of writing: Pfad stands under COMPort and
  // DeltaH under Kanaele, though both are saved after values of later sections. The tab is a
  // control character and so appears quoted as \t.
  EXPECT_EQ(ReadFileBytes(File()),
            "; Settings of Vazorevuviz OV and zuzazo. Edit as NAME=TEXT; a text with\n"
            "; blanks at either end or control characters goes in \"quotes\" with \\ escapes.\n"
            "\n"
            "[COMPort]\n"
            "Nr=3\n"
            "Baudrate=9600\n"
            "Pfad=\n"
            "\n"
            "[SaveDialog]\n"
            "FilterIndex=1\n"
            "LastFile=\n"
            "\n"
            "[Kommatabelle]\n"
            "D=100011200000000120000\n"
            "ZR=100000000000000120000\n"
            "\n"
            "[Format]\n"
            "Trennzeichen=\"\\t\"\n"
            "Dezimalzeichen=.\n"
            "\n"
            "[Fenster]\n"
            "Sprache=1\n"
            "\n"

            "[Archiv]\n"
            "Anzahl=100\n"
            "\n"
            "[Spaltennamen]\n"
            "Geraet=\n"
            "Diagnose=\n"
            "\n"
            "[Datum]\n"
            "Beginn=\n"
            "\n"
            "[Kanaele]\n"
            "Profil=\n"
            "DeltaH=83.144\n"
            "\n"
            "[Profile]\n"
            "Name1=\n"
            "Geraet1=\n"
            "Diagnose1=\n"
            "Name2=\n"
            "Geraet2=\n"
            "Diagnose2=\n"
            "Name3=\n"
            "Geraet3=\n"
            "Diagnose3=\n");
  // Without this the globals would still hold 3 and the tab from above, and the checks would pass
  // even if nothing were read.
  zrtest::ClearSettings();
  LoadSettings();
  EXPECT_EQ(ComPortNr, 3);
  EXPECT_EQ(FieldSeparator, "\t");
  EXPECT_EQ(DecimalChar, ".");
}

TEST_F(SettingsFileStoreTest, AwkwardTextsSurviveTheFile) {
  const std::string texts[] = {
      "C:\\Daten\\Messung 1.txt", "/home/u/Messung.txt", "", "  vorn", "hinten  ", "a\r\nb",
      "\"", "Gerät ü €", "[Format]", "x=y",
  };
  auto store = OpenSettingsStore();
  for (const auto& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    store->Write("Format", "Trennzeichen", text);
    // The neighbour is written after the awkward text, so a line break or "[Format]" that spilled
    // out of its value would upset this one.
    store->Write("Format", "Dezimalzeichen", ",");
    EXPECT_EQ(store->Read("Format", "Trennzeichen"), text);
    EXPECT_EQ(store->Read("FORMAT", "dezimalzeichen"), ",");
  }
}

TEST_F(SettingsFileStoreTest, AHandEditedFileKeepsItsLinesAndItsBrokenOnes) {
  // Called only to make the folders, so that the file can be planted in them.
  OpenSettingsStore();
  const std::string edited =
      "# edited by hand\n"
      "[comport]\n"
      "NR = 4\n"
      "Baudrate=\"19200\n"          // the quote is not closed: not read
      "\n"
      "[Format]\n"
      "Trennzeichen = ,\n";
  WriteFileBytes(File(), edited);
  LoadSettings();
  EXPECT_EQ(ComPortNr, 4);
  EXPECT_EQ(BaudRate, 9600);
  EXPECT_EQ(FieldSeparator, ",");
  SaveSettings();
  const std::string saved = ReadFileBytes(File());
  // NR keeps the user's spelling but loses the blanks around "=". The broken Baudrate line stays,
  // and since it holds no readable value a new line with the default in use is added after it.
  EXPECT_EQ(saved.rfind("# edited by hand\n[comport]\nNR=4\nBaudrate=\"19200\nBaudrate=9600\nPfad=\n\n[Format]\n", 0), 0u)
      << saved;
  zrtest::ClearSettings();
  LoadSettings();
  EXPECT_EQ(BaudRate, 9600);
}

TEST_F(SettingsFileStoreTest, WritingReplacesTheFileAsAWhole) {
  auto store = OpenSettingsStore();
  store->Write("COMPort", "Nr", "1");
  const std::string before = ReadFileBytes(File());
  // A reader that has the old file open keeps seeing all of it: the new text goes to a file
  // of its own that then takes the name, never into the old file.
  const int reader = open(File().c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  store->Write("COMPort", "Nr", "2");
  // The 16 spare bytes let a longer file show up; a buffer of exactly the old size would cut off
  // anything appended.
  std::string seen(before.size() + 16, '\0');
  const ssize_t n = pread(reader, seen.data(), seen.size(), 0);
  close(reader);
  // A failed pread gives -1, which as a size_t would ask resize for an enormous string. The
  // descriptor is closed first because ASSERT leaves the test.
  ASSERT_GE(n, 0);
  seen.resize(static_cast<std::size_t>(n));
  EXPECT_EQ(seen, before);
  EXPECT_EQ(store->Read("COMPort", "Nr"), "2");
  // No temporary file is left beside it.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(config_ + "/LUP")) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "DUZORUZU.ini");
  }
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsFileStoreTest, AFileThatCannotBeReadIsNeverReplaced) {
  // Makes LUP with the store's own modes, so that the folder planted next is the only obstacle.
  OpenSettingsStore();
  fs::create_directories(File());  // a folder of that name: it exists, but reads fail
  auto store = OpenSettingsStore();
  try {
    store->Read("COMPort", "Nr");
    ADD_FAILURE() << "no error";
  } catch (const ERegistryError& e) {
    EXPECT_STREQ(e.what(), "Konnte Daten für 'Nr' nicht holen");
  }
  try {
    store->Write("COMPort", "Nr", "2");
    ADD_FAILURE() << "no error";
  } catch (const ERegistryError& e) {
    // A write over a file that cannot be read fails under its own message, and the check below
    // shows that the folder was not replaced.
    EXPECT_STREQ(e.what(), "Konnte Daten für 'Nr' nicht setzen");
  }
  EXPECT_TRUE(fs::is_directory(File()));
}

}  // namespace
}  // namespace uGlobal
