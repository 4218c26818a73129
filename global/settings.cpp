// The settings: globals, their names and defaults, and loading and saving them through the store.
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "uGlobal.h"

namespace uGlobal {

int32_t ComPortNr = 0;
int32_t BaudRate = 0;
int32_t FilterIndex = 0;
std::string LastFile;
std::string DecimalsDiagnosisText;
std::string DecimalsDeviceText;
CheckedArray<uint8_t, 21> DecimalsDiagnosis;
CheckedArray<uint8_t, 21> DecimalsDevice;
std::string FieldSeparator;
std::string DecimalChar;

const SettingInfo kSettings[8] = {
    {"COMPort", "Nr", "1", SettingKind::kInteger},
    {"COMPort", "Baudrate", "9600", SettingKind::kInteger},
    {"SaveDialog", "FilterIndex", "1", SettingKind::kInteger},
    {"SaveDialog", "LastFile", "C:\\", SettingKind::kText},
    {"Kommatabelle", "D", "100011200000000120000", SettingKind::kText},
    {"Kommatabelle", "ZR", "100000000000000120000", SettingKind::kText},
    {"Format", "Trennzeichen", ";", SettingKind::kText},
    {"Format", "Dezimalzeichen", ".", SettingKind::kText},
};

namespace {

constexpr std::size_t kSettingCount = std::size(kSettings);
enum : std::size_t { kNr, kBaudrate, kFilterIndex, kLastFile, kD, kZR, kTrennzeichen, kDezimalzeichen };

// What the last LoadSettings left for SaveSettings: whether it ended early, which values it
// read, and the text of every global when it ended, so that later changes are seen.
struct LoadOutcome {
  bool complete = true;
  std::array<bool, kSettingCount> read{};
  std::array<std::string, kSettingCount> textAtEnd;
};
LoadOutcome lastLoad;

// The text that SaveSettings writes for setting i.
std::string GlobalText(std::size_t i) {
  switch (i) {
    case kNr: return std::to_string(ComPortNr);
    case kBaudrate: return std::to_string(BaudRate);
    case kFilterIndex: return std::to_string(FilterIndex);
    case kLastFile: return LastFile;
    case kD: return DecimalsDiagnosisText;
    case kZR: return DecimalsDeviceText;
    case kTrennzeichen: return FieldSeparator;
    default: return DecimalChar;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string StoredOrDefault(SettingsStore& store, const SettingInfo& setting) {
  auto text = store.Read(setting.subkey, setting.name);
  return text ? *text : setting.defaultText;
}

int32_t ReadInteger(SettingsStore& store, const SettingInfo& setting) {
  if (auto number = ParseSettingInteger(StoredOrDefault(store, setting))) return *number;
  return *ParseSettingInteger(setting.defaultText);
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

}  // namespace

void ParseDecimalsText(const std::string& text, CheckedArray<uint8_t, 21>& table) {
  const auto characters = Characters(text, table.size());
  for (std::size_t k = 0; k < table.size(); ++k) table[k] = DigitEntry(characters, k);
}

namespace {

void ParseDecimalTables() {
  DecimalsDiagnosis.Fill(0);
  DecimalsDevice.Fill(0);
  const auto diagnosis = Characters(DecimalsDiagnosisText, DecimalsDiagnosis.size());
  const auto device = Characters(DecimalsDeviceText, DecimalsDevice.size());
  for (std::size_t k = 0; k < DecimalsDiagnosis.size(); ++k) {
    DecimalsDiagnosis[k] = DigitEntry(diagnosis, k);
    DecimalsDevice[k] = DigitEntry(device, k);
  }
}

void SetDefaults() {
  ComPortNr = *ParseSettingInteger(kSettings[kNr].defaultText);
  BaudRate = *ParseSettingInteger(kSettings[kBaudrate].defaultText);
  FilterIndex = *ParseSettingInteger(kSettings[kFilterIndex].defaultText);
  // The default "C:\" is a folder, never a file, so LastFile stays as it is.
  DecimalsDiagnosisText = kSettings[kD].defaultText;
  DecimalsDeviceText = kSettings[kZR].defaultText;
  FieldSeparator = kSettings[kTrennzeichen].defaultText;
  DecimalChar = kSettings[kDezimalzeichen].defaultText;
  ParseDecimalTables();
}

void ReadAll(SettingsStore& store, LoadOutcome& outcome) {
  ComPortNr = ReadInteger(store, kSettings[kNr]);
  outcome.read[kNr] = true;
  BaudRate = ReadInteger(store, kSettings[kBaudrate]);
  outcome.read[kBaudrate] = true;
  FilterIndex = ReadInteger(store, kSettings[kFilterIndex]);
  outcome.read[kFilterIndex] = true;
  const std::string lastFile = StoredOrDefault(store, kSettings[kLastFile]);
  if (FileExists(lastFile)) LastFile = lastFile;
  outcome.read[kLastFile] = true;
  DecimalsDiagnosisText = StoredOrDefault(store, kSettings[kD]);
  outcome.read[kD] = true;
  DecimalsDeviceText = StoredOrDefault(store, kSettings[kZR]);
  outcome.read[kZR] = true;
  FieldSeparator = StoredOrDefault(store, kSettings[kTrennzeichen]);
  outcome.read[kTrennzeichen] = true;
  DecimalChar = StoredOrDefault(store, kSettings[kDezimalzeichen]);
  outcome.read[kDezimalzeichen] = true;
  ParseDecimalTables();
}

}  // namespace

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

const SettingInfo* FindSetting(const std::string& name) {
  for (const SettingInfo& setting : kSettings) {
    if (UpperAsciiLetters(setting.name) == UpperAsciiLetters(name)) return &setting;
  }
  return nullptr;
}

SettingReading ReadSetting(SettingsStore& store, const SettingInfo& setting) {
  SettingReading reading;
  reading.storedText = store.Read(setting.subkey, setting.name);
  const std::string text = reading.storedText ? *reading.storedText : setting.defaultText;
  if (setting.kind == SettingKind::kInteger) {
    auto number = ParseSettingInteger(text);
    reading.stored = reading.storedText.has_value() && number.has_value();
    if (!number) number = ParseSettingInteger(setting.defaultText);
    reading.value = std::to_string(*number);
  } else if (&setting == &kSettings[kLastFile]) {
    reading.stored = reading.storedText.has_value() && FileExists(text);
    if (reading.stored) reading.value = text;
  } else {
    reading.stored = reading.storedText.has_value();
    reading.value = text;
  }
  return reading;
}

void WriteSetting(SettingsStore& store, const SettingInfo& setting, const std::string& text) {
  if (setting.kind == SettingKind::kInteger) {
    const auto number = ParseSettingInteger(text);
    if (!number) throw EConvertError(text);
    store.Write(setting.subkey, setting.name, std::to_string(*number));
  } else {
    store.Write(setting.subkey, setting.name, text);
  }
}

void LoadSettings() {
  LoadOutcome outcome;
  outcome.complete = false;
  std::unique_ptr<SettingsStore> store;
  try {
    store = OpenSettingsStore();
  } catch (const ERegistryError&) {
    // Without a key the run still works with the defaults; whether the key can be made is
    // asked again at the end, where SaveSettings tells the user if it cannot.
    SetDefaults();
  }
  try {
    if (store) {
      ReadAll(*store, outcome);
      outcome.complete = true;
    }
  } catch (...) {
    for (std::size_t i = 0; i < kSettingCount; ++i) outcome.textAtEnd[i] = GlobalText(i);
    lastLoad = outcome;
    throw;
  }
  for (std::size_t i = 0; i < kSettingCount; ++i) outcome.textAtEnd[i] = GlobalText(i);
  lastLoad = outcome;
}

void SaveSettings() {
  auto store = OpenSettingsStore();
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const std::string text = GlobalText(i);
    // After an incomplete load, a value never read holds 0 or "" rather than the user's
    // setting; it is written only when the run itself has set it since.
    if (!lastLoad.complete && !lastLoad.read[i] && text == lastLoad.textAtEnd[i]) continue;
    store->Write(kSettings[i].subkey, kSettings[i].name, text);
  }
}

}  // namespace uGlobal
