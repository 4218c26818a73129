// Tests of the window's report command under Windows (wine): the report beside the tables,
// started in the program registered for .html, with recorded starts and with a real stand-in.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "dump_archive.h"
#include "dump_format.h"
#include "file_association_win32.h"
#include "process_routines.h"
#include "reader_stub_win32.h"
#include "report_command.h"
#include "sandbox.h"
#include "serial_port.h"
#include "sha256.h"
#include "uMainFrm.h"
#include "uZRControl.h"
#include "wait_until.h"
#include "win32_text.h"

namespace {

namespace fs = std::filesystem;
using uGlobal::Narrow;
using uGlobal::Widen;
using uZRControl::Bytes;

struct Start {
  std::string program;
  std::string parameters;
  std::string folder;
};

struct Box {
  std::string text;
  std::string caption;
  UINT flags;
};

// A folder with a blank in its name for the tables, a dump converted into tables there as
// the stored-dump job does, and .html registered to a program of the test's choosing. The
// settings are the registry's.
class ReportCommand : public zrtest::Sandbox {
 protected:
  ReportCommand() : Sandbox({.platformSettings = true}) {}

  static void SetUpTestSuite() { html_.Save(); }
  static void TearDownTestSuite() { html_.Restore(); }
  static inline zrtest::TestAssociation html_{L".html", L"ZRTest.HtmlFile"};

  void SetUp() override {
    html_.Clear();
    tables_ = folder_.File("zr report");
    fs::create_directories(fs::path(Widen(tables_)));
    uGlobal::FieldSeparator = ";";
    uGlobal::DecimalChar = ",";
    uGlobal::ParseDecimalsText("1", uGlobal::DecimalsDevice);
  }
  void TearDown() override {
    html_.Clear();
    window_.reset();
  }

  std::string File(const std::string& name) const { return tables_ + "\\" + name; }

  void RegisterBrowser(const std::string& command) { html_.Register(command); }

  // The archive's dump converted as the hidden debug command does, kept as the window keeps it.
  LastDump Converted() {
    zrtest::WriteFileBytes(fs::path(Widen(StoredDumpPath())), dump_);
    const uZRControl::JobResult job = uZRControl::ConvertStoredDump(1, 9600, File("Messung.txt"), 1);
    EXPECT_EQ(job.outcome, uZRControl::JobOutcome::kDone);
    LastDump last;
    const uZRControl::TableRequest tables{File("Messung.txt"), uZRControl::ProcessTableSettings(1), 1};
    EXPECT_TRUE(TakeLastDump(job, tables, uZRControl::OriginOfDump(job.dumpFile), last));
    return last;
  }

  ReportShell Recorder(INT_PTR startResult, INT_PTR openResult) {
    ReportShell shell;
    shell.start = [this, startResult](HWND, const std::wstring& program, const std::wstring& parameters,
                                      const std::wstring& folder) {
      starts_.push_back({Narrow(program), Narrow(parameters), Narrow(folder)});
      return startResult;
    };
    shell.open = [this, openResult](HWND, const std::wstring& file, const std::wstring& folder) {
      opens_.push_back({Narrow(file), "", Narrow(folder)});
      return openResult;
    };
    shell.messageBox = [this](HWND, const std::wstring& text, const std::wstring& caption, UINT flags) {
      boxes_.push_back({Narrow(text), Narrow(caption), flags});
    };
    return shell;
  }

  const Bytes dump_ = uZRControl::BuildDump(
      {uZRControl::BuildRecord("orvi ZR Messung", uZRControl::RecordKind::kDevice,
                               {{23, 50, {uZRControl::RawValue(215)}}, {0, 10, {uZRControl::RawValue(-32767)}}}),
       uZRControl::BuildUnknownRecord("orvi QX", 'Q', "roh")});
  std::string tables_;
  std::unique_ptr<TMainFrm> window_;
  std::vector<Start> starts_;
  std::vector<Start> opens_;
  std::vector<Box> boxes_;
};

TEST_F(ReportCommand, WrittenBesideTheTablesAndStartedInTheRegisteredProgram) {
  RegisterBrowser("\"C:\\Program Files\\Zr Browser\\browser.exe\" \"%1\"");
  const LastDump last = Converted();
  const std::string path = ShowReport(nullptr, 1, last, Recorder(42, 42));
  EXPECT_EQ(path, File("Messung.html"));
  ASSERT_EQ(starts_.size(), 1u);
  EXPECT_EQ(starts_[0].program, "C:\\Program Files\\Zr Browser\\browser.exe");
  EXPECT_EQ(starts_[0].parameters, "\"" + File("Messung.html") + "\"");
  EXPECT_EQ(starts_[0].folder, tables_ + "\\");
  EXPECT_TRUE(opens_.empty());
  EXPECT_TRUE(boxes_.empty());
  const std::string page = zrtest::ReadFileBytes(fs::path(Widen(path)));
  EXPECT_NE(page.find(File("Messung000.TXT")), std::string::npos);
  EXPECT_NE(page.find(File("Messung001.TXT")), std::string::npos);
  EXPECT_NE(page.find("<td id=\"zr-sha256\"><code>" + uGlobal::Sha256::HexOf(dump_.data(), dump_.size())),
            std::string::npos);
}

TEST_F(ReportCommand, TheSummaryAsAPdfBesideTheTablesOpenedWithThePdfReader) {
  const LastDump last = Converted();
  const std::string path = ShowSummaryPdf(nullptr, 1, last, Recorder(42, 42));
  EXPECT_EQ(path, File("Messung.pdf"));
  // Started in the program registered for PDF files, or opened by the shell's own choice.
  ASSERT_EQ(starts_.size() + opens_.size(), 1u);
  if (!starts_.empty()) {
    EXPECT_EQ(starts_[0].parameters, "\"" + File("Messung.pdf") + "\"");
  }
  if (!opens_.empty()) {
    EXPECT_EQ(opens_[0].program, File("Messung.pdf"));
  }
  const std::string pdf = zrtest::ReadFileBytes(fs::path(Widen(path)));
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // The dump's page and one page per record.
  std::size_t pages = 0;
  for (std::size_t at = pdf.find("/Type /Page\r"); at != std::string::npos; at = pdf.find("/Type /Page\r", at + 1)) ++pages;
  for (std::size_t at = pdf.find("/Type /Page\n"); at != std::string::npos; at = pdf.find("/Type /Page\n", at + 1)) ++pages;
  EXPECT_EQ(pages, 3u);
  // Nothing can show it: a box says where it lies.
  ShowSummaryPdf(nullptr, 2, last, Recorder(2, 31));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "The summary was written to\r\n" + File("Messung.pdf") + "\r\nNo program for PDF files could be started.");
}

TEST_F(ReportCommand, WithoutAProgramTheShellsOwnChoiceOpensIt) {
  const LastDump last = Converted();
  const struct {
    const char* what;
    const char* command;  // nullptr: nothing registered
    INT_PTR startResult;
    std::size_t starts;
  } cases[] = {
      {"nothing registered", nullptr, 42, 0},
      {"a command with parameters of its own", "\"C:\\B\\browser.exe\" --single-argument %1", 2, 1},
      {"a program that does not start", "C:\\gone\\browser.exe %1", 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    html_.Clear();
    if (c.command) RegisterBrowser(c.command);
    starts_.clear();
    opens_.clear();
    ShowReport(nullptr, 2, last, Recorder(c.startResult, 42));
    EXPECT_EQ(starts_.size(), c.starts);
    ASSERT_EQ(opens_.size(), 1u);
    EXPECT_EQ(opens_[0].program, File("Messung.html"));
    EXPECT_TRUE(boxes_.empty());
  }
}

TEST_F(ReportCommand, NothingToShowItSaysWhereTheReportLies) {
  const LastDump last = Converted();
  const struct {
    int32_t language;
    std::string text;
    const char* caption;
  } cases[] = {
      {1, "Der Bericht liegt in\r\n" + File("Messung.html") +
              "\r\nKein Programm zum Anzeigen von HTML-Dateien konnte gestartet werden.",
       "Fehler bei Programmausführung"},
      {2, "The report was written to\r\n" + File("Messung.html") + "\r\nNo program for HTML files could be started.",
       "Error during program execution"},
      {3, "Le rapport a été écrit dans\r\n" + File("Messung.html") +
              "\r\nAucun programme pour les fichiers HTML n´a pu être démarré.",
       "Erreur pendant l´exécution du programme"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    boxes_.clear();
    ShowReport(nullptr, c.language, last, Recorder(2, 31));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, c.text);
    EXPECT_EQ(boxes_[0].caption, c.caption);
    EXPECT_EQ(boxes_[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The report is there all the same.
    EXPECT_TRUE(uGlobal::FileExists(File("Messung.html")));
  }
  boxes_.clear();
  ShowReport(nullptr, 0, last, Recorder(2, 31));  // a language without texts shows no box
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ReportCommand, AReportThatCannotBeWrittenStartsNothing) {
  LastDump last = Converted();
  last.tablesName = File("gone") + "\\Messung.txt";
  EXPECT_THROW(ShowReport(nullptr, 1, last, Recorder(42, 42)), uGlobal::EInOutError);
  EXPECT_TRUE(starts_.empty());
  EXPECT_TRUE(opens_.empty());
}

// ---- the real shell and the stand-in browser ---------------------------------------------------

// The stand-in reader of the manual's tests, here as the browser, beside the tables.
class RealBrowser : public ReportCommand {
 protected:
  void SetUp() override {
    ReportCommand::SetUp();
    browser_ = File("Zr Browser.exe");
    ASSERT_TRUE(stub_.Place(fs::path(Widen(browser_)), fs::path(Widen(File("record.txt")))));
  }
  // The record of the browser once it has run; empty when it did not.
  std::string WaitForRecord() { return stub_.WaitForRecord(); }

  std::string browser_;
  zrtest::StubReader stub_;
};

TEST_F(RealBrowser, StartedWithTheReportsPath) {
  RegisterBrowser("\"" + browser_ + "\" \"%1\"");
  ShowReport(nullptr, 1, Converted());
  EXPECT_EQ(WaitForRecord(), "folder=" + tables_ + "\narg=" + File("Messung.html") + "\n");
}

TEST_F(RealBrowser, ABrowserRegisteredWithParametersOpensItThroughTheShell) {
  // As browsers register themselves today: the cleaned command keeps "--single-argument" and
  // cannot be started; the shell's own use of the association can.
  RegisterBrowser("\"" + browser_ + "\" --single-argument \"%1\"");
  ShowReport(nullptr, 1, Converted());
  const std::string record = WaitForRecord();
  // The browser takes everything behind --single-argument as the one file, blanks and all;
  // how the shell quotes it on the way is the shell's business.
  std::string line;
  for (std::size_t at = record.find("arg="); at != std::string::npos; at = record.find("arg=", at + 4)) {
    line += (line.empty() ? "" : " ") + record.substr(at + 4, record.find('\n', at) - at - 4);
  }
  EXPECT_EQ(line.find("--single-argument"), 0u) << record;
  EXPECT_NE(line.find(File("Messung.html")), std::string::npos) << record;
}

TEST_F(RealBrowser, TheWindowsCommandAfterAConversion) {
  RegisterBrowser("\"" + browser_ + "\" \"%1\"");
  RegDeleteTreeW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU");
  window_ = std::make_unique<TMainFrm>(GetModuleHandleW(nullptr));
  window_->Show(SW_SHOWNOACTIVATE);
  // The window loaded the defaults; the tables are to be written with these.
  window_->SettingsInUse.fieldSeparator = ";";
  window_->SettingsInUse.decimalChar = ",";
  uGlobal::ParseDecimalsText("1", window_->SettingsInUse.decimalsDevice);
  const auto grayed = [&] {
    return (GetMenuState(window_->Datenlogger1, kIdBerichtanzeigen1, MF_BYCOMMAND) & MF_GRAYED) != 0;
  };
  EXPECT_TRUE(grayed());
  zrtest::WriteFileBytes(fs::path(Widen(StoredDumpPath())), dump_);
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("Mai 2024.txt"), 2}; };
  SendMessageW(window_->Handle(), WM_COMMAND, kIdBINDateiwandeln1, 0);
  ASSERT_TRUE(window_->LastDumpKept().has_value());
  EXPECT_FALSE(grayed());

  SendMessageW(window_->Handle(), WM_COMMAND, kIdBerichtanzeigen1, 0);
  EXPECT_EQ(WaitForRecord(), "folder=" + tables_ + "\narg=" + File("Mai 2024.html") + "\n");
  const std::string page = zrtest::ReadFileBytes(fs::path(Widen(File("Mai 2024.html"))));
  EXPECT_NE(page.find("<title>Bericht: Mai 2024 – Vazorevuviz OV</title>"), std::string::npos);
  EXPECT_NE(page.find(File("Mai 2024000.CSV")), std::string::npos);
  // The decimal sign of German (the row at the limit is a sensor fault, left out of the
  // figures), and the row after midnight on the next day.
  EXPECT_NE(page.find("<td class=\"zr-num\">21,5</td><td class=\"zr-num\">21,5</td>"), std::string::npos);
  EXPECT_NE(page.find("<td>Tag 1, 23:50</td><td>Tag 2, 00:10</td>"), std::string::npos);
  window_.reset();
  RegDeleteTreeW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU");
}

// What the window keeps for the report after jobs that are not done: the dump they leave
// when its header was checked, and nothing of an older dump file that a readout did not
// touch.
TEST_F(ReportCommand, TheWindowKeepsOnlyTheDumpOfItsJob) {
  RegDeleteTreeW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU");
  window_ = std::make_unique<TMainFrm>(GetModuleHandleW(nullptr));
  window_->Show(SW_SHOWNOACTIVATE);
  const auto grayed = [&] {
    return (GetMenuState(window_->Datenlogger1, kIdBerichtanzeigen1, MF_BYCOMMAND) & MF_GRAYED) != 0;
  };
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("Messung.txt"), 1}; };

  // An older dump lies in the archive; the port cannot be opened, so nothing came.
  zrtest::WriteFileBytes(fs::path(Widen(StoredDumpPath())), dump_);
  window_->SettingsInUse.comPortNr = 250;
  window_->Auslesen1Click();
  EXPECT_FALSE(window_->LastDumpKept().has_value());
  EXPECT_TRUE(grayed());

  // A dump whose header is not accepted stays, and its report tells why.
  Bytes rejected = dump_;
  rejected[0] = 0;
  zrtest::WriteFileBytes(fs::path(Widen(StoredDumpPath())), rejected);
  SendMessageW(window_->Handle(), WM_COMMAND, kIdBINDateiwandeln1, 0);
  ASSERT_TRUE(window_->LastDumpKept().has_value());
  EXPECT_FALSE(grayed());
  const LastDump& kept = *window_->LastDumpKept();
  EXPECT_EQ(kept.report.dump.sha256, uGlobal::Sha256::HexOf(rejected.data(), rejected.size()));
  EXPECT_EQ(kept.report.dump.description.verdict, uZRControl::HeaderVerdict::kByte0Zero);
  EXPECT_TRUE(kept.report.tables.empty());
  // An entry without its sidecar: the report names the file it shows, and no time.
  EXPECT_FALSE(kept.report.origin.receivedAt.has_value());
  EXPECT_EQ(kept.report.origin.source, StoredDumpPath());
  const std::string path = ShowReport(nullptr, 1, kept, Recorder(42, 42));
  const std::string page = zrtest::ReadFileBytes(fs::path(Widen(path)));
  EXPECT_NE(page.find("<td id=\"zr-verdict\">nicht angenommen: Kopfbyte 0 ist 0</td>"), std::string::npos);

  // A dump cut inside its second record: the table of the first is the report's.
  Bytes cut = dump_;
  cut.resize(cut.size() - 2);
  zrtest::WriteFileBytes(fs::path(Widen(StoredDumpPath())), cut);
  SendMessageW(window_->Handle(), WM_COMMAND, kIdBINDateiwandeln1, 0);
  ASSERT_TRUE(window_->LastDumpKept().has_value());
  EXPECT_EQ(window_->LastDumpKept()->report.dump.size, cut.size());
  EXPECT_EQ(window_->LastDumpKept()->report.tables, std::vector<std::string>{File("Messung000.TXT")});
  window_.reset();
  RegDeleteTreeW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU");
}

// A readout over the COM port pair of ./run (COM5 the window's end, COM6 the logger's).
TEST_F(RealBrowser, AfterAReadoutTheReportNamesThePortAndTheTime) {
  auto logger = uZRControl::OpenSerialDevice("COM6");
  if (!logger || !uZRControl::OpenSerialDevice("COM5")) {
    GTEST_SKIP() << "COM5 and COM6 are not linked to a serial pair: ./run test links them";
  }
  logger->Configure(9600);
  RegisterBrowser("\"" + browser_ + "\" \"%1\"");
  RegDeleteTreeW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU");
  window_ = std::make_unique<TMainFrm>(GetModuleHandleW(nullptr));
  window_->Show(SW_SHOWNOACTIVATE);
  window_->SettingsInUse.comPortNr = 5;
  window_->SettingsInUse.baudRate = 9600;
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("Messung.txt"), 1}; };
  // The logger sends once the window shows that it is ready, as a user would start it.
  std::thread sender([&] {
    const std::wstring ready = L"PC ist jetzt empfangsbereit... Abbruch \u00fcber ESC-Taste...";
    zrtest::WaitUntil([&] {
      wchar_t text[256] = {};
      SendMessageTimeoutW(window_->Memo1, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 1000, nullptr);
      return ready == text;
    });
    logger->Write(dump_.data(), static_cast<uint32_t>(dump_.size()));
  });
  window_->Auslesen1Click();
  sender.join();

  ASSERT_TRUE(window_->LastDumpKept().has_value());
  const uZRControl::DumpOrigin& origin = window_->LastDumpKept()->report.origin;
  EXPECT_EQ(origin.source, "COM5, 9600 Baud");
  ASSERT_TRUE(origin.receivedAt.has_value());
  EXPECT_TRUE(std::regex_match(*origin.receivedAt, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d")))
      << *origin.receivedAt;
  // The time is the archive's: when the dump was stored.
  const std::vector<uZRControl::ArchiveEntry> archived = uZRControl::ListArchive(uZRControl::ArchiveFolder());
  ASSERT_EQ(archived.size(), 1u);
  EXPECT_EQ(origin.receivedAt, uZRControl::LocalTimeOfUtcText(uZRControl::LoadSidecar(archived[0]).time));
  SendMessageW(window_->Handle(), WM_COMMAND, kIdBerichtanzeigen1, 0);
  EXPECT_EQ(WaitForRecord(), "folder=" + tables_ + "\narg=" + File("Messung.html") + "\n");
  const std::string page = zrtest::ReadFileBytes(fs::path(Widen(File("Messung.html"))));
  EXPECT_NE(page.find("<td id=\"zr-source\">COM5, 9600 Baud</td>"), std::string::npos);
  EXPECT_TRUE(std::regex_match(origin.zone, std::regex("UTC[+-]\\d\\d:\\d\\d"))) << origin.zone;
  EXPECT_NE(page.find("<td id=\"zr-received\">" + *origin.receivedAt + " (" + origin.zone + ")</td>"), std::string::npos);
  window_.reset();
  RegDeleteTreeW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU");
}

// The archive's overview: written into the archive's folder with a report beside each dump
// that had none, each linked, and opened as a report is; where nothing shows it, a box says
// where it lies.
TEST_F(ReportCommand, TheArchivesOverviewIsWrittenAndOpened) {
  RegisterBrowser("\"C:\\Program Files\\Zr Browser\\browser.exe\" \"%1\"");
  // Two dumps of earlier readouts.
  zrtest::WriteFileBytes(fs::path(Widen(File("a.dat"))), dump_);
  uZRControl::ArchiveSidecar sidecar;
  sidecar.port = "COM3";
  sidecar.baud = 9600;
  uZRControl::StoreInArchive(uZRControl::ArchiveFolder(), File("a.dat"), sidecar, 0);
  uZRControl::StoreInArchive(uZRControl::ArchiveFolder(), File("a.dat"), sidecar, 0);
  const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive(uZRControl::ArchiveFolder());
  ASSERT_EQ(entries.size(), 2u);
  const std::string path = ShowArchiveOverview(nullptr, 1, uZRControl::ProcessTableSettings(), Recorder(42, 42));
  EXPECT_EQ(path, uZRControl::ArchiveOverviewPath());
  ASSERT_EQ(starts_.size(), 1u);
  EXPECT_EQ(starts_[0].parameters, "\"" + path + "\"");
  const std::string page = zrtest::ReadFileBytes(fs::path(Widen(path)));
  for (const uZRControl::ArchiveEntry& entry : entries) {
    SCOPED_TRACE(entry.name);
    const std::string report = uZRControl::ReportPathBesideDump(entry.dumpFile);
    EXPECT_TRUE(uGlobal::FileExists(report)) << "written on demand";
    EXPECT_NE(page.find(entry.name), std::string::npos);
    EXPECT_NE(page.find(uGlobal::FileNamePart(report)), std::string::npos) << "linked";
  }

  const struct {
    int32_t language;
    std::string text;
  } cases[] = {
      {1, "Die Übersicht des Archivs liegt in\r\n" + path +
              "\r\nKein Programm zum Anzeigen von HTML-Dateien konnte gestartet werden."},
      {2, "The archive's overview was written to\r\n" + path + "\r\nNo program for HTML files could be started."},
      {3, "La vue d'ensemble de l'archive a été écrite dans\r\n" + path +
              "\r\nAucun programme pour les fichiers HTML n´a pu être démarré."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    boxes_.clear();
    ShowArchiveOverview(nullptr, c.language, uZRControl::ProcessTableSettings(), Recorder(2, 31));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, c.text);
  }
}

TEST_F(ReportCommand, MenuTextsByLanguage) {
  const struct {
    int32_t language;
    const char* text;
    const char* archive;
    const char* summary;
  } cases[] = {{1, "&Bericht anzeigen", "A&rchiv anzeigen", "&Zusammenfassung als PDF"},
               {2, "Show re&port", "Show &archive", "&Summary as PDF"},
               {3, "Afficher le &rapport", "Afficher l'&archive", "&Synthèse en PDF"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    window_ = std::make_unique<TMainFrm>(GetModuleHandleW(nullptr));
    window_->Language = c.language;
    window_->FormShow();
    wchar_t text[64] = {};
    GetMenuStringW(window_->Datenlogger1, kIdBerichtanzeigen1, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(Narrow(text), c.text);
    GetMenuStringW(window_->Datenlogger1, kIdArchivanzeigen1, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(Narrow(text), c.archive);
    GetMenuStringW(window_->Datenlogger1, kIdZusammenfassungPdf1, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(Narrow(text), c.summary);
    // Offered once a job has left a dump, as the report is.
    EXPECT_NE(GetMenuState(window_->Datenlogger1, kIdZusammenfassungPdf1, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // Offered from the start: the archive holds the dumps of earlier runs.
    EXPECT_EQ(GetMenuState(window_->Datenlogger1, kIdArchivanzeigen1, MF_BYCOMMAND) & MF_GRAYED, 0u);
  }
  window_.reset();
  ApplicationTitle = "Vazorevuviz OV";
  RegDeleteTreeW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU");
}

}  // namespace
