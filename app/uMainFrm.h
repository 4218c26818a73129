// uMainFrm: the main window of the readout program (TMainFrm), a native Win32 window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "report_command.h"
#include "uGlobal.h"
#include "uZRControl.h"

// Command identifiers of the menu items. They stay clear of IDOK and IDCANCEL.
enum : UINT {
  kIdAuslesen1 = 101,
  kIdBeenden1 = 102,
  kIdBedienungsanleitung1 = 103,
  kIdBINDateiwandeln1 = 104,
  kIdEinstellungen1 = 105,
  kIdGespeichertenAbzug1 = 106,
  kIdBerichtanzeigen1 = 107,
  kIdArchivanzeigen1 = 108,
  kIdZusammenfassungPdf1 = 109,
};

// The application's title: the caption of the standard error box. "Vazorevuviz OV" from the
// start; FormShow replaces it for English and French.
extern std::string ApplicationTitle;

// The standard error box: the error's text with a full stop added when its last character
// sorts after ".", ApplicationTitle as caption, OK button and error icon; modal to owner
// (may be null). An explanation, when given, stands below the text, after an empty line.
// Returns when the user has closed it.
void ShowErrorBox(HWND owner, const std::exception& error, const std::string& explanation = {});

// What the save dialog is asked to show (texts UTF-8).
struct SaveDialogRequest {
  std::string title;
  int32_t filterIndex = 1;      // 1 TXT, 2 CSV, 3 the workbook
  std::string workbookType;     // the third file type's text in the window's language
  std::string fileName;         // offered name: the one confirmed last in this run, else empty
  std::string initialFolder;    // folder of the stored LastFile on the first dialog, else empty
};

// What the user answered in the save dialog.
struct SaveDialogAnswer {
  bool confirmed = false;       // false: cancelled
  std::string fileName;         // full path as confirmed (UTF-8)
  int32_t filterIndex = 1;      // file type shown when confirmed: 1, 2 or 3
};

// The window's file save dialog: file types TXT (1) and CSV (2), no default extension, no
// overwrite question, read-only box hidden, resizable. Keeps the file name and the file type
// confirmed last in this run.
struct TSaveDialog {
  std::string Title = "Zuzazodaten speichern unter";
  int32_t FilterIndex = 1;
  std::string FileName;         // confirmed last in this run; empty before
  std::string InitialFolder;    // offered when FileName is still empty
};

class TMainFrm : public uGlobal::MainFrame {
 public:
  // Builds the window and all its controls (not yet visible), makes it uGlobal::MainFrm and
  // runs FormCreate; an error there is shown in the error box and the window is built all
  // the same. instance holds the icon resource (a missing icon falls back to the system's).
  explicit TMainFrm(HINSTANCE instance);
  // Destroys the window if it still exists (FormDestroy runs) and clears uGlobal::MainFrm.
  ~TMainFrm() override;
  TMainFrm(const TMainFrm&) = delete;
  TMainFrm& operator=(const TMainFrm&) = delete;

  HWND Handle() const { return hwnd_; }
  // Runs FormShow, then shows the window with the ShowWindow command cmdShow.
  void Show(int cmdShow);
  // The message loop: handles messages until the window is gone or the application was told
  // to end; destroys the window if it still exists. Returns the exit code.
  int Run();
  // True from a close request met while a job ran until the window is destroyed after it.
  bool ClosePending() const { return closePending_; }
  // True while a job command runs.
  bool JobRunning() const { return jobDepth_ > 0; }

  // ---- the main frame's services ----
  // ShowStatus: Memo1 holds this one line, shown from its start; while a close request waits
  // for the running job, a second line below it says that the program ends after the job.
  void SetStatusLine(const std::string& text) override;
  // The reception's progress line for the count it is told, in the status box; once the
  // header has announced the dump's size, the progress bar Progress1 shows the share received
  // and Label6 the percentage and the time left. Both go when the job ends.
  void SetProgress(uint32_t bytes, uint32_t announced) override;
  // Handles every waiting message of the thread as the message loop would (key preview
  // first), then returns. A WM_QUIT met is noted; Run ends as soon as control returns to it.
  void ProcessPendingMessages() override;
  void WaitForMessages(uint32_t timeoutMs) override;
  // Also ends when the event portWait is set.
  void WaitForMessagesOrPort(uint32_t timeoutMs, intptr_t portWait) override;
  // While a message that ProcessPendingMessages dispatches is being handled (a menu, a box,
  // a move or a resize included), a timer of the window runs task every intervalMs.
  void SetBackgroundTask(std::function<void()> task, uint32_t intervalMs) override;

  // ---- controls, named as in the form ----
  HWND Label1 = nullptr, Label2 = nullptr, Label3 = nullptr, Label4 = nullptr, Label5 = nullptr;
  HWND Image1 = nullptr, GroupBox2 = nullptr, Memo1 = nullptr;
  // The reception's progress bar (range 0 to the announced size, position the bytes received)
  // and its percentage and time left, below the status box; hidden outside a reception.
  HWND Progress1 = nullptr, Label6 = nullptr;
  HWND ComboBox1 = nullptr;  // port list: COM1 to COM4, the ports present and the one in use
  HWND ComboBox2 = nullptr;  // speed list, never visible
  HMENU MainMenu1 = nullptr;
  HMENU Datei1 = nullptr, Datenlogger1 = nullptr, Info1 = nullptr;  // Datenlogger1 holds Berichtanzeigen1
  HMENU Debug1 = nullptr;    // never on the menu bar; BINDateiwandeln1 lives in it
  TSaveDialog SaveDialog;
  // The window's settings: loaded from the store by FormCreate, written back by FormDestroy.
  // The port and speed lists, the settings dialog and the save dialog change them; each job
  // is built from them.
  uGlobal::Settings SettingsInUse;

  // Test seam: when set, the save dialog calls this instead of showing GetSaveFileNameW, and
  // takes its answer as the user's (a confirmed answer becomes the dialog's file name and
  // file type, as a confirmed real dialog would). Tests answer the dialog without a user.
  std::function<SaveDialogAnswer(const SaveDialogRequest&)> SaveDialogHook;
  // Replaces the open dialog of "Gespeicherten Abzug umwandeln" (tests): given the archive
  // folder, returns the chosen dump, or "" for a cancelled dialog.
  std::function<std::string(const std::string& folder)> OpenDumpDialogHook;

  // ---- handlers ----
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void FormKeyDown(uint16_t key);
  void FormPaint();
  void Memo1KeyDown();
  void Memo1MouseDown();
  void ComboBox1Change();
  void ComboBox2Change();
  void Auslesen1Click();
  void Beenden1Click();
  void Bedienungsanleitung1Click();
  void BINDateiwandeln1Click();
  // "Einstellungen…": the settings dialog; what the user confirms is in use at once, is
  // written to the settings store at once, and a new language changes the window's texts.
  // Does nothing while a job runs.
  void Einstellungen1Click();
  // "Gespeicherten Abzug umwandeln…": an open dialog in the archive folder, then the stored-dump
  // job on the chosen dump with the current settings, the output name asked as "&Auslesen" does.
  void GespeichertenAbzug1Click();
  // Writes the report of the last job's dump beside its tables and opens it (report_command.h).
  void Berichtanzeigen1Click();
  void ZusammenfassungPdf1Click();
  // Writes the archive's overview (with the reports that are missing) and opens it.
  void Archivanzeigen1Click();
  void LockControls();
  void UnlockControls();
  // Fills the port list anew from the ports present now and selects the port in use.
  void RefreshPortList();

  // Shows the save dialog; true when the user confirmed it, and then SaveDialog holds the
  // confirmed file name and file type.
  bool ExecuteSaveDialog();

  // The dump of the last job that left one, kept for the report; none before.
  const std::optional<LastDump>& LastDumpKept() const { return lastDump_; }

 private:
  // A job as the commands run it; the window shows what it does through the status lines,
  // and keeps what the report needs of its result.
  using Job = std::function<uZRControl::JobResult(const uZRControl::JobContext&)>;
  // checkFolderFirst: the chosen name's folder is checked before the job runs (the readout,
  // whose wait for the logger may take half an hour); a folder that cannot take the tables is
  // told in the status box and the job does not run.
  void RunJobCommand(const char* titleEnglish, const char* titleFrench, Job job, bool checkFolderFirst = false);
  // Keeps the dump that a job took (job.dumpFile; none when empty) for the report, with the
  // records and tables written from it under tables, and offers the report command.
  void KeepLastDump(const uZRControl::JobResult& job, const uZRControl::TableRequest& tables);
  // Shows status in the window's language, and keeps it to tell again when the language
  // changes (until another line replaces it).
  void Tell(std::function<std::string(int32_t language)> status);

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK Memo1Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR refData);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void Command(UINT id, UINT code, HWND control);
  void Close();
  // Handles one message of the loop: key preview, then translate and dispatch.
  void DispatchOne(MSG& msg);
  // Runs a handler; an error it raises goes to the standard error box.
  template <typename F>
  void Guarded(F&& handler);
  HWND ErrorBoxOwner() const;

  // Sets the window's texts, the application title and the save dialog's German title for
  // language 1 to 3; nothing for any other value.
  void ApplyLanguage(int32_t language);
  void CreateControls();
  void CreateMenus();
  void ApplyDpi(UINT dpi);
  // Places the controls for the window's size, DPI and texts: labels as wide as their text,
  // moved only where they would overlap, the window widened where a text would be cut, the
  // status box filling its group box.
  void Layout();
  // Label2 names the speed in use, in language; then the layout and a whole redraw.
  void ShowSpeed(int32_t language);
  // The status box gets a scroll bar when its text is longer than the box, none otherwise; the
  // lines in view stay.
  void FitStatusScrollBar();
  // Hides the progress bar and its text and forgets the reception's start.
  void EndProgress();
  // Where a new window of that outer size goes: (x, y) moved into the screen's work area, or
  // below and to the right of it as long as another of the program's windows stands there.
  static POINT StartPosition(HWND self, int x, int y, SIZE size);
  int Scale(int pixels) const;

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  UINT dpi_ = 96;
  int neededWidth_ = 0;  // client width that the texts need, in pixels; 0 before the first layout
  bool inLayout_ = false;
  HFONT formFont_ = nullptr, boldFont_ = nullptr, smallFont_ = nullptr;
  HICON icon_ = nullptr;
  bool ownsIcon_ = false;
  HWND focus_ = nullptr;  // control that had the focus when the window was deactivated
  int jobDepth_ = 0;
  bool closePending_ = false;
  std::string statusLine_;  // the line ShowStatus gave last
  std::function<std::string(int32_t language)> retell_;  // statusLine_ in any language; empty: none
  // The reception's progress: shown once the size is announced; the first count and its tick
  // are where the rate for the time left is measured from.
  bool progressShown_ = false;
  uint32_t progressBytes_ = 0;  // the latest count of this job's reception; 0 before any byte
  uint32_t firstBytes_ = 0;
  uint64_t firstTick_ = 0;
  bool quitPending_ = false;
  int exitCode_ = 0;
  bool inRunLoop_ = false;
  bool savedOnDestroy_ = false;
  std::function<void()> backgroundTask_;
  uint32_t backgroundMs_ = 0;
  bool inBackgroundTask_ = false;
  std::optional<LastDump> lastDump_;
};
