// The settings dialog: its controls, the spreadsheet presets, the sample rows and the hint
// beside them, and the checks of what the user typed.
#include "settings_dialog.h"

#include <algorithm>
#include <vector>

#include "dialog_template.h"
#include "settings_check.h"
#include "table_settings.h"
#include "uGlobal.h"
#include "uZRControl.h"
#include "value_text.h"
#include "win32_text.h"

namespace {

using uGlobal::Narrow;
using uGlobal::Texts;
using uGlobal::Widen;

// ---- texts -------------------------------------------------------------------------------------

const Texts kCaption = {"Einstellungen", "Settings", "Paramètres"};
const Texts kBaudRateLabel = {"&Übertragungsrate (Baud):", "&Transfer rate (baud):", "&Vitesse de transfert (bauds) :"};
const Texts kSeparatorLabel = {"&Trennzeichen:", "Field &separator:", "&Séparateur de champs :"};
const Texts kDecimalCharLabel = {"&Dezimalzeichen:", "&Decimal character:", "Caractère &décimal :"};
const Texts kDecimalsGroup = {"Nachkommastellen, eine Ziffer je Wertespalte",
                              "Decimal places, one digit per value column",
                              "Décimales, un chiffre par colonne de valeurs"};
const Texts kDecimalsDeviceLabel = {"&Gerätedatensätze:", "De&vice records:", "Enregistrements &appareil :"};
const Texts kDecimalsDiagnosisLabel = {"Diag&nosedatensätze:", "Dia&gnosis records:",
                                       "Enregistrements dia&gnostic :"};
const Texts kDecimalsNote = {"0: ganze Zahl, 1 oder 2: Stellen nach dem Komma, 3 bis 9: Feld bleibt leer",
                             "0: whole number, 1 or 2: places after the point, 3 to 9: field left empty",
                             "0 : nombre entier, 1 ou 2 : décimales, 3 à 9 : champ laissé vide"};
const Texts kPresetLabel = {"Tabellen&kalkulation:", "S&preadsheet:", "Ta&bleur :"};
// The preset list's first entry: separator and decimal character as typed.
const Texts kOwnChoice = {"(eigene Wahl)", "(own choice)", "(choix libre)"};
const Texts kNamesGroup = {"Spaltennamen in Arbeitsmappe und Bericht, „;“ zwischen zwei Namen",
                           "Column names in the workbook and the report, “;” between two names",
                           "Noms des colonnes dans le classeur et le rapport, « ; » entre deux noms"};
const Texts kNamesDeviceLabel = {"G&eräte:", "Devi&ces:", "Appa&reil :"};
const Texts kNamesDiagnosisLabel = {"Di&agnose:", "Diagn&ostics:", "Diag&nostic :"};
const Texts kDeviceKind = {"Gerät", "Device", "Appareil"};
const Texts kDiagnosisKind = {"Diagnose", "Diagnosis", "Diagnostic"};
// French sets a space before a colon.
const Texts kFileTypeLabel = {"Standard-Date&ityp:", "Default file t&ype:", "&Type de fichier par défaut :"};
const Texts kLanguageLabel = {"&Sprache:", "&Language:", "&Langue :"};
const Texts kStartLabel = {"&Beginn ohne Datum:", "Sta&rt without date:", "Déb&ut sans date :"};
const Texts kProfilesGroup = {
    "Kanalprofile: je Spalte Einheit|Faktor|Versatz|untere|obere Grenze, „;“ zwischen zwei Spalten",
    "Channel profiles: per column unit|factor|offset|lower|upper limit, “;” between two columns",
    "Profils de canaux : par colonne unité|facteur|décalage|limite basse|haute, « ; » entre deux colonnes"};
const Texts kProfileNameHead = {"Name", "Name", "Nom"};
const Texts kProfileDeviceHead = {"Gerätedatensätze", "Device records", "Enregistrements appareil"};
const Texts kProfileDiagnosisHead = {"Diagnosedatensätze", "Diagnosis records", "Enregistrements diagnostic"};
const Texts kProfileLabel = {"Profil ver&wenden:", "&Use profile:", "Utiliser le &profil :"};
const Texts kActivationLabel = {"ΔH (kJ/mol):", "ΔH (kJ/mol):", "ΔH (kJ/mol) :"};
const Texts kStartNote = {"für Datensätze, deren Überschrift kein Datum nennt, z. B. 14.05.2024 08:00",
                          "of records whose heading names no date, e.g. 2024-05-14 08:00",
                          "des enregistrements dont le titre ne donne pas de date, p. ex. 14.05.2024 08:00"};
const Texts kSampleGroup = {"So steht es in der Tabelle (Gerät, Diagnose)", "As the table holds it (device, diagnosis)",
                            "Tel que dans le tableau (appareil, diagnostic)"};
const Texts kCancel = {"Abbrechen", "Cancel", "Annuler"};
// The separator list names the tab character, which a text box cannot show.
const Texts kTabName = {"Tabulator", "Tab", "Tabulation"};

const Texts kHintNumbers = {"Eine Tabellenkalkulation mit deutschen Einstellungen öffnet diese Werte als Zahlen.",
                            "A spreadsheet set to German opens these values as numbers.",
                            "Un tableur réglé en allemand ouvre ces valeurs comme des nombres."};
const Texts kHintDecimalChar = {
    "Eine Tabellenkalkulation mit deutschen Einstellungen liest Werte mit diesem Dezimalzeichen als Text; als "
    "Zahlen öffnet sie Dezimalzeichen „,“ mit Trennzeichen „;“.",
    "A spreadsheet set to German reads values with this decimal character as text; it opens decimal character "
    "“,” with separator “;” as numbers.",
    "Un tableur réglé en allemand lit les valeurs avec ce caractère décimal comme du texte ; il ouvre comme des "
    "nombres le caractère décimal « , » avec le séparateur « ; »."};
const Texts kHintSeparator = {
    "Dezimalzeichen „,“ liest eine Tabellenkalkulation mit deutschen Einstellungen als Zahl; in Spalten teilt sie "
    "eine CSV-Datei beim Öffnen nur mit Trennzeichen „;“.",
    "A spreadsheet set to German reads decimal character “,” as numbers; on opening, it splits a CSV file into "
    "columns only with separator “;”.",
    "Un tableur réglé en allemand lit le caractère décimal « , » comme des nombres ; à l'ouverture, il ne découpe "
    "un fichier CSV en colonnes qu'avec le séparateur « ; »."};

// The save dialog's file types as the dialog names them: the first two by their stored texts,
// the workbook in the window's language, as the save dialog offers it.
const Texts kFileTypes[] = {{"TXT-format (*.txt)", "TXT-format (*.txt)", "TXT-format (*.txt)"},
                            {"Excel-format (*.csv)", "Excel-format (*.csv)", "Excel-format (*.csv)"},
                            {"Excel-Arbeitsmappe (*.xlsx)", "Excel workbook (*.xlsx)", "Classeur Excel (*.xlsx)"}};
const char* const kLanguageNames[] = {"Deutsch", "English", "Français"};

// The sample row: label 08:00 and one value for each of the 21 columns, so that every digit
// of a decimal-places text shows its effect.
const std::vector<double> kSampleValues = {182, 78, 3,  1013, -45, 1250, 3675, 12, 5,  40, 7,
                                           110, 0,  9, 64,   215, 1234, 88,   2,  17, 300};

// The columns numbered above the 21 digits of a decimal-places text.
constexpr int kRulerColumns[] = {1, 5, 10, 15, 20};

// The dialog's text in language; German for a language without texts, so that no control is
// left without its word.
std::string DialogText(int32_t language, const Texts& texts) {
  return uGlobal::Text(uGlobal::LanguageOr(language, 1), texts);
}

// ---- the dialog --------------------------------------------------------------------------------

constexpr UINT kUpdateSample = WM_APP + 1;  // posted: the controls hold their new text by then

struct DialogState {
  int32_t language;
  SettingsChoice* choice;
  const uGlobal::Settings* settings;  // the copy the dialog edits: the values it does not show
  bool filled = false;  // notifications before the controls are filled are not the user's
};

enum : WORD {
  kIdDecimalsGroup = 1100,
  kIdSampleGroup,
  kIdNamesGroup,
  kIdProfilesGroup,
  kIdRuler,  // and the four after it: one column number each
};
constexpr UINT kLayoutRuler = WM_APP + 2;  // posted after a DPI change has been carried out

std::string ControlText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  const int n = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  GetWindowTextW(control, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(n));
  return Narrow(text);
}

void SetControlText(HWND dialog, int id, const std::string& text) {
  SetDlgItemTextW(dialog, id, Widen(text).c_str());
}

LRESULT AddItem(HWND dialog, int id, const std::string& text, LPARAM data = 0) {
  const std::wstring wide = Widen(text);
  const LRESULT index = SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  SendDlgItemMessageW(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
  return index;
}

LRESULT Selection(HWND dialog, int id) { return SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0); }

// What the controls hold now.
SettingsChoice ReadControls(HWND dialog, const DialogState& state) {
  SettingsChoice c = *state.choice;
  const LRESULT speed = Selection(dialog, kIdSettingsBaudRate);
  if (speed != CB_ERR) {
    c.baudRate = static_cast<int32_t>(SendDlgItemMessageW(dialog, kIdSettingsBaudRate, CB_GETITEMDATA,
                                                          static_cast<WPARAM>(speed), 0));
  }
  c.fieldSeparator = ControlText(dialog, kIdSettingsSeparator);
  if (c.fieldSeparator == DialogText(state.language, kTabName)) c.fieldSeparator = "\t";
  c.decimalChar = ControlText(dialog, kIdSettingsDecimalChar);
  c.decimalsDeviceText = ControlText(dialog, kIdSettingsDecimalsDevice);
  c.decimalsDiagnosisText = ControlText(dialog, kIdSettingsDecimalsDiagnosis);
  c.columnNamesDevice = ControlText(dialog, kIdSettingsColumnNamesDevice);
  c.columnNamesDiagnosis = ControlText(dialog, kIdSettingsColumnNamesDiagnosis);
  c.start = ControlText(dialog, kIdSettingsStart);
  for (int k = 0; k < 3; ++k) {
    c.profileNames[k] = ControlText(dialog, kIdSettingsProfileName1 + 3 * k);
    c.profileDevice[k] = ControlText(dialog, kIdSettingsProfileDevice1 + 3 * k);
    c.profileDiagnosis[k] = ControlText(dialog, kIdSettingsProfileDiagnosis1 + 3 * k);
  }
  c.profile = ControlText(dialog, kIdSettingsProfile);
  c.activationEnergy = ControlText(dialog, kIdSettingsActivationEnergy);
  const LRESULT type = Selection(dialog, kIdSettingsFileType);
  c.filterIndex = type >= 0 && type < static_cast<LRESULT>(std::size(kFileTypes)) ? static_cast<int32_t>(type) + 1 : 1;
  const LRESULT language = Selection(dialog, kIdSettingsLanguage);
  if (language != CB_ERR) c.language = static_cast<int32_t>(language) + 1;
  return c;
}

std::string SpreadsheetHint(const SettingsChoice& c, int32_t language) {
  if (uGlobal::FirstCharacter(c.decimalChar) != ",") return DialogText(language, kHintDecimalChar);
  if (c.fieldSeparator != ";") return DialogText(language, kHintSeparator);
  return DialogText(language, kHintNumbers);
}

// The preset that sets separator and decimal character as c holds them (list entry 1 to 3),
// or 0, the own choice. The entry chosen stays while it still fits: two locales share values.
LRESULT PresetOf(const SettingsChoice& c, LRESULT chosen) {
  const auto fits = [&c](LRESULT entry) {
    const SpreadsheetPreset& p = kSpreadsheetPresets[entry - 1];
    return c.fieldSeparator == p.fieldSeparator && c.decimalChar == p.decimalChar;
  };
  if (chosen >= 1 && chosen <= static_cast<LRESULT>(std::size(kSpreadsheetPresets)) && fits(chosen)) return chosen;
  for (LRESULT entry = 1; entry <= static_cast<LRESULT>(std::size(kSpreadsheetPresets)); ++entry) {
    if (fits(entry)) return entry;
  }
  return 0;
}

void UpdateSample(HWND dialog, const DialogState& state) {
  const SettingsChoice c = ReadControls(dialog, state);
  const LRESULT preset = PresetOf(c, Selection(dialog, kIdSettingsPreset));
  if (preset != Selection(dialog, kIdSettingsPreset)) {
    SendDlgItemMessageW(dialog, kIdSettingsPreset, CB_SETCURSEL, static_cast<WPARAM>(preset), 0);
  }
  // While a value would be refused, the hint says why, before OK is pressed, and no sample
  // stands for a table that would not be written.
  const std::string problem = SettingsChoiceProblem(c, *state.choice, *state.settings, state.language);
  SetControlText(dialog, kIdSettingsSample, problem.empty() ? SettingsSampleRows(c) : std::string());
  SetControlText(dialog, kIdSettingsNamesSample, problem.empty() ? SettingsSampleNames(c, state.language) : std::string());
  SetControlText(dialog, kIdSettingsHint, problem.empty() ? SpreadsheetHint(c, state.language) : problem);
}

// A preset chosen sets separator and decimal character; the samples follow.
void ApplyPreset(HWND dialog, const DialogState& state) {
  const LRESULT entry = Selection(dialog, kIdSettingsPreset);
  if (entry < 1 || entry > static_cast<LRESULT>(std::size(kSpreadsheetPresets))) return;
  const SpreadsheetPreset& p = kSpreadsheetPresets[entry - 1];
  SetControlText(dialog, kIdSettingsSeparator, p.fieldSeparator);
  SetControlText(dialog, kIdSettingsDecimalChar, p.decimalChar);
  UpdateSample(dialog, state);
}

// Puts each column number right above its digit of the decimal-places boxes: where the
// box's text begins, behind its border and margin, plus the width of the digits before it
// (digits have one width in the program's fonts).
void LayoutRuler(HWND dialog) {
  HWND box = GetDlgItem(dialog, kIdSettingsDecimalsDevice);
  const LRESULT margins = SendMessageW(box, EM_GETMARGINS, 0, 0);
  POINT textStart{LOWORD(margins), 0};
  ClientToScreen(box, &textStart);
  ScreenToClient(dialog, &textStart);

  HDC dc = GetDC(box);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
  auto width = [dc](const std::wstring& text) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return static_cast<int>(extent.cx);
  };
  const int digit = width(L"0");
  for (std::size_t i = 0; i < std::size(kRulerColumns); ++i) {
    HWND number = GetDlgItem(dialog, static_cast<int>(kIdRuler + i));
    const std::wstring text = std::to_wstring(kRulerColumns[i]);
    const int textWidth = width(text);
    const int center = textStart.x + (kRulerColumns[i] - 1) * digit + digit / 2;
    RECT r{};
    GetWindowRect(number, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    SetWindowPos(number, nullptr, center - textWidth / 2, r.top, textWidth + 1, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SelectObject(dc, old);
  ReleaseDC(box, dc);
}

void FillControls(HWND dialog, DialogState& state) {
  const SettingsChoice& c = *state.choice;
  const int32_t language = state.language;

  // The five speeds of the link, and a stored speed beside them, so that OK keeps it.
  std::vector<int32_t> speeds(std::begin(uGlobal::kBaudRates), std::end(uGlobal::kBaudRates));
  if (c.baudRate > 0 && std::find(speeds.begin(), speeds.end(), c.baudRate) == speeds.end()) {
    speeds.insert(std::upper_bound(speeds.begin(), speeds.end(), c.baudRate), c.baudRate);
  }
  for (const int32_t speed : speeds) {
    const LRESULT index = AddItem(dialog, kIdSettingsBaudRate, std::to_string(speed), speed);
    if (speed == c.baudRate) SendDlgItemMessageW(dialog, kIdSettingsBaudRate, CB_SETCURSEL, index, 0);
  }

  for (const char* separator : {";", ","}) AddItem(dialog, kIdSettingsSeparator, separator);
  AddItem(dialog, kIdSettingsSeparator, DialogText(language, kTabName));
  SetControlText(dialog, kIdSettingsSeparator,
                 c.fieldSeparator == "\t" ? DialogText(language, kTabName) : c.fieldSeparator);
  for (const char* decimalChar : {",", "."}) AddItem(dialog, kIdSettingsDecimalChar, decimalChar);
  SetControlText(dialog, kIdSettingsDecimalChar, c.decimalChar);
  AddItem(dialog, kIdSettingsPreset, DialogText(language, kOwnChoice));
  for (const SpreadsheetPreset& preset : kSpreadsheetPresets) AddItem(dialog, kIdSettingsPreset, preset.name);
  SendDlgItemMessageW(dialog, kIdSettingsPreset, CB_SETCURSEL, static_cast<WPARAM>(PresetOf(c, 0)), 0);

  SetControlText(dialog, kIdSettingsDecimalsDevice, c.decimalsDeviceText);
  SetControlText(dialog, kIdSettingsDecimalsDiagnosis, c.decimalsDiagnosisText);
  SetControlText(dialog, kIdSettingsColumnNamesDevice, c.columnNamesDevice);
  SetControlText(dialog, kIdSettingsColumnNamesDiagnosis, c.columnNamesDiagnosis);
  SetControlText(dialog, kIdSettingsStart, c.start);
  for (int k = 0; k < 3; ++k) {
    SetControlText(dialog, kIdSettingsProfileName1 + 3 * k, c.profileNames[k]);
    SetControlText(dialog, kIdSettingsProfileDevice1 + 3 * k, c.profileDevice[k]);
    SetControlText(dialog, kIdSettingsProfileDiagnosis1 + 3 * k, c.profileDiagnosis[k]);
  }
  SetControlText(dialog, kIdSettingsProfile, c.profile);
  SetControlText(dialog, kIdSettingsActivationEnergy, c.activationEnergy);

  for (const Texts& type : kFileTypes) AddItem(dialog, kIdSettingsFileType, DialogText(language, type));
  // A stored type the list lacks shows as the first, as a job takes it.
  SendDlgItemMessageW(dialog, kIdSettingsFileType, CB_SETCURSEL,
                      c.filterIndex >= 1 && c.filterIndex <= static_cast<int32_t>(std::size(kFileTypes))
                          ? static_cast<WPARAM>(c.filterIndex - 1)
                          : 0,
                      0);
  for (const char* name : kLanguageNames) AddItem(dialog, kIdSettingsLanguage, name);
  SendDlgItemMessageW(dialog, kIdSettingsLanguage, CB_SETCURSEL,
                      c.language >= 1 && c.language <= 3 ? static_cast<WPARAM>(c.language - 1) : 0, 0);

  LayoutRuler(dialog);
  state.filled = true;
  UpdateSample(dialog, state);
}

void Confirm(HWND dialog, DialogState& state) {
  const SettingsChoice c = ReadControls(dialog, state);
  WORD control = 0;
  const std::string problem = SettingsChoiceProblem(c, *state.choice, *state.settings, state.language, &control);
  if (!problem.empty()) {
    MessageBoxW(dialog, Widen(problem).c_str(), Widen(DialogText(state.language, kCaption)).c_str(), MB_OK | MB_ICONERROR);
    HWND refused = GetDlgItem(dialog, control);
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(refused), TRUE);
    return;
  }
  *state.choice = c;
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      state = reinterpret_cast<DialogState*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
      FillControls(dialog, *state);
      return TRUE;  // the focus goes to the first control, the speed
    case WM_COMMAND: {
      if (!state) return FALSE;
      const WORD id = LOWORD(wParam);
      const WORD code = HIWORD(wParam);
      if (id == IDOK) {
        Confirm(dialog, *state);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      if (state->filled && id == kIdSettingsPreset && code == CBN_SELCHANGE) {
        ApplyPreset(dialog, *state);
        return TRUE;
      }
      if (state->filled && (code == EN_CHANGE || code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) {
        // A list's new choice is in its box only after this notification.
        PostMessageW(dialog, kUpdateSample, 0, 0);
      }
      return FALSE;
    }
    case kUpdateSample:
      if (state) UpdateSample(dialog, *state);
      return TRUE;
    case WM_DPICHANGED:
      // The dialog manager scales the dialog, its controls and its font; the column numbers
      // follow the digits once that is done.
      PostMessageW(dialog, kLayoutRuler, 0, 0);
      return FALSE;
    case kLayoutRuler:
      LayoutRuler(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

// The dialog's layout in dialog units; the labels come right before their controls, so
// that their access keys reach them, and the order is the tab order.
DialogTemplate BuildTemplate(int32_t language) {
  using Kind = DialogTemplate::Kind;
  // Two columns, each wide enough for the longest preset's name beside the values, and for a
  // sample row's values and the longest hint; low enough for a screen 768 pixels high at 96 dpi
  // (about 450 pixels with its caption).
  DialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, DialogText(language, kCaption), 620, 278,
                   L"MS Sans Serif", 8);
  constexpr DWORD kLabel = SS_LEFT;
  constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  constexpr DWORD kEditableList = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
  constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  t.Add(Kind::kStatic, 0xFFFF, kLabel, 7, 9, 103, 8, DialogText(language, kBaudRateLabel));
  t.Add(Kind::kComboBox, kIdSettingsBaudRate, kList, 112, 7, 60, 90);
  t.Add(Kind::kStatic, 0xFFFF, kLabel, 7, 26, 103, 8, DialogText(language, kSeparatorLabel));
  t.Add(Kind::kComboBox, kIdSettingsSeparator, kEditableList, 112, 24, 60, 60);
  t.Add(Kind::kStatic, 0xFFFF, kLabel, 7, 43, 103, 8, DialogText(language, kDecimalCharLabel));
  t.Add(Kind::kComboBox, kIdSettingsDecimalChar, kEditableList, 112, 41, 60, 60);
  // Beside the two values it sets.
  t.Add(Kind::kStatic, 0xFFFF, kLabel, 180, 14, 123, 8, DialogText(language, kPresetLabel));
  t.Add(Kind::kComboBox, kIdSettingsPreset, kList, 180, 24, 123, 70);

  t.Add(Kind::kButton, kIdDecimalsGroup, BS_GROUPBOX, 7, 60, 296, 64, DialogText(language, kDecimalsGroup));
  for (std::size_t i = 0; i < std::size(kRulerColumns); ++i) {
    t.Add(Kind::kStatic, static_cast<WORD>(kIdRuler + i), kLabel | SS_NOPREFIX, static_cast<short>(112 + 5 * i), 72,
          10, 8, std::to_string(kRulerColumns[i]));
  }
  t.Add(Kind::kStatic, 0xFFFF, kLabel, 14, 84, 96, 8, DialogText(language, kDecimalsDeviceLabel));
  t.Add(Kind::kEdit, kIdSettingsDecimalsDevice, kEdit, 112, 82, 130, 12);
  t.Add(Kind::kStatic, 0xFFFF, kLabel, 14, 99, 96, 8, DialogText(language, kDecimalsDiagnosisLabel));
  t.Add(Kind::kEdit, kIdSettingsDecimalsDiagnosis, kEdit, 112, 97, 130, 12);
  t.Add(Kind::kStatic, 0xFFFF, kLabel | SS_NOPREFIX, 14, 112, 285, 8, DialogText(language, kDecimalsNote));

  t.Add(Kind::kButton, kIdNamesGroup, BS_GROUPBOX, 7, 128, 296, 72, DialogText(language, kNamesGroup));
  t.Add(Kind::kStatic, 0xFFFF, kLabel, 14, 142, 96, 8, DialogText(language, kNamesDeviceLabel));
  t.Add(Kind::kEdit, kIdSettingsColumnNamesDevice, kEdit, 112, 140, 184, 12);
  t.Add(Kind::kStatic, 0xFFFF, kLabel, 14, 157, 96, 8, DialogText(language, kNamesDiagnosisLabel));
  t.Add(Kind::kEdit, kIdSettingsColumnNamesDiagnosis, kEdit, 112, 155, 184, 12);
  t.Add(Kind::kEdit, kIdSettingsNamesSample, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, 14, 171, 282,
        25);

  t.Add(Kind::kStatic, 0xFFFF, kLabel, 7, 208, 103, 8, DialogText(language, kFileTypeLabel));
  t.Add(Kind::kComboBox, kIdSettingsFileType, kList, 112, 206, 100, 60);
  t.Add(Kind::kStatic, 0xFFFF, kLabel, 7, 225, 103, 8, DialogText(language, kLanguageLabel));
  t.Add(Kind::kComboBox, kIdSettingsLanguage, kList, 112, 223, 100, 60);
  t.Add(Kind::kStatic, 0xFFFF, kLabel, 7, 242, 103, 8, DialogText(language, kStartLabel));
  t.Add(Kind::kEdit, kIdSettingsStart, kEdit, 112, 240, 100, 12);
  t.Add(Kind::kStatic, 0xFFFF, kLabel | SS_NOPREFIX, 112, 255, 191, 16, DialogText(language, kStartNote));

  // The right column: the channel profiles, a row each: its name, then the channels of device
  // and diagnosis records; below them the one to use and the activation energy.
  constexpr short kRight = 317;
  t.Add(Kind::kButton, kIdProfilesGroup, BS_GROUPBOX, kRight, 7, 296, 90, DialogText(language, kProfilesGroup));
  t.Add(Kind::kStatic, 0xFFFF, kLabel | SS_NOPREFIX, kRight + 7, 19, 60, 8, DialogText(language, kProfileNameHead));
  t.Add(Kind::kStatic, 0xFFFF, kLabel | SS_NOPREFIX, kRight + 71, 19, 110, 8, DialogText(language, kProfileDeviceHead));
  t.Add(Kind::kStatic, 0xFFFF, kLabel | SS_NOPREFIX, kRight + 185, 19, 104, 8, DialogText(language, kProfileDiagnosisHead));
  for (int k = 0; k < 3; ++k) {
    const auto y = static_cast<short>(29 + 15 * k);
    t.Add(Kind::kEdit, static_cast<WORD>(kIdSettingsProfileName1 + 3 * k), kEdit, kRight + 7, y, 60, 12);
    t.Add(Kind::kEdit, static_cast<WORD>(kIdSettingsProfileDevice1 + 3 * k), kEdit, kRight + 71, y, 110, 12);
    t.Add(Kind::kEdit, static_cast<WORD>(kIdSettingsProfileDiagnosis1 + 3 * k), kEdit, kRight + 185, y, 104, 12);
  }
  t.Add(Kind::kStatic, 0xFFFF, kLabel, kRight + 7, 78, 64, 8, DialogText(language, kProfileLabel));
  t.Add(Kind::kEdit, kIdSettingsProfile, kEdit, kRight + 71, 76, 110, 12);
  t.Add(Kind::kStatic, 0xFFFF, kLabel | SS_NOPREFIX, kRight + 185, 78, 50, 8, DialogText(language, kActivationLabel));
  t.Add(Kind::kEdit, kIdSettingsActivationEnergy, kEdit, kRight + 239, 76, 50, 12);

  t.Add(Kind::kButton, kIdSampleGroup, BS_GROUPBOX, kRight, 101, 296, 80, DialogText(language, kSampleGroup));
  // One line per row, never wrapped inside a value: a row longer than the box scrolls sideways.
  t.Add(Kind::kEdit, kIdSettingsSample, ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_HSCROLL, kRight + 7, 113,
        282, 30);
  // Four lines: the longest hint and reason (a separator of 16 characters quoted in it) fit.
  t.Add(Kind::kStatic, kIdSettingsHint, kLabel | SS_NOPREFIX, kRight + 7, 146, 282, 32);

  // Level with the left column's last line.
  t.Add(Kind::kButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, kRight + 190, 257, 50, 14, "OK");
  t.Add(Kind::kButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, kRight + 246, 257, 50, 14, DialogText(language, kCancel));
  return t;
}

}  // namespace

std::string SettingsChoiceProblem(const SettingsChoice& c, const SettingsChoice& inUse,
                                  const uGlobal::Settings& settings, int32_t language, WORD* control) {
  // The dialog's values, in tab order, each with its control and its row of the settings.
  struct Field {
    uGlobal::SettingId setting;
    WORD control;
    std::string text;
    std::string textInUse;
  };
  const Field fields[] = {
      {uGlobal::SettingId::kBaudRate, kIdSettingsBaudRate, std::to_string(c.baudRate), std::to_string(inUse.baudRate)},
      {uGlobal::SettingId::kFieldSeparator, kIdSettingsSeparator, c.fieldSeparator, inUse.fieldSeparator},
      {uGlobal::SettingId::kDecimalChar, kIdSettingsDecimalChar, c.decimalChar, inUse.decimalChar},
      {uGlobal::SettingId::kDecimalsDevice, kIdSettingsDecimalsDevice, c.decimalsDeviceText, inUse.decimalsDeviceText},
      {uGlobal::SettingId::kDecimalsDiagnosis, kIdSettingsDecimalsDiagnosis, c.decimalsDiagnosisText,
       inUse.decimalsDiagnosisText},
      {uGlobal::SettingId::kColumnNamesDevice, kIdSettingsColumnNamesDevice, c.columnNamesDevice,
       inUse.columnNamesDevice},
      {uGlobal::SettingId::kColumnNamesDiagnosis, kIdSettingsColumnNamesDiagnosis, c.columnNamesDiagnosis,
       inUse.columnNamesDiagnosis},
      {uGlobal::SettingId::kFilterIndex, kIdSettingsFileType, std::to_string(c.filterIndex),
       std::to_string(inUse.filterIndex)},
      {uGlobal::SettingId::kInterfaceLanguage, kIdSettingsLanguage, std::to_string(c.language),
       std::to_string(inUse.language)},
      {uGlobal::SettingId::kStartDate, kIdSettingsStart, c.start, inUse.start},
      {uGlobal::SettingId::kProfileName1, kIdSettingsProfileName1, c.profileNames[0], inUse.profileNames[0]},
      {uGlobal::SettingId::kProfileDevice1, kIdSettingsProfileDevice1, c.profileDevice[0], inUse.profileDevice[0]},
      {uGlobal::SettingId::kProfileDiagnosis1, kIdSettingsProfileDiagnosis1, c.profileDiagnosis[0],
       inUse.profileDiagnosis[0]},
      {uGlobal::SettingId::kProfileName2, kIdSettingsProfileName2, c.profileNames[1], inUse.profileNames[1]},
      {uGlobal::SettingId::kProfileDevice2, kIdSettingsProfileDevice2, c.profileDevice[1], inUse.profileDevice[1]},
      {uGlobal::SettingId::kProfileDiagnosis2, kIdSettingsProfileDiagnosis2, c.profileDiagnosis[1],
       inUse.profileDiagnosis[1]},
      {uGlobal::SettingId::kProfileName3, kIdSettingsProfileName3, c.profileNames[2], inUse.profileNames[2]},
      {uGlobal::SettingId::kProfileDevice3, kIdSettingsProfileDevice3, c.profileDevice[2], inUse.profileDevice[2]},
      {uGlobal::SettingId::kProfileDiagnosis3, kIdSettingsProfileDiagnosis3, c.profileDiagnosis[2],
       inUse.profileDiagnosis[2]},
      {uGlobal::SettingId::kChannelProfile, kIdSettingsProfile, c.profile, inUse.profile},
      {uGlobal::SettingId::kActivationEnergy, kIdSettingsActivationEnergy, c.activationEnergy, inUse.activationEnergy},
  };
  // A value as it was in use when the dialog opened is kept (a stored speed beside the list's);
  // one the user has changed is given.
  uGlobal::SettingValues values = uGlobal::SettingValues::Of(settings);
  for (const Field& field : fields) {
    if (field.text == field.textInUse) {
      values.Keep(field.setting, field.text);
    } else {
      values.Give(field.setting, field.text);
    }
  }
  const std::vector<uGlobal::SettingProblem> problems = uGlobal::CheckSettings(values);
  // The first field in tab order that holds a refused value.
  for (const Field& field : fields) {
    for (const uGlobal::SettingProblem& problem : problems) {
      if (problem.setting != field.setting) continue;
      if (control) *control = field.control;
      return uGlobal::RefusalText(problem, language);
    }
  }
  return {};
}

std::string SettingsSampleRows(const SettingsChoice& c) {
  uGlobal::CheckedArray<uint8_t, 21> device, diagnosis;
  try {
    uGlobal::ParseDecimalsText(c.decimalsDeviceText, device);
    uGlobal::ParseDecimalsText(c.decimalsDiagnosisText, diagnosis);
  } catch (const uGlobal::EConvertError&) {
    return {};
  }
  const std::string separator = uGlobal::Utf8ToCp1252(c.fieldSeparator);
  std::string rows;
  for (const auto* table : {&device, &diagnosis}) {
    // The row as ApplyDecimalChar leaves it in the table, its line end included.
    rows += uGlobal::ApplyDecimalCharToText(uZRControl::RowText(8, 0, kSampleValues, *table, separator),
                                            c.decimalChar);
  }
  rows.resize(rows.size() - 2);  // no line end after the last row
  return uGlobal::Cp1252ToUtf8(rows);
}

std::string SettingsSampleNames(const SettingsChoice& c, int32_t language) {
  uGlobal::CheckedArray<uint8_t, 21> device, diagnosis;
  try {
    uGlobal::ParseDecimalsText(c.decimalsDeviceText, device);
    uGlobal::ParseDecimalsText(c.decimalsDiagnosisText, diagnosis);
  } catch (const uGlobal::EConvertError&) {
    return {};
  }
  // ColumnName reads the names from a job's settings; the rest of them plays no part here.
  uZRControl::TableSettings names;
  names.columnNamesDevice = c.columnNamesDevice;
  names.columnNamesDiagnosis = c.columnNamesDiagnosis;
  const struct {
    uZRControl::RecordKind kind;
    const Texts* label;
    const std::string* names;
    const uGlobal::CheckedArray<uint8_t, 21>* decimals;
  } kinds[] = {{uZRControl::RecordKind::kDevice, &kDeviceKind, &c.columnNamesDevice, &device},
               {uZRControl::RecordKind::kDiagnosis, &kDiagnosisKind, &c.columnNamesDiagnosis, &diagnosis}};
  std::string lines;
  for (const auto& kind : kinds) {
    if (!lines.empty()) lines += "\r\n";
    lines += DialogText(language, *kind.label) + DialogText(language, uGlobal::kColon);
    // The columns that the names reach, and the first that takes its default name.
    const std::size_t named = kind.names->empty() ? 0 : std::count(kind.names->begin(), kind.names->end(), ';') + 1u;
    const std::size_t shown = std::min<std::size_t>(std::max<std::size_t>(named + 1, 2), kSampleValues.size());
    for (std::size_t j = 0; j < shown; ++j) {
      lines += (j == 0 ? "" : " · ") + uZRControl::ColumnName(names, kind.kind, j, language);
      std::string value;
      uZRControl::AppendValueText(value, kSampleValues[j], (*kind.decimals)[j]);
      // The value's point as the table sets it: the decimal character's first character.
      const std::size_t point = value.find('.');
      if (point != std::string::npos) value.replace(point, 1, uGlobal::DecimalCharBytes(c.decimalChar));
      if (!value.empty()) lines += DialogText(language, uGlobal::kColon) + uGlobal::Cp1252ToUtf8(value);
    }
    if (shown < kSampleValues.size()) lines += " · …";
  }
  return lines;
}

SettingsChoice ChoiceOf(const uGlobal::Settings& s) {
  SettingsChoice choice;
  choice.baudRate = s.baudRate;
  choice.fieldSeparator = s.fieldSeparator;
  choice.decimalChar = s.decimalChar;
  choice.decimalsDeviceText = s.decimalsDeviceText;
  choice.decimalsDiagnosisText = s.decimalsDiagnosisText;
  choice.columnNamesDevice = s.columnNamesDevice;
  choice.columnNamesDiagnosis = s.columnNamesDiagnosis;
  choice.start = s.startDate;
  for (std::size_t k = 0; k < uGlobal::kProfileSlots; ++k) {
    choice.profileNames[k] = s.profileNames[k];
    choice.profileDevice[k] = s.profileDevice[k];
    choice.profileDiagnosis[k] = s.profileDiagnosis[k];
  }
  choice.profile = s.channelProfile;
  choice.activationEnergy = s.activationEnergy;
  choice.filterIndex = s.filterIndex;
  choice.language = s.interfaceLanguage;
  return choice;
}

void TakeChoice(const SettingsChoice& choice, uGlobal::Settings& s) {
  s.baudRate = choice.baudRate;
  s.fieldSeparator = choice.fieldSeparator;
  s.decimalChar = choice.decimalChar;
  s.decimalsDeviceText = choice.decimalsDeviceText;
  uGlobal::ParseDecimalsText(s.decimalsDeviceText, s.decimalsDevice);
  s.decimalsDiagnosisText = choice.decimalsDiagnosisText;
  uGlobal::ParseDecimalsText(s.decimalsDiagnosisText, s.decimalsDiagnosis);
  s.columnNamesDevice = choice.columnNamesDevice;
  s.columnNamesDiagnosis = choice.columnNamesDiagnosis;
  s.startDate = choice.start;
  for (std::size_t k = 0; k < uGlobal::kProfileSlots; ++k) {
    s.profileNames[k] = choice.profileNames[k];
    s.profileDevice[k] = choice.profileDevice[k];
    s.profileDiagnosis[k] = choice.profileDiagnosis[k];
  }
  s.channelProfile = choice.profile;
  s.activationEnergy = choice.activationEnergy;
  s.filterIndex = choice.filterIndex;
  s.interfaceLanguage = choice.language;
}

bool ExecuteSettingsDialog(HWND owner, int32_t language, uGlobal::Settings& settings) {
  SettingsChoice choice = ChoiceOf(settings);
  DialogState state{language, &choice, &settings};
  const DialogTemplate dialogTemplate = BuildTemplate(language);
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate.Get(), owner,
                                                 &SettingsDialogProc, reinterpret_cast<LPARAM>(&state));
  if (result != IDOK) return false;
  TakeChoice(choice, settings);
  return true;
}
