// Tests of the main window under Windows (wine): created in-process, with the real registry and real files.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dbt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs_win32.h"
#include "job_folders_left.h"
#include "sandbox.h"
#include "serial_port.h"
#include "uMainFrm.h"
#include "win32_text.h"

using uGlobal::Narrow;
using uGlobal::Widen;
using zrtest::DialogAnswerer;
using zrtest::WindowText;

namespace {

constexpr wchar_t kSettingsKey[] = L"LUP\\DUZORUZU";

// ---- registry ----------------------------------------------------------------------------------

void WriteSetting(const std::wstring& subkey, const std::wstring& name, const std::wstring& text) {
  const std::wstring path = std::wstring(kSettingsKey) + L"\\" + subkey;
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), REG_SZ, text.c_str(),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

void WriteDwordSetting(const std::wstring& subkey, const std::wstring& name, DWORD value) {
  const std::wstring path = std::wstring(kSettingsKey) + L"\\" + subkey;
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), REG_DWORD, &value, sizeof value),
            ERROR_SUCCESS);
}

// The stored text of subkey/name; nullopt when it is not there.
std::optional<std::string> ReadSetting(const std::wstring& subkey, const std::wstring& name) {
  const std::wstring path = std::wstring(kSettingsKey) + L"\\" + subkey;
  wchar_t buffer[1024];
  DWORD size = sizeof buffer;
  if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, buffer, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return Narrow(buffer);
}

// ---- windows -----------------------------------------------------------------------------------

std::string MenuText(HMENU menu, UINT item, UINT flag) {
  wchar_t buffer[256] = {};
  GetMenuStringW(menu, item, buffer, 256, flag);
  return Narrow(buffer);
}

bool MenuGrayed(HMENU menu, UINT item, UINT flag) { return (GetMenuState(menu, item, flag) & MF_GRAYED) != 0; }

int Selection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

std::string SelectedText(HWND combo) {
  const int index = Selection(combo);
  if (index < 0) return {};
  wchar_t buffer[64] = {};
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  return Narrow(buffer);
}

std::vector<std::string> Items(HWND combo) {
  std::vector<std::string> items;
  const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    wchar_t buffer[64] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    items.push_back(Narrow(buffer));
  }
  return items;
}

// The number of a port list item "COMn"; 0 for any other text.
int PortItemNumber(const std::string& item) {
  if (item.size() < 4 || item.compare(0, 3, "COM") != 0) return 0;
  for (std::size_t i = 3; i < item.size(); ++i) {
    if (item[i] < '0' || item[i] > '9') return 0;
  }
  return std::stoi(item.substr(3));
}

// What every port list holds: items "COMn" in number order, each once, COM1 to COM4 among
// them, and the ports of the machine beside them.
void ExpectPortList(const std::vector<std::string>& items) {
  std::vector<int> numbers;
  for (const std::string& item : items) {
    SCOPED_TRACE(item);
    EXPECT_GT(PortItemNumber(item), 0);
    numbers.push_back(PortItemNumber(item));
  }
  for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_LT(numbers[i - 1], numbers[i]) << "number order, each once";
  for (int n : {1, 2, 3, 4}) EXPECT_NE(std::find(numbers.begin(), numbers.end(), n), numbers.end()) << "COM" << n;
}

bool Holds(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// Chooses item index in a list as the user does: the selection, then its notification.
void ChooseItem(HWND frame, HWND combo, int index) {
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(frame, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// ---- fixture -----------------------------------------------------------------------------------

// Each test starts with no settings in the registry, the globals as at program start, and a
// scratch folder of its own.
class MainFrmTest : public zrtest::Sandbox {
 protected:
  MainFrmTest() : Sandbox({.platformSettings = true, .settingsAsAtStart = true}) {
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
    ApplicationTitle = "Vazorevuviz OV";
  }

  void TearDown() override {
    window_.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
  }

  // Creates the window (FormCreate runs) and, unless told otherwise, shows it (FormShow).
  TMainFrm& Open(bool show = true) {
    window_.reset();
    window_ = std::make_unique<TMainFrm>(GetModuleHandleW(nullptr));
    if (show) window_->Show(SW_SHOWNOACTIVATE);
    return *window_;
  }

  // Closes the window as the close box does.
  void CloseWindow() { SendMessageW(window_->Handle(), WM_CLOSE, 0, 0); }

  std::string ScratchFile(const std::string& name) const { return folder_.Path() + "\\" + name; }

  // Stores a dump of one device record (08:00, raw values 182 and 78) as the newest of the archive
  // and converts it with the window's hidden command into ScratchFile("Messung.txt"), as TXT.
  void ConvertStoredDeviceRecord(TMainFrm& frame) {
    zrtest::WriteFileBytes(StoredDumpPath(),
                           uZRControl::BuildDump({uZRControl::BuildRecord(
                               "Messung", uZRControl::RecordKind::kDevice,
                               {{8, 0, {uZRControl::RawValue(182), uZRControl::RawValue(78)}}})}));
    frame.SaveDialogHook = [&](const SaveDialogRequest&) {
      return SaveDialogAnswer{true, ScratchFile("Messung.txt"), 1};
    };
    SendMessageW(frame.Handle(), WM_COMMAND, kIdBINDateiwandeln1, 0);
  }

  std::unique_ptr<TMainFrm> window_;
};

// A dump that the header check accepts, with one record of a kind that is copied through.
void WriteOneRecordDump(const std::string& path) {
  std::string dump(1024, '\0');
  dump[0] = 1;                                     // header byte 0: not 0
  dump[1] = 0x00, dump[2] = 0x04, dump[3] = 0x01;  // entry 0: 1025, greater than 1024
  dump[7] = 0x00, dump[8] = 0x04, dump[9] = 0x03;  // entry 2: the record ends at 1027
  dump += "K\n";                                  // the record's heading line
  dump += "X";                                     // type byte of no known kind
  zrtest::WriteFileBytes(std::filesystem::path(Widen(path)), dump);
}

// ---- start -------------------------------------------------------------------------------------

TEST_F(MainFrmTest, FirstStartWithoutSettingsShowsDefaults) {
  TMainFrm& frame = Open();
  EXPECT_EQ(uGlobal::MainFrm, &frame);
  EXPECT_EQ(frame.Language, 1);
  EXPECT_EQ(frame.LastKey, 0);
  EXPECT_EQ(WindowText(frame.Handle()), "Vazorevuviz OV");
  ExpectPortList(Items(frame.ComboBox1));
  EXPECT_EQ(SelectedText(frame.ComboBox1), "COM1");
  EXPECT_EQ(Items(frame.ComboBox2), (std::vector<std::string>{"9600", "14400", "19200", "38400", "115200"}));
  EXPECT_EQ(SelectedText(frame.ComboBox2), "9600");
  EXPECT_FALSE(IsWindowVisible(frame.ComboBox2));
  EXPECT_EQ(frame.SaveDialog.FilterIndex, 1);
  EXPECT_EQ(frame.SaveDialog.FileName, "");
  EXPECT_EQ(frame.SaveDialog.Title, "Zuzazodaten speichern unter");
  EXPECT_EQ(WindowText(frame.Memo1), "");  // "Memo1" of the form is gone
  EXPECT_EQ(WindowText(frame.Label2), "Übertragungsrate 9600 Baud");
  EXPECT_EQ(WindowText(frame.GroupBox2), " Status ");
}

TEST_F(MainFrmTest, WindowHasDesignedLayoutAndResizesOnlyUpward) {
  TMainFrm& frame = Open();
  RECT client{};
  GetClientRect(frame.Handle(), &client);
  // The test program has no DPI manifest: the layout is the one designed at 96 dpi.
  EXPECT_EQ(client.right, 307);
  EXPECT_EQ(client.bottom, 189);
  const LONG style = GetWindowLongW(frame.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);

  // The group box stays below the header and takes the full width and the rest of the height.
  RECT window{};
  GetWindowRect(frame.Handle(), &window);
  SetWindowPos(frame.Handle(), nullptr, 0, 0, window.right - window.left + 100, window.bottom - window.top + 50,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(frame.Handle(), &client);
  RECT group{};
  GetWindowRect(frame.GroupBox2, &group);
  MapWindowPoints(nullptr, frame.Handle(), reinterpret_cast<POINT*>(&group), 2);
  EXPECT_EQ(group.left, 0);
  EXPECT_EQ(group.right, client.right);
  EXPECT_EQ(group.bottom, client.bottom);
  EXPECT_EQ(group.top, 95);
  EXPECT_EQ(group.bottom - group.top, 94 + 50);

  // Never smaller than designed.
  SetWindowPos(frame.Handle(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetWindowRect(frame.Handle(), &window);
  EXPECT_GE(window.right - window.left, 315);
  EXPECT_GE(window.bottom - window.top, 235);
}

TEST_F(MainFrmTest, LayoutFollowsTheScreensDpi) {
  TMainFrm& frame = Open();
  struct Case {
    UINT dpi;
    int groupHeight;  // 94 at 96 dpi
    int memoWidth;    // 265 at 96 dpi
    int portLeft;     // 208 at 96 dpi
  };
  for (const Case& c : {Case{144, 141, 398, 312}, Case{192, 188, 530, 416}, Case{96, 94, 265, 208}}) {
    SCOPED_TRACE(c.dpi);
    // The window moved to a screen of another DPI; Windows suggests a rectangle of that scale.
    RECT suggested{100, 100, 100 + MulDiv(330, static_cast<int>(c.dpi), 96),
                   100 + MulDiv(260, static_cast<int>(c.dpi), 96)};
    SendMessageW(frame.Handle(), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&suggested));
    RECT group{}, memo{}, port{};
    GetWindowRect(frame.GroupBox2, &group);
    GetWindowRect(frame.Memo1, &memo);
    GetWindowRect(frame.ComboBox1, &port);
    MapWindowPoints(nullptr, frame.Handle(), reinterpret_cast<POINT*>(&port), 2);
    // The group box stands below the header and reaches the bottom edge, at least as tall as
    // designed. The status box fills it, at least as wide as designed; the port's column
    // stands where designed, or further right where the title's font would reach into it.
    RECT client{};
    GetClientRect(frame.Handle(), &client);
    MapWindowPoints(nullptr, frame.Handle(), reinterpret_cast<POINT*>(&group), 2);
    EXPECT_EQ(group.top, MulDiv(95, static_cast<int>(c.dpi), 96));
    EXPECT_EQ(group.bottom, client.bottom);
    EXPECT_GE(group.bottom - group.top, c.groupHeight);
    EXPECT_EQ(memo.right - memo.left, client.right - MulDiv(16 + 26, static_cast<int>(c.dpi), 96));
    EXPECT_GE(memo.right - memo.left, c.memoWidth);
    EXPECT_GE(port.left, c.portLeft);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(frame.Memo1, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(11, static_cast<int>(c.dpi), 96));
    // The notice grows with the window: drawn at least 9/11 the height of the form's text, as
    // designed, also where its face has no size of the scaled height (Small Fonts is drawn for
    // 96 dpi alone). The title is drawn bold.
    auto drawn = [](HWND control) {
      HDC dc = GetDC(control);
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      SelectObject(dc, old);
      ReleaseDC(control, dc);
      return metrics;
    };
    const TEXTMETRICW form = drawn(frame.Memo1), notice = drawn(frame.Label5), title = drawn(frame.Label3);
    EXPECT_GE((notice.tmHeight - notice.tmInternalLeading) * 11, (form.tmHeight - form.tmInternalLeading) * 9 - 11);
    EXPECT_GE(title.tmWeight, FW_SEMIBOLD);
  }
}

// A control's rectangle in its parent's client coordinates.
RECT ChildRect(HWND parent, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The extent of a control's text in the font it draws with.
SIZE TextExtent(HWND control) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  const std::wstring text = Widen(WindowText(control));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

TEST_F(MainFrmTest, EveryLabelFitsItsTextAtEveryDpiInEveryLanguage) {
  // The longest speed the list offers.
  WriteSetting(L"COMPort", L"Baudrate", L"115200");
  for (const int32_t language : {1, 2, 3}) {
    TMainFrm& frame = Open(false);
    frame.Language = language;
    frame.Show(SW_SHOWNOACTIVATE);
    for (const UINT dpi : {96u, 120u, 144u, 192u}) {
      SCOPED_TRACE("language " + std::to_string(language) + ", " + std::to_string(dpi) + " dpi");
      // The window moved to a screen of that DPI, at the designed size of that scale.
      RECT suggested{50, 50, 50 + MulDiv(315, static_cast<int>(dpi), 96), 50 + MulDiv(235, static_cast<int>(dpi), 96)};
      SendMessageW(frame.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
      RECT client{};
      GetClientRect(frame.Handle(), &client);
      const struct {
        const char* name;
        HWND control;
      } labels[] = {{"Label1", frame.Label1}, {"Label2", frame.Label2}, {"Label3", frame.Label3},
                    {"Label4", frame.Label4}, {"Label5", frame.Label5}};
      std::vector<std::pair<const char*, RECT>> placed;
      for (const auto& label : labels) {
        SCOPED_TRACE(label.name);
        const RECT r = ChildRect(frame.Handle(), label.control);
        const SIZE text = TextExtent(label.control);
        // Measured in the label's own font: as wide and as high as its text, inside the window.
        EXPECT_GE(r.right - r.left, text.cx) << WindowText(label.control);
        EXPECT_GE(r.bottom - r.top, text.cy);
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, client.right);
        placed.emplace_back(label.name, r);
      }
      placed.emplace_back("ComboBox1", ChildRect(frame.Handle(), frame.ComboBox1));
      placed.emplace_back("GroupBox2", ChildRect(frame.Handle(), frame.GroupBox2));
      // No two of them overlap.
      for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
          RECT both{};
          const RECT& a = placed[i].second;
          const RECT& b = placed[j].second;
          EXPECT_FALSE(IntersectRect(&both, &a, &b))
              << placed[i].first << " (" << a.left << "," << a.top << ")-(" << a.right << "," << a.bottom << ") and "
              << placed[j].first << " (" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
        }
      }
      EXPECT_NE(WindowText(frame.Label2).find("115200"), std::string::npos);
    }
    window_.reset();
  }
}

TEST_F(MainFrmTest, SecondWindowOpensOffsetFromTheFirst) {
  TMainFrm& first = Open();
  RECT one{};
  GetWindowRect(first.Handle(), &one);
  {
    TMainFrm second(GetModuleHandleW(nullptr));
    second.Show(SW_SHOWNOACTIVATE);
    RECT two{};
    GetWindowRect(second.Handle(), &two);
    // Below and to the right, by about a caption's height, as Windows places a second window.
    EXPECT_GT(two.left, one.left);
    EXPECT_GT(two.top, one.top);
    EXPECT_LT(two.left - one.left, 100);
    EXPECT_EQ(two.right - two.left, one.right - one.left);
  }
  uGlobal::MainFrm = &first;
}

TEST_F(MainFrmTest, StatusBoxShowsEachLineFromItsStartAndGrowsWithTheWindow) {
  TMainFrm& frame = Open();
  // Six lines in a box of four: the first one (what happened) is seen, the bar leads to the rest.
  uGlobal::ShowStatus("Zeile 1\r\nZeile 2\r\nZeile 3\r\nZeile 4\r\nZeile 5\r\nDer Dump bleibt in C:\\Archiv\\x.dat.");
  const LRESULT lines = SendMessageW(frame.Memo1, EM_GETLINECOUNT, 0, 0);
  ASSERT_EQ(lines, 6);
  EXPECT_TRUE(GetWindowLongW(frame.Memo1, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(SendMessageW(frame.Memo1, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // Scrolled down by the user, then the next line comes: it is shown from its start again.
  SendMessageW(frame.Memo1, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_GT(SendMessageW(frame.Memo1, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  uGlobal::ShowStatus("Abbruch durch Benutzer.\r\n2\r\n3\r\n4\r\n5\r\nDer Dump bleibt in C:\\Archiv\\y.dat.");
  EXPECT_EQ(SendMessageW(frame.Memo1, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // A line that fits needs no scroll bar.
  uGlobal::ShowStatus("Übertragung beendet.");
  EXPECT_FALSE(GetWindowLongW(frame.Memo1, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(SendMessageW(frame.Memo1, EM_GETFIRSTVISIBLELINE, 0, 0), 0);

  // A wider window gives the status box the room.
  const RECT before = ChildRect(frame.Handle(), frame.Memo1);
  RECT window{};
  GetWindowRect(frame.Handle(), &window);
  SetWindowPos(frame.Handle(), nullptr, 0, 0, window.right - window.left + 120, window.bottom - window.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT after = ChildRect(frame.Handle(), frame.Memo1);
  EXPECT_EQ(after.right - after.left, before.right - before.left + 120);
  // And a taller one the room below: no gap under a box of four lines.
  SetWindowPos(frame.Handle(), nullptr, 0, 0, window.right - window.left + 120, window.bottom - window.top + 80,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT taller = ChildRect(frame.Handle(), frame.Memo1);
  EXPECT_EQ(taller.top, before.top);
  EXPECT_EQ(taller.bottom - taller.top, before.bottom - before.top + 80);
}

TEST_F(MainFrmTest, FontsAreTheFormsOwn) {
  TMainFrm& frame = Open();
  struct Case {
    const char* name;
    HWND control;
    const wchar_t* face;
    LONG height;
    LONG weight;
  };
  const Case cases[] = {
      {"Label1", frame.Label1, L"MS Sans Serif", -11, FW_NORMAL},
      {"Label3", frame.Label3, L"MS Sans Serif", -11, FW_BOLD},
      {"Label5", frame.Label5, L"Small Fonts", -9, FW_NORMAL},
      {"Memo1", frame.Memo1, L"MS Sans Serif", -11, FW_NORMAL},
      {"ComboBox1", frame.ComboBox1, L"MS Sans Serif", -11, FW_NORMAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LOGFONTW font{};
    ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(c.control, WM_GETFONT, 0, 0)), sizeof font, &font), 0);
    EXPECT_STREQ(font.lfFaceName, c.face);
    EXPECT_EQ(font.lfHeight, c.height);
    EXPECT_EQ(font.lfWeight, c.weight);
  }
}

TEST_F(MainFrmTest, MenusHoldTheCommandsAndHideTheDebugMenu) {
  TMainFrm& frame = Open();
  ASSERT_EQ(GetMenu(frame.Handle()), frame.MainMenu1);
  ASSERT_EQ(GetMenuItemCount(frame.MainMenu1), 2);  // "&Debug" is never on the bar
  EXPECT_EQ(MenuText(frame.MainMenu1, 0, MF_BYPOSITION), "&Datei");
  EXPECT_EQ(MenuText(frame.MainMenu1, 1, MF_BYPOSITION), "&Info");
  EXPECT_EQ(MenuText(frame.Datei1, 0, MF_BYPOSITION), "&Datenlogger");
  EXPECT_EQ(MenuText(frame.Datenlogger1, kIdAuslesen1, MF_BYCOMMAND), "&Auslesen");
  EXPECT_EQ(MenuText(frame.Datei1, 1, MF_BYPOSITION), "&Einstellungen…");
  EXPECT_EQ(GetMenuItemID(frame.Datei1, 1), kIdEinstellungen1);
  EXPECT_EQ(MenuText(frame.Datei1, kIdBeenden1, MF_BYCOMMAND), "&Beenden");
  EXPECT_EQ(MenuText(frame.Info1, kIdBedienungsanleitung1, MF_BYCOMMAND), "&Bedienungsanleitung");
  EXPECT_EQ(MenuText(frame.Debug1, kIdBINDateiwandeln1, MF_BYCOMMAND), "&BIN-Datei wandeln");
  // No shortcut key behind a tab in any caption.
  EXPECT_EQ(MenuText(frame.Datenlogger1, kIdAuslesen1, MF_BYCOMMAND).find('\t'), std::string::npos);
}

TEST_F(MainFrmTest, StoredPortAndSpeedSelectTheirItemsOrNone) {
  struct Case {
    const wchar_t* nr;
    const wchar_t* baud;
    int32_t comPortNr;       // the global after the start
    int32_t baudRate;
    const char* port;        // selected item of the port list, "" for none
    const char* speed;       // selected item of the hidden speed list
  };
  const Case cases[] = {
      {L"3", L"19200", 3, 19200, "COM3", "19200"},
      {L"7", L"9600", 7, 9600, "COM7", "9600"},  // no port 7 here: listed all the same
      {L"4", L"4800", 4, 4800, "COM4", ""},      // a speed none of the list's
      {L"0", L"115200", 0, 115200, "", "115200"},  // no port has the number 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.nr) + " " + Narrow(c.baud));
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
    WriteSetting(L"COMPort", L"Nr", c.nr);
    WriteSetting(L"COMPort", L"Baudrate", c.baud);
    TMainFrm& frame = Open();
    EXPECT_EQ(frame.SettingsInUse.comPortNr, c.comPortNr);
    EXPECT_EQ(frame.SettingsInUse.baudRate, c.baudRate);
    EXPECT_EQ(SelectedText(frame.ComboBox1), c.port);
    ExpectPortList(Items(frame.ComboBox1));
    EXPECT_EQ(SelectedText(frame.ComboBox2), c.speed);
    // The speed in use, also one that the list does not hold.
    EXPECT_EQ(WindowText(frame.Label2), "Übertragungsrate " + Narrow(c.baud) + " Baud");
    window_.reset();
  }
}

TEST_F(MainFrmTest, BrokenSettingIsShownAndTheWindowStillOffersItsPorts) {
  WriteDwordSetting(L"COMPort", L"Nr", 3);
  DialogAnswerer answerer;
  TMainFrm& frame = Open();
  ASSERT_EQ(answerer.Boxes().size(), 1u);
  EXPECT_EQ(answerer.Boxes()[0].caption, "Vazorevuviz OV");
  // The window's own words in its language, then the setting and the system's error text
  // ("'" sorts before ".": no full stop).
  EXPECT_TRUE(answerer.Shows("Fehlerhafte Einstellungen in HKEY_CURRENT_USER\\LUP\\DUZORUZU; bis zur Berichtigung "
                             "gilt an ihrer Stelle der Vorgabewert:\nCOMPort/Nr: Ungültiger Datentyp für 'Nr'"))
      << testing::PrintToString(answerer.Boxes()[0].texts);
  EXPECT_TRUE(IsWindow(frame.Handle()));
  EXPECT_EQ(frame.Language, 1);
  ExpectPortList(Items(frame.ComboBox1));
  EXPECT_EQ(SelectedText(frame.ComboBox1), "COM1") << "the default port";
  // The value that could not be read is not written over at the end.
  CloseWindow();
  DWORD value = 0, size = sizeof value;
  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU\\COMPort", L"Nr", RRF_RT_REG_DWORD, nullptr, &value,
                         &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 3u);
}

TEST_F(MainFrmTest, BrokenSettingsTakeTheirDefaultsSoTheTablesComeOutRight) {
  // A number value for the port and a lower-case L among the device's decimal places: every
  // other setting is read all the same, the port and the first device column take their
  // defaults, and the table has its separator and its decimal places.
  WriteDwordSetting(L"COMPort", L"Nr", 3);
  WriteSetting(L"Kommatabelle", L"ZR", L"l00000000000000120000");
  WriteSetting(L"Format", L"Dezimalzeichen", L",");
  DialogAnswerer answerer;
  TMainFrm& frame = Open();
  ASSERT_EQ(answerer.Boxes().size(), 1u);
  EXPECT_TRUE(answerer.Shows("Fehlerhafte Einstellungen in HKEY_CURRENT_USER\\LUP\\DUZORUZU; bis zur Berichtigung "
                             "gilt an ihrer Stelle der Vorgabewert:\nCOMPort/Nr: Ungültiger Datentyp für 'Nr'\n"
                             "Kommatabelle/ZR: 'l' ist kein gültiger Integerwert."))
      << testing::PrintToString(answerer.Boxes()[0].texts);

  ConvertStoredDeviceRecord(frame);
  EXPECT_EQ(answerer.Boxes().size(), 1u) << "no error box for the job";
  EXPECT_EQ(zrtest::ReadFileBytes(ScratchFile("Messung000.TXT")), "Messung\r\nDatensatz: orvi ZR\r\n08:00;18,2;78\r\n");

  // Both are stored as they were at the end: the number value untouched, the text as typed.
  CloseWindow();
  DWORD value = 0, size = sizeof value;
  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU\\COMPort", L"Nr", RRF_RT_REG_DWORD, nullptr, &value,
                         &size),
            ERROR_SUCCESS);
  EXPECT_EQ(ReadSetting(L"Kommatabelle", L"ZR"), "l00000000000000120000");
  EXPECT_EQ(ReadSetting(L"Format", L"Dezimalzeichen"), ",");
}

// The window's jobs and its save at the end take the settings it loaded, whatever the process's
// settings globals hold (the core's adapters keep theirs there).
TEST_F(MainFrmTest, JobsAndTheSaveTakeTheWindowsOwnSettings) {
  WriteSetting(L"Format", L"Trennzeichen", L"|");
  WriteSetting(L"Format", L"Dezimalzeichen", L",");
  TMainFrm& frame = Open();
  uGlobal::FieldSeparator = "#";
  uGlobal::DecimalChar = ".";
  uGlobal::ParseDecimalsText("222", uGlobal::DecimalsDevice);
  ConvertStoredDeviceRecord(frame);
  EXPECT_EQ(zrtest::ReadFileBytes(ScratchFile("Messung000.TXT")), "Messung\r\nDatensatz: orvi ZR\r\n08:00|18,2|78\r\n");
  EXPECT_EQ(frame.SettingsInUse.lastFile, ScratchFile("Messung.txt"));
  CloseWindow();
  EXPECT_EQ(ReadSetting(L"Format", L"Trennzeichen"), "|");
  EXPECT_EQ(ReadSetting(L"Format", L"Dezimalzeichen"), ",");
  EXPECT_EQ(ReadSetting(L"SaveDialog", L"LastFile"), ScratchFile("Messung.txt"));
  uGlobal::FieldSeparator = uGlobal::DecimalChar = "";
  uGlobal::DecimalsDevice.Fill(0);
}

// ---- languages ---------------------------------------------------------------------------------

TEST_F(MainFrmTest, TextsFollowTheLanguage) {
  struct Case {
    int32_t language;
    const char* caption;
    const char* datei;
    const char* datenlogger;
    const char* beenden;
    const char* auslesen;
    const char* label2;
    const char* bedienungsanleitung;
    const char* notice;  // Label5, naming the menus as the language shows them
  };
  const Case cases[] = {
      {1, "Vazorevuviz OV", "&Datei", "&Datenlogger", "&Beenden", "&Auslesen", "Übertragungsrate 9600 Baud",
       "&Bedienungsanleitung", "COM-Port wählen, dann Datei > Datenlogger > Auslesen"},
      {2, "Datalogger ZR", "&File", "&Data logger", "&Quit", "&Readout", "Transfer rate 9600 baud", "&Help",
       "Choose the COM port, then File > Data logger > Readout"},
      {3, "Datalogger ZR", "&Fichier", "&Data logger", "&Quitter", "&Lecture", "Transfert rate 9600 baud", "&Aide",
       "Choisir le port COM, puis Fichier > Data logger > Lecture"},
      // Any other number leaves the German texts as they were built.
      {4, "Vazorevuviz OV", "&Datei", "&Datenlogger", "&Beenden", "&Auslesen", "Übertragungsrate 9600 Baud",
       "&Bedienungsanleitung", "COM-Port wählen, dann Datei > Datenlogger > Auslesen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ApplicationTitle = "Vazorevuviz OV";
    TMainFrm& frame = Open(false);
    frame.Language = c.language;
    frame.Show(SW_SHOWNOACTIVATE);
    EXPECT_EQ(WindowText(frame.Handle()), c.caption);
    EXPECT_EQ(ApplicationTitle, c.caption);
    EXPECT_EQ(WindowText(frame.Label3), c.caption);
    EXPECT_EQ(WindowText(frame.Label2), c.label2);
    EXPECT_EQ(WindowText(frame.Label5), c.notice);
    EXPECT_EQ(MenuText(frame.MainMenu1, 0, MF_BYPOSITION), c.datei);
    EXPECT_EQ(MenuText(frame.Datei1, 0, MF_BYPOSITION), c.datenlogger);
    EXPECT_EQ(MenuText(frame.Datei1, kIdBeenden1, MF_BYCOMMAND), c.beenden);
    EXPECT_EQ(MenuText(frame.Datenlogger1, kIdAuslesen1, MF_BYCOMMAND), c.auslesen);
    EXPECT_EQ(MenuText(frame.Info1, kIdBedienungsanleitung1, MF_BYCOMMAND), c.bedienungsanleitung);
    // Kept in every language.
    EXPECT_EQ(WindowText(frame.Label1), "COM-Port : ");
    EXPECT_EQ(WindowText(frame.Label4), "Version 1.20");
    EXPECT_EQ(WindowText(frame.GroupBox2), " Status ");
    EXPECT_EQ(MenuText(frame.MainMenu1, 1, MF_BYPOSITION), "&Info");
    window_.reset();
  }
}

TEST_F(MainFrmTest, SaveDialogTitleFollowsCommandAndLanguage) {
  struct Case {
    int32_t language;
    UINT command;
    const char* title;
  };
  const Case cases[] = {
      {1, kIdAuslesen1, "Zuzazodaten speichern unter"},
      {1, kIdBINDateiwandeln1, "Zuzazodaten speichern unter"},
      {2, kIdAuslesen1, "Save loggerdata as"},
      {2, kIdBINDateiwandeln1, "Save loggerdata as"},
      {3, kIdAuslesen1, "Save logger data as"},
      {3, kIdBINDateiwandeln1, "Sauvegarder données du logger comme"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.language) + " " + std::to_string(c.command));
    TMainFrm& frame = Open(false);
    frame.Language = c.language;
    frame.Show(SW_SHOWNOACTIVATE);
    std::string title;
    frame.SaveDialogHook = [&](const SaveDialogRequest& request) {
      title = request.title;
      return SaveDialogAnswer{};  // cancelled
    };
    SendMessageW(frame.Handle(), WM_COMMAND, c.command, 0);
    EXPECT_EQ(title, c.title);
    window_.reset();
  }
}

// ---- lists, keys, status -----------------------------------------------------------------------

TEST_F(MainFrmTest, ChoosingListItemsSetsPortAndSpeedButNotTheRegistry) {
  TMainFrm& frame = Open();
  struct Case {
    int item;
    int32_t comPortNr;
  };
  for (const Case& c : {Case{1, 2}, Case{3, 4}, Case{0, 1}}) {
    SCOPED_TRACE(c.item);
    ChooseItem(frame.Handle(), frame.ComboBox1, c.item);
    EXPECT_EQ(frame.SettingsInUse.comPortNr, c.comPortNr);
  }
  struct SpeedCase {
    int item;
    int32_t baudRate;
  };
  for (const SpeedCase& c : {SpeedCase{4, 115200}, SpeedCase{1, 14400}}) {
    SCOPED_TRACE(c.item);
    ChooseItem(frame.Handle(), frame.ComboBox2, c.item);
    EXPECT_EQ(frame.SettingsInUse.baudRate, c.baudRate);
  }
  EXPECT_EQ(ReadSetting(L"COMPort", L"Nr"), std::nullopt);
}

TEST_F(MainFrmTest, PortChosenInTheListReplacesAStoredPortThatIsAbsent) {
  WriteSetting(L"COMPort", L"Nr", L"7");
  TMainFrm& frame = Open();
  EXPECT_EQ(SelectedText(frame.ComboBox1), "COM7");
  ChooseItem(frame.Handle(), frame.ComboBox1, 1);
  EXPECT_EQ(frame.SettingsInUse.comPortNr, 2);
}

// COM5 and COM12 of the wine prefix are linked to socat ptys by ./run; a USB adapter gets
// such numbers on Windows.
TEST_F(MainFrmTest, PortListOffersThePortsPresentInNumberOrder) {
  for (const char* port : {"COM5", "COM12"}) {
    if (!uZRControl::OpenSerialDevice(port)) {
      GTEST_SKIP() << port << " is not linked to a serial device: ./run test links COM5 and COM12 "
                              "(socat ptys, dosdevices of the wine prefix)";
    }
  }
  struct Case {
    const wchar_t* nr;
    const char* selected;
  };
  for (const Case& c : {Case{L"12", "COM12"}, Case{L"5", "COM5"}, Case{L"9", "COM9"}, Case{L"1", "COM1"}}) {
    SCOPED_TRACE(Narrow(c.nr));
    WriteSetting(L"COMPort", L"Nr", c.nr);
    TMainFrm& frame = Open();
    const std::vector<std::string> items = Items(frame.ComboBox1);
    ExpectPortList(items);
    EXPECT_TRUE(Holds(items, "COM5"));
    EXPECT_TRUE(Holds(items, "COM12"));
    EXPECT_EQ(Holds(items, "COM9"), std::string(c.selected) == "COM9");  // absent unless stored
    EXPECT_EQ(SelectedText(frame.ComboBox1), c.selected);
    window_.reset();
  }
}

TEST_F(MainFrmTest, PickingAPortAboveNineUsesItsWholeNumber) {
  WriteSetting(L"COMPort", L"Nr", L"12");  // listed whether the port is there or not
  TMainFrm& frame = Open();
  ChooseItem(frame.Handle(), frame.ComboBox1, 0);
  ASSERT_EQ(frame.SettingsInUse.comPortNr, 1);
  const std::vector<std::string> items = Items(frame.ComboBox1);
  const auto at = std::find(items.begin(), items.end(), "COM12");
  ASSERT_NE(at, items.end());
  ChooseItem(frame.Handle(), frame.ComboBox1, static_cast<int>(at - items.begin()));
  EXPECT_EQ(frame.SettingsInUse.comPortNr, 12);
  CloseWindow();
  EXPECT_EQ(ReadSetting(L"COMPort", L"Nr"), "12");
}

TEST_F(MainFrmTest, PortListFollowsPortsThatComeAndGo) {
  WriteSetting(L"COMPort", L"Nr", L"9");
  TMainFrm& frame = Open();
  ASSERT_EQ(SelectedText(frame.ComboBox1), "COM9");
  ChooseItem(frame.Handle(), frame.ComboBox1, 1);
  // Windows tells every top-level window that a port came or went.
  DEV_BROADCAST_HDR port{sizeof port, DBT_DEVTYP_PORT, 0};
  SendMessageW(frame.Handle(), WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&port));
  const std::vector<std::string> items = Items(frame.ComboBox1);
  ExpectPortList(items);
  EXPECT_FALSE(Holds(items, "COM9"));  // neither present nor in use any more
  EXPECT_EQ(SelectedText(frame.ComboBox1), "COM2");
  EXPECT_EQ(frame.SettingsInUse.comPortNr, 2);
}

TEST_F(MainFrmTest, EveryKeyReachesTheWindowFirstThenTheControl) {
  TMainFrm& frame = Open();
  SetFocus(frame.ComboBox1);
  struct Case {
    const char* where;
    HWND target;
    WPARAM key;
  };
  const Case cases[] = {
      {"port list", frame.ComboBox1, VK_ESCAPE},
      {"status box", frame.Memo1, 'A'},
      {"window", frame.Handle(), VK_ESCAPE},
      {"port list", frame.ComboBox1, VK_F5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    PostMessageW(c.target, WM_KEYDOWN, c.key, 1);
    frame.ProcessPendingMessages();
    EXPECT_EQ(frame.LastKey, c.key);
  }
  // The key goes on to the control: the arrow moves the port list's selection.
  ChooseItem(frame.Handle(), frame.ComboBox1, 0);
  PostMessageW(frame.ComboBox1, WM_KEYDOWN, VK_DOWN, 1);
  frame.ProcessPendingMessages();
  EXPECT_EQ(frame.LastKey, VK_DOWN);
  EXPECT_EQ(SelectedText(frame.ComboBox1), "COM2");
  EXPECT_EQ(frame.SettingsInUse.comPortNr, 2);
}

TEST_F(MainFrmTest, EscDuringAJobReachesTheWindowFromTheDisabledPortList) {
  TMainFrm& frame = Open();
  SetFocus(frame.ComboBox1);
  ASSERT_EQ(GetFocus(), frame.ComboBox1);
  frame.SaveDialogHook = [&](const SaveDialogRequest&) {
    // What the reception sees while it polls: Esc pressed with the focus wherever it went.
    frame.LastKey = 0;
    EXPECT_EQ(GetFocus(), frame.Handle());
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
    frame.ProcessPendingMessages();
    EXPECT_EQ(frame.LastKey, VK_ESCAPE);
    return SaveDialogAnswer{};
  };
  SendMessageW(frame.Handle(), WM_COMMAND, kIdAuslesen1, 0);
  EXPECT_EQ(GetFocus(), frame.ComboBox1);  // back on the list after the job
}

TEST_F(MainFrmTest, WaitingForMessagesLeavesThemForTheHandling) {
  TMainFrm& frame = Open();
  frame.ProcessPendingMessages();
  PostMessageW(frame.ComboBox1, WM_KEYDOWN, 'Q', 1);
  // A message is already waiting: the wait returns without taking it.
  frame.WaitForMessages(10000);
  frame.ProcessPendingMessages();
  EXPECT_EQ(frame.LastKey, 'Q');
}

TEST_F(MainFrmTest, ShowStatusLeavesOnlyTheLastLine) {
  TMainFrm& frame = Open();
  uGlobal::ShowStatus("Bereit zum Empfang ...");
  uGlobal::ShowStatus("Übertragung beendet.");
  EXPECT_EQ(WindowText(frame.Memo1), "Übertragung beendet.");
  EXPECT_EQ(SendMessageW(frame.Memo1, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(MainFrmTest, ProgressShowsTheProgressLineOfEachCountItIsTold) {
  TMainFrm& frame = Open();
  // The reception tells the counts whose line is due (its throttle is tested with it).
  const struct {
    uint32_t bytes;
    uint32_t announced;
    const char* shown;  // the status box afterwards
  } steps[] = {
      {0, 0, "0 Byte übertragen"},  // a failed read before any data
      {120, 0, "120 Byte übertragen"},
      {1025, 0, "1025 Byte übertragen"},     // the final count, whatever it is
      {1030, 4000, "1030 Byte übertragen"},  // the announced size is not shown
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.bytes);
    uGlobal::ShowProgress(step.bytes, step.announced);
    EXPECT_EQ(WindowText(frame.Memo1), step.shown);
  }
}

TEST_F(MainFrmTest, StatusBoxIsReadOnlyWithoutBorderAndReachedByTab) {
  TMainFrm& frame = Open();
  const LONG style = GetWindowLongW(frame.Memo1, GWL_STYLE);
  EXPECT_TRUE(style & ES_READONLY);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & WS_TABSTOP);
  // No scroll bar shown while the box is empty.
  EXPECT_FALSE(style & (WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL));
  EXPECT_FALSE(GetWindowLongW(frame.Memo1, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

// ---- closing -----------------------------------------------------------------------------------

TEST_F(MainFrmTest, ClosingSavesTheSettings) {
  TMainFrm& frame = Open();
  ChooseItem(frame.Handle(), frame.ComboBox1, 2);
  frame.SaveDialogHook = [&](const SaveDialogRequest&) {
    return SaveDialogAnswer{true, ScratchFile("messung.csv"), 2};
  };
  // The dump is missing: the job ends quietly.
  SendMessageW(frame.Handle(), WM_COMMAND, kIdBINDateiwandeln1, 0);
  SendMessageW(frame.Handle(), WM_COMMAND, kIdBeenden1, 0);
  EXPECT_EQ(frame.Handle(), nullptr);
  EXPECT_EQ(ReadSetting(L"COMPort", L"Nr"), "3");
  EXPECT_EQ(ReadSetting(L"COMPort", L"Baudrate"), "9600");
  EXPECT_EQ(ReadSetting(L"SaveDialog", L"FilterIndex"), "2");
  EXPECT_EQ(ReadSetting(L"SaveDialog", L"LastFile"), ScratchFile("messung.csv"));
}

TEST_F(MainFrmTest, QuitCommandEndsTheMessageLoop) {
  TMainFrm& frame = Open();
  PostMessageW(frame.Handle(), WM_COMMAND, kIdBeenden1, 0);
  EXPECT_EQ(frame.Run(), 0);
  EXPECT_EQ(frame.Handle(), nullptr);
  EXPECT_EQ(ReadSetting(L"COMPort", L"Nr"), "1");
}

TEST_F(MainFrmTest, ClosingWithoutAConfirmedDialogKeepsTheStoredNameAndType) {
  const std::string last = ScratchFile("vorher.txt");
  std::ofstream(Widen(last).c_str()) << "x";
  WriteSetting(L"SaveDialog", L"LastFile", Widen(last));
  WriteSetting(L"SaveDialog", L"FilterIndex", L"2");
  TMainFrm& frame = Open();
  std::optional<SaveDialogRequest> asked;
  frame.SaveDialogHook = [&](const SaveDialogRequest& request) {
    asked = request;
    return SaveDialogAnswer{};
  };
  SendMessageW(frame.Handle(), WM_COMMAND, kIdAuslesen1, 0);
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->filterIndex, 2);
  EXPECT_EQ(asked->fileName, "");  // no name that would overwrite the last tables unasked
  EXPECT_EQ(asked->initialFolder, folder_.Path() + "\\");
  CloseWindow();
  EXPECT_EQ(ReadSetting(L"SaveDialog", L"LastFile"), last);
  EXPECT_EQ(ReadSetting(L"SaveDialog", L"FilterIndex"), "2");
}

TEST_F(MainFrmTest, SaveDialogOffersTheNameConfirmedLastInThisRun) {
  TMainFrm& frame = Open();
  std::vector<SaveDialogRequest> asked;
  std::vector<SaveDialogAnswer> answers = {{true, ScratchFile("a.txt"), 2}, {false, "", 1}};
  frame.SaveDialogHook = [&](const SaveDialogRequest& request) {
    asked.push_back(request);
    return answers[asked.size() - 1];
  };
  SendMessageW(frame.Handle(), WM_COMMAND, kIdBINDateiwandeln1, 0);
  SendMessageW(frame.Handle(), WM_COMMAND, kIdBINDateiwandeln1, 0);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].fileName, ScratchFile("a.txt"));
  EXPECT_EQ(asked[1].filterIndex, 2);
  // A cancelled dialog keeps what was confirmed before.
  EXPECT_EQ(frame.SaveDialog.FileName, ScratchFile("a.txt"));
  EXPECT_EQ(frame.SaveDialog.FilterIndex, 2);
}

TEST_F(MainFrmTest, CloseRequestDuringAJobTakesEffectAfterIt) {
  TMainFrm& frame = Open();
  HWND hwnd = frame.Handle();
  bool aliveAfterRequest = false;
  frame.SaveDialogHook = [&](const SaveDialogRequest&) {
    // The close box during the job, handled while the job polls.
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    frame.ProcessPendingMessages();
    aliveAfterRequest = IsWindow(hwnd) && frame.ClosePending();
    ChooseItem(hwnd, frame.ComboBox1, 3);
    return SaveDialogAnswer{};
  };
  SendMessageW(hwnd, WM_COMMAND, kIdAuslesen1, 0);
  EXPECT_TRUE(aliveAfterRequest);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(frame.Handle(), nullptr);
  EXPECT_EQ(ReadSetting(L"COMPort", L"Nr"), "4");
}

TEST_F(MainFrmTest, CloseRequestDuringAJobSaysThatTheProgramEndsAfterIt) {
  struct Case {
    int32_t language;
    const char* line;    // a line of the running job
    const char* notice;  // shown below it once the window was closed
  };
  const Case cases[] = {
      {1, "PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...",
       "Das Programm wird beendet, sobald das Auslesen abgeschlossen ist."},
      {2, "PC is ready to receive data... ESC to abort.",
       "The program will close as soon as the readout has finished."},
      {3, "PC est prêt à recevoir des données... ESC pour abandonner.",
       "Le programme se fermera dès la fin de la lecture."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    TMainFrm& frame = Open(false);
    frame.Language = c.language;
    frame.Show(SW_SHOWNOACTIVATE);
    HWND hwnd = frame.Handle();
    std::string beforeClose, afterClose, nextLine;
    frame.SaveDialogHook = [&](const SaveDialogRequest&) {
      uGlobal::ShowStatus(c.line);
      beforeClose = WindowText(frame.Memo1);
      PostMessageW(hwnd, WM_CLOSE, 0, 0);
      frame.ProcessPendingMessages();
      afterClose = WindowText(frame.Memo1);
      // The job's next line keeps the notice.
      uGlobal::ShowStatus("1000 Byte");
      nextLine = WindowText(frame.Memo1);
      return SaveDialogAnswer{};
    };
    SendMessageW(hwnd, WM_COMMAND, kIdAuslesen1, 0);
    EXPECT_EQ(beforeClose, c.line);
    EXPECT_EQ(afterClose, std::string(c.line) + "\r\n" + c.notice);
    EXPECT_EQ(nextLine, std::string("1000 Byte\r\n") + c.notice);
    EXPECT_FALSE(IsWindow(hwnd));  // and then the program ends
    window_.reset();
  }
}

TEST_F(MainFrmTest, QuitMetWhileAJobPollsEndsTheLoopWhenItReturns) {
  TMainFrm& frame = Open();
  frame.SaveDialogHook = [&](const SaveDialogRequest&) {
    PostQuitMessage(3);
    frame.ProcessPendingMessages();
    return SaveDialogAnswer{};
  };
  SendMessageW(frame.Handle(), WM_COMMAND, kIdAuslesen1, 0);
  EXPECT_EQ(frame.Run(), 3);
  EXPECT_EQ(frame.Handle(), nullptr);
  EXPECT_EQ(ReadSetting(L"COMPort", L"Baudrate"), "9600");
}

// ---- job commands ------------------------------------------------------------------------------

TEST_F(MainFrmTest, JobLocksFileMenuAndListsButNotInfo) {
  TMainFrm& frame = Open();
  struct State {
    bool datei, beenden, port, speed, info;
  };
  auto state = [&] {
    return State{MenuGrayed(frame.MainMenu1, 0, MF_BYPOSITION), MenuGrayed(frame.Datei1, kIdBeenden1, MF_BYCOMMAND),
                 !IsWindowEnabled(frame.ComboBox1), !IsWindowEnabled(frame.ComboBox2),
                 MenuGrayed(frame.MainMenu1, 1, MF_BYPOSITION)};
  };
  State during{};
  frame.SaveDialogHook = [&](const SaveDialogRequest&) {
    during = state();
    return SaveDialogAnswer{};
  };
  for (UINT command : {kIdAuslesen1, kIdBINDateiwandeln1}) {
    SCOPED_TRACE(command);
    SendMessageW(frame.Handle(), WM_COMMAND, command, 0);
    EXPECT_TRUE(during.datei);
    EXPECT_TRUE(during.beenden);
    EXPECT_TRUE(during.port);
    EXPECT_TRUE(during.speed);
    EXPECT_FALSE(during.info);
    const State after = state();
    EXPECT_FALSE(after.datei || after.beenden || after.port || after.speed || after.info);
  }
}

TEST_F(MainFrmTest, CancelledDialogStartsNoJobAndKeepsTheStatus) {
  WriteOneRecordDump(StoredDumpPath());
  TMainFrm& frame = Open();
  uGlobal::ShowStatus("Zuletzt");
  frame.SaveDialogHook = [](const SaveDialogRequest&) { return SaveDialogAnswer{false, "", 2}; };
  SendMessageW(frame.Handle(), WM_COMMAND, kIdBINDateiwandeln1, 0);
  EXPECT_EQ(WindowText(frame.Memo1), "Zuletzt");
  EXPECT_TRUE(uGlobal::FileExists(StoredDumpPath()));  // no job took it
  EXPECT_EQ(frame.SaveDialog.FilterIndex, 1);                 // the cancelled type is not taken
  EXPECT_TRUE(IsWindowEnabled(frame.ComboBox1));
  EXPECT_FALSE(MenuGrayed(frame.MainMenu1, 0, MF_BYPOSITION));
}

TEST_F(MainFrmTest, ConfirmedTypeReachesTheJob) {
  struct Case {
    int32_t filterIndex;
    const char* table;
    const char* other;
  };
  for (const Case& c : {Case{1, "daten000.TXT", "daten000.CSV"}, Case{2, "daten000.CSV", "daten000.TXT"}}) {
    SCOPED_TRACE(c.filterIndex);
    WriteOneRecordDump(StoredDumpPath());
    TMainFrm& frame = Open();
    // The typed extension does not decide the table's type.
    frame.SaveDialogHook = [&](const SaveDialogRequest&) {
      return SaveDialogAnswer{true, ScratchFile("daten.txt"), c.filterIndex};
    };
    DialogAnswerer answerer;  // answers an error box, should one come
    SendMessageW(frame.Handle(), WM_COMMAND, kIdBINDateiwandeln1, 0);
    EXPECT_TRUE(answerer.Boxes().empty());
    EXPECT_TRUE(uGlobal::FileExists(ScratchFile(c.table)));
    EXPECT_FALSE(uGlobal::FileExists(ScratchFile(c.other)));
    DeleteFileW(Widen(ScratchFile(c.table)).c_str());
    window_.reset();
  }
}

// Only file types 1 (TXT), 2 (CSV) and 3 (the workbook) make something: any other stored index
// would have the job write nothing and still report success.
TEST_F(MainFrmTest, StoredFileTypeOtherThanTheThreeIsTakenAsTxt) {
  struct Case {
    const wchar_t* stored;
    int32_t offered;  // the type the save dialog opens with
  };
  for (const Case& c :
       {Case{L"3", 3}, Case{L"4", 1}, Case{L"0", 1}, Case{L"-2", 1}, Case{L"2", 2}, Case{L"1", 1}}) {
    SCOPED_TRACE(Narrow(c.stored));
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
    WriteSetting(L"SaveDialog", L"FilterIndex", c.stored);
    WriteOneRecordDump(StoredDumpPath());
    TMainFrm& frame = Open();
    int32_t offered = 0;
    // The user confirms a name and leaves the type as offered.
    frame.SaveDialogHook = [&](const SaveDialogRequest& request) {
      offered = request.filterIndex;
      return SaveDialogAnswer{true, ScratchFile("typ.txt"), request.filterIndex};
    };
    SendMessageW(frame.Handle(), WM_COMMAND, kIdBINDateiwandeln1, 0);
    EXPECT_EQ(offered, c.offered);
    // Type 3 writes the workbook beside the chosen name in place of the tables.
    const std::string table = ScratchFile(c.offered == 2 ? "typ000.CSV" : c.offered == 3 ? "typ.xlsx" : "typ000.TXT");
    EXPECT_TRUE(uGlobal::FileExists(table));
    DeleteFileW(Widen(table).c_str());
    CloseWindow();
    EXPECT_EQ(ReadSetting(L"SaveDialog", L"FilterIndex"), std::to_string(c.offered));
    window_.reset();
  }
}

TEST_F(MainFrmTest, AnswerWithAnUnknownFileTypeReachesTheJobAsTxt) {
  WriteOneRecordDump(StoredDumpPath());
  TMainFrm& frame = Open();
  frame.SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, ScratchFile("typ.csv"), 7}; };
  SendMessageW(frame.Handle(), WM_COMMAND, kIdBINDateiwandeln1, 0);
  EXPECT_EQ(frame.SaveDialog.FilterIndex, 1);
  EXPECT_TRUE(uGlobal::FileExists(ScratchFile("typ000.TXT")));
}

TEST_F(MainFrmTest, StoredDumpCommandConvertsTheChosenArchivedDump) {
  // Two dumps in the archive; the user picks the older one in the open dialog.
  WriteOneRecordDump(StoredDumpPath());
  const std::string newer = archive_.File("20260102-000000-COM1.dat");
  zrtest::WriteFileBytes(newer, std::string("not a dump"));
  TMainFrm& frame = Open();
  std::string offeredFolder;
  frame.OpenDumpDialogHook = [&](const std::string& folder) {
    offeredFolder = folder;
    return StoredDumpPath();
  };
  frame.SaveDialogHook = [&](const SaveDialogRequest&) {
    return SaveDialogAnswer{true, ScratchFile("alt.txt"), 1};
  };
  DialogAnswerer answerer;
  SendMessageW(frame.Handle(), WM_COMMAND, kIdGespeichertenAbzug1, 0);
  EXPECT_TRUE(answerer.Boxes().empty());
  EXPECT_EQ(offeredFolder, archive_.Path());
  EXPECT_TRUE(uGlobal::FileExists(ScratchFile("alt000.TXT")));
  EXPECT_EQ(WindowText(frame.Memo1), "Übertragung beendet.");
  EXPECT_TRUE(uGlobal::FileExists(StoredDumpPath())) << "the archived dump stays";
  EXPECT_FALSE(MenuGrayed(frame.MainMenu1, 0, MF_BYPOSITION));

  // A cancelled open dialog starts nothing.
  frame.OpenDumpDialogHook = [](const std::string&) { return std::string(); };
  bool asked = false;
  frame.SaveDialogHook = [&](const SaveDialogRequest&) {
    asked = true;
    return SaveDialogAnswer{};
  };
  SendMessageW(frame.Handle(), WM_COMMAND, kIdGespeichertenAbzug1, 0);
  EXPECT_FALSE(asked);
}

TEST_F(MainFrmTest, StoredDumpCommandSaysWhenAChosenFileWasTakenInPart) {
  // A file longer than a logger's dump: its first bytes are converted, and the status box
  // says so behind the job's own line.
  WriteOneRecordDump(StoredDumpPath());
  std::string longer = zrtest::ReadFileBytes(StoredDumpPath());
  longer.resize(uZRControl::kLargestDump + 100, '\x55');
  const std::string chosen = ScratchFile("lang.dat");
  zrtest::WriteFileBytes(chosen, longer);
  TMainFrm& frame = Open();
  frame.OpenDumpDialogHook = [&](const std::string&) { return chosen; };
  frame.SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, ScratchFile("lang.txt"), 1}; };
  SendMessageW(frame.Handle(), WM_COMMAND, kIdGespeichertenAbzug1, 0);
  EXPECT_TRUE(uGlobal::FileExists(ScratchFile("lang000.TXT")));
  EXPECT_EQ(WindowText(frame.Memo1), "Übertragung beendet. Die Datei ist länger, als ein Abzug des Datenloggers sein "
                                     "kann; umgewandelt wurden ihre ersten " +
                                         std::to_string(uZRControl::kLargestDump) + " Bytes.");
}

TEST_F(MainFrmTest, JobErrorUnlocksTheControlsAndShowsTheErrorBox) {
  WriteOneRecordDump(StoredDumpPath());
  TMainFrm& frame = Open();
  // The record file cannot be made in a folder that does not exist.
  frame.SaveDialogHook = [&](const SaveDialogRequest&) {
    return SaveDialogAnswer{true, ScratchFile("fehlt\\daten.txt"), 1};
  };
  bool lockedAtBox = true;
  DialogAnswerer answerer([&](HWND box) {
    lockedAtBox = !IsWindowEnabled(frame.ComboBox1);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  SendMessageW(frame.Handle(), WM_COMMAND, kIdBINDateiwandeln1, 0);
  ASSERT_EQ(answerer.Boxes().size(), 1u);
  EXPECT_EQ(answerer.Boxes()[0].caption, "Vazorevuviz OV");
  EXPECT_FALSE(lockedAtBox);  // unlocked before the box
  // The status box tells where the dump and the job's files stay for another try.
  const std::string kept = zrtest::JobFolderLeft(uGlobal::ScratchFolder());
  ASSERT_FALSE(kept.empty());
  // It says first that the folder is not there and that no table was written.
  EXPECT_EQ(WindowText(frame.Memo1), "Der Ordner " + ScratchFile("fehlt\\") +
                                         " existiert nicht mehr. Es wurde keine Tabelle geschrieben. Der Abzug bleibt in " +
                                         StoredDumpPath() + ". Die Dateien des Auftrags bleiben in " +
                                         kept + ".");
  // The box: the system's text, then the same words.
  const std::vector<std::string>& texts = answerer.Boxes()[0].texts;
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
    return text.find(".\n\nDer Ordner " + ScratchFile("fehlt\\") + " existiert nicht mehr.") != std::string::npos;
  }));
  // The folder holds no second copy of the dump that the archive holds.
  EXPECT_FALSE(uGlobal::FileExists(kept + "\\LUPTEMP.DAT"));
  EXPECT_TRUE(IsWindowEnabled(frame.ComboBox1));
  EXPECT_TRUE(IsWindowEnabled(frame.ComboBox2));
  EXPECT_FALSE(MenuGrayed(frame.MainMenu1, 0, MF_BYPOSITION));
  EXPECT_FALSE(MenuGrayed(frame.Datei1, kIdBeenden1, MF_BYCOMMAND));
  EXPECT_TRUE(IsWindow(frame.Handle()));
  EXPECT_FALSE(frame.JobRunning());
}

TEST_F(MainFrmTest, ErrorBoxAddsAFullStopAndUsesTheApplicationTitle) {
  struct Case {
    const char* message;
    const char* shown;
  };
  const Case cases[] = {
      {"Datei nicht gefunden", "Datei nicht gefunden."},
      {"E/A-Fehler 32", "E/A-Fehler 32."},  // a digit sorts after "."
      {"Ende!", "Ende!"},                    // "!" sorts before "."
      {"Ende.", "Ende."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    DialogAnswerer answerer;
    ApplicationTitle = "Datalogger ZR";
    ShowErrorBox(nullptr, uGlobal::Error(c.message));
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, "Datalogger ZR");
    EXPECT_TRUE(answerer.Shows(c.shown));
  }
}

// ---- the real save dialog ------------------------------------------------------------------------

TEST_F(MainFrmTest, RealSaveDialogIsAnsweredByItsControls) {
  TMainFrm& frame = Open();
  const std::string typed = ScratchFile("essai.txt");
  struct Case {
    bool confirm;
  };
  for (const Case& c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.confirm);
    DialogAnswerer answerer([&](HWND dialog) {
      if (c.confirm) {
        // The file name box (cmb13 in newer dialogs, edt1 in older ones).
        SetDlgItemTextW(dialog, 0x47c, Widen(typed).c_str());
        SetDlgItemTextW(dialog, 0x480, Widen(typed).c_str());
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      } else {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      }
    });
    EXPECT_EQ(frame.ExecuteSaveDialog(), c.confirm);
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, "Zuzazodaten speichern unter");
    EXPECT_EQ(frame.SaveDialog.FileName, c.confirm ? typed : "");
    EXPECT_EQ(frame.SaveDialog.FilterIndex, 1);
  }
}

// ---- reading the status box ----------------------------------------------------------------------

// Holds Ctrl down for the thread while it lives, as the keyboard would.
class CtrlHeld {
 public:
  CtrlHeld() {
    GetKeyboardState(saved_);
    BYTE keys[256];
    std::copy(std::begin(saved_), std::end(saved_), keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
  }
  ~CtrlHeld() { SetKeyboardState(saved_); }

 private:
  BYTE saved_[256] = {};
};

TEST_F(MainFrmTest, StatusBoxScrollsByItsBarAndKeysAndNoKeyThatReadsItChangesThePort) {
  TMainFrm& frame = Open();
  ChooseItem(frame.Handle(), frame.ComboBox1, 2);
  ASSERT_EQ(frame.SettingsInUse.comPortNr, 3);
  std::string text = "Abbruch durch Benutzer.";
  for (int i = 2; i <= 12; ++i) text += "\r\nZeile " + std::to_string(i);
  uGlobal::ShowStatus(text);
  auto first = [&] { return SendMessageW(frame.Memo1, EM_GETFIRSTVISIBLELINE, 0, 0); };
  ASSERT_EQ(first(), 0);

  // The bar knows the box's lines, so its arrows scroll it.
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(frame.Memo1, SB_VERT, &bar));
  EXPECT_GE(bar.nMax, 11);
  EXPECT_GT(bar.nPage, 0u);
  SendMessageW(frame.Memo1, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(first(), 1);
  SendMessageW(frame.Memo1, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(first(), 0);

  // Tab goes from the port list to the status box and back.
  SetFocus(frame.ComboBox1);
  ASSERT_EQ(GetFocus(), frame.ComboBox1);
  zrtest::PressKey(VK_TAB);
  frame.ProcessPendingMessages();
  ASSERT_EQ(GetFocus(), frame.Memo1);
  // In the box the keys that move through a text scroll it.
  const struct {
    WORD key;
    bool moved;  // first line above 0 afterwards
  } keys[] = {{VK_DOWN, true}, {VK_HOME, false}, {VK_NEXT, true}, {VK_PRIOR, false}, {VK_END, true}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.key);
    zrtest::PressKey(k.key);
    frame.ProcessPendingMessages();
    EXPECT_EQ(first() > 0, k.moved);
  }
  zrtest::PressKey(VK_TAB);
  frame.ProcessPendingMessages();
  ASSERT_EQ(GetFocus(), frame.ComboBox1);

  // With the focus in the port list, Ctrl and those keys read the box, never choose a port.
  {
    CtrlHeld ctrl;
    for (const WORD key : {VK_HOME, VK_END, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT}) {
      SCOPED_TRACE(key);
      const LRESULT before = first();
      zrtest::PressKey(key);
      frame.ProcessPendingMessages();
      EXPECT_EQ(SelectedText(frame.ComboBox1), "COM3");
      EXPECT_EQ(frame.SettingsInUse.comPortNr, 3);
      if (key == VK_HOME) {
        EXPECT_EQ(first(), 0);
      }
      if (key == VK_END) {
        EXPECT_GT(first(), before);
      }
    }
  }
  // Without Ctrl the list still takes its keys.
  zrtest::PressKey(VK_DOWN);
  frame.ProcessPendingMessages();
  EXPECT_EQ(frame.SettingsInUse.comPortNr, 4);
}

// ---- the progress bar ------------------------------------------------------------------------------

TEST_F(MainFrmTest, ProgressBarShowsTheShareOfTheAnnouncedSizeDuringAJobOnly) {
  const struct {
    int32_t language;
    const char* half;  // the bar's text at half the size
  } cases[] = {{1, "50 %"}, {2, "50 %"}, {3, "50 %"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    TMainFrm& frame = Open(false);
    frame.Language = c.language;
    frame.Show(SW_SHOWNOACTIVATE);
    EXPECT_FALSE(IsWindowVisible(frame.Progress1));
    struct Seen {
      bool beforeHeader = true, shown = false;
      LRESULT low = -1, high = -1, position = -1, full = -1;
      std::string text, line;
      RECT memo{}, bar{};
    } seen;
    frame.SaveDialogHook = [&](const SaveDialogRequest&) {
      uGlobal::ShowProgress(500, 0);  // before the header came: no size to measure by
      seen.beforeHeader = IsWindowVisible(frame.Progress1) != 0;
      uGlobal::ShowProgress(2000, 4000);
      seen.shown = IsWindowVisible(frame.Progress1) && IsWindowVisible(frame.Label6);
      PBRANGE range{};
      SendMessageW(frame.Progress1, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
      seen.low = range.iLow;
      seen.high = range.iHigh;
      seen.position = SendMessageW(frame.Progress1, PBM_GETPOS, 0, 0);
      seen.text = WindowText(frame.Label6);
      seen.line = WindowText(frame.Memo1);
      seen.memo = ChildRect(frame.Handle(), frame.Memo1);
      seen.bar = ChildRect(frame.Handle(), frame.Progress1);
      // More than announced: the bar stays full.
      uGlobal::ShowProgress(4100, 4000);
      seen.full = SendMessageW(frame.Progress1, PBM_GETPOS, 0, 0);
      return SaveDialogAnswer{};
    };
    SendMessageW(frame.Handle(), WM_COMMAND, kIdAuslesen1, 0);
    EXPECT_FALSE(seen.beforeHeader);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.low, 0);
    EXPECT_EQ(seen.high, 4000);
    EXPECT_EQ(seen.position, 2000);
    EXPECT_EQ(seen.full, 4000);
    EXPECT_EQ(seen.text.substr(0, 4), c.half);
    // The system's line stays as it is, above the bar.
    EXPECT_EQ(seen.line, uZRControl::ProgressLine(c.language, 2000));
    EXPECT_LE(seen.memo.bottom, seen.bar.top);
    // Gone with the job.
    EXPECT_FALSE(IsWindowVisible(frame.Progress1));
    EXPECT_FALSE(IsWindowVisible(frame.Label6));
    window_.reset();
  }
}

// ---- the workbook's overwrite question -------------------------------------------------------------

TEST_F(MainFrmTest, SaveDialogAsksBeforeAWorkbookReplacesAFileButNotForTables) {
  const std::string existing = ScratchFile("Messung.xlsx");
  std::ofstream(Widen(existing).c_str()) << "older";
  constexpr int kFileTypes = 0x470;  // cmb1
  struct Case {
    const char* name;
    int32_t offered;    // the type the dialog opens with
    int chosen;         // the type chosen in the dialog (0-based), -1: left as offered
    bool asks;
  };
  const Case cases[] = {
      {"workbook offered", 3, -1, true},
      {"workbook chosen in the dialog", 1, 2, true},
      {"tables", 1, -1, false},
      {"tables chosen after the workbook", 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMainFrm& frame = Open();
    frame.SaveDialog.FilterIndex = c.offered;
    HWND saveDialog = nullptr;
    std::unique_ptr<zrtest::Steps> steps;
    DialogAnswerer answerer([&](HWND dialog) {
      if (!saveDialog) {
        saveDialog = dialog;
        // Once the dialog has finished opening, as a user would act.
        steps = std::make_unique<zrtest::Steps>(std::vector<std::function<void()>>{[&c, dialog, &existing] {
        if (c.chosen >= 0) {
          SendDlgItemMessageW(dialog, kFileTypes, CB_SETCURSEL, static_cast<WPARAM>(c.chosen), 0);
          SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFileTypes, CBN_SELENDOK),
                       reinterpret_cast<LPARAM>(GetDlgItem(dialog, kFileTypes)));
        }
        SetDlgItemTextW(dialog, 0x47c, Widen(existing).c_str());
        SetDlgItemTextW(dialog, 0x480, Widen(existing).c_str());
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }});
        return;
      }
      // The question: No keeps the file, and the dialog stays open until it is cancelled.
      PostMessageW(dialog, WM_COMMAND, IDNO, 0);
      PostMessageW(saveDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    const bool confirmed = frame.ExecuteSaveDialog();
    ASSERT_FALSE(answerer.Boxes().empty());
    EXPECT_EQ(answerer.Boxes().size(), c.asks ? 2u : 1u);
    EXPECT_EQ(confirmed, !c.asks);
    window_.reset();
  }
}

}  // namespace
