// Tests of the settings dialog under Windows (wine): opened from the window's menu, driven
// through its controls and keys, with the real registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dialogs_win32.h"
#include "dump_builder.h"
#include "refused_settings.h"
#include "serial_port.h"
#include "settings_check.h"
#include "settings_dialog.h"
#include "settings_registry_win32.h"
#include "output_folder.h"
#include "uMainFrm.h"
#include "uZRControl.h"
#include "wait_until.h"
#include "win32_text.h"

namespace {

using uGlobal::Narrow;
using uGlobal::Widen;
using zrtest::DialogAnswerer;
using zrtest::PressKey;
using zrtest::StoredSetting;
using zrtest::StoreSetting;
using zrtest::WindowText;

using Step = std::function<void()>;

// ---- the dialog's controls -----------------------------------------------------------------------

HWND Control(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// Reads by control id, so a step can capture the bare dialog handle. For an editable list this
// gives the text in its edit box, whether or not it matches an item.
std::string Text(HWND dialog, int id) { return WindowText(Control(dialog, id)); }

// Returns the chosen item of a drop-down list as UTF-8, or an empty string when nothing is chosen.
std::string SelectedItem(HWND dialog, int id) {
  const LRESULT index = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
  // CB_ERR is -1, which is no item index, so it has to be caught before the text is asked for.
  if (index == CB_ERR) return {};
  wchar_t buffer[128] = {};
  // CB_GETLBTEXT takes no buffer size and copies the whole item, so each list read here must keep
  // its items below 128 characters, the terminator included.
  SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  return Narrow(buffer);
}

// Picks the item of a list with that text as the user does: the selection, then its notice.
void Pick(HWND dialog, int id, const std::string& item) {
  // Kept in a named variable because the message below passes a bare pointer into it.
  const std::wstring wide = Widen(item);
  // A start index of -1 searches the list from its first item. The exact form compares whole
  // items, so "19200" would not be found by way of a longer item that begins with it.
  const LRESULT index = SendDlgItemMessageW(dialog, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(wide.c_str()));
  // The assertion leaves only this helper, not the test: on an unknown item the failure is
  // recorded, the selection stays as it was and the calling step carries on.
  ASSERT_NE(index, CB_ERR) << item;
  SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // Windows sends no CBN_SELCHANGE for a selection made with CB_SETCURSEL. Without this message
  // the dialog would show the new item but never react to it, so presets, samples and hints would
  // stay as they were.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Control(dialog, id)));
}

// The box that takes typed text: the control itself, or the edit box of an editable list.
HWND TypingBox(HWND dialog, int id) {
  // An editable combo box keeps its text in a child window of class Edit, and characters have to
  // go to that child. A plain edit box has no such child, so the control itself is returned.
  HWND control = Control(dialog, id);
  HWND edit = FindWindowExW(control, nullptr, L"Edit", nullptr);
  return edit ? edit : control;
}

// Replaces the text of a box by typing: focus, select all, then one character after the other.
void Type(HWND dialog, int id, const std::string& text) {
  // Everything here is sent, not posted, so the box holds the complete new text when the function
  // returns and several calls can follow each other within one step.
  HWND box = TypingBox(dialog, id);
  // With TRUE as the last argument, WM_NEXTDLGCTL takes a window handle. Moving the focus through
  // the dialog keeps its own record of the focused control right, which a bare SetFocus would not.
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
  // 0 to -1 selects the whole text, so the first character typed replaces all of it.
  SendMessageW(box, EM_SETSEL, 0, -1);
  // With no character to replace the selection, the old text would stay. One backspace deletes it.
  if (text.empty()) SendMessageW(box, WM_CHAR, VK_BACK, 1);
  // Each UTF-16 unit goes as its own WM_CHAR, so the dialog sees the half-typed states as well:
  // for "21" it first sees "2", then "21".
  for (wchar_t c : Widen(text)) SendMessageW(box, WM_CHAR, c, 1);
}

// The control of the dialog that has the focus (an editable list for its edit box); 0 for none.
int FocusedControl(HWND dialog) {
  // GetFocus knows only the focus of the calling thread, so this has to run on the dialog's own
  // thread, as it does from a step.
  HWND focus = GetFocus();
  while (focus && GetParent(focus) != dialog) focus = GetParent(focus);
  // The climb stops at the direct child of the dialog. From the edit box of an editable list it
  // takes one move up to the list. If the focus is outside the dialog, it runs out of parents and
  // the result is 0.
  return focus ? GetDlgCtrlID(focus) : 0;
}

// ---- running the dialog ----------------------------------------------------------------------------

// What happened while the dialog was open.
struct DialogRun {
  // Stays false when the command brought up no dialog at all, which is what the test of the locked
  // menu looks for.
  bool opened = false;
  std::string caption;
  std::vector<std::string> messages;  // texts of the message boxes shown over the dialog
};

// Opens the dialog as the menu command does and runs the steps that script makes for it,
// each once the ones before have been handled; message boxes over it are confirmed. Should
// the steps leave it open, it is cancelled.
DialogRun RunSettingsDialog(HWND frame, const std::function<std::vector<Step>(HWND dialog)>& script) {
  // Filled only after the dialog has closed, from the boxes that the answerer has recorded.
  DialogRun run;
  // Declared outside the callback because the steps go on running after the callback for the
  // dialog has returned. As a local of the callback they would be destroyed before the first one
  // had its turn.
  std::unique_ptr<zrtest::Steps> steps;
  HWND settings = nullptr;
  // The answerer calls this for each box that comes up. The first is taken for the settings dialog
  // and given the script; a later one is a message box over it and is answered with OK.
  DialogAnswerer answerer([&](HWND dialog) {
    if (settings) {
      // Posted, so that this callback returns before the box starts to close.
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      return;
    }
    // Set before the script is made, so that any further box counts as a message box.
    settings = dialog;
    std::vector<Step> all = script(dialog);
    // The closing step goes behind those of the script. A script that ended with Enter or Escape
    // has usually closed the dialog by then, hence the test for a living window.
    all.push_back([dialog] {
      if (IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    steps = std::make_unique<zrtest::Steps>(std::move(all));
  });
  // Sent, not posted: the results are collected right after this line, so the dialog has to open,
  // run its steps and close within this one call.
  SendMessageW(frame, WM_COMMAND, kIdEinstellungen1, 0);
  // Box 0 is the settings dialog and gives only the caption; the boxes from 1 on are the messages.
  // With no box, the loop does not run and the result keeps its defaults.
  for (std::size_t i = 0; i < answerer.Boxes().size(); ++i) {
    if (i == 0) {
      run.opened = true;
      run.caption = answerer.Boxes()[0].caption;
      continue;
    }
    for (const std::string& text : answerer.Boxes()[i].texts) {
      // Parts of a box without text are skipped, so a refusal with one message gives exactly one
      // entry to compare.
      if (!text.empty()) run.messages.push_back(text);
    }
  }
  return run;
}

// ---- fixture ---------------------------------------------------------------------------------------

// Each test starts with no settings in the registry, the globals as at program start, and a
// scratch folder of its own.
class SettingsDialogTest : public testing::Test {
 protected:
  // The registry and the globals are put back before a window exists, because the window takes its
  // settings from them while it is built.
  void SetUp() override {
    zrtest::ClearStoredSettings();
    uGlobal::ComPortNr = 0;
    uGlobal::BaudRate = 0;
    uGlobal::FilterIndex = 0;
    uGlobal::InterfaceLanguage = 0;
    uGlobal::LastFile.clear();
    ApplicationTitle = "Vazorevuviz OV";
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPath ends its result with a backslash, so the name can follow directly. Process id
    // and test name together keep apart the folders of tests that run at the same time.
    scratch_ = Narrow(temp) + "settingsdlg-" + std::to_string(GetCurrentProcessId()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name();
    CreateDirectoryW(Widen(scratch_).c_str(), nullptr);
    uGlobal::SetScratchFolder(scratch_);
  }

  // The window goes first: it stores its settings once more as it closes, so clearing the registry
  // before that would leave entries for the next test.
  void TearDown() override {
    frame_.reset();
    zrtest::ClearStoredSettings();
    uGlobal::SetScratchFolder("");
    std::error_code ignored;
    // The error_code form reports a failure instead of throwing, so a file still in use cannot
    // turn the cleanup into a test failure.
    std::filesystem::remove_all(std::filesystem::path(Widen(scratch_)), ignored);
  }

  // Creates and shows the window in language.
  TMainFrm& Open(int32_t language = 1) {
    // The old window is destroyed before the new one is built. An assignment alone would build the
    // new one first, and the old one would then store its settings after the new one had read
    // them.
    frame_.reset();
    frame_ = std::make_unique<TMainFrm>(GetModuleHandleW(nullptr));
    // Set after construction, so it overrides a language found in the registry. Tests of the
    // stored language build the window themselves for this reason.
    frame_->Language = language;
    // Shows the window without activating it.
    frame_->Show(SW_SHOWNOACTIVATE);
    return *frame_;
  }

  std::string scratch_;
  // Owns the window under test. Resetting it is how the tests end a program run, including the
  // storing of settings at the end.
  std::unique_ptr<TMainFrm> frame_;
};

// ---- what it shows ---------------------------------------------------------------------------------

TEST_F(SettingsDialogTest, ShowsTheSettingsInUseAndCancelChangesNothing) {
  // Stored before Open(), as the window reads the registry while it is built.
  StoreSetting("COMPort", "Baudrate", "19200");
  StoreSetting("Format", "Trennzeichen", "\t");
  StoreSetting("Format", "Dezimalzeichen", ",");
  // One digit stands for one value column, giving its decimal places. With "2" the first device
  // value 182 becomes 1,82, and the columns after it have no digit and stay whole.
  StoreSetting("Kommatabelle", "ZR", "2");
  // Four digits for four columns: 182 and 78 stay whole, 3 becomes 0,3 and 1013 becomes 101,3. The
  // columns after these have no decimals.
  StoreSetting("Kommatabelle", "D", "0011");
  StoreSetting("SaveDialog", "FilterIndex", "2");
  TMainFrm& frame = Open();
  std::map<int, std::string> shown;
  int focused = 0;
  const DialogRun run = RunSettingsDialog(frame.Handle(), [&](HWND d) {
    // All values are read in one step while the dialog is untouched, and copied out, because its
    // controls are gone once the run returns.
    return std::vector<Step>{[&, d] {
      focused = FocusedControl(d);
      for (int id : {kIdSettingsSeparator, kIdSettingsDecimalChar, kIdSettingsDecimalsDevice,
                     kIdSettingsDecimalsDiagnosis, kIdSettingsSample, kIdSettingsHint}) {
        shown[id] = Text(d, id);
      }
      // For the lists without a text of their own the chosen item is asked for; the editable ones
      // above are read through their edit box.
      for (int id : {kIdSettingsBaudRate, kIdSettingsFileType, kIdSettingsLanguage}) shown[id] = SelectedItem(d, id);
      PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
    }};
  });
  ASSERT_TRUE(run.opened);
  EXPECT_EQ(run.caption, "Einstellungen");
  EXPECT_EQ(focused, kIdSettingsBaudRate);
  EXPECT_EQ(shown[kIdSettingsBaudRate], "19200");
  EXPECT_EQ(shown[kIdSettingsSeparator], "Tabulator");  // the tab character, by its name
  EXPECT_EQ(shown[kIdSettingsDecimalChar], ",");
  EXPECT_EQ(shown[kIdSettingsDecimalsDevice], "2");
  EXPECT_EQ(shown[kIdSettingsDecimalsDiagnosis], "0011");
  EXPECT_EQ(shown[kIdSettingsFileType], "Excel-format (*.csv)");
  EXPECT_EQ(shown[kIdSettingsLanguage], "Deutsch");
  // A device row and a diagnosis row as the tables hold them with these settings.
  EXPECT_EQ(shown[kIdSettingsSample],
            "08:00\t1,82\t78\t3\t1013\t-45\t1250\t3675\t12\t5\t40\t7\t110\t0\t9\t64\t215\t1234\t88\t2\t17\t300\r\n"
            "08:00\t182\t78\t0,3\t101,3\t-45\t1250\t3675\t12\t5\t40\t7\t110\t0\t9\t64\t215\t1234\t88\t2\t17\t300");
  EXPECT_EQ(shown[kIdSettingsHint],
            "Dezimalzeichen „,“ liest eine Tabellenkalkulation mit deutschen Einstellungen als Zahl; in Spalten "
            "teilt sie eine CSV-Datei beim Öffnen nur mit Trennzeichen „;“.");
  EXPECT_TRUE(run.messages.empty());
  // Cancelled: nothing was written, nothing changed.
  EXPECT_EQ(StoredSetting("COMPort", "Nr"), std::nullopt);
  // The tab is stored as the character itself; its name "Tabulator" belongs to the dialog only.
  EXPECT_EQ(StoredSetting("Format", "Trennzeichen"), "\t");
  EXPECT_EQ(frame_->SettingsInUse.fieldSeparator, "\t");
  EXPECT_EQ(frame_->SettingsInUse.baudRate, 19200);
}

// Each change is made in one step and read in the next, so the dialog has handled the typing
// before its sample and hint are noted.
TEST_F(SettingsDialogTest, SampleAndHintFollowWhatIsTyped) {
  TMainFrm& frame = Open();
  std::vector<std::pair<std::string, std::string>> seen;  // sample, hint after each change
  auto note = [&](HWND d) { seen.emplace_back(Text(d, kIdSettingsSample), Text(d, kIdSettingsHint)); };
  // Nothing here confirms or cancels, so the dialog is closed by the runner's own last step.
  RunSettingsDialog(frame.Handle(), [&](HWND d) {
    return std::vector<Step>{
        [&, d] { note(d); },  // the defaults
        [&, d] { Type(d, kIdSettingsDecimalChar, ","); },
        [&, d] { note(d); },
        [&, d] { Type(d, kIdSettingsDecimalsDevice, "0"); },
        [&, d] { note(d); },
        [&, d] { Type(d, kIdSettingsDecimalsDevice, "0x"); },
        [&, d] { note(d); },
    };
  });
  // Stops here if a step did not run, as the checks below index all four entries.
  ASSERT_EQ(seen.size(), 4u);
  // Values 2 to 15 of the device row, which have no decimals by default. The default digits
  // 100000000000000120000 touch only value 1 (182 to 18.2), value 16 (215 to 21.5) and value 17
  // (1234 to 12.34).
  const std::string rest = ";78;3;1013;-45;1250;3675;12;5;40;7;110;0;9;64;";
  // The second row follows the default diagnosis digits 100011200000000120000: in addition to the
  // three values of the device row, value 5 goes from -45 to -4.5, value 6 from 1250 to 125.0 and
  // value 7 from 3675 to 36.75.
  EXPECT_EQ(seen[0].first, "08:00;18.2" + rest + "21.5;12.34;88;2;17;300\r\n08:00;18.2;78;3;1013;-4.5;125.0;36.75;12;5;40;7;110;0;9;64;21.5;12.34;88;2;17;300");
  EXPECT_EQ(seen[0].second,
            "Eine Tabellenkalkulation mit deutschen Einstellungen liest Werte mit diesem Dezimalzeichen als Text; "
            "als Zahlen öffnet sie Dezimalzeichen „,“ mit Trennzeichen „;“.");
  // Only the part before the line break is compared, which is the device row.
  EXPECT_EQ(seen[1].first.substr(0, seen[1].first.find("\r\n")), "08:00;18,2" + rest + "21,5;12,34;88;2;17;300");
  EXPECT_EQ(seen[1].second, "Eine Tabellenkalkulation mit deutschen Einstellungen öffnet diese Werte als Zahlen.");
  // The single digit 0 replaces the whole default table and not just its first place: 215 and 1234
  // lose their decimals too, since columns without a digit have none.
  EXPECT_EQ(seen[2].first.substr(0, seen[2].first.find("\r\n")), "08:00;182;78;3;1013;-45;1250;3675;12;5;40;7;110;0;9;64;215;1234;88;2;17;300");
  // A letter in the digits: no sample, and the hint says why before OK is pressed.
  EXPECT_EQ(seen[3].first, "");
  EXPECT_EQ(seen[3].second, "Die Nachkommastellen der Gerätedatensätze dürfen nur Ziffern enthalten, nicht „x“.");
}

TEST_F(SettingsDialogTest, TextsFollowTheLanguage) {
  struct Case {
    int32_t language;
    const char* caption;
    const char* cancel;
    const char* menu;  // the command in the file menu
  };
  const Case cases[] = {
      {1, "Einstellungen", "Abbrechen", "&Einstellungen…"},
      {2, "Settings", "Cancel", "&Settings…"},
      {3, "Paramètres", "Annuler", "&Paramètres…"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    TMainFrm& frame = Open(c.language);
    wchar_t menu[64] = {};
    // Looked up by command id, so the check does not depend on the item's place in the menu.
    GetMenuStringW(frame.Datei1, kIdEinstellungen1, menu, 64, MF_BYCOMMAND);
    EXPECT_EQ(Narrow(menu), c.menu);
    std::string cancel;
    const DialogRun run = RunSettingsDialog(frame.Handle(), [&](HWND d) {
      // The script only reads; the runner then cancels, so no case stores anything through OK.
      return std::vector<Step>{[&, d] { cancel = Text(d, IDCANCEL); }};
    });
    EXPECT_EQ(run.caption, c.caption);
    EXPECT_EQ(cancel, c.cancel);
    frame_.reset();
  }
}

// ---- what it stores --------------------------------------------------------------------------------

TEST_F(SettingsDialogTest, EachValueIsInUseAndStoredWhenConfirmed) {
  struct Case {
    const char* what;
    // Makes the one change of this case; all other controls keep their defaults.
    std::function<void(HWND)> change;
    const char* subkey;
    const char* name;
    const char* stored;
  };
  // The expected text is what the registry holds, which is not always what the dialog shows: a tab
  // is chosen by name and stored as the character, and a file type or language is stored as its
  // number. Spaces around a separator are kept, and emptied digits are stored as an empty text,
  // not left out.
  const Case cases[] = {
      {"speed", [](HWND d) { Pick(d, kIdSettingsBaudRate, "115200"); }, "COMPort", "Baudrate", "115200"},
      {"separator typed", [](HWND d) { Type(d, kIdSettingsSeparator, " | "); }, "Format", "Trennzeichen", " | "},
      {"separator tab", [](HWND d) { Pick(d, kIdSettingsSeparator, "Tabulator"); }, "Format", "Trennzeichen", "\t"},
      {"decimal character", [](HWND d) { Type(d, kIdSettingsDecimalChar, ","); }, "Format", "Dezimalzeichen", ","},
      {"device digits", [](HWND d) { Type(d, kIdSettingsDecimalsDevice, "21"); }, "Kommatabelle", "ZR", "21"},
      {"diagnosis digits", [](HWND d) { Type(d, kIdSettingsDecimalsDiagnosis, ""); }, "Kommatabelle", "D", ""},
      {"file type", [](HWND d) { Pick(d, kIdSettingsFileType, "Excel-format (*.csv)"); }, "SaveDialog",
       "FilterIndex", "2"},
      {"device column names", [](HWND d) { Type(d, kIdSettingsColumnNamesDevice, "Temperatur [°C];Feuchte [%]"); },
       "Spaltennamen", "Geraet", "Temperatur [°C];Feuchte [%]"},
      {"diagnosis column names", [](HWND d) { Type(d, kIdSettingsColumnNamesDiagnosis, "Spannung [V]"); },
       "Spaltennamen", "Diagnose", "Spannung [V]"},

      {"language", [](HWND d) { Pick(d, kIdSettingsLanguage, "Français"); }, "Fenster", "Sprache", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before the window is built, so each case begins with the defaults and cannot pass on
    // a value left by the case before.
    zrtest::ClearStoredSettings();
    TMainFrm& frame = Open();
    const DialogRun run = RunSettingsDialog(frame.Handle(), [&](HWND d) {
      // Enter is a step of its own, so the change has been taken in before the dialog is
      // confirmed.
      return std::vector<Step>{[&, d] { c.change(d); }, [] { PressKey(VK_RETURN); }};
    });
    // A value the dialog refused would show up here first, before the registry is compared.
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(StoredSetting(c.subkey, c.name), c.stored);  // at once, not only at the end
    // The other values are stored as they were in use.
    if (std::string(c.name) != "Baudrate") {
      // OK stores the whole set of values, so an untouched speed is in the registry as well. The
      // case that changes the speed is left out.
      EXPECT_EQ(StoredSetting("COMPort", "Baudrate"), "9600");
    }
    if (std::string(c.name) != "ZR") {
      EXPECT_EQ(StoredSetting("Kommatabelle", "ZR"), "100000000000000120000");
    }
    // Destroying the window makes it store its settings again. A value that had reached only the
    // registry and not the settings in use would be overwritten with the old one here.
    frame_.reset();  // and once more at the end
    EXPECT_EQ(StoredSetting(c.subkey, c.name), c.stored);
  }
}

TEST_F(SettingsDialogTest, ConfirmedValuesReachTheSettingsInUseAndTheWindow) {
  TMainFrm& frame = Open();
  RunSettingsDialog(frame.Handle(), [&](HWND d) {
    // Four changes and one Enter: the values are checked together for taking effect from a single
    // confirmation.
    return std::vector<Step>{[d] {
                               Pick(d, kIdSettingsBaudRate, "38400");
                               Type(d, kIdSettingsDecimalsDevice, "012");
                               Type(d, kIdSettingsDecimalsDiagnosis, "9");
                               Pick(d, kIdSettingsFileType, "Excel-format (*.csv)");
                             },
                             [] { PressKey(VK_RETURN); }};
  });
  EXPECT_EQ(frame_->SettingsInUse.baudRate, 38400);
  wchar_t speed[16] = {};
  GetWindowTextW(frame.ComboBox2, speed, 16);
  EXPECT_EQ(Narrow(speed), "38400");  // the hidden speed list follows
  EXPECT_EQ(frame_->SettingsInUse.decimalsDeviceText, "012");
  // The text "012" becomes 0, 1 and 2 for the first three columns. Index 16 has 2 by default, so
  // the 0 expected there shows that the rest of the table is cleared and not kept.
  EXPECT_EQ(frame_->SettingsInUse.decimalsDevice[0], 0);
  EXPECT_EQ(frame_->SettingsInUse.decimalsDevice[1], 1);
  EXPECT_EQ(frame_->SettingsInUse.decimalsDevice[2], 2);
  EXPECT_EQ(frame_->SettingsInUse.decimalsDevice[16], 0);
  // The same for diagnosis records: the one digit 9 fills index 0, and index 15, which has 1 by
  // default, falls to 0.
  EXPECT_EQ(frame_->SettingsInUse.decimalsDiagnosis[0], 9);
  EXPECT_EQ(frame_->SettingsInUse.decimalsDiagnosis[15], 0);
  // The save dialog offers the new type.
  int32_t offered = 0;
  // Takes the place of the system's save dialog, notes the file type it would open with and gives
  // back a default answer without a path.
  frame.SaveDialogHook = [&](const SaveDialogRequest& request) {
    offered = request.filterIndex;
    return SaveDialogAnswer{};
  };
  // Sent, so the hook has run and set its variable when the call returns.
  SendMessageW(frame.Handle(), WM_COMMAND, kIdAuslesen1, 0);
  EXPECT_EQ(offered, 2);
}

TEST_F(SettingsDialogTest, ALanguageChosenChangesTheWindowAtOnce) {
  TMainFrm& frame = Open();
  // Each call is a complete run of the dialog, so the language changes on a window that stays open
  // throughout.
  auto choose = [&](const char* language) {
    RunSettingsDialog(frame.Handle(), [&](HWND d) {
      return std::vector<Step>{[d, language] { Pick(d, kIdSettingsLanguage, language); },
                               [] { PressKey(VK_RETURN); }};
    });
  };
  wchar_t menu[64] = {};
  choose("English");
  EXPECT_EQ(frame.Language, 2);
  EXPECT_EQ(WindowText(frame.Handle()), "Datalogger ZR");
  EXPECT_EQ(ApplicationTitle, "Datalogger ZR");
  // The first menu of the bar opens a submenu and is looked up by position, unlike the settings
  // command further down.
  GetMenuStringW(frame.MainMenu1, 0, menu, 64, MF_BYPOSITION);
  EXPECT_EQ(Narrow(menu), "&File");
  // A job command sets its English title; back in German the stored title returns.
  frame.SaveDialogHook = [](const SaveDialogRequest&) { return SaveDialogAnswer{}; };
  // Run while the window is in English, so that the save dialog's title is English before the
  // change back to German. Otherwise the last check would compare a title that had never changed.
  SendMessageW(frame.Handle(), WM_COMMAND, kIdAuslesen1, 0);
  EXPECT_EQ(frame.SaveDialog.Title, "Save loggerdata as");
  choose("Deutsch");
  EXPECT_EQ(frame.Language, 1);
  EXPECT_EQ(WindowText(frame.Handle()), "Vazorevuviz OV");
  EXPECT_EQ(WindowText(frame.Label2), "Übertragungsrate 9600 Baud");
  GetMenuStringW(frame.Datei1, kIdEinstellungen1, menu, 64, MF_BYCOMMAND);
  EXPECT_EQ(Narrow(menu), "&Einstellungen…");
  EXPECT_EQ(frame.SaveDialog.Title, "Zuzazodaten speichern unter");
}

TEST_F(SettingsDialogTest, TheStoredLanguageIsTheWindowsFromItsStart) {
  struct Case {
    const char* stored;  // nullptr: none stored
    int32_t language;
    const char* caption;
  };
  // A stored number without texts, such as 7, and a word in place of a number both fall back to
  // language 1, as a missing entry does.
  const Case cases[] = {
      {nullptr, 1, "Vazorevuviz OV"},
      {"2", 2, "Datalogger ZR"},
      {"3", 3, "Datalogger ZR"},
      {"1", 1, "Vazorevuviz OV"},
      {"7", 1, "Vazorevuviz OV"},  // no texts for it: German
      {"Englisch", 1, "Vazorevuviz OV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    // Clear, store, then build: the constructor is what reads the language, so an entry written
    // later would not count.
    zrtest::ClearStoredSettings();
    if (c.stored) StoreSetting("Fenster", "Sprache", c.stored);
    // Built here and not through Open(), which would set the language itself and hide the stored
    // one.
    frame_ = std::make_unique<TMainFrm>(GetModuleHandleW(nullptr));
    frame_->Show(SW_SHOWNOACTIVATE);
    EXPECT_EQ(frame_->Language, c.language);
    EXPECT_EQ(WindowText(frame_->Handle()), c.caption);
    // Closed within the pass, so whatever it stores at its end is wiped by the clearing at the
    // start of the next.
    frame_.reset();
  }
}

// A serial port that notes the speed it was set to, over the real one.
class SpeedNotingPort final : public uZRControl::SerialPort {
 public:
  // Takes over the port but only refers to the caller's speed variable, which therefore has to
  // outlive this object.
  SpeedNotingPort(std::unique_ptr<SerialPort> port, uint32_t& baud) : port_(std::move(port)), baud_(baud) {}
  void Configure(uint32_t baud) override {
    // Noted before it is passed on, so the variable holds the speed asked for, whatever the real
    // port makes of it. Only the last call is kept.
    baud_ = baud;
    port_->Configure(baud);
  }
  // From here on each call goes straight to the real port, so the readout runs over the serial
  // pair as it would without the wrapper.
  uint32_t BytesWaiting() override { return port_->BytesWaiting(); }
  uint32_t Read(uint8_t* buffer, uint32_t size) override { return port_->Read(buffer, size); }
  bool WaitReadable(uint32_t timeoutMs) override { return port_->WaitReadable(timeoutMs); }
  uint32_t Write(const uint8_t* data, uint32_t size) override { return port_->Write(data, size); }
  void Drain() override { port_->Drain(); }
  void Close() override { port_->Close(); }
  intptr_t NativeHandle() const override { return port_->NativeHandle(); }

 private:
  std::unique_ptr<SerialPort> port_;
  // A reference, because the program owns and destroys the port during the job while the test
  // reads the speed after it.
  uint32_t& baud_;
};

// Every value is changed through the dialog; it is in the registry at once and after the
// window has closed, and the next run reads out the logger (COM6 sending to COM5 over a socat
// cable) into tables shaped by it.
TEST_F(SettingsDialogTest, ChosenSettingsShapeTheNextRunsReadout) {
  // The ports opened for this test are temporaries that close at the end of the condition, so both
  // are free again for the readout and the sender below.
  if (!uZRControl::OpenSerialDevice("COM6") || !uZRControl::OpenSerialDevice("COM5")) {
    GTEST_SKIP() << "COM5 and COM6 are not linked to a serial pair: ./run test links them";
  }
  TMainFrm& first = Open();
  const DialogRun run = RunSettingsDialog(first.Handle(), [&](HWND d) {
    return std::vector<Step>{[d] {
                               Pick(d, kIdSettingsBaudRate, "19200");
                               Type(d, kIdSettingsSeparator, "|");
                               Type(d, kIdSettingsDecimalChar, ",");
                               Type(d, kIdSettingsDecimalsDevice, "21");
                               Type(d, kIdSettingsDecimalsDiagnosis, "0201");
                               Pick(d, kIdSettingsFileType, "Excel-format (*.csv)");
                               // The language is changed along with the rest, so the next run has
                               // to start in English, and the ready text awaited by the sender is
                               // the English one.
                               Pick(d, kIdSettingsLanguage, "English");
                             },
                             [] { PressKey(VK_RETURN); }};
  });
  ASSERT_TRUE(run.messages.empty());
  // Keyed by subkey and value name, so the same expectations serve twice: right after OK and after
  // the window has closed.
  const std::map<std::pair<std::string, std::string>, std::string> chosen = {
      {{"COMPort", "Baudrate"}, "19200"}, {{"Format", "Trennzeichen"}, "|"},
      {{"Format", "Dezimalzeichen"}, ","}, {{"Kommatabelle", "ZR"}, "21"},
      {{"Kommatabelle", "D"}, "0201"},    {{"SaveDialog", "FilterIndex"}, "2"},
      {{"Fenster", "Sprache"}, "2"},
  };
  for (const auto& [where, text] : chosen) EXPECT_EQ(StoredSetting(where.first, where.second), text) << where.first;
  frame_.reset();
  for (const auto& [where, text] : chosen) EXPECT_EQ(StoredSetting(where.first, where.second), text) << where.first;
  // Stored between the two windows: the first can no longer overwrite it as it closes, and the
  // second reads it as it is built.
  StoreSetting("COMPort", "Nr", "5");  // the port of the program's end of the cable

  // The next run: the globals as at a program's start.
  uGlobal::BaudRate = uGlobal::FilterIndex = uGlobal::InterfaceLanguage = 0;
  // Without this the second window could get the values from memory and the test would say nothing
  // about the registry.
  uGlobal::FieldSeparator = uGlobal::DecimalChar = uGlobal::DecimalsDeviceText = uGlobal::DecimalsDiagnosisText = "";
  // Not through Open(), since its language argument would override the stored English.
  frame_ = std::make_unique<TMainFrm>(GetModuleHandleW(nullptr));
  frame_->Show(SW_SHOWNOACTIVATE);
  TMainFrm& next = *frame_;
  EXPECT_EQ(next.Language, 2);
  uint32_t baud = 0;
  // The opener fills in the failure details as it goes, so a port that does not open is still
  // reported by name and cause. It refers to a local variable and has to be taken out again before
  // the test ends.
  uZRControl::SetPortOpener([&baud](int32_t portNr, uZRControl::PortOpenFailure& failure)
                                -> std::unique_ptr<uZRControl::SerialPort> {
    failure.port = uZRControl::PortDeviceName(portNr);
    auto port = uZRControl::OpenSerialDevice(failure.port, &failure.osError, &failure.fault);
    if (!port) return nullptr;
    // Wrapped only after a successful opening, so the wrapper never holds an empty port.
    return std::make_unique<SpeedNotingPort>(std::move(port), baud);
  });
  int32_t offered = 0;
  next.SaveDialogHook = [&](const SaveDialogRequest& request) {
    offered = request.filterIndex;
    // Hands back the file type it was offered, as a user who leaves it alone would. The stored
    // choice alone then decides the format, although the name given ends in .txt.
    return SaveDialogAnswer{true, scratch_ + "\\Messung.txt", request.filterIndex};
  };
  // With the device digits "21" the values 215 and 220 become 2,15 and 2,20, and 7 becomes 0,7.
  // 0xFFF6 is -10 as a signed 16-bit number and becomes -1,0. With the diagnosis digits "0201" the
  // values 100, 2345, 7 and 99 become 100, 23,45, 7 and 9,9.
  const uZRControl::Bytes dump = uZRControl::BuildDump({
      uZRControl::BuildRecord("orvi ZR Messung 1", uZRControl::RecordKind::kDevice,
                              {{12, 30, {215, 0xFFF6}}, {12, 40, {220, 7}}}),
      uZRControl::BuildRecord("orvi ZR Diagnose", uZRControl::RecordKind::kDiagnosis, {{8, 15, {100, 2345, 7, 99}}}),
  });
  std::unique_ptr<uZRControl::SerialPort> logger = uZRControl::OpenSerialDevice("COM6");
  // Asserted before the thread starts: leaving the test with a thread still to be joined would end
  // the whole program.
  ASSERT_TRUE(logger);
  // The sending end uses the speed chosen in the dialog, as both ends of the line have to agree.
  logger->Configure(19200);
  // The sender needs its own thread because the readout command below keeps this one busy until
  // the job is over.
  std::thread sender([&] {
    // The logger begins once the window says it is ready, as a user would start it.
    const std::string ready = "PC is ready to receive data... ESC to abort.";
    zrtest::WaitUntil([&] {
      wchar_t text[256] = {};
      // Asks across threads with a limit of one second, so a busy window cannot block the sender
      // for good. If no answer comes, the buffer is still all zeros, the text does not match and
      // the wait goes on.
      SendMessageTimeoutW(next.Memo1, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 1000, nullptr);
      return Narrow(text) == ready;
    });
    logger->Write(dump.data(), static_cast<uint32_t>(dump.size()));
  });
  // Returns when the readout is over. Meanwhile the job shows the ready text, and that is the
  // sender's signal to begin.
  SendMessageW(next.Handle(), WM_COMMAND, kIdAuslesen1, 0);
  // Joined before anything is checked, as the thread uses the dump, the port and the window by
  // reference.
  sender.join();
  // Removed while the speed variable it refers to still exists, so no later test can call it with
  // a dead reference.
  uZRControl::SetPortOpener(nullptr);

  EXPECT_EQ(offered, 2);
  EXPECT_EQ(baud, 19200u);
  // Compared byte by byte, so separator, decimal character, decimals and line ends are all checked
  // at once: "12:30|2,15|-1,0" carries three of the choices.
  EXPECT_EQ(zrtest::ReadFileBytes(std::filesystem::path(Widen(scratch_ + "\\Messung000.CSV"))),
            "orvi ZR Messung 1\r\nrecord: orvi ZR\r\n12:30|2,15|-1,0\r\n12:40|2,20|0,7\r\n");
  EXPECT_EQ(zrtest::ReadFileBytes(std::filesystem::path(Widen(scratch_ + "\\Messung001.CSV"))),
            "orvi ZR Diagnose\r\nrecord: diagnosis\r\n08:15|100|23,45|7|9,9\r\n");
  // The given name ended in .txt, so a text table here would mean that the chosen file type had
  // been ignored.
  EXPECT_FALSE(uGlobal::FileExists(scratch_ + "\\Messung000.TXT"));
}

// ---- what it refuses -------------------------------------------------------------------------------

// What a later start would reject (or a table could not hold) is refused with a message in
// the window's language; the dialog stays open on the value and stores nothing.
TEST_F(SettingsDialogTest, RefusesWhatALaterStartWouldReject) {
  struct Case {
    int32_t language;
    const char* separator;
    const char* decimalChar;
    const char* device;
    const char* diagnosis;
    int control;  // where the focus goes
    const char* message;
  };
  // Apart from the language, a case has one fault among otherwise acceptable values, so the
  // message and the focused control are unambiguous. The case with 1x0 shows that the offending
  // character is quoted, and the one with a trailing blank shows that blanks are not trimmed.
  const Case cases[] = {
      {1, ";", "5", "1", "1", kIdSettingsDecimalChar, "Das Dezimalzeichen darf keine Ziffer sein."},
      {1, ";", ";", "1", "1", kIdSettingsDecimalChar, "Dezimalzeichen und Trennzeichen müssen verschieden sein."},
      // An empty decimal character keeps the point, which is the separator here.
      {1, ".", "", "1", "1", kIdSettingsDecimalChar, "Dezimalzeichen und Trennzeichen müssen verschieden sein."},
      {1, ";", ",", "1x0", "1", kIdSettingsDecimalsDevice,
       "Die Nachkommastellen der Gerätedatensätze dürfen nur Ziffern enthalten, nicht „x“."},
      {1, ";", ",", "1", "12 ", kIdSettingsDecimalsDiagnosis,
       "Die Nachkommastellen der Diagnosedatensätze dürfen nur Ziffern enthalten, nicht „ “."},
      {1, "\u2713", ",", "1", "1", kIdSettingsSeparator,
       "Das Trennzeichen enthält „\u2713“ (U+2713), das eine Tabelle nicht speichern kann."},
      {2, ";", ",", "1", "12a", kIdSettingsDecimalsDiagnosis,
       "The decimal places of diagnosis records may hold digits only, not “a”."},
      {3, ";", "0", "1", "1", kIdSettingsDecimalChar, "Le caractère décimal ne doit pas être un chiffre."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    zrtest::ClearStoredSettings();
    TMainFrm& frame = Open(c.language);
    bool openAfterRefusal = false;
    int focused = 0;
    std::string hint;
    const DialogRun run = RunSettingsDialog(frame.Handle(), [&](HWND d) {
      // Three steps, because the refusal happens in between: Enter brings up the message box, the
      // answerer confirms it, and only then does the last step look at the dialog and leave it
      // with Escape.
      return std::vector<Step>{
          [&, d] {
            Type(d, kIdSettingsSeparator, c.separator);
            Type(d, kIdSettingsDecimalChar, c.decimalChar);
            Type(d, kIdSettingsDecimalsDevice, c.device);
            Type(d, kIdSettingsDecimalsDiagnosis, c.diagnosis);
          },
          [&, d] {
            // Read before Enter, so the reason has to be on show while typing and not only after
            // the refusal.
            hint = Text(d, kIdSettingsHint);
            PressKey(VK_RETURN);
          },
          [&, d] {
            openAfterRefusal = IsWindow(d) && IsWindowVisible(d);
            focused = FocusedControl(d);
            PressKey(VK_ESCAPE);
          },
      };
    });
    // Exactly one box: the refusal stops OK at once, and the Escape afterwards asks nothing.
    EXPECT_EQ(run.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(hint, c.message);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(focused, c.control);
    EXPECT_EQ(StoredSetting("Format", "Trennzeichen"), std::nullopt);
    // The separator typed by some cases was not the default, so this shows that a refused set of
    // values is not taken over in part.
    EXPECT_EQ(frame_->SettingsInUse.fieldSeparator, ";");
    frame_.reset();
  }
}

// The table of refused settings values, typed into the dialog: each refused value is named by
// the settings check's reason in the hint before OK and in the box after it, with no sample,
// the focus on the value at fault and nothing stored; each value taken is stored.
TEST_F(SettingsDialogTest, RefusedValuesTable) {
  using uGlobal::SettingId;
  // Links each setting to the box it is typed in. It serves to type the value, to type its
  // companion and to find where the focus should go.
  const std::map<SettingId, int> boxes = {{SettingId::kFieldSeparator, kIdSettingsSeparator},
                                          {SettingId::kDecimalChar, kIdSettingsDecimalChar},
                                          {SettingId::kColumnNamesDevice, kIdSettingsColumnNamesDevice},
                                          {SettingId::kColumnNamesDiagnosis, kIdSettingsColumnNamesDiagnosis},
                                          {SettingId::kDecimalsDevice, kIdSettingsDecimalsDevice},
                                          {SettingId::kDecimalsDiagnosis, kIdSettingsDecimalsDiagnosis},
                                          {SettingId::kStartDate, kIdSettingsStart},
                                          {SettingId::kProfileName1, kIdSettingsProfileName1},
                                          {SettingId::kProfileName2, kIdSettingsProfileName2},
                                          {SettingId::kProfileDevice1, kIdSettingsProfileDevice1},
                                          {SettingId::kProfileDiagnosis1, kIdSettingsProfileDiagnosis1},
                                          {SettingId::kChannelProfile, kIdSettingsProfile},
                                          {SettingId::kActivationEnergy, kIdSettingsActivationEnergy}};
  for (const zrtest::RefusedSetting& c : zrtest::RefusedSettings()) {
    // Rows not meant for typing are passed over, and so are those whose setting, or the setting
    // given beside it, has no box in this map.
    if (!c.typed || !boxes.count(c.setting) || (c.beside && !boxes.count(c.beside->first))) continue;
    SCOPED_TRACE(c.label);
    zrtest::ClearStoredSettings();
    TMainFrm& frame = Open();
    const uGlobal::SettingInfo& setting = uGlobal::Setting(c.setting);
    std::string expected;
    if (c.refusal) {
      // The expected message is worked out from the settings in use plus the same values that are
      // typed below, the companion first. The dialog has to come to the same verdict as the
      // settings check.
      uGlobal::SettingValues values = uGlobal::SettingValues::Of(frame.SettingsInUse);
      if (c.beside) values.Give(c.beside->first, c.beside->second);
      values.Give(c.setting, c.text);
      const std::vector<uGlobal::SettingProblem> problems = uGlobal::CheckSettings(values);
      // More than one problem would leave open which of them the dialog should name.
      ASSERT_EQ(problems.size(), 1u);
      // Language 1, the one in which Open() creates the window by default.
      expected = uGlobal::RefusalText(problems[0], 1);
    }
    // These starting values differ from an empty text. Without them, a step that never ran would
    // look like the empty sample expected of a refused value.
    std::string hint = "(not seen)", sample = "(not seen)";
    bool openAfterRefusal = false;
    int focused = 0;
    const DialogRun run = RunSettingsDialog(frame.Handle(), [&](HWND d) {
      std::vector<Step> steps = {
          [&, d] {
            if (c.beside) Type(d, boxes.at(c.beside->first), c.beside->second);
            Type(d, boxes.at(c.setting), c.text);
          },
          [&, d] {
            hint = Text(d, kIdSettingsHint);
            sample = Text(d, kIdSettingsSample);
            PressKey(VK_RETURN);
          }};
      // A value that is taken closes the dialog on Enter, so only a refused one has a dialog left
      // to inspect and to leave with Escape.
      if (c.refusal) {
        steps.push_back([&, d] {
          openAfterRefusal = IsWindow(d) && IsWindowVisible(d);
          focused = FocusedControl(d);
          PressKey(VK_ESCAPE);
        });
      }
      return steps;
    });
    if (c.refusal) {
      EXPECT_EQ(run.messages, std::vector<std::string>{expected});
      EXPECT_EQ(hint, expected);
      EXPECT_EQ(sample, "");
      EXPECT_TRUE(openAfterRefusal);
      // The row names the setting at fault separately, as it need not be the one just typed: where
      // two values clash, the focus can belong on the companion.
      EXPECT_EQ(focused, boxes.at(c.refused));
      EXPECT_EQ(StoredSetting(setting.subkey, setting.name), std::nullopt);
    } else {
      EXPECT_TRUE(run.messages.empty());
      EXPECT_NE(sample, "");
      // Stored exactly as typed, without trimming or rewriting.
      EXPECT_EQ(StoredSetting(setting.subkey, setting.name), c.text);
    }
    frame_.reset();
  }
}

// ---- spreadsheet presets and column names ----------------------------------------------------------

// A preset sets separator and decimal character together, the samples follow, and typing the
// values of a preset shows it chosen; the list's texts are the same in every language but its
// first, and the third file type is named in the window's language.
TEST_F(SettingsDialogTest, PresetsSetSeparatorAndDecimalCharacter) {
  const struct {
    const char* what;
    int32_t language;
    std::function<void(HWND)> change;
    const char* separator;
    const char* decimalChar;
    const char* preset;    // shown in the preset list afterwards
    const char* workbook;  // the third file type's text
  } cases[] = {
      {"Deutschland", 1, [](HWND d) { Pick(d, kIdSettingsPreset, "Excel/Calc (Deutschland)"); }, ";", ",",
       "Excel/Calc (Deutschland)", "Excel-Arbeitsmappe (*.xlsx)"},
      {"France stays France", 3, [](HWND d) { Pick(d, kIdSettingsPreset, "Excel/Calc (France)"); }, ";", ",",
       "Excel/Calc (France)", "Classeur Excel (*.xlsx)"},
      {"English", 2, [](HWND d) { Pick(d, kIdSettingsPreset, "Excel/Calc (English)"); }, ",", ".",
       "Excel/Calc (English)", "Excel workbook (*.xlsx)"},
      {"typed values of a preset", 1,
       [](HWND d) {
         // Here only the two boxes are typed into and the preset list is never touched, so the
         // preset shown has to come from the dialog comparing the values.
         Type(d, kIdSettingsSeparator, ",");
         Type(d, kIdSettingsDecimalChar, ".");
       },
       ",", ".", "Excel/Calc (English)", "Excel-Arbeitsmappe (*.xlsx)"},
      {"own values", 2, [](HWND d) { Type(d, kIdSettingsSeparator, "|"); }, "|", ".", "(own choice)",
       "Excel workbook (*.xlsx)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMainFrm& frame = Open(c.language);
    std::string separator, decimalChar, preset, sample, workbook;
    RunSettingsDialog(frame.Handle(), [&](HWND d) {
      return std::vector<Step>{[&, d] { c.change(d); },
                               [&, d] {
                                 // Read before the file type is picked and OK pressed, while the
                                 // dialog still shows the effect of the change alone.
                                 separator = Text(d, kIdSettingsSeparator);
                                 decimalChar = Text(d, kIdSettingsDecimalChar);
                                 preset = SelectedItem(d, kIdSettingsPreset);
                                 sample = Text(d, kIdSettingsSample);
                                 // Does double duty: Pick fails if the list has no item with this
                                 // text, which checks the name in the window's language, and the
                                 // choice is then stored as 3.
                                 Pick(d, kIdSettingsFileType, c.workbook);
                                 workbook = SelectedItem(d, kIdSettingsFileType);
                                 PressKey(VK_RETURN);
                               }};
    });
    EXPECT_EQ(separator, c.separator);
    EXPECT_EQ(decimalChar, c.decimalChar);
    EXPECT_EQ(preset, c.preset);
    SettingsChoice expected;
    expected.fieldSeparator = c.separator;
    expected.decimalChar = c.decimalChar;
    // The default digits, since nothing is stored for them. The sample is computed by the same
    // function the dialog is built on, so only the separator and decimal character differ between
    // cases.
    expected.decimalsDeviceText = "100000000000000120000";
    expected.decimalsDiagnosisText = "100011200000000120000";
    EXPECT_EQ(sample, SettingsSampleRows(expected));
    EXPECT_EQ(workbook, c.workbook);
    EXPECT_EQ(StoredSetting("Format", "Trennzeichen"), c.separator);
    EXPECT_EQ(StoredSetting("Format", "Dezimalzeichen"), c.decimalChar);
    EXPECT_EQ(StoredSetting("SaveDialog", "FilterIndex"), "3");
    frame_.reset();
    // Cleared after the window is gone, because closing stores the settings again. In the other
    // order the next case would start with the separator of this one.
    zrtest::ClearStoredSettings();
  }
}

// The names' sample shows the sample row's values under the names typed, as the workbook's
// header and the report's legend will name them.
TEST_F(SettingsDialogTest, TheNamesSampleFollowsWhatIsTyped) {
  TMainFrm& frame = Open();
  std::vector<std::string> seen;
  RunSettingsDialog(frame.Handle(), [&](HWND d) {
    // Readings and changes take turns. The last change types 21 semicolons, which makes 22 names,
    // one more than the 21 value columns, so the sample goes empty and the hint gives the reason.
    return std::vector<Step>{[&, d] { seen.push_back(Text(d, kIdSettingsNamesSample)); },
                             [&, d] { Type(d, kIdSettingsColumnNamesDevice, "Temperatur [°C]; Feuchte [%]"); },
                             [&, d] { seen.push_back(Text(d, kIdSettingsNamesSample)); },
                             [&, d] { Type(d, kIdSettingsDecimalChar, ","); },
                             [&, d] { seen.push_back(Text(d, kIdSettingsNamesSample)); },
                             [&, d] { Type(d, kIdSettingsColumnNamesDiagnosis, std::string(21, ';')); },
                             [&, d] { seen.push_back(Text(d, kIdSettingsNamesSample) + "|" + Text(d, kIdSettingsHint)); }};
  });
  // With no names the first two values are shown under their default names. With two names a third
  // value follows under its default name, showing where the typed names end. The decimal comma
  // changes both rows, from 18.2 to 18,2.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Gerät: Wert 1: 18.2 · Wert 2: 78 · …\r\nDiagnose: Wert 1: 18.2 · Wert 2: 78 · …",
                      "Gerät: Temperatur [°C]: 18.2 · Feuchte [%]: 78 · Wert 3: 3 · …\r\n"
                      "Diagnose: Wert 1: 18.2 · Wert 2: 78 · …",
                      "Gerät: Temperatur [°C]: 18,2 · Feuchte [%]: 78 · Wert 3: 3 · …\r\n"
                      "Diagnose: Wert 1: 18,2 · Wert 2: 78 · …",
                      "|Die Diagnosedatensätze haben höchstens 21 Spaltennamen, einen je Wertespalte, getrennt "
                      "durch „;“.",
                  }));
}

// Calls the sample function directly, without a window, for combinations that would be slow to
// type.
TEST(SettingsSampleNames, EachLanguageAndTheDecimalPlaces) {
  SettingsChoice c;
  c.decimalChar = ".";
  // The first digit turns 182 into 1.82. With 3 and 9 places the next two columns appear by name
  // only, without a value, and the fourth has no digit and shows 1013 whole.
  c.decimalsDeviceText = "239";
  c.decimalsDiagnosisText = "";
  c.columnNamesDevice = "a;b;c";
  EXPECT_EQ(SettingsSampleNames(c, 2), "Device: a: 1.82 · b · c · Value 4: 1013 · …\r\nDiagnosis: Value 1: 182 · Value 2: 78 · …");
  // Twenty semicolons leave the first twenty names empty, so "u" is the name of column 21, whose
  // sample value is 300. Empty names fall back to the numbered ones.
  c.columnNamesDiagnosis = std::string(20, ';') + "u";
  // A letter in either digit text empties the whole sample, although the device digits are still
  // good.
  c.decimalsDiagnosisText = "x";
  EXPECT_EQ(SettingsSampleNames(c, 3), "") << "no sample for digits that are none";
  c.decimalsDiagnosisText = "";
  const std::string french = SettingsSampleNames(c, 3);
  EXPECT_NE(french.find("\r\nDiagnostic : Valeur 1 : 182 · Valeur 2 : 78 · "), std::string::npos) << french;
  const std::string last = " · u : 300";
  // Compared at the very end of the text, so anything after the last column, such as an ellipsis,
  // would fail.
  EXPECT_EQ(french.substr(french.size() - last.size()), last) << "all 21 columns, no \"…\" after the last: " << french;
}

// ---- keys and locking ------------------------------------------------------------------------------

TEST_F(SettingsDialogTest, TabWalksTheControlsInOrderAndEscCancels) {
  TMainFrm& frame = Open();
  std::vector<int> order;
  std::vector<Step> steps;
  const DialogRun run = RunSettingsDialog(frame.Handle(), [&](HWND d) {
    std::vector<Step> s;
    s.push_back([&, d] { order.push_back(FocusedControl(d)); });
    // There are 24 stops, so 24 presses lead once round. With the reading before the first press
    // that makes 25 entries, the last being the speed list again.
    for (int i = 0; i < 24; ++i) {
      // Key and reading are separate steps, so the focus has moved before it is noted.
      s.push_back([] { PressKey(VK_TAB); });
      s.push_back([&, d] { order.push_back(FocusedControl(d)); });
    }
    // Gives Escape a change to throw away; on an untouched dialog the checks of the separator
    // below would prove nothing.
    s.push_back([d] { Type(d, kIdSettingsSeparator, "|"); });
    s.push_back([] { PressKey(VK_ESCAPE); });
    return s;
  });
  EXPECT_EQ(order, (std::vector<int>{kIdSettingsBaudRate, kIdSettingsSeparator, kIdSettingsDecimalChar,
                                     kIdSettingsPreset, kIdSettingsDecimalsDevice, kIdSettingsDecimalsDiagnosis,
                                     kIdSettingsColumnNamesDevice, kIdSettingsColumnNamesDiagnosis,
                                     kIdSettingsFileType, kIdSettingsLanguage, kIdSettingsStart,
                                     kIdSettingsProfileName1, kIdSettingsProfileDevice1, kIdSettingsProfileDiagnosis1,
                                     kIdSettingsProfileName2, kIdSettingsProfileDevice2, kIdSettingsProfileDiagnosis2,
                                     kIdSettingsProfileName3, kIdSettingsProfileDevice3, kIdSettingsProfileDiagnosis3,
                                     kIdSettingsProfile, kIdSettingsActivationEnergy, IDOK, IDCANCEL,
                                     kIdSettingsBaudRate}));
  EXPECT_TRUE(run.messages.empty());
  EXPECT_EQ(frame_->SettingsInUse.fieldSeparator, ";");
  EXPECT_EQ(StoredSetting("Format", "Trennzeichen"), std::nullopt);
}

// A laptop's screen of 1366 × 768 pixels at 96 dpi, less a taskbar of 40 pixels: the whole dialog,
// its caption and OK and Cancel fit, and each control lies inside it, apart from the others.
BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
  // Receives the caller's vector through the callback's one free argument. The enumeration
  // finishes before EnumChildWindows returns, so the vector is still alive.
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  // FALSE would end the enumeration after the first child.
  return TRUE;
}

TEST_F(SettingsDialogTest, FitsASmallScreenWithEveryControlInside) {
  // Texts differ in length between the languages, so each one is measured.
  for (int32_t language : {1, 2, 3}) {
    SCOPED_TRACE(language);
    TMainFrm& frame = Open(language);
    // Faults are collected as texts and compared once at the end, so a failure names every control
    // concerned.
    std::vector<std::string> problems;
    RECT window{};
    RunSettingsDialog(frame.Handle(), [&](HWND d) {
      return std::vector<Step>{[&, d] {
        // The outer rectangle, with caption and borders, is what has to fit the screen. The client
        // area below is what the controls have to fit into.
        GetWindowRect(d, &window);
        RECT client{};
        GetClientRect(d, &client);
        std::vector<HWND> children;
        EnumChildWindows(d, &CollectChild, reinterpret_cast<LPARAM>(&children));
        std::vector<std::pair<int, RECT>> boxes;  // the controls apart from the group frames
        for (HWND child : children) {
          // EnumChildWindows also visits children of children. The inner edit box lies within its
          // list by design and would be reported as an overlap.
          if (GetParent(child) != d) continue;  // the edit box inside an editable list
          RECT r{};
          GetWindowRect(child, &r);
          // GetWindowRect gives screen coordinates. The rectangle is converted as two points into
          // the dialog's own, so that 0 and the client size are the limits.
          MapWindowPoints(HWND_DESKTOP, d, reinterpret_cast<POINT*>(&r), 2);
          const int id = GetDlgCtrlID(child);
          const std::string name = std::to_string(id) + " \"" + WindowText(child) + "\"";
          // The right and bottom edges of a rectangle lie just outside it, so a control may reach
          // exactly to the client size.
          if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom) {
            problems.push_back(name + " lies outside the dialog");
          }
          if (!IsWindowVisible(child)) problems.push_back(name + " is hidden");
          wchar_t kind[32] = {};
          GetClassNameW(child, kind, 32);
          // Group frames are windows of class Button too. The button type is a number in the low
          // style bits, not a flag, so it is masked out and compared as a whole.
          const bool frameBox = std::wstring(kind) == L"Button" && (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
          // A frame surrounds its controls and would overlap all of them. It has been checked for
          // position and visibility by now, and is left out of the comparison only.
          if (frameBox) continue;
          // Each control is compared with those before it, so a pair is reported once. Controls
          // that merely touch share no area and pass.
          for (const auto& [otherId, other] : boxes) {
            RECT both{};
            if (IntersectRect(&both, &r, &other)) problems.push_back(name + " overlaps " + std::to_string(otherId));
          }
          boxes.emplace_back(id, r);
        }
      }};
    });
    // 728 pixels are left above the taskbar. The width has the whole screen.
    EXPECT_LE(window.bottom - window.top, 768 - 40);
    EXPECT_LE(window.right - window.left, 1366);
    EXPECT_EQ(problems, std::vector<std::string>{});
    frame_.reset();
  }
}

TEST_F(SettingsDialogTest, NotOpenedWhileAJobRuns) {
  TMainFrm& frame = Open();
  bool menuGrayed = false;
  DialogRun during;
  // The hook runs in the middle of the readout command, which makes it a moment when a job is
  // certainly under way.
  frame.SaveDialogHook = [&](const SaveDialogRequest&) {
    menuGrayed = (GetMenuState(frame.MainMenu1, 0, MF_BYPOSITION) & MF_GRAYED) != 0;
    // A command that slips through the grayed menu.
    during = RunSettingsDialog(frame.Handle(), [](HWND) { return std::vector<Step>{}; });
    // Ends the job without a file, so that the same window can be tried again afterwards.
    return SaveDialogAnswer{};
  };
  SendMessageW(frame.Handle(), WM_COMMAND, kIdAuslesen1, 0);
  EXPECT_TRUE(menuGrayed);
  EXPECT_FALSE(during.opened);
  // After the job it opens again.
  EXPECT_TRUE(RunSettingsDialog(frame.Handle(), [](HWND) { return std::vector<Step>{}; }).opened);
}

// ---- nothing cut, nothing wrapped inside a value ---------------------------------------------------

// The height and width that text takes in control's font, broken into lines of the control's width.
SIZE DrawnSize(HWND control, const std::string& utf8, bool wrap) {
  // Measures with the control's own font and width, so the result can be compared with its client
  // area in pixels.
  RECT client{};
  GetClientRect(control, &client);
  HDC dc = GetDC(control);
  // A fresh device context has the system's default font. Measuring without this selection would
  // give the size of a different lettering.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  const std::wstring text = Widen(utf8);
  // The width is the limit for wrapped text. The height starts at 0 and is filled in by the
  // measurement.
  RECT r{0, 0, client.right, 0};
  // DT_CALCRECT only measures and draws nothing. Wrapped text extends the rectangle downwards, a
  // single line extends it to the right. DT_NOPREFIX counts an ampersand as a character of its
  // own.
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
  // The old font goes back in before the context is released, as a borrowed context must not keep
  // a foreign object selected.
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

TEST_F(SettingsDialogTest, PresetsHintsAndSampleRowsShowWhole) {
  for (int32_t language : {1, 2, 3}) {
    SCOPED_TRACE(language);
    TMainFrm& frame = Open(language);
    struct Seen {
      std::vector<std::string> problems;
    } seen;
    RunSettingsDialog(frame.Handle(), [&](HWND d) {
      // The steps run after the script function has returned, so they take copies of this helper.
      // It in turn holds the dialog handle by value and refers only to the list of problems, which
      // belongs to the test.
      auto hintFits = [&seen, d](const char* what) {
        HWND hint = Control(d, kIdSettingsHint);
        RECT client{};
        GetClientRect(hint, &client);
        const SIZE drawn = DrawnSize(hint, Text(d, kIdSettingsHint), true);
        // The client area starts at 0, so its bottom is its height. Wrapped text taller than that
        // would lose its last line.
        if (drawn.cy > client.bottom) seen.problems.push_back(std::string(what) + ": the hint is cut: " + Text(d, kIdSettingsHint));
      };
      auto rowsWhole = [&seen, d](const char* what) {
        // Two rows, each on one line: none wraps inside a value.
        const LRESULT lines = SendDlgItemMessageW(d, kIdSettingsSample, EM_GETLINECOUNT, 0, 0);
        // For a multi-line edit box this counts lines as displayed, so a row that wraps raises the
        // count above 2.
        if (lines != 2) seen.problems.push_back(std::string(what) + ": the sample takes " + std::to_string(lines) + " lines");
      };
      return std::vector<Step>{
          [&seen, d] {
            // Every preset's name fits the closed list beside its arrow.
            HWND list = Control(d, kIdSettingsPreset);
            RECT r{};
            GetWindowRect(list, &r);
            // The room for text in the closed list: its outer width less the arrow, which is as
            // wide as a scroll bar, the edge on both sides and two pixels to spare.
            const int room = r.right - r.left - GetSystemMetrics(SM_CXVSCROLL) - 2 * GetSystemMetrics(SM_CXEDGE) - 2;
            for (const SpreadsheetPreset& preset : kSpreadsheetPresets) {
              // Measured as a single line, since the closed list does not wrap its text.
              const SIZE drawn = DrawnSize(list, preset.name, false);
              if (drawn.cx > room) {
                seen.problems.push_back(std::string(preset.name) + " is cut: " + std::to_string(drawn.cx) + " > " +
                                        std::to_string(room));
              }
            }
          },
          [=] { hintFits("defaults"); },
          [=] { rowsWhole("defaults"); },
          // The longest separator there is.
          [d] { Type(d, kIdSettingsSeparator, "abcdefghijklmnop"); },
          [=] { hintFits("16 characters"); },
          [=] { rowsWhole("16 characters"); },
          // One too long, and one that a table cannot store: the reasons fit as well.
          [d] { Type(d, kIdSettingsSeparator, "abcdefghijklmnopq"); },
          [=] { hintFits("17 characters"); },
          [d] { Type(d, kIdSettingsSeparator, "\xCE\xA9"); },
          [=] { hintFits("Omega"); },
      };
    });
    EXPECT_EQ(seen.problems, std::vector<std::string>{});
    frame_.reset();
  }
}

TEST_F(SettingsDialogTest, TheStatusIsToldAgainInALanguageChosen) {
  TMainFrm& frame = Open();
  auto choose = [&](const char* language) {
    RunSettingsDialog(frame.Handle(), [&](HWND d) {
      return std::vector<Step>{[d, language] { Pick(d, kIdSettingsLanguage, language); },
                               [] { PressKey(VK_RETURN); }};
    });
  };
  // A readout into a folder that is not there: the window says so before the wait.
  const std::string missing = scratch_ + "\\fehlt\\Messung.txt";
  // The answer confirms a path whose folder was never created in the scratch folder, so the job
  // gets past the save dialog and fails on the folder.
  frame.SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, missing, 1}; };
  SendMessageW(frame.Handle(), WM_COMMAND, kIdAuslesen1, 0);
  const uGlobal::FolderCheck check = uGlobal::CheckOutputFolder(missing);
  // Makes sure the texts compared below belong to a missing folder and not to some other problem.
  ASSERT_EQ(check.problem, uGlobal::FolderProblem::kMissing);
  EXPECT_EQ(WindowText(frame.Memo1), uGlobal::FolderProblemText(1, check));
  const struct {
    const char* name;
    int32_t language;
  } languages[] = {{"English", 2}, {"Français", 3}, {"Deutsch", 1}};
  // The window starts in German and the list ends with German, so each choice is a real change and
  // the status has to be worded anew each time.
  for (const auto& l : languages) {
    SCOPED_TRACE(l.name);
    choose(l.name);
    // The same check result worded in the new language. Its text holds the folder's name, so that
    // detail has to survive the change as well.
    EXPECT_EQ(WindowText(frame.Memo1), uGlobal::FolderProblemText(l.language, check));
  }
  // A line that cannot be told again goes rather than stay in the old language.
  uGlobal::ShowStatus("1000 Byte übertragen");
  // German was chosen last, so this is a change again.
  choose("English");
  EXPECT_EQ(WindowText(frame.Memo1), "");
}

}  // namespace
