// The settings: their rows (names, defaults, kinds, members), and loading and saving a value of
// them through the store.
#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "settings_check.h"
#include "uGlobal.h"

namespace uGlobal {

namespace {

// The member of a Settings value that a row names, and the entry k of one of its arrays.
template <auto member>
auto& Field(Settings& settings) {
  return settings.*member;
}
template <std::string (Settings::*slots)[kProfileSlots], std::size_t k>
std::string& Slot(Settings& settings) {
  return (settings.*slots)[k];
}

}  // namespace

const int32_t kBaudRates[5] = {9600, 14400, 19200, 38400, 115200};
const int32_t kLanguages[3] = {1, 2, 3};
const int32_t kFilterIndexes[3] = {1, 2, 3};

// In the order of SettingId.
const SettingInfo kSettings[kSettingCount] = {
    {SettingId::kComPortNr, "COMPort", "Nr", "1", SettingKind::kInteger, &Field<&Settings::comPortNr>, nullptr, nullptr, {}, "--port"},
    {SettingId::kBaudRate, "COMPort", "Baudrate", "9600", SettingKind::kInteger, &Field<&Settings::baudRate>, nullptr, nullptr,
     kBaudRates, "--baud"},
    {SettingId::kFilterIndex, "SaveDialog", "FilterIndex", "1", SettingKind::kInteger, &Field<&Settings::filterIndex>, nullptr, nullptr,
     kFilterIndexes, "--format"},
    {SettingId::kLastFile, "SaveDialog", "LastFile", "C:\\", SettingKind::kFileName, nullptr, &Field<&Settings::lastFile>, nullptr, {},
     nullptr},
    {SettingId::kDecimalsDiagnosis, "Kommatabelle", "D", "100011200000000120000", SettingKind::kDigitText, nullptr,
     &Field<&Settings::decimalsDiagnosisText>, &Field<&Settings::decimalsDiagnosis>, {}, "--decimals-diagnosis"},
    {SettingId::kDecimalsDevice, "Kommatabelle", "ZR", "100000000000000120000", SettingKind::kDigitText, nullptr,
     &Field<&Settings::decimalsDeviceText>, &Field<&Settings::decimalsDevice>, {}, "--decimals-device"},
    {SettingId::kFieldSeparator, "Format", "Trennzeichen", ";", SettingKind::kText, nullptr, &Field<&Settings::fieldSeparator>, nullptr,
     {}, "--separator"},
    {SettingId::kDecimalChar, "Format", "Dezimalzeichen", ".", SettingKind::kText, nullptr, &Field<&Settings::decimalChar>, nullptr, {},
     "--decimal-char"},
    {SettingId::kInterfaceLanguage, "Fenster", "Sprache", "1", SettingKind::kInteger, &Field<&Settings::interfaceLanguage>, nullptr,
     nullptr, kLanguages, "--lang"},
    {SettingId::kArchiveSize, "Archiv", "Anzahl", "100", SettingKind::kInteger, &Field<&Settings::archiveSize>, nullptr, nullptr, {},
     nullptr},
    // Names of their own: FindSetting finds a setting by its name alone, and "ZR" and "D" are
    // the decimal places'.
    {SettingId::kColumnNamesDevice, "Spaltennamen", "Geraet", "", SettingKind::kText, nullptr, &Field<&Settings::columnNamesDevice>,
     nullptr, {}, "--column-names-device"},
    {SettingId::kColumnNamesDiagnosis, "Spaltennamen", "Diagnose", "", SettingKind::kText, nullptr,
     &Field<&Settings::columnNamesDiagnosis>, nullptr, {}, "--column-names-diagnosis"},
    // A port that no number names, such as a USB adapter's /dev/ttyUSB0 or its stable name under
    // /dev/serial/by-id/: a row of its own, so that COMPort/Nr stays the number the window shows.
    {SettingId::kPortDevice, "COMPort", "Pfad", "", SettingKind::kText, nullptr, &Field<&Settings::portDevice>, nullptr, {}, "--port"},
    // Where a record starts whose heading holds no date: the workbook, the report and the
    // sidecar date its rows from it.
    {SettingId::kStartDate, "Datum", "Beginn", "", SettingKind::kText, nullptr, &Field<&Settings::startDate>, nullptr, {}, "--start"},
    // The channel profiles: a technician with loggers of different sensors keeps one for each
    // and names the one to use.
    {SettingId::kChannelProfile, "Kanaele", "Profil", "", SettingKind::kText, nullptr, &Field<&Settings::channelProfile>, nullptr, {},
     "--profile"},
    {SettingId::kProfileName1, "Profile", "Name1", "", SettingKind::kText, nullptr, &Slot<&Settings::profileNames, 0>, nullptr, {}, nullptr},
    {SettingId::kProfileDevice1, "Profile", "Geraet1", "", SettingKind::kText, nullptr, &Slot<&Settings::profileDevice, 0>, nullptr, {},
     nullptr},
    {SettingId::kProfileDiagnosis1, "Profile", "Diagnose1", "", SettingKind::kText, nullptr, &Slot<&Settings::profileDiagnosis, 0>,
     nullptr, {}, nullptr},
    {SettingId::kProfileName2, "Profile", "Name2", "", SettingKind::kText, nullptr, &Slot<&Settings::profileNames, 1>, nullptr, {}, nullptr},
    {SettingId::kProfileDevice2, "Profile", "Geraet2", "", SettingKind::kText, nullptr, &Slot<&Settings::profileDevice, 1>, nullptr, {},
     nullptr},
    {SettingId::kProfileDiagnosis2, "Profile", "Diagnose2", "", SettingKind::kText, nullptr, &Slot<&Settings::profileDiagnosis, 1>,
     nullptr, {}, nullptr},
    {SettingId::kProfileName3, "Profile", "Name3", "", SettingKind::kText, nullptr, &Slot<&Settings::profileNames, 2>, nullptr, {}, nullptr},
    {SettingId::kProfileDevice3, "Profile", "Geraet3", "", SettingKind::kText, nullptr, &Slot<&Settings::profileDevice, 2>, nullptr, {},
     nullptr},
    {SettingId::kProfileDiagnosis3, "Profile", "Diagnose3", "", SettingKind::kText, nullptr, &Slot<&Settings::profileDiagnosis, 2>,
     nullptr, {}, nullptr},
    {SettingId::kActivationEnergy, "Kanaele", "DeltaH", "83.144", SettingKind::kText, nullptr, &Field<&Settings::activationEnergy>,
     nullptr, {}, "--delta-h"},
};

const SettingInfo& Setting(SettingId id) { return kSettings[static_cast<std::size_t>(id)]; }

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What a setting reads as from its stored text (nullopt: nothing stored). value is nullopt
// when the setting leaves its global as it is (a file name that names no file).
struct Taken {
  std::optional<std::string> value;
  bool fromStore = false;
};

Taken Take(const SettingInfo& setting, const std::optional<std::string>& stored) {
  const std::string text = stored ? *stored : setting.defaultText;
  switch (setting.kind) {
    case SettingKind::kInteger: {
      const auto number = ParseSettingInteger(text);
      if (!number) return {std::to_string(*ParseSettingInteger(setting.defaultText)), false};
      return {std::to_string(*number), stored.has_value()};
    }
    case SettingKind::kFileName:
      if (!FileExists(text)) return {std::nullopt, false};
      return {text, stored.has_value()};
    case SettingKind::kText:
    case SettingKind::kDigitText:
      break;
  }
  return {text, stored.has_value()};
}

// Puts what a setting reads as into its member of settings.
void SetValue(const SettingInfo& setting, const Taken& taken, Settings& settings) {
  if (!taken.value) return;
  if (setting.integer) {
    setting.Integer(settings) = *ParseSettingInteger(*taken.value);
  } else {
    setting.Text(settings) = *taken.value;
  }
}

// Entry k of a table from the (k+1)-th character of its text; 0 when the text is shorter.
// characters holds the text cut into characters (a UTF-8 sequence each).
uint8_t DigitEntry(const std::vector<std::string>& characters, std::size_t k) {
  if (k >= characters.size()) return 0;
  const std::string& c = characters[k];
  if (c.size() != 1 || c[0] < '0' || c[0] > '9') throw EConvertError(c);
  return static_cast<uint8_t>(c[0] - '0');
}

std::vector<std::string> Characters(std::string_view text, std::size_t atMost) {
  std::vector<std::string> result;
  while (!text.empty() && result.size() < atMost) {
    result.push_back(FirstCharacter(text));
    text.remove_prefix(result.back().size());
  }
  return result;
}

// Fills a digit text's table in settings from its text there, each entry on its own: a digit gives its
// value, an entry beyond the text 0, and a character that is no digit the entry's default,
// the digit at that place of the default text (what the entry would be with nothing
// stored). Returns the conversion error of the first character that is no digit, and the
// digits now in use; no error when every character is a digit.
struct TableFill {
  std::optional<std::string> error;
  std::string digitsInUse;
};

TableFill FillTable(const SettingInfo& setting, Settings& settings) {
  TableFill fill;
  CheckedArray<uint8_t, 21>& table = setting.Table(settings);
  const auto characters = Characters(setting.Text(settings), table.size());
  const std::string_view defaults = setting.defaultText;
  for (std::size_t k = 0; k < table.size(); ++k) {
    try {
      table[k] = DigitEntry(characters, k);
    } catch (const EConvertError& e) {
      if (!fill.error) fill.error = e.what();
      table[k] = static_cast<uint8_t>(k < defaults.size() ? defaults[k] - '0' : 0);
    }
    if (k < characters.size()) fill.digitsInUse += static_cast<char>('0' + table[k]);
  }
  return fill;
}

// Gives each value that breaks a rule of the settings check its default for the run, as a value
// that cannot be read has it, and names it among faults; a digit text's own characters are
// FillTable's. Of two values that break a rule together, the one named is the one whose
// default mends it (the decimal character unless that is as good as its default, an empty one
// keeping the point): the defaults pass every rule, so each round sets one more value to its
// default, and the rounds end.
void TakeDefaultsForRefusedValues(Settings& settings, std::vector<SettingFault>& faults) {
  const auto defaultText = [](const SettingInfo& setting) {
    return setting.integer ? std::to_string(*ParseSettingInteger(setting.defaultText)) : setting.defaultText;
  };
  const auto atDefault = [&defaultText, &settings](const SettingInfo& setting) {
    return setting.kind != SettingKind::kFileName && setting.ValueText(settings) == defaultText(setting);
  };
  // Whether the rule between two values still fails with setting at its default.
  const auto defaultMends = [&defaultText, &settings](const SettingInfo& setting, const SettingProblem& problem) {
    SettingValues values = SettingValues::Of(settings);
    values.Keep(setting.id, defaultText(setting));
    for (const SettingProblem& left : CheckSettings(values)) {
      if (left.refusal == problem.refusal && left.setting == problem.setting) return false;
    }
    return true;
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (const SettingProblem& problem : CheckSettings(SettingValues::Of(settings))) {
      if (problem.refusal == SettingRefusal::kNotDigit) continue;
      const SettingInfo* at = &Setting(problem.setting);
      if (problem.other && (atDefault(*at) || !defaultMends(*at, problem))) at = &Setting(*problem.other);
      if (atDefault(*at)) continue;
      faults.push_back({at, RefusalText(problem, 1), {}});
      SetValue(*at, Take(*at, std::nullopt), settings);
      faults.back().textInUse = at->ValueText(settings);
      // Not written back unless the run changes it: LoadSettings notes its text at the end.
      settings.unreadAtLoad[static_cast<std::size_t>(at->id)] = std::string();
      changed = true;
      break;  // the others are seen afresh, with this value at its default
    }
  }
}

std::string FaultLines(const std::vector<SettingFault>& faults) {
  std::string lines;
  for (const SettingFault& fault : faults) {
    if (!lines.empty()) lines += '\n';
    lines += SettingKey(*fault.setting) + ": " + fault.message;
  }
  return lines;
}

}  // namespace

void ParseDecimalsText(const std::string& text, CheckedArray<uint8_t, 21>& table) {
  const auto characters = Characters(text, table.size());
  for (std::size_t k = 0; k < table.size(); ++k) table[k] = DigitEntry(characters, k);
}

std::string SettingKey(const SettingInfo& setting) { return std::string(setting.subkey) + "/" + setting.name; }

ESettingsError::ESettingsError(std::vector<SettingFault> faults, std::string location)
    : Error(FaultLines(faults)), faults_(std::move(faults)), location_(std::move(location)) {}

std::optional<int32_t> ParseSettingInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return std::nullopt;
  // One more than the largest magnitude stops the sum long before int64_t could overflow.
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0 || digit >= base) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

int32_t IntegerOf(const std::string& text) {
  const auto number = ParseSettingInteger(text);
  if (!number) throw EConvertError(text);
  return *number;
}

const SettingInfo* FindSetting(const std::string& name) {
  for (const SettingInfo& setting : kSettings) {
    if (UpperAsciiLetters(setting.name) == UpperAsciiLetters(name)) return &setting;
  }
  return nullptr;
}

SettingReading ReadSetting(SettingsStore& store, const SettingInfo& setting) {
  SettingReading reading;
  reading.storedText = store.Read(setting.subkey, setting.name);
  const Taken taken = Take(setting, reading.storedText);
  reading.value = taken.value.value_or("");
  reading.stored = taken.fromStore;
  if (setting.kind == SettingKind::kDigitText) {
    // Filled into a value of its own: the run's settings are not touched.
    Settings own;
    setting.Text(own) = reading.value;
    const TableFill fill = FillTable(setting, own);
    if (fill.error) {
      reading.fault = *fill.error;
      reading.textInUse = fill.digitsInUse;
    }
  }
  return reading;
}

void WriteSetting(SettingsStore& store, const SettingInfo& setting, const std::string& text) {
  switch (setting.kind) {
    case SettingKind::kInteger:
      store.Write(setting.subkey, setting.name, std::to_string(IntegerOf(text)));
      return;
    case SettingKind::kDigitText: {
      // Every start would stop at such a character again, until the text is mended.
      CheckedArray<uint8_t, 21> table;
      ParseDecimalsText(text, table);
      break;
    }
    case SettingKind::kText:
    case SettingKind::kFileName:
      break;
  }
  store.Write(setting.subkey, setting.name, text);
}

void LoadSettings(Settings& into) { LoadSettings(into, OpenSettingsStore); }

void LoadSettings(Settings& into, const SettingsStoreOpener& openStore) {
  into.unreadAtLoad = {};
  std::unique_ptr<SettingsStore> store;
  try {
    store = openStore();
  } catch (const ERegistryError&) {
    // Without a key the run still works with the defaults; whether the key can be made is
    // asked again at the end, where SaveSettings tells the user if it cannot.
  }
  // The rows that could not be read; their texts at the end go into into.unreadAtLoad.
  std::array<bool, kSettingCount> unread{};
  std::vector<SettingFault> faults;
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const SettingInfo& setting = kSettings[i];
    std::optional<std::string> stored;
    unread[i] = true;
    if (store) {
      try {
        stored = store->Read(setting.subkey, setting.name);
        unread[i] = false;
      } catch (const Error& e) {
        // One value that cannot be read must not cost the others theirs: it takes its
        // default, and the run goes on to the next.
        faults.push_back({&setting, e.what(), {}});
      }
    }
    SetValue(setting, Take(setting, stored), into);
    if (!faults.empty() && faults.back().setting == &setting) faults.back().textInUse = setting.ValueText(into);
  }
  for (const SettingInfo& setting : kSettings) {
    if (setting.kind != SettingKind::kDigitText) continue;
    const TableFill fill = FillTable(setting, into);
    if (fill.error) faults.push_back({&setting, *fill.error, fill.digitsInUse});
  }
  TakeDefaultsForRefusedValues(into, faults);
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    if (unread[i] || into.unreadAtLoad[i]) into.unreadAtLoad[i] = kSettings[i].ValueText(into);
  }
  if (faults.empty()) return;
  // In the order of the rows, as the user finds them in the store.
  std::stable_sort(faults.begin(), faults.end(),
                   [](const SettingFault& a, const SettingFault& b) { return a.setting < b.setting; });
  throw ESettingsError(std::move(faults), store ? store->Location() : std::string());
}

void SaveSettings(const Settings& settings) {
  auto store = OpenSettingsStore();
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const SettingInfo& setting = kSettings[i];
    const std::string text = setting.ValueText(settings);
    // A value that loading could not read holds its default rather than the user's
    // setting; it is written only when the run itself has set it since.
    if (settings.unreadAtLoad[i] && text == *settings.unreadAtLoad[i]) continue;
    store->Write(setting.subkey, setting.name, text);
  }
}

}  // namespace uGlobal
