// Tests of the PDF reader look-up in the real registry and of the manual command, with
// recorded boxes and with a real stand-in reader started through the shell.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_association_win32.h"
#include "manual_command.h"
#include "reader_stub_win32.h"
#include "sandbox.h"
#include "this_program_win32.h"
#include "uGlobal.h"
#include "win32_text.h"

namespace {

using uGlobal::FindAssociatedProgram;
using uGlobal::Narrow;
using uGlobal::Widen;
using zrtest::DeleteClassesKey;
using zrtest::SetDefaultText;
using zrtest::WriteFileBytes;

// ---- registry ---------------------------------------------------------------------------------

// Sets the default value of a key under HKEY_CLASSES_ROOT to the raw bytes of the given type,
// creating the key.
void SetDefaultValue(const std::wstring& path, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS)
      << Narrow(path);
  ASSERT_EQ(RegSetValueExW(key, nullptr, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(key);
}

// A key without any value.
void CreateBareKey(const std::wstring& path) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// ---- FindAssociatedProgram --------------------------------------------------------------------

// An extension and a file class of their own, so the machine's real associations stay apart.
class AssociatedProgram : public zrtest::Sandbox {
 protected:
  static constexpr const char* kExtension = "ZRTESTDOC";
  const std::wstring kExtKey = L".ZRTESTDOC";
  const std::wstring kDirectCommand = L".ZRTESTDOC\\shell\\open\\command";
  const std::wstring kClass = L"ZRTest.Document";
  const std::wstring kClassCommand = L"ZRTest.Document\\shell\\open\\command";

  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  void Clear() {
    DeleteClassesKey(kExtKey);
    DeleteClassesKey(kClass);
  }
};

TEST_F(AssociatedProgram, NothingRegisteredGivesEmpty) { EXPECT_EQ(FindAssociatedProgram(kExtension), ""); }

TEST_F(AssociatedProgram, DirectOpenCommandWinsOverTheClass) {
  SetDefaultText(kDirectCommand, "\"C:\\Direct\\reader.exe\" \"%1\"");
  SetDefaultText(kExtKey, "ZRTest.Document");
  SetDefaultText(kClassCommand, "\"C:\\ByClass\\reader.exe\" \"%1\"");
  EXPECT_EQ(FindAssociatedProgram(kExtension), "C:\\Direct\\reader.exe");
}

TEST_F(AssociatedProgram, DirectOpenCommandWithoutValueGivesEmpty) {
  // The open command key exists, so the class is not looked at even though it has a command.
  CreateBareKey(kDirectCommand);
  SetDefaultText(kExtKey, "ZRTest.Document");
  SetDefaultText(kClassCommand, "C:\\ByClass\\reader.exe %1");
  EXPECT_EQ(FindAssociatedProgram(kExtension), "");
}

TEST_F(AssociatedProgram, ClassNamedByTheExtension) {
  SetDefaultText(kExtKey, "ZRTest.Document");
  SetDefaultText(kClassCommand, "\"C:\\Program Files\\Zr Reader\\reader.exe\" \"%1\"");
  EXPECT_EQ(FindAssociatedProgram(kExtension), "C:\\Program Files\\Zr Reader\\reader.exe");
}

TEST_F(AssociatedProgram, ClassWithoutOpenCommandGivesEmpty) {
  SetDefaultText(kExtKey, "ZRTest.Document");
  CreateBareKey(kClass + L"\\shell\\print\\command");
  EXPECT_EQ(FindAssociatedProgram(kExtension), "");
}

TEST_F(AssociatedProgram, ExtensionWithoutClassNameGivesEmpty) {
  CreateBareKey(kExtKey);
  EXPECT_EQ(FindAssociatedProgram(kExtension), "");
}

TEST_F(AssociatedProgram, CommandIsCleanedDownToTheProgram) {
  const struct {
    const char* stored;
    const char* program;
  } cases[] = {
      {"\"C:\\R\\reader.exe\" \"%1\"", "C:\\R\\reader.exe"},        // quoted path, quoted %1
      {"C:\\R\\reader.exe %1", "C:\\R\\reader.exe"},                // bare path, bare %1
      {"\"C:\\R\\reader.exe\"", "C:\\R\\reader.exe"},               // quoted path alone
      {"C:\\R\\reader.exe", "C:\\R\\reader.exe"},                   // bare path alone
      {"\"C:\\R\\reader.exe\" /s /o \"%1\"", "C:\\R\\reader.exe\" /s /o"},  // parameters stay
      {"C:\\R\\reader.exe /p:%1 %2", "C:\\R\\reader.exe /p:"},      // cut at the first "%"
      {" \"\" \"  \"\"", ""},                                       // only blanks and quotes
      {"\"", ""},                                                   // one quote
      {"%1", ""},                                                   // only the parameter
      {"", ""},                                                     // empty value
      {" C:\\R\\reader.exe %1", " C:\\R\\reader.exe"},              // a leading blank stays
      {"C:\\Programme\\Lesegerät\\läser.exe \"%1\"", "C:\\Programme\\Lesegerät\\läser.exe"},  // non-ASCII
  };
  SetDefaultText(kExtKey, "ZRTest.Document");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SetDefaultText(kClassCommand, c.stored);
    EXPECT_EQ(FindAssociatedProgram(kExtension), c.program);
  }
}

TEST_F(AssociatedProgram, ValueIsCutAtItsFirstNul) {
  const wchar_t value[] = L"C:\\R\\reader.exe\0 \"%1\" trailing";  // stored with the NUL inside
  SetDefaultValue(kDirectCommand, REG_SZ, value, sizeof value);
  EXPECT_EQ(FindAssociatedProgram(kExtension), "C:\\R\\reader.exe");
}

TEST_F(AssociatedProgram, ExpandableTextIsText) {
  const wchar_t value[] = L"C:\\R\\reader.exe \"%1\"";
  SetDefaultValue(kDirectCommand, REG_EXPAND_SZ, value, sizeof value);
  EXPECT_EQ(FindAssociatedProgram(kExtension), "C:\\R\\reader.exe");
}

TEST_F(AssociatedProgram, ValueOfAnotherTypeRaisesTheRegistryError) {
  const DWORD number = 7;
  const BYTE bytes[] = {'C', ':', '\\', 'r'};
  const struct {
    const char* what;
    bool inClassKey;  // false: the direct open command, true: the class name of the extension
    DWORD type;
    const void* data;
    DWORD size;
  } cases[] = {
      {"number as open command", false, REG_DWORD, &number, sizeof number},
      {"bytes as open command", false, REG_BINARY, bytes, sizeof bytes},
      {"number as class name", true, REG_DWORD, &number, sizeof number},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    SetDefaultValue(c.inClassKey ? kExtKey : kDirectCommand, c.type, c.data, c.size);
    try {
      FindAssociatedProgram(kExtension);
      ADD_FAILURE() << "no error raised";
    } catch (const uGlobal::ERegistryError& e) {
      EXPECT_STREQ(e.what(), "Ungültiger Datentyp für ''");
    }
  }
}

TEST_F(AssociatedProgram, EmptyValueOfAnotherTypeIsAnEmptyCommand) {
  SetDefaultValue(kDirectCommand, REG_BINARY, nullptr, 0);
  EXPECT_EQ(FindAssociatedProgram(kExtension), "");
}

// ---- the manual command -----------------------------------------------------------------------

std::wstring TempFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
  return std::wstring(buffer, n);
}

struct Box {
  HWND owner;
  std::string text;
  std::string caption;
  UINT flags;
};

struct Start {
  HWND owner;
  std::string program;
  std::string parameters;
  std::string folder;
};

// The manual command with .PDF registered to a reader of our choice, the program living in
// a folder of its own (with a blank in its name), and boxes and starts recorded.
class ManualCommand : public zrtest::Sandbox {
 protected:
  void SetUp() override {
    pdf_.Clear();
    folder_ = TempFolder() + L"zr manual " + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder_.c_str(), nullptr);
    program_ = folder_ + L"ZUZAZO.EXE";
  }
  void TearDown() override {
    pdf_.Clear();
    DeleteFileW((folder_ + L"ZUZAZO.pdf").c_str());
    DeleteFileW((folder_ + L"zuzazo manual.pdf").c_str());
    DeleteFileW((folder_ + L"record.txt").c_str());
    DeleteFileW((folder_ + L"Zr Reader.exe").c_str());
    DeleteFileW((folder_ + L"reader.zrnone").c_str());
    RemoveDirectoryW(folder_.c_str());
  }
  // The prefix's own .pdf association is put back after the suite.
  static void SetUpTestSuite() { pdf_.Save(); }
  static void TearDownTestSuite() { pdf_.Restore(); }
  static inline zrtest::TestAssociation pdf_{L".PDF", L"ZRTest.PdfFile"};
  void RegisterReader(const std::string& command) { pdf_.Register(command); }
  void PutManual(const std::wstring& name = L"ZUZAZO.pdf") { WriteFileBytes(folder_ + name, "%PDF-1.4\n"); }

  // A shell whose starts answer startResult and whose boxes are recorded.
  ManualShell Recorder(INT_PTR startResult = 42) {
    ManualShell shell;
    shell.start = [this, startResult](HWND owner, const std::wstring& program, const std::wstring& parameters,
                                      const std::wstring& folder) {
      starts_.push_back({owner, Narrow(program), Narrow(parameters), Narrow(folder)});
      return startResult;
    };
    shell.messageBox = [this](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
      boxes_.push_back({owner, Narrow(text), Narrow(caption), flags});
    };
    shell.programFile = [this] { return program_; };
    return shell;
  }

  std::string Folder() const { return Narrow(folder_); }

  std::wstring folder_;
  std::wstring program_;
  std::vector<Box> boxes_;
  std::vector<Start> starts_;
  // Any value serves as owner: it is only passed on.
  const HWND owner_ = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
};

TEST(ManualLocation, FromTheProgramFile) {
  const struct {
    const char* program;
    const char* folder;
    const char* fileName;
    const char* parameters;
  } cases[] = {
      {"C:\\Tools\\ZUZAZO.EXE", "C:\\Tools\\", "ZUZAZO.pdf", "ZUZAZO.pdf"},
      {"C:\\Tools\\ZUZAZO", "C:\\Tools\\", "ZUZAZO.pdf", "ZUZAZO.pdf"},             // no extension
      {"C:\\v1.2\\zuzazo", "C:\\v1.2\\", "zuzazo.pdf", "zuzazo.pdf"},               // dot in the folder only
      {"C:\\Tools\\zr.setup.exe", "C:\\Tools\\", "zr.setup.pdf", "zr.setup.pdf"},   // the last dot counts
      {"C:\\Mess Daten\\ZR.EXE", "C:\\Mess Daten\\", "ZR.pdf", "ZR.pdf"},           // blank in the folder
      {"C:\\Tools\\Zr Auslese.exe", "C:\\Tools\\", "Zr Auslese.pdf", "\"Zr Auslese.pdf\""},  // quoted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const ManualLocation manual = LocateManual(c.program);
    EXPECT_EQ(manual.folder, c.folder);
    EXPECT_EQ(manual.fileName, c.fileName);
    EXPECT_EQ(manual.path, std::string(c.folder) + c.fileName);
    EXPECT_EQ(manual.parameters, c.parameters);
  }
}

TEST_F(ManualCommand, StartsTheReaderWithTheManualInTheProgramFolder) {
  RegisterReader("\"C:\\Program Files\\Zr Reader\\reader.exe\" \"%1\"");
  PutManual();
  ShowManual(owner_, 1, Recorder());
  ASSERT_EQ(starts_.size(), 1u);
  EXPECT_EQ(starts_[0].owner, owner_);
  EXPECT_EQ(starts_[0].program, "C:\\Program Files\\Zr Reader\\reader.exe");
  EXPECT_EQ(starts_[0].parameters, "ZUZAZO.pdf");
  EXPECT_EQ(starts_[0].folder, Folder());
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ManualCommand, DirectPdfOpenCommandIsUsed) {
  SetDefaultText(L".PDF\\shell\\open\\command", "C:\\Direct\\reader.exe %1");
  RegisterReader("C:\\ByClass\\reader.exe %1");
  PutManual();
  ShowManual(owner_, 1, Recorder());
  ASSERT_EQ(starts_.size(), 1u);
  EXPECT_EQ(starts_[0].program, "C:\\Direct\\reader.exe");
}

TEST_F(ManualCommand, ManualNameWithABlankIsQuoted) {
  program_ = folder_ + L"zuzazo manual.exe";
  RegisterReader("C:\\R\\reader.exe %1");
  PutManual(L"zuzazo manual.pdf");
  ShowManual(owner_, 1, Recorder());
  ASSERT_EQ(starts_.size(), 1u);
  EXPECT_EQ(starts_[0].parameters, "\"zuzazo manual.pdf\"");
}

TEST_F(ManualCommand, MissingManualBoxNamesItsPathInCapitals) {
  RegisterReader("C:\\R\\reader.exe %1");
  const struct {
    int32_t language;
    const char* program;
    const char* text;
    const char* caption;
  } cases[] = {
      {1, "C:\\Tools\\zuzazo.exe", "Die Bedienungsanleitung C:\\TOOLS\\ZUZAZO.PDF wurde nicht gefunden !",
       "Datei fehlt"},
      {2, "C:\\Tools\\zuzazo.exe", "The help-file C:\\TOOLS\\ZUZAZO.PDF was not found !", "File not found"},
      {3, "C:\\Tools\\zuzazo.exe", "Le fichier aide C:\\TOOLS\\ZUZAZO.PDFn´a pas pu être trouvé",
       "Fichier non trouvé"},
      // Only a to z change; accented letters stay as they are.
      {1, "C:\\Meßgeräte\\zr.exe", "Die Bedienungsanleitung C:\\MEßGERäTE\\ZR.PDF wurde nicht gefunden !",
       "Datei fehlt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    boxes_.clear();
    starts_.clear();
    program_ = Widen(c.program);
    ShowManual(owner_, c.language, Recorder());
    EXPECT_TRUE(starts_.empty());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].owner, owner_);
    EXPECT_EQ(boxes_[0].text, c.text);
    EXPECT_EQ(boxes_[0].caption, c.caption);
    EXPECT_EQ(boxes_[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(boxes_[0].flags, 0x10u);
  }
}

TEST_F(ManualCommand, ReaderNotStartedBoxByLanguage) {
  RegisterReader("C:\\R\\reader.exe %1");
  PutManual();
  const struct {
    int32_t language;
    const char* text;
    const char* caption;
  } cases[] = {
      {1, "Der Acrobat®-Reader, der zur Anzeige der\rBedienungsanleitung notwendig ist,\rkonnte nicht gestartet werden.",
       "Fehler bei Programmausführung"},
      {2, "Acrobat®-Reader  not found.", "Error during program execution"},
      {3, "Acrobat®-reader pas trouvé", "Erreur pendant l´exécution du programme"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    boxes_.clear();
    ShowManual(owner_, c.language, Recorder(32));  // 32 is the highest result of a failed start
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, c.text);
    EXPECT_EQ(boxes_[0].caption, c.caption);
    EXPECT_EQ(boxes_[0].flags, 0x10u);
  }
}

TEST_F(ManualCommand, StartResultAbove32IsAStart) {
  RegisterReader("C:\\R\\reader.exe %1");
  PutManual();
  const struct {
    INT_PTR result;
    bool box;
  } cases[] = {{0, true}, {2, true}, {31, true}, {32, true}, {33, false}, {42, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    boxes_.clear();
    ShowManual(owner_, 2, Recorder(c.result));
    EXPECT_EQ(boxes_.size(), c.box ? 1u : 0u);
  }
}

TEST_F(ManualCommand, NoReaderRegisteredIsReaderNotStarted) {
  PutManual();
  ShowManual(owner_, 1, Recorder());
  // An empty program is never handed to the shell, which would open the folder instead.
  EXPECT_TRUE(starts_.empty());
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].caption, "Fehler bei Programmausführung");
}

TEST_F(ManualCommand, OtherLanguageShowsNoBox) {
  for (int32_t language : {0, 4, -1}) {
    SCOPED_TRACE(language);
    boxes_.clear();
    starts_.clear();
    pdf_.Clear();
    DeleteFileW((folder_ + L"ZUZAZO.pdf").c_str());
    RegisterReader("C:\\R\\reader.exe %1");
    ShowManual(owner_, language, Recorder());  // manual missing
    PutManual();
    ShowManual(owner_, language, Recorder(2));  // reader not started
    ShowManual(owner_, language, Recorder());   // started all the same
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(starts_.size(), 2u);
  }
}

TEST_F(ManualCommand, RegistryValueOfAnotherTypeStartsNothing) {
  const DWORD number = 1;
  SetDefaultValue(L".PDF\\shell\\open\\command", REG_DWORD, &number, sizeof number);
  PutManual();
  EXPECT_THROW(ShowManual(owner_, 1, Recorder()), uGlobal::ERegistryError);
  EXPECT_TRUE(starts_.empty());
  EXPECT_TRUE(boxes_.empty());
}

// ---- the real shell, with the stand-in reader -------------------------------------------------

// The stand-in reader, copied into the program's folder.
class RealReader : public ManualCommand {
 protected:
  void SetUp() override {
    ManualCommand::SetUp();
    reader_ = folder_ + L"Zr Reader.exe";  // a blank in the reader's own name, as under Program Files
    ASSERT_TRUE(stub_.Place(reader_, folder_ + L"record.txt")) << Narrow(zrtest::StubReader::Original().wstring());
  }
  // The record of the reader once it has finished; empty when it did not run.
  std::string WaitForRecord() { return stub_.WaitForRecord(); }
  // Real starts, recorded boxes.
  ManualShell RealStartRecordedBoxes() {
    ManualShell shell = Recorder();
    shell.start = nullptr;
    return shell;
  }

  std::wstring reader_;
  zrtest::StubReader stub_;
};

TEST_F(RealReader, StartedWithTheManualInTheProgramFolder) {
  RegisterReader("\"" + Narrow(reader_) + "\" \"%1\"");
  PutManual();
  ShowManual(owner_, 1, RealStartRecordedBoxes());
  EXPECT_TRUE(boxes_.empty());
  // The working folder is reported without its closing "\".
  const std::string folder = Folder().substr(0, Folder().size() - 1);
  EXPECT_EQ(WaitForRecord(), "folder=" + folder + "\narg=ZUZAZO.pdf\n");
}

TEST_F(RealReader, ManualNameWithABlankArrivesAsOneArgument) {
  RegisterReader(Narrow(reader_) + " %1");
  program_ = folder_ + L"zuzazo manual.exe";
  PutManual(L"zuzazo manual.pdf");
  ShowManual(owner_, 1, RealStartRecordedBoxes());
  EXPECT_TRUE(boxes_.empty());
  const std::string folder = Folder().substr(0, Folder().size() - 1);
  EXPECT_EQ(WaitForRecord(), "folder=" + folder + "\narg=zuzazo manual.pdf\n");
}

TEST_F(RealReader, TheRunningProgramNamesTheManual) {
  // Nothing faked but the box: the manual beside this very test program.
  const std::wstring self = zrtest::ThisProgram().wstring();
  const std::wstring selfFolder = self.substr(0, self.find_last_of(L'\\') + 1);
  std::wstring manualName = self.substr(selfFolder.size());
  manualName = manualName.substr(0, manualName.find_last_of(L'.')) + L".pdf";
  RegisterReader("\"" + Narrow(reader_) + "\" \"%1\"");
  WriteFileBytes(selfFolder + manualName, "%PDF-1.4\n");
  ManualShell shell;
  shell.messageBox = [this](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
    boxes_.push_back({owner, Narrow(text), Narrow(caption), flags});
  };
  ShowManual(nullptr, 1, shell);
  const std::string record = WaitForRecord();
  DeleteFileW((selfFolder + manualName).c_str());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(record, "folder=" + Narrow(selfFolder.substr(0, selfFolder.size() - 1)) + "\narg=" +
                        Narrow(manualName) + "\n");
}

TEST_F(RealReader, ReaderThatCannotBeStartedShowsTheBox) {
  const struct {
    const char* what;
    std::string command;
  } cases[] = {
      {"uninstalled reader", "\"" + Folder() + "gone\\reader.exe\" \"%1\""},
      {"reader that is no program", "\"" + Folder() + "reader.zrnone\" \"%1\""},
  };
  PutManual();
  WriteFileBytes(folder_ + L"reader.zrnone", "no program");  // a file type with no association
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    RegisterReader(c.command);
    ShowManual(owner_, 2, RealStartRecordedBoxes());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Acrobat®-Reader  not found.");
    EXPECT_EQ(boxes_[0].caption, "Error during program execution");
  }
  EXPECT_EQ(WaitForSingleObject(stub_.Done(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

}  // namespace
