// The spreadsheet presets and which of them reads a table's values as numbers.
#include "spreadsheet_presets.h"

#include <iterator>

#include "text.h"

namespace uGlobal {

// Holds the preset table and the lookups over it: by code, by number form and by locale name. Each
// lookup returns a pointer into this table or nullptr, so callers own nothing. German and French
// share one form, which means a form alone cannot tell them apart.
const SpreadsheetPreset kSpreadsheetPresets[3] = {
    {"de", "Excel/Calc (Deutschland)", ";", ","},
    {"fr", "Excel/Calc (France)", ";", ","},
    {"en", "Excel/Calc (English)", ",", "."},
};

const SpreadsheetPreset* FindSpreadsheetPreset(std::string_view code) {
  const std::string upper = UpperAsciiLetters(std::string(code));
  for (const SpreadsheetPreset& preset : kSpreadsheetPresets) {
    if (UpperAsciiLetters(preset.code) == upper) return &preset;
  }
  return nullptr;
}

bool ReadsAsNumbers(const SpreadsheetPreset& preset, const std::string& fieldSeparator, const std::string& decimalChar) {
  const std::string first = FirstCharacter(decimalChar);
  return (first.empty() ? std::string(".") : first) == preset.decimalChar && fieldSeparator == preset.fieldSeparator;
}

const SpreadsheetPreset* PresetOfLocale(const std::string& decimal, const std::string& listSeparator, int32_t language) {
  const SpreadsheetPreset* fitting = nullptr;
  for (const SpreadsheetPreset& preset : kSpreadsheetPresets) {
    // With "," and ";" both "de" and "fr" get past this line; "de" comes first and stays unless
    // language is 3.
    if (decimal != preset.decimalChar || listSeparator != preset.fieldSeparator) continue;
    // Two locales share a form: the one of the language is named.
    if (!fitting || (language == 3 && std::string(preset.code) == "fr")) fitting = &preset;
  }
  return fitting;
}

const SpreadsheetPreset* PresetOfLocaleName(std::string_view name) {
  if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return FindSpreadsheetPreset("en");
  // "de_DE.UTF-8" is cut to "de"; a name without any of these separators stays whole. Case counts
  // here, so "DE" gives nullptr.
  const std::string_view language = name.substr(0, name.find_first_of("_.@-"));
  if (language == "de" || language == "fr" || language == "en") return FindSpreadsheetPreset(language);
  return nullptr;
}

}  // namespace uGlobal
