// The main window of the readout program: its controls, menus, save dialog, handlers and job commands.
#include "uMainFrm.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dbt.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "dump_archive.h"
#include "manual_command.h"
#include "output_folder.h"
#include "resource.h"
#include "serial_port.h"
#include "settings_check.h"
#include "settings_dialog.h"
#include "uZRControl.h"
#include "win32_text.h"

using uGlobal::Narrow;
using uGlobal::Widen;

std::string ApplicationTitle = "Vazorevuviz OV";

void ShowErrorBox(HWND owner, const std::exception& error, const std::string& explanation) {
  std::string text = uGlobal::ErrorBoxText(error.what());
  if (!explanation.empty()) text += "\n\n" + explanation;
  MessageBoxW(owner, Widen(text).c_str(), Widen(ApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
}

namespace {

constexpr wchar_t kWindowClass[] = L"TMainFrm";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;
constexpr UINT_PTR kMemo1Subclass = 1;
constexpr UINT_PTR kBackgroundTimer = 1;

enum : int { kIdComboBox1 = 201, kIdComboBox2 = 202, kIdMemo1 = 203 };

// The layout as designed at 96 dpi, in client pixels.
constexpr int kClientWidth = 307, kClientHeight = 189;
constexpr int kMinWidth = 315, kMinHeight = 235;  // outer size
constexpr int kLeft = 263, kTop = 188;
constexpr int kGroupBoxHeight = 94;
constexpr int kComboListHeight = 5 * 13 + 4;  // the dropped list shows all five speeds

// Label5's notice in the window's language, naming the menus as that language shows them.
constexpr uGlobal::Texts kNotice{"COM-Port wählen, dann Datei > Datenlogger > Auslesen",
                                 "Choose the COM port, then File > Data logger > Readout",
                                 "Choisir le port COM, puis Fichier > Data logger > Lecture"};
// Label2: the speed in use (the stored texts where it is 9600).
constexpr uGlobal::Texts kSpeedLabel{"Übertragungsrate %s Baud", "Transfer rate %s baud", "Transfert rate %s baud"};

// Space kept between a label and what stands beside it, and the designed margins of the
// status box inside its group box (at 96 dpi).
constexpr int kGap = 8;
constexpr int kColumnGap = 4;  // between the title and the port's column, as designed (139 to 144)
constexpr int kMemoLeft = 16, kMemoTop = 24, kMemoRight = 26, kMemoBottom = 13;

// The metrics of font as window's device context draws it (window nullptr: the screen's).
TEXTMETRICW FontMetrics(HWND window, HFONT font) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return metrics;
}

// The DPI calls of Windows 10 are looked up at run time, so the program still starts on
// older Windows, where every window has the system's DPI.
template <typename F>
F User32Function(const char* name) {
  FARPROC proc = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
  return reinterpret_cast<F>(reinterpret_cast<void*>(proc));
}

UINT WindowDpi(HWND hwnd) {
  using Fn = UINT(WINAPI*)(HWND);
  static const Fn getDpiForWindow = User32Function<Fn>("GetDpiForWindow");
  if (getDpiForWindow && hwnd) {
    const UINT dpi = getDpiForWindow(hwnd);
    if (dpi) return dpi;
  }
  HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// The outer size of a window whose client area is width x height, with the menu bar.
SIZE OuterSize(int width, int height, UINT dpi) {
  using Fn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const Fn adjustForDpi = User32Function<Fn>("AdjustWindowRectExForDpi");
  RECT r{0, 0, width, height};
  if (!adjustForDpi || !adjustForDpi(&r, kWindowStyle, TRUE, kWindowExStyle, dpi)) {
    AdjustWindowRectEx(&r, kWindowStyle, TRUE, kWindowExStyle);
  }
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void SetText(HWND control, const std::string& utf8) { SetWindowTextW(control, Widen(utf8).c_str()); }

// The width of utf8 as control draws it in its font, on one line.
int TextWidth(HWND control, const std::string& utf8) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  const std::wstring text = Widen(utf8);
  RECT drawn{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &drawn, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return drawn.right - drawn.left;
}

// The progress bar's text: the share of the announced size received, and the time left
// once the rate is known (secondsLeft < 0: not yet).
constexpr uGlobal::Texts kShareReceived{"%s %", "%s %", "%s %"};
constexpr uGlobal::Texts kTimeLeft{"%s – noch %s", "%s – %s left", "%s – encore %s"};

std::string ProgressText(int32_t language, uint32_t percent, int64_t secondsLeft) {
  const char* share = uGlobal::ByLanguage(language, kShareReceived);
  const char* left = uGlobal::ByLanguage(language, kTimeLeft);
  if (!share || !left) return {};
  const std::string shown = uGlobal::Filled(share, {std::to_string(percent)});
  if (secondsLeft < 0) return shown;
  auto two = [](int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  std::string time;
  if (secondsLeft < 60) {
    time = std::to_string(secondsLeft) + " s";
  } else if (secondsLeft < 3600) {
    time = std::to_string(secondsLeft / 60) + " min " + two(secondsLeft % 60) + " s";
  } else {
    time = std::to_string(secondsLeft / 3600) + " h " + two(secondsLeft / 60 % 60) + " min";
  }
  return uGlobal::Filled(left, {shown, time});
}

// The scroll command of the status box for a key that reads it; -1 for any other key.
int StatusScrollCommand(WPARAM key) {
  switch (key) {
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_UP: return SB_LINEUP;
    case VK_DOWN: return SB_LINEDOWN;
    default: return -1;
  }
}

bool ControlHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// Asks before a workbook replaces a file: the tables never write the chosen name itself, the
// workbook does. The dialog's file type can change while it is open; the question follows it.
void AskBeforeReplacingFor(OPENFILENAMEW& ofn) {
  if (ofn.nFilterIndex == 3) {
    ofn.Flags |= OFN_OVERWRITEPROMPT;
  } else {
    ofn.Flags &= ~static_cast<DWORD>(OFN_OVERWRITEPROMPT);
  }
}

UINT_PTR CALLBACK SaveDialogHookProc(HWND, UINT msg, WPARAM, LPARAM lParam) {
  if (msg == WM_NOTIFY) {
    const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
    if ((notify->hdr.code == CDN_TYPECHANGE || notify->hdr.code == CDN_INITDONE) && notify->lpOFN) {
      AskBeforeReplacingFor(*notify->lpOFN);
    }
  }
  return 0;
}

std::string GetText(HWND control) {
  const int n = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  GetWindowTextW(control, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(n));
  return Narrow(text);
}

// Replaces the caption of a menu item, keeping its submenu.
void SetMenuText(HMENU menu, UINT item, bool byPosition, const std::string& utf8) {
  std::wstring text = Widen(utf8);
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = text.data();
  SetMenuItemInfoW(menu, item, byPosition ? TRUE : FALSE, &info);
}

// The text of the item selected in a list; empty when none is selected.
std::string SelectedText(HWND combo) {
  const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return {};
  const LRESULT n = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (n == CB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(n));
  return Narrow(text);
}

// Selects the item whose whole text equals text without regard to case (the list's exact
// search ignores case); no item is selected when none matches.
void SelectItem(HWND combo, const std::string& text) {
  const std::wstring wide = Widen(text);
  const LRESULT index = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(wide.c_str()));
  SendMessageW(combo, CB_SETCURSEL, index == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(index), 0);
}

void ResetList(HWND combo, const std::vector<std::wstring>& items) {
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  SetWindowTextW(combo, L"");
  for (const std::wstring& item : items) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

// The items of the port list: COM1 to COM4, every serial port present, and the port in use
// even when it is absent (a USB adapter pulled out), so the list always shows which port
// a readout opens; each once, in number order.
std::vector<std::wstring> PortListItems(int32_t portInUse) {
  std::vector<int32_t> numbers = {1, 2, 3, 4};
  for (const uZRControl::PortInfo& port : uZRControl::ListSerialPorts()) {
    if (const auto name = uZRControl::ParsePortName(port.device); name && name->number > 0) {
      numbers.push_back(name->number);
    }
  }
  if (portInUse > 0) numbers.push_back(portInUse);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  std::vector<std::wstring> items;
  for (const int32_t n : numbers) items.push_back(L"COM" + std::to_wstring(n));
  return items;
}

// The start's word on stored settings that could not be used: the lead in the window's
// language, then each setting with the system's German error text.
constexpr uGlobal::Texts kSettingsFaultLead{
    "Fehlerhafte Einstellungen in %s; bis zur Berichtigung gilt an ihrer Stelle der Vorgabewert:",
    "Faulty settings in %s; until they are corrected, their default stands in their place:",
    "Paramètres erronés dans %s ; jusqu'à leur correction, leur valeur par défaut s'applique :"};

std::string SettingsFaultText(int32_t language, const uGlobal::ESettingsError& error) {
  std::string text;
  if (const char* lead = uGlobal::ByLanguage(language, kSettingsFaultLead)) {
    text = uGlobal::Filled(lead, {error.Location()});
  }
  for (const uGlobal::SettingFault& fault : error.Faults()) {
    if (!text.empty()) text += '\n';
    text += uGlobal::SettingKey(*fault.setting) + ": " + fault.message;
  }
  return text;
}

// The save dialog's third file type, the workbook, in the window's language.
constexpr uGlobal::Texts kWorkbookType{"Excel-Arbeitsmappe (*.xlsx)", "Excel workbook (*.xlsx)",
                                       "Classeur Excel (*.xlsx)"};

// A filter index as the save dialog offers it: 1 TXT, 2 CSV, 3 the workbook; any other as 1.
int32_t KnownFilterIndex(int32_t filterIndex) { return filterIndex == 2 || filterIndex == 3 ? filterIndex : 1; }

SaveDialogAnswer ShowSaveFileDialog(HWND owner, const SaveDialogRequest& request) {
  // The two table types keep their stored texts in every language; the workbook's is the
  // window's language's. The list ends with two NULs.
  static constexpr wchar_t kTableTypes[] = L"TXT-format (*.txt)\0*.txt\0Excel-format (*.csv)\0*.csv\0";
  std::wstring filter(kTableTypes, std::size(kTableTypes) - 1);
  filter += Widen(request.workbookType.empty() ? kWorkbookType.de : request.workbookType);
  static constexpr wchar_t kWorkbookPattern[] = L"\0*.xlsx\0";
  filter.append(kWorkbookPattern, std::size(kWorkbookPattern) - 1);
  // Room for long paths; the offered name is cut to fit rather than refused.
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring offered = Widen(request.fileName);
  std::copy_n(offered.begin(), std::min(offered.size(), file.size() - 1), file.begin());
  const std::wstring title = Widen(request.title);
  const std::wstring folder = Widen(request.initialFolder);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = request.filterIndex > 0 ? static_cast<DWORD>(request.filterIndex) : 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrTitle = title.c_str();
  // No default extension; no overwrite question for the tables, which get names of their own,
  // but one for the workbook (the hook follows the type chosen in the dialog).
  // OFN_NOCHANGEDIR keeps the program from holding the chosen folder (or a removable drive) as
  // its working folder.
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_ENABLEHOOK;
  ofn.lpfnHook = &SaveDialogHookProc;
  AskBeforeReplacingFor(ofn);

  SaveDialogAnswer answer;
  if (!GetSaveFileNameW(&ofn)) return answer;  // cancelled, or the dialog could not open
  answer.confirmed = true;
  answer.fileName = Narrow(file.data());
  answer.filterIndex = static_cast<int32_t>(ofn.nFilterIndex);
  return answer;
}

// Shown while a close request waits for the running job.
constexpr uGlobal::Texts kEndsAfterJobNotice{"Das Programm wird beendet, sobald das Auslesen abgeschlossen ist.",
                                             "The program will close as soon as the readout has finished.",
                                             "Le programme se fermera dès la fin de la lecture."};

// The open dialog of "Gespeicherten Abzug umwandeln": a dump of the archive folder; "" when
// cancelled.
std::string ShowOpenDumpDialog(HWND owner, const std::string& folder, int32_t language) {
  static constexpr wchar_t kFilter[] = L"*.dat\0*.dat\0*.*\0*.*\0";
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring initial = Widen(folder);
  const uGlobal::Texts kTitle{"Gespeicherten Abzug wählen", "Choose a stored dump", "Choisir un dump enregistré"};
  const char* titleText = uGlobal::ByLanguage(language, kTitle);
  const std::wstring title = Widen(titleText ? titleText : "");
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = initial.c_str();
  ofn.lpstrTitle = titleText ? title.c_str() : nullptr;
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST;
  if (!GetOpenFileNameW(&ofn)) return {};
  return Narrow(file.data());
}

// The window's texts by language. The German ones are what the controls were built with;
// they are set only when the language changes back to German in the settings dialog.
struct LanguageTexts {
  const char* caption;
  const char* datei1;
  const char* datenlogger1;
  const char* beenden1;
  const char* auslesen1;
  const char* gespeichertenAbzug1;
  const char* label3;
  const char* bedienungsanleitung1;
  const char* title;
  const char* einstellungen1;
  const char* berichtanzeigen1;
  const char* archivanzeigen1;
};

constexpr char kSaveDialogTitle[] = "Zuzazodaten speichern unter";

// The menu item that writes the last dump's summary as a PDF.
constexpr uGlobal::Texts kZusammenfassungPdf1 = {"&Zusammenfassung als PDF", "&Summary as PDF", "&Synthèse en PDF"};

constexpr LanguageTexts kGerman{"Vazorevuviz OV", "&Datei",         "&Datenlogger",
                                "&Beenden",       "&Auslesen",      "&Gespeicherten Abzug umwandeln…",
                                "Vazorevuviz OV", "&Bedienungsanleitung",
                                "Vazorevuviz OV", "&Einstellungen…", "&Bericht anzeigen",
                                "A&rchiv anzeigen"};
constexpr LanguageTexts kEnglish{"Datalogger ZR", "&File",        "&Data logger",  "&Quit",
                                 "&Readout",      "&Convert stored dump…", "Datalogger ZR",
                                 "&Help", "Datalogger ZR", "&Settings…", "Show re&port",
                                 "Show &archive"};
constexpr LanguageTexts kFrench{"Datalogger ZR", "&Fichier",     "&Data logger",  "&Quitter",
                                "&Lecture",      "&Convertir un dump enregistré…", "Datalogger ZR",
                                "&Aide", "Datalogger ZR", "&Paramètres…",
                                "Afficher le &rapport", "Afficher l'&archive"};

// text, then more behind it, with a blank between.
std::string Behind(const std::string& text, const std::string& more) {
  if (more.empty()) return text;
  return text.empty() ? more : text + " " + more;
}

// The status box after a job that ended, in language: what happened and what was written or
// kept; a file taken in part, older tables of the name that the job did not write, and a dump
// the archive could not take behind it; readouts of earlier runs found interrupted before it,
// as they came first.
std::string EndedJobStatus(int32_t language, const uZRControl::JobResult& job) {
  std::string text = uZRControl::JobEndLine(language, job);
  text = Behind(text, uZRControl::TakenInPartLine(language, job));
  text = Behind(text, uZRControl::OlderTablesLine(language, job));
  text = Behind(text, uZRControl::ArchiveWarningLine(language, job));
  return Behind(uZRControl::InterruptedReadoutsLine(language, job.interrupted), text);
}

// The status box after a job that ended with an error (the error box tells the error): an
// output that could not be written, with the tables written; where the dump and the job's
// files stay for another try; as EndedJobStatus for the archive and earlier readouts.
std::string FailedJobStatus(int32_t language, const uZRControl::EJobFailed& failed) {
  const uZRControl::JobResult& job = failed.Job();
  std::string text;
  try {
    failed.Raise();
  } catch (const std::exception& error) {
    text = uZRControl::OutputFailureLine(language, error, job);
  } catch (...) {
  }
  text = Behind(text, uZRControl::KeptAfterErrorLine(language, job));
  text = Behind(text, uZRControl::ArchiveWarningLine(language, job));
  return Behind(uZRControl::InterruptedReadoutsLine(language, job.interrupted), text);
}

}  // namespace

// ---- construction ------------------------------------------------------------------------------

TMainFrm::TMainFrm(HINSTANCE instance) : instance_(instance) {
  static bool registered = false;
  if (!registered) {
    // The progress bar's class.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &TMainFrm::WindowProc;
    wc.hInstance = instance_;
    wc.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(IDI_MAINICON));
    if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    // A resize draws the whole window anew: no piece of the old group box frame stays.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpszClassName = kWindowClass;
    registered = RegisterClassExW(&wc) != 0;
  }
  uGlobal::MainFrm = this;
  CreateWindowExW(kWindowExStyle, kWindowClass, L"Vazorevuviz OV", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  kMinWidth, kMinHeight, nullptr, nullptr, instance_, this);
  if (!hwnd_) throw std::runtime_error("CreateWindowExW failed");
  CreateMenus();
  CreateControls();
  ApplyDpi(WindowDpi(hwnd_));
  const SIZE outer = OuterSize(std::max(Scale(kClientWidth), neededWidth_), Scale(kClientHeight), dpi_);
  const POINT at = StartPosition(hwnd_, Scale(kLeft), Scale(kTop), outer);
  SetWindowPos(hwnd_, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  Guarded([this] { FormCreate(); });
}

TMainFrm::~TMainFrm() {
  if (hwnd_) DestroyWindow(hwnd_);
  if (Debug1) DestroyMenu(Debug1);  // never attached to the window, so not destroyed with it
  if (ownsIcon_ && icon_) DestroyIcon(icon_);
  for (HFONT font : {formFont_, boldFont_, smallFont_}) {
    if (font) DeleteObject(font);
  }
  if (uGlobal::MainFrm == this) uGlobal::MainFrm = nullptr;
}

void TMainFrm::CreateMenus() {
  MainMenu1 = CreateMenu();
  Datei1 = CreatePopupMenu();
  Datenlogger1 = CreatePopupMenu();
  Info1 = CreatePopupMenu();
  Debug1 = CreatePopupMenu();
  // No item has a shortcut key.
  AppendMenuW(Datenlogger1, MF_STRING, kIdAuslesen1, L"&Auslesen");
  AppendMenuW(Datenlogger1, MF_STRING, kIdGespeichertenAbzug1, Widen(kGerman.gespeichertenAbzug1).c_str());
  // Offered once a job has left a dump to report on.
  AppendMenuW(Datenlogger1, MF_STRING | MF_GRAYED, kIdBerichtanzeigen1, Widen(kGerman.berichtanzeigen1).c_str());
  AppendMenuW(Datenlogger1, MF_STRING | MF_GRAYED, kIdZusammenfassungPdf1, Widen(kZusammenfassungPdf1.de).c_str());
  AppendMenuW(Datenlogger1, MF_STRING, kIdArchivanzeigen1, Widen(kGerman.archivanzeigen1).c_str());
  AppendMenuW(Datei1, MF_POPUP, reinterpret_cast<UINT_PTR>(Datenlogger1), L"&Datenlogger");
  AppendMenuW(Datei1, MF_STRING, kIdEinstellungen1, Widen(kGerman.einstellungen1).c_str());
  AppendMenuW(Datei1, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(Datei1, MF_STRING, kIdBeenden1, L"&Beenden");
  AppendMenuW(Info1, MF_STRING, kIdBedienungsanleitung1, L"&Bedienungsanleitung");
  AppendMenuW(Debug1, MF_STRING, kIdBINDateiwandeln1, L"&BIN-Datei wandeln");
  AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(Datei1), L"&Datei");
  AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(Info1), L"&Info");
  // Debug1 stays off the menu bar: a Win32 menu has no hidden items, and it is never shown.
  SetMenu(hwnd_, MainMenu1);
}

void TMainFrm::CreateControls() {
  auto child = [this](const wchar_t* cls, const std::string& text, DWORD style, int id = 0) {
    return CreateWindowExW(0, cls, Widen(text).c_str(), WS_CHILD | style, 0, 0, 0, 0, hwnd_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  };
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
  Label1 = child(L"STATIC", "COM-Port : ", kLabel);
  Label2 = child(L"STATIC", "Übertragungsrate 9600 Baud", kLabel);
  Label4 = child(L"STATIC", "Version 1.20", kLabel);
  Label5 = child(L"STATIC", kNotice.de, kLabel);
  Image1 = child(L"STATIC", "", WS_VISIBLE | SS_OWNERDRAW);
  Label3 = child(L"STATIC", "Vazorevuviz OV", kLabel);
  // The status box lies on the group box as its sibling: a Win32 group box is a button and
  // would take the box's messages as a parent. The group box stays below it.
  GroupBox2 = child(L"BUTTON", " Status ", WS_VISIBLE | BS_GROUPBOX | WS_CLIPSIBLINGS);
  // Built with its scroll bar, so that the box keeps the bar's range and its arrows scroll it;
  // the bar shows only while a text needs it (FitStatusScrollBar). Tab reaches the box, and
  // its keys scroll it.
  Memo1 = child(L"EDIT", "Memo1", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY, kIdMemo1);
  Progress1 = child(PROGRESS_CLASSW, "", PBS_SMOOTH);
  Label6 = child(L"STATIC", "", SS_LEFT | SS_NOPREFIX);
  ComboBox1 = child(L"COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kIdComboBox1);
  ComboBox2 = child(L"COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kIdComboBox2);
  SetWindowPos(GroupBox2, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowSubclass(Memo1, &TMainFrm::Memo1Proc, kMemo1Subclass, reinterpret_cast<DWORD_PTR>(this));
}

int TMainFrm::Scale(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), 96); }

void TMainFrm::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  auto makeFont = [this](const wchar_t* face, int height, int weight, BYTE charset) {
    LOGFONTW lf{};
    lf.lfHeight = -Scale(height);
    lf.lfWeight = weight;
    lf.lfCharSet = charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&lf);
  };
  HFONT oldFonts[] = {formFont_, boldFont_, smallFont_};
  formFont_ = makeFont(L"MS Sans Serif", 11, FW_NORMAL, DEFAULT_CHARSET);
  boldFont_ = makeFont(L"MS Sans Serif", 11, FW_BOLD, DEFAULT_CHARSET);
  // The notice's Small Fonts is a raster font drawn for 96 dpi alone: at a higher DPI it stays
  // at its 96 dpi size, too small to read. Where it has no size of the scaled height, the
  // notice takes the form's face at that height (drawn from a TrueType font at any size).
  smallFont_ = makeFont(L"Small Fonts", 9, FW_NORMAL, ANSI_CHARSET);
  const TEXTMETRICW small = FontMetrics(nullptr, smallFont_);
  if (small.tmHeight - small.tmInternalLeading < Scale(9) - 1) {
    DeleteObject(smallFont_);
    smallFont_ = makeFont(L"MS Sans Serif", 9, FW_NORMAL, DEFAULT_CHARSET);
  }
  for (HWND control : {Label1, Label2, Label4, GroupBox2, Memo1, ComboBox1, ComboBox2, Label6}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(formFont_), FALSE);
  }
  SendMessageW(Label3, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
  SendMessageW(Label5, WM_SETFONT, reinterpret_cast<WPARAM>(smallFont_), FALSE);
  for (HFONT font : oldFonts) {
    if (font) DeleteObject(font);
  }

  if (ownsIcon_ && icon_) DestroyIcon(icon_);
  const int size = Scale(32);
  icon_ = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_MAINICON), IMAGE_ICON, size, size, 0));
  ownsIcon_ = icon_ != nullptr;
  if (!icon_) icon_ = LoadIconW(nullptr, IDI_APPLICATION);
  Layout();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void TMainFrm::Layout() {
  if (!hwnd_ || !Memo1 || inLayout_) return;
  inLayout_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{inLayout_};
  RECT client{};
  GetClientRect(hwnd_, &client);
  int width = client.right - client.left;
  int height = client.bottom - client.top;
  auto place = [](HWND control, int x, int y, int w, int h) {
    SetWindowPos(control, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  // Labels size themselves to their text in their font, as the form's labels do, so that no
  // font and no language cuts it.
  auto extent = [](HWND control) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    const std::wstring text = Widen(GetText(control));
    // Measured as the label draws it (DrawText), which can be wider than the sum of the
    // characters' advances that GetTextExtentPoint32 gives.
    RECT drawn{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &drawn,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS | DT_LEFT);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    size.cx = std::max<LONG>(size.cx, drawn.right - drawn.left);
    size.cy = std::max<LONG>(size.cy, drawn.bottom - drawn.top);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size;
  };
  auto label = [&](HWND control, int x, int y, const SIZE& text, int h) {
    place(control, x, y, text.cx, std::max<int>(text.cy, Scale(h)));
  };
  const SIZE title = extent(Label3), version = extent(Label4), notice = extent(Label5);
  const SIZE port = extent(Label1), speed = extent(Label2);
  place(Image1, Scale(9), Scale(10), Scale(49), Scale(49));
  label(Label3, Scale(48), Scale(11), title, 13);
  label(Label4, Scale(48), Scale(32), version, 13);
  label(Label5, Scale(8), Scale(72), notice, 11);
  // The port's column stays where it was designed unless the title or the version, as wide as
  // their font draws them, would reach into it; the list keeps clear of its label.
  const int column = std::max<int>({Scale(144), Scale(48) + title.cx + Scale(kColumnGap), Scale(48) + version.cx + Scale(kColumnGap)});
  label(Label1, column, Scale(16), port, 13);
  label(Label2, column, Scale(40), speed, 13);
  const int list = std::max<int>(Scale(208) + column - Scale(144), column + port.cx + Scale(4));
  place(ComboBox1, list, Scale(8), Scale(81), Scale(21 + kComboListHeight));
  place(ComboBox2, list, Scale(32), Scale(81), Scale(21 + kComboListHeight));
  // The window is as wide as designed, or as its texts need: never a label cut at its edge.
  neededWidth_ = std::max<int>({Scale(kClientWidth), column + static_cast<int>(speed.cx) + Scale(kGap),
                           list + Scale(81 + 18), Scale(8) + static_cast<int>(notice.cx) + Scale(kGap)});
  if (width < neededWidth_) {
    RECT outer{};
    GetWindowRect(hwnd_, &outer);
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left + neededWidth_ - width, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(hwnd_, &client);
    width = client.right - client.left;
    height = client.bottom - client.top;
  }
  // GroupBox2 stands below the header, where it was designed, and takes the rest of the window,
  // its width and its height; the status box takes the group box's room, less the row of the
  // progress bar while a reception shows it.
  const int groupTop = Scale(kClientHeight - kGroupBoxHeight);
  const int groupHeight = std::max(height - groupTop, Scale(kGroupBoxHeight));
  place(GroupBox2, 0, groupTop, width, groupHeight);
  const int memoLeft = Scale(kMemoLeft), memoTop = groupTop + Scale(kMemoTop);
  const int memoWidth = std::max(width - Scale(kMemoLeft + kMemoRight), 1);
  int memoBottom = groupTop + groupHeight - Scale(kMemoBottom);
  if (progressShown_) {
    // The text keeps the width of its longest form, so that the bar does not shift as it changes.
    const SIZE text = extent(Label6);
    const int textWidth = std::max<int>(text.cx, TextWidth(Label6, ProgressText(Language, 100, 36000 - 1)));
    const int rowHeight = std::max<int>(text.cy, Scale(13));
    const int rowTop = memoBottom - rowHeight;
    place(Label6, memoLeft + std::max(memoWidth - textWidth, 0), rowTop, std::min(textWidth, memoWidth), rowHeight);
    place(Progress1, memoLeft, rowTop + Scale(1), std::max(memoWidth - textWidth - Scale(kGap), 1), rowHeight - Scale(2));
    memoBottom = rowTop - Scale(4);
  }
  place(Memo1, memoLeft, memoTop, memoWidth, std::max(memoBottom - memoTop, 1));
  FitStatusScrollBar();
}

void TMainFrm::FitStatusScrollBar() {
  auto lineHeight = [this] {
    return std::max<int>(FontMetrics(Memo1, reinterpret_cast<HFONT>(SendMessageW(Memo1, WM_GETFONT, 0, 0))).tmHeight, 1);
  };
  auto overflows = [&] {
    RECT area{};
    SendMessageW(Memo1, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const LRESULT lines = SendMessageW(Memo1, EM_GETLINECOUNT, 0, 0);
    return lines * lineHeight() > area.bottom - area.top;
  };
  // Without the bar first: a text that fits without it needs none; with it, the lines wrap
  // narrower, so it is asked again.
  const LRESULT firstLine = SendMessageW(Memo1, EM_GETFIRSTVISIBLELINE, 0, 0);
  ShowScrollBar(Memo1, SB_VERT, FALSE);
  const bool scroll = overflows();
  ShowScrollBar(Memo1, SB_VERT, scroll ? TRUE : FALSE);
  // Rewrapped lines keep the first line that was in view (none before it when all fit).
  const LRESULT nowFirst = SendMessageW(Memo1, EM_GETFIRSTVISIBLELINE, 0, 0);
  if (scroll && nowFirst != firstLine) SendMessageW(Memo1, EM_LINESCROLL, 0, firstLine - nowFirst);
}

POINT TMainFrm::StartPosition(HWND self, int x, int y, SIZE size) {
  // At a high DPI the designed place can lie too low for the window: it is moved up (or left)
  // into the screen's work area rather than run off its edge.
  auto onScreen = [size](int& left, int& top) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{left, top}, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& work = monitor.rcWork;
    left = std::max<int>(work.left, std::min<int>(left, work.right - size.cx));
    top = std::max<int>(work.top, std::min<int>(top, work.bottom - size.cy));
  };
  // Windows puts each new window of a kind below and to the right of the one before, by the
  // height of a caption, so that a second window does not hide the first.
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME);
  onScreen(x, y);
  for (int tries = 0; tries < 32; ++tries) {
    bool taken = false;
    for (HWND other = FindWindowExW(nullptr, nullptr, kWindowClass, nullptr); other && !taken;
         other = FindWindowExW(nullptr, other, kWindowClass, nullptr)) {
      RECT r{};
      if (other != self && IsWindowVisible(other) && GetWindowRect(other, &r) && r.left == x && r.top == y) taken = true;
    }
    if (!taken) break;
    x += step;
    y += step;
    // A window at the screen's edge: the next place from the work area's top left corner on.
    const int wantX = x, wantY = y;
    onScreen(x, y);
    if (x != wantX || y != wantY) {
      x = 0;
      y = 0;
      onScreen(x, y);
    }
  }
  return POINT{x, y};
}

// ---- the message loop ------------------------------------------------------------------------

template <typename F>
void TMainFrm::Guarded(F&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowErrorBox(ErrorBoxOwner(), e);
  }
}

HWND TMainFrm::ErrorBoxOwner() const { return hwnd_ && IsWindowVisible(hwnd_) ? hwnd_ : nullptr; }

void TMainFrm::Show(int cmdShow) {
  Guarded([this] { FormShow(); });
  ShowWindow(hwnd_, cmdShow);
  UpdateWindow(hwnd_);
}

int TMainFrm::Run() {
  inRunLoop_ = true;
  MSG msg;
  while (hwnd_ && !quitPending_) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      exitCode_ = static_cast<int>(msg.wParam);
      break;
    }
    if (got == -1) break;
    DispatchOne(msg);
  }
  inRunLoop_ = false;
  if (hwnd_) DestroyWindow(hwnd_);
  return exitCode_;
}

void TMainFrm::DispatchOne(MSG& msg) {
  // Key preview: the window sees every key of its own and its controls' before the control.
  if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && hwnd_ &&
      (msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd))) {
    Guarded([&] { FormKeyDown(static_cast<uint16_t>(msg.wParam)); });
    if (msg.message == WM_KEYDOWN && hwnd_) {
      // Tab goes from control to control (the port list and the status box).
      if (msg.wParam == VK_TAB && !ControlHeld()) {
        const HWND next = GetNextDlgTabItem(hwnd_, GetFocus(), GetKeyState(VK_SHIFT) < 0);
        if (next) SetFocus(next);
        return;
      }
      // Ctrl with a key that moves through a text scrolls the status box wherever the focus is:
      // the port list would take it to choose another port.
      const int scroll = ControlHeld() ? StatusScrollCommand(msg.wParam) : -1;
      if (scroll >= 0 && msg.hwnd != Memo1) {
        SendMessageW(Memo1, WM_VSCROLL, static_cast<WPARAM>(scroll), 0);
        return;
      }
    }
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void TMainFrm::ProcessPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The application is to end: Run stops once the running command has returned.
      quitPending_ = true;
      exitCode_ = static_cast<int>(msg.wParam);
      continue;
    }
    // A menu, a message box, a move or a resize runs a modal loop inside this dispatch, for
    // as long as the user likes; the timer keeps firing there (modal loops dispatch it), so
    // the background task goes on. Armed only for the dispatch, so that it wakes no wait.
    const bool armed = backgroundTask_ && hwnd_ && SetTimer(hwnd_, kBackgroundTimer, backgroundMs_, nullptr) != 0;
    DispatchOne(msg);
    if (armed && hwnd_) KillTimer(hwnd_, kBackgroundTimer);
  }
  // Closed while the reception still waits for its first byte: nothing would be lost, so the
  // wait ends now, as by Esc, rather than at the time-out. Once bytes came, the readout ends
  // first.
  if (closePending_ && jobDepth_ > 0 && progressBytes_ == 0) LastKey = VK_ESCAPE;
}

void TMainFrm::WaitForMessages(uint32_t timeoutMs) {
  MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void TMainFrm::WaitForMessagesOrPort(uint32_t timeoutMs, intptr_t portWait) {
  if (portWait == -1) return WaitForMessages(timeoutMs);
  const HANDLE port = reinterpret_cast<HANDLE>(portWait);
  MsgWaitForMultipleObjectsEx(1, &port, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void TMainFrm::SetBackgroundTask(std::function<void()> task, uint32_t intervalMs) {
  backgroundTask_ = std::move(task);
  backgroundMs_ = std::max<uint32_t>(intervalMs, USER_TIMER_MINIMUM);
  if (!backgroundTask_ && hwnd_) KillTimer(hwnd_, kBackgroundTimer);
}

LRESULT CALLBACK TMainFrm::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TMainFrm* self = reinterpret_cast<TMainFrm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCCREATE) {
    self = static_cast<TMainFrm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  LRESULT result = 0;
  // An error ends the handler that raised it and goes to the error box; the loop goes on.
  try {
    result = self->HandleMessage(msg, wParam, lParam);
  } catch (const std::exception& e) {
    ShowErrorBox(self->ErrorBoxOwner(), e);
  }
  // A close request met during a job takes effect once the job has returned.
  if (self->closePending_ && self->jobDepth_ == 0 && self->hwnd_) {
    self->closePending_ = false;
    DestroyWindow(self->hwnd_);
  }
  return result;
}

LRESULT TMainFrm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DESTROY:
      FormDestroy();
      return 0;
    case WM_NCDESTROY: {
      HWND hwnd = hwnd_;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd_, &ps);
      EndPaint(hwnd_, &ps);
      FormPaint();
      return 0;
    }
    case WM_SIZE:
      Layout();
      return 0;
    case WM_TIMER:
      if (wParam != kBackgroundTimer) break;
      if (backgroundTask_ && !inBackgroundTask_) {
        inBackgroundTask_ = true;
        // The task keeps its own errors; the flag comes back however it ends.
        struct Reset {
          bool& flag;
          ~Reset() { flag = false; }
        } reset{inBackgroundTask_};
        backgroundTask_();
      }
      return 0;
    case WM_GETMINMAXINFO: {
      // Never smaller than designed: the outer size of the designed client area, and at
      // least the designed outer size.
      const SIZE outer = OuterSize(Scale(kClientWidth), Scale(kClientHeight), dpi_);
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      // As wide as the texts need, too.
      const SIZE needed = OuterSize(neededWidth_, Scale(kClientHeight), dpi_);
      info->ptMinTrackSize.x = std::max<LONG>({outer.cx, needed.cx, Scale(kMinWidth)});
      info->ptMinTrackSize.y = std::max<LONG>(outer.cy, Scale(kMinHeight));
      return 0;
    }
    case WM_DPICHANGED: {
      ApplyDpi(HIWORD(wParam));
      const RECT* r = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->hwndItem != Image1) break;
      // Only the icon's square is drawn: the picture's box overlaps the version label.
      const RECT square{0, 0, Scale(32), Scale(32)};
      FillRect(item->hDC, &square, GetSysColorBrush(COLOR_BTNFACE));
      DrawIconEx(item->hDC, 0, 0, icon_, Scale(32), Scale(32), 0, nullptr, DI_NORMAL);
      return TRUE;
    }
    case WM_DEVICECHANGE: {
      // A serial port came or went (a USB adapter plugged in or pulled out): every top-level
      // window hears of it, and the list follows.
      const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
      if ((wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE) && header &&
          header->dbch_devicetype == DBT_DEVTYP_PORT) {
        RefreshPortList();
      }
      return TRUE;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) focus_ = focus;
        return 0;
      }
      break;
    case WM_SETFOCUS: {
      // Give the focus back to the control that had it, else to the port list.
      for (HWND control : {focus_, ComboBox1}) {
        if (control && IsWindow(control) && IsWindowVisible(control) && IsWindowEnabled(control)) {
          SetFocus(control);
          break;
        }
      }
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK TMainFrm::Memo1Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR refData) {
  auto* self = reinterpret_cast<TMainFrm*>(refData);
  switch (msg) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, IDC_ARROW));
      return TRUE;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, &TMainFrm::Memo1Proc, kMemo1Subclass);
      return DefSubclassProc(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN: {
      // The keys that move through a text scroll the box, which has no caret to move.
      const int scroll = StatusScrollCommand(wParam);
      if (scroll >= 0) {
        DefSubclassProc(hwnd, WM_VSCROLL, static_cast<WPARAM>(scroll), 0);
        self->Memo1KeyDown();
        return 0;
      }
      break;
    }
    default:
      break;
  }
  // The edit control makes its caret while handling these; it is hidden right after.
  const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_KEYDOWN:
      self->Memo1KeyDown();
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      self->Memo1MouseDown();
      break;
    case WM_SETFOCUS:
    case WM_PAINT:
      HideCaret(hwnd);
      break;
    default:
      break;
  }
  return result;
}

void TMainFrm::Command(UINT id, UINT code, HWND control) {
  if (control) {
    if (code == CBN_SELCHANGE && control == ComboBox1) ComboBox1Change();
    if (code == CBN_SELCHANGE && control == ComboBox2) ComboBox2Change();
    return;
  }
  switch (id) {
    case kIdAuslesen1:
      Auslesen1Click();
      break;
    case kIdBeenden1:
      Beenden1Click();
      break;
    case kIdBedienungsanleitung1:
      Bedienungsanleitung1Click();
      break;
    case kIdGespeichertenAbzug1:
      GespeichertenAbzug1Click();
      break;
    case kIdBINDateiwandeln1:
      BINDateiwandeln1Click();
      break;
    case kIdEinstellungen1:
      Einstellungen1Click();
      break;
    case kIdBerichtanzeigen1:
      Berichtanzeigen1Click();
      break;
    case kIdZusammenfassungPdf1:
      ZusammenfassungPdf1Click();
      break;
    case kIdArchivanzeigen1:
      Archivanzeigen1Click();
      break;
    default:
      break;
  }
}

void TMainFrm::Close() {
  if (jobDepth_ > 0) {
    closePending_ = true;
    // The window stays until the job has ended; the user is told so, below the job's line.
    SetStatusLine(statusLine_);
    return;
  }
  DestroyWindow(hwnd_);
}

// ---- the main frame's services -----------------------------------------------------------------

void TMainFrm::SetStatusLine(const std::string& text) {
  statusLine_ = text;
  retell_ = nullptr;
  std::string shown = text;
  // While a close request waits for the job, every line of the job keeps the notice below it.
  if (closePending_) {
    if (const char* notice = uGlobal::ByLanguage(Language, kEndsAfterJobNotice)) {
      shown += shown.empty() ? notice : std::string("\r\n") + notice;
    }
  }
  SetWindowTextW(Memo1, L"");
  SetText(Memo1, shown);
  // Each line is read from its start: what happened comes first, where things stay after it.
  SendMessageW(Memo1, WM_VSCROLL, SB_TOP, 0);
  FitStatusScrollBar();
  SendMessageW(Memo1, WM_VSCROLL, SB_TOP, 0);
  // Shown at once: during the split and the conversion no message is handled.
  UpdateWindow(Memo1);
}

void TMainFrm::SetProgress(uint32_t bytes, uint32_t announced) {
  const std::string line = uZRControl::ProgressLine(Language, bytes);
  if (!line.empty()) SetStatusLine(line);
  const uint64_t now = GetTickCount64();
  if (bytes > 0 && progressBytes_ == 0) {
    firstBytes_ = bytes;
    firstTick_ = now;
  }
  progressBytes_ = bytes;
  if (announced == 0) return;
  const uint32_t received = std::min(bytes, announced);
  // The time left at the rate since the first count, once a second of it has passed.
  int64_t secondsLeft = -1;
  const uint64_t elapsedMs = now - firstTick_;
  if (bytes > firstBytes_ && elapsedMs >= 1000) {
    secondsLeft = static_cast<int64_t>((uint64_t{announced - received} * elapsedMs / (bytes - firstBytes_) + 999) / 1000);
  }
  SendMessageW(Progress1, PBM_SETRANGE32, 0, static_cast<LPARAM>(announced));
  SendMessageW(Progress1, PBM_SETPOS, static_cast<WPARAM>(received), 0);
  SetText(Label6, ProgressText(Language, static_cast<uint32_t>(uint64_t{received} * 100u / announced), secondsLeft));
  if (!progressShown_) {
    progressShown_ = true;
    Layout();
    ShowWindow(Progress1, SW_SHOWNA);
    ShowWindow(Label6, SW_SHOWNA);
  }
  // Drawn at once: the reception handles messages only between its reads.
  UpdateWindow(Progress1);
  UpdateWindow(Label6);
}

void TMainFrm::EndProgress() {
  progressBytes_ = firstBytes_ = 0;
  firstTick_ = 0;
  if (!progressShown_) return;
  progressShown_ = false;
  ShowWindow(Progress1, SW_HIDE);
  ShowWindow(Label6, SW_HIDE);
  SendMessageW(Progress1, PBM_SETPOS, 0, 0);
  Layout();
}

// ---- handlers ----------------------------------------------------------------------------------

void TMainFrm::FormCreate() {
  Language = 1;
  // The lists and the dialog are set up even when the settings fail to load, so the window
  // still offers its ports; the error is shown afterwards.
  std::exception_ptr settingsError;
  try {
    uGlobal::LoadSettings(SettingsInUse);
  } catch (const uGlobal::ESettingsError& e) {
    // Every setting has its value for the run by now; the box names those that took their
    // default in place of what is stored.
    settingsError = std::make_exception_ptr(uGlobal::Error(SettingsFaultText(Language, e)));
  } catch (...) {
    settingsError = std::current_exception();
  }
  // The language chosen in the settings dialog; German where none is stored, or one the
  // window has no texts for.
  if (SettingsInUse.interfaceLanguage >= 1 && SettingsInUse.interfaceLanguage <= 3) {
    Language = SettingsInUse.interfaceLanguage;
  }
  ResetList(ComboBox1, PortListItems(SettingsInUse.comPortNr));
  std::vector<std::wstring> speeds;
  for (const int32_t baud : uGlobal::kBaudRates) speeds.push_back(std::to_wstring(baud));
  ResetList(ComboBox2, speeds);
  // Only 1 (TXT), 2 (CSV) and 3 (the workbook) make something; any other stored index would
  // have a job write nothing, so it is taken as 1, as the command-line tool takes it.
  SaveDialog.FilterIndex = KnownFilterIndex(SettingsInUse.filterIndex);
  // The dialog starts with an empty name in the folder of the file stored last: the user is
  // where the last tables went, without a name that would overwrite them unasked.
  SaveDialog.InitialFolder = uGlobal::FolderPart(SettingsInUse.lastFile);
  if (settingsError) std::rethrow_exception(settingsError);
}

void TMainFrm::FormShow() {
  SelectItem(ComboBox1, "COM" + std::to_string(SettingsInUse.comPortNr));
  SelectItem(ComboBox2, std::to_string(SettingsInUse.baudRate));
  SetWindowTextW(Memo1, L"");
  if (Language == 2) ApplyLanguage(2);
  if (Language == 3) ApplyLanguage(3);
  ShowSpeed(Language);
  // A readout that never ended (the program killed, the machine without power) is archived at
  // once and told, before the user starts anything; a job finds any that come later.
  try {
    const std::string found = uZRControl::InterruptedReadoutsLine(
        Language, uZRControl::TidyJobFolders(uGlobal::ScratchFolder(), uZRControl::ArchiveFolder(), SettingsInUse.archiveSize));
    if (!found.empty()) SetStatusLine(found);
  } catch (const uGlobal::Error&) {
    // A scratch or archive folder that cannot be had is told by the job that needs it.
  }
}

void TMainFrm::ShowSpeed(int32_t language) {
  // The stored German text for a language without texts.
  const char* pattern = uGlobal::ByLanguage(language, kSpeedLabel);
  SetText(Label2, uGlobal::Filled(pattern ? pattern : kSpeedLabel.de, {std::to_string(SettingsInUse.baudRate)}));
  Layout();
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TMainFrm::ApplyLanguage(int32_t language) {
  const LanguageTexts* texts = language == 1 ? &kGerman : language == 2 ? &kEnglish : language == 3 ? &kFrench : nullptr;
  if (!texts) return;
  const LanguageTexts& t = *texts;
  SetText(hwnd_, t.caption);
  SetMenuText(MainMenu1, 0, true, t.datei1);
  SetMenuText(Datei1, 0, true, t.datenlogger1);
  SetMenuText(Datei1, kIdEinstellungen1, false, t.einstellungen1);
  SetMenuText(Datei1, kIdBeenden1, false, t.beenden1);
  SetMenuText(Datenlogger1, kIdAuslesen1, false, t.auslesen1);
  SetMenuText(Datenlogger1, kIdGespeichertenAbzug1, false, t.gespeichertenAbzug1);
  SetMenuText(Datenlogger1, kIdBerichtanzeigen1, false, t.berichtanzeigen1);
  SetMenuText(Datenlogger1, kIdZusammenfassungPdf1, false, uGlobal::ByLanguage(language, kZusammenfassungPdf1));
  SetMenuText(Datenlogger1, kIdArchivanzeigen1, false, t.archivanzeigen1);
  SetText(Label3, t.label3);
  SetText(Label5, uGlobal::ByLanguage(language, kNotice));
  SetMenuText(Info1, kIdBedienungsanleitung1, false, t.bedienungsanleitung1);
  ApplicationTitle = t.title;
  // The job commands set the dialog's title for English and French only; German is the
  // stored one.
  if (language == 1) SaveDialog.Title = kSaveDialogTitle;
  DrawMenuBar(hwnd_);
  // The speed label in the new language; the labels take their new widths, and the whole
  // window is drawn anew, so no letter of a longer old text stays, nor is one of the new cut.
  ShowSpeed(language);
}

void TMainFrm::FormDestroy() {
  SettingsInUse.filterIndex = SaveDialog.FilterIndex;
  // Without a confirmed dialog in this run the stored name stays, rather than being wiped.
  if (!SaveDialog.FileName.empty()) SettingsInUse.lastFile = SaveDialog.FileName;
  uGlobal::SaveSettings(SettingsInUse);
}

void TMainFrm::FormKeyDown(uint16_t key) { LastKey = key; }

void TMainFrm::FormPaint() { HideCaret(Memo1); }

void TMainFrm::Memo1KeyDown() { HideCaret(Memo1); }

void TMainFrm::Memo1MouseDown() { HideCaret(Memo1); }

void TMainFrm::ComboBox1Change() {
  // The whole number after "COM": the list holds COM10 and above too.
  const std::string text = SelectedText(ComboBox1);
  const auto port = uZRControl::ParsePortName(text);
  if (!port || port->number == 0) throw uGlobal::EConvertError(text);
  SettingsInUse.comPortNr = port->number;
}

void TMainFrm::RefreshPortList() {
  ResetList(ComboBox1, PortListItems(SettingsInUse.comPortNr));
  SelectItem(ComboBox1, "COM" + std::to_string(SettingsInUse.comPortNr));
}

void TMainFrm::ComboBox2Change() {
  SettingsInUse.baudRate = uGlobal::IntegerOf(SelectedText(ComboBox2));
  ShowSpeed(Language);
}

void TMainFrm::Beenden1Click() { SendMessageW(hwnd_, WM_CLOSE, 0, 0); }

void TMainFrm::Bedienungsanleitung1Click() { ShowManual(hwnd_, Language); }

void TMainFrm::Einstellungen1Click() {
  // A job reads these settings while it runs; its lock keeps the menu from here, and a
  // command message that slips through finds the job here.
  if (jobDepth_ > 0) return;
  // The dialog edits a copy, which starts with the window's file type and language, and
  // hands it back when the user confirms it.
  uGlobal::Settings edited = SettingsInUse;
  edited.filterIndex = SaveDialog.FilterIndex;
  edited.interfaceLanguage = Language;
  if (!ExecuteSettingsDialog(hwnd_, Language, edited)) return;

  // In use from now on: the next job reads them.
  SettingsInUse = edited;
  SelectItem(ComboBox2, std::to_string(SettingsInUse.baudRate));
  ShowSpeed(Language);
  SaveDialog.FilterIndex = SettingsInUse.filterIndex;
  const int32_t language = SettingsInUse.interfaceLanguage;
  if (language != Language) {
    Language = language;
    ApplyLanguage(Language);
    // What the status box says, in the new language; a line that cannot be told again goes
    // rather than stand in the old one.
    const auto status = retell_;
    SetStatusLine(status ? status(Language) : std::string());
    retell_ = status;
  }

  // Stored at once rather than at the end of the run, so that a program that does not end
  // normally keeps them too: the rows that the dialog sets.
  using uGlobal::SettingId;
  const SettingId chosen[] = {SettingId::kBaudRate,       SettingId::kFilterIndex,    SettingId::kDecimalsDiagnosis,
                              SettingId::kDecimalsDevice, SettingId::kFieldSeparator, SettingId::kDecimalChar,
                              SettingId::kInterfaceLanguage, SettingId::kColumnNamesDevice,
                              SettingId::kColumnNamesDiagnosis, SettingId::kStartDate,
                              SettingId::kChannelProfile, SettingId::kProfileName1,
                              SettingId::kProfileDevice1, SettingId::kProfileDiagnosis1,
                              SettingId::kProfileName2, SettingId::kProfileDevice2,
                              SettingId::kProfileDiagnosis2, SettingId::kProfileName3,
                              SettingId::kProfileDevice3, SettingId::kProfileDiagnosis3,
                              SettingId::kActivationEnergy};
  auto store = uGlobal::OpenSettingsStore();
  for (const SettingId id : chosen) {
    const uGlobal::SettingInfo& setting = uGlobal::Setting(id);
    uGlobal::WriteSetting(*store, setting, setting.ValueText(SettingsInUse));
  }
}

// ---- job commands ------------------------------------------------------------------------------

void TMainFrm::LockControls() {
  const HWND focus = GetFocus();
  EnableMenuItem(MainMenu1, 0, MF_BYPOSITION | MF_GRAYED);
  EnableMenuItem(Datei1, kIdBeenden1, MF_BYCOMMAND | MF_GRAYED);
  EnableWindow(ComboBox1, FALSE);
  EnableWindow(ComboBox2, FALSE);
  DrawMenuBar(hwnd_);
  // A disabled list loses the focus to nobody; the window takes it, so that keys (Esc) come
  // as ordinary key presses to the window during the job.
  if (focus == ComboBox1 || focus == ComboBox2 || !GetFocus()) SetFocus(hwnd_);
}

void TMainFrm::UnlockControls() {
  EnableMenuItem(MainMenu1, 0, MF_BYPOSITION | MF_ENABLED);
  EnableMenuItem(Datei1, kIdBeenden1, MF_BYCOMMAND | MF_ENABLED);
  EnableWindow(ComboBox1, TRUE);
  EnableWindow(ComboBox2, TRUE);
  DrawMenuBar(hwnd_);
  if (GetFocus() == hwnd_) SetFocus(ComboBox1);
}

bool TMainFrm::ExecuteSaveDialog() {
  SaveDialogRequest request;
  request.title = SaveDialog.Title;
  request.filterIndex = SaveDialog.FilterIndex;
  request.fileName = SaveDialog.FileName;
  if (SaveDialog.FileName.empty()) request.initialFolder = SaveDialog.InitialFolder;
  request.workbookType = uGlobal::ByLanguage(Language, kWorkbookType) ? uGlobal::ByLanguage(Language, kWorkbookType)
                                                                      : kWorkbookType.de;
  const SaveDialogAnswer answer = SaveDialogHook ? SaveDialogHook(request) : ShowSaveFileDialog(hwnd_, request);
  if (!answer.confirmed) return false;
  SaveDialog.FileName = answer.fileName;
  // The job makes tables for 1 and 2 and the workbook for 3; the dialog offers no other type.
  SaveDialog.FilterIndex = KnownFilterIndex(answer.filterIndex);
  // The file type and the name confirmed are the window's settings from now on.
  SettingsInUse.filterIndex = SaveDialog.FilterIndex;
  SettingsInUse.lastFile = SaveDialog.FileName;
  return true;
}

void TMainFrm::RunJobCommand(const char* titleEnglish, const char* titleFrench, Job job, bool checkFolderFirst) {
  if (jobDepth_ > 0) return;  // one job at a time, even if a command message slips through
  struct JobScope {
    TMainFrm& frame;
    explicit JobScope(TMainFrm& f) : frame(f) {
      ++frame.jobDepth_;
      frame.EndProgress();
      frame.LockControls();
    }
    // The controls come back also when the job ends with an error, before the error box; the
    // progress bar goes, and the status box tells the end.
    ~JobScope() {
      frame.EndProgress();
      frame.UnlockControls();
      --frame.jobDepth_;
    }
  };
  // An error box with words of ours comes once the controls are back, as the standard one does.
  struct Box {
    std::exception_ptr error;
    std::string explanation;
  };
  std::optional<Box> box;
  [&] {
    JobScope scope(*this);
    // No job runs on values that the settings would refuse.
    uGlobal::CheckSettingsInUse(SettingsInUse);
    if (Language == 2) SaveDialog.Title = titleEnglish;
    if (Language == 3) SaveDialog.Title = titleFrench;
    if (!ExecuteSaveDialog()) return;
    if (checkFolderFirst) {
      // Nothing is received for tables that could not be written: the line tells of the folder
      // and stays the last one.
      const uGlobal::FolderCheck folder = uGlobal::CheckOutputFolder(SaveDialog.FileName);
      if (folder.problem != uGlobal::FolderProblem::kNone) {
        Tell([folder](int32_t language) { return uGlobal::FolderProblemText(language, folder); });
        return;
      }
    }
    // What the job works with, and the tables it makes: settings taken once, for the tables and
    // the report alike.
    uZRControl::JobContext context;
    context.frame = this;
    context.clock = &uZRControl::ActiveClock();
    context.openPort = uZRControl::CurrentPortOpener();
    context.archiveKeep = SettingsInUse.archiveSize;
    context.tables = uZRControl::TableRequest{
        SaveDialog.FileName,
        uZRControl::TableSettingsOf(SettingsInUse, static_cast<uint8_t>(SaveDialog.FilterIndex)), Language};
    context.port = SettingsInUse.comPortNr;
    context.baud = SettingsInUse.baudRate;
    const uZRControl::TableRequest& tables = context.tables;
    uZRControl::JobResult result;
    try {
      result = job(context);
    } catch (const uZRControl::EJobFailed& failed) {
      // The error box tells what failed (the job's own error goes on to it); the status box,
      // where the dump and the job's files stay for another try. The report shows the dump that
      // stays and the tables written before the record that failed.
      // An output that could not be written (a folder gone after the wait) is said there too,
      // with the tables that were written: none, or which.
      Tell([failed](int32_t language) { return FailedJobStatus(language, failed); });
      KeepLastDump(failed.Job(), tables);
      // An error whose text alone would puzzle (a header that is no dump) gets its words beside
      // the system's text in the box.
      std::string explanation;
      try {
        failed.Raise();
      } catch (const std::exception& error) {
        explanation = uZRControl::JobErrorExplanation(Language, error, failed.Job());
        if (explanation.empty()) throw;
        box = Box{std::current_exception(), explanation};
      }
      return;
    }
    Tell([result](int32_t language) { return EndedJobStatus(language, result); });
    KeepLastDump(result, tables);
  }();
  if (!box) return;
  try {
    std::rethrow_exception(box->error);
  } catch (const std::exception& error) {
    ShowErrorBox(ErrorBoxOwner(), error, box->explanation);
  }
}

void TMainFrm::Tell(std::function<std::string(int32_t language)> status) {
  const std::string text = status(Language);
  if (!text.empty()) SetStatusLine(text);
  retell_ = std::move(status);
}

void TMainFrm::KeepLastDump(const uZRControl::JobResult& job, const uZRControl::TableRequest& tables) {
  // A job that took no dump (no byte came, the port could not be opened, the archive was
  // empty) leaves the report of the one before.
  if (job.dumpFile.empty()) return;
  LastDump last;
  try {
    if (!TakeLastDump(job, tables, uZRControl::OriginOfDump(job.dumpFile), last)) return;
  } catch (const std::exception&) {
    // A dump that cannot be read gets no report; the report of an earlier one stays.
    return;
  }
  lastDump_ = std::move(last);
  EnableMenuItem(Datenlogger1, kIdBerichtanzeigen1, MF_BYCOMMAND | MF_ENABLED);
  EnableMenuItem(Datenlogger1, kIdZusammenfassungPdf1, MF_BYCOMMAND | MF_ENABLED);
}

void TMainFrm::Auslesen1Click() {
  RunJobCommand("Save loggerdata as", "Save logger data as",
                &uZRControl::ReadOutLogger,
                // A folder that cannot take the tables is told before the wait for the logger,
                // not after a transfer that may take half an hour.
                true);
}

void TMainFrm::BINDateiwandeln1Click() {
  RunJobCommand("Save loggerdata as", "Sauvegarder données du logger comme", &uZRControl::ConvertNewestDump);
}

void TMainFrm::Berichtanzeigen1Click() {
  if (!lastDump_) return;
  ShowReport(hwnd_, Language, *lastDump_);
}

void TMainFrm::ZusammenfassungPdf1Click() {
  if (!lastDump_) return;
  ShowSummaryPdf(hwnd_, Language, *lastDump_);
}

void TMainFrm::Archivanzeigen1Click() {
  // The archive's reports are written with the settings in use; a job changes the archive.
  if (jobDepth_ > 0) return;
  ShowArchiveOverview(hwnd_, Language,
                      uZRControl::TableSettingsOf(SettingsInUse, static_cast<uint8_t>(SettingsInUse.filterIndex)));
}

void TMainFrm::GespeichertenAbzug1Click() {
  if (jobDepth_ > 0) return;
  const std::string folder = uZRControl::ArchiveFolder();
  const std::string dump = OpenDumpDialogHook ? OpenDumpDialogHook(folder) : ShowOpenDumpDialog(hwnd_, folder, Language);
  if (dump.empty()) return;
  RunJobCommand("Save loggerdata as", "Save logger data as",
                [dump](const uZRControl::JobContext& context) { return uZRControl::ConvertDump(context, dump); });
}
