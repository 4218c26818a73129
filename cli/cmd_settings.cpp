// zuzazo settings: every stored setting with its value and where it comes from, or one set.
#include <memory>
#include <string>
#include <vector>

#include "cli.h"
#include "options.h"

namespace zuzazo {

namespace {

const char* const kUsage =
    "usage: zuzazo settings\n"
    "       zuzazo settings set SUBKEY/NAME VALUE\n"
    "\n"
    "Without arguments: where the settings live, then every setting as SUBKEY/NAME = \"VALUE\",\n"
    "marked (stored) when the value comes from the store and (default) when it does not.\n"
    "With set: writes one setting, as the program writes it at its end, and shows it again.\n"
    "The settings are COMPort/Nr, COMPort/Baudrate, SaveDialog/FilterIndex,\n"
    "SaveDialog/LastFile, Kommatabelle/D, Kommatabelle/ZR, Format/Trennzeichen and\n"
    "Format/Dezimalzeichen.\n";

std::string Key(const uGlobal::SettingInfo& setting) {
  return std::string(setting.subkey) + "/" + setting.name;
}

// The setting named SUBKEY/NAME (or SUBKEY\NAME), compared without regard to case as the
// store compares names.
const uGlobal::SettingInfo& SettingNamed(const std::string& key) {
  const std::size_t slash = key.find_first_of("/\\");
  if (slash != std::string::npos) {
    const uGlobal::SettingInfo* setting = uGlobal::FindSetting(key.substr(slash + 1));
    if (setting && uGlobal::UpperAsciiLetters(setting->subkey) == uGlobal::UpperAsciiLetters(key.substr(0, slash))) {
      return *setting;
    }
  }
  throw UsageError("unknown setting '" + key + "'; 'zuzazo settings --help' names them");
}

bool IsDigitText(const uGlobal::SettingInfo& setting) {
  return uGlobal::UpperAsciiLetters(setting.subkey) == "KOMMATABELLE";
}

// A decimals text is read one digit per value column at every start, and a character that
// is no digit stops the loading there, at every start until it is mended: such a text is
// refused with the error that the start would show.
void CheckDigitText(const std::string& text) {
  uGlobal::CheckedArray<uint8_t, 21> table;
  uGlobal::ParseDecimalsText(text, table);
}

void PrintSetting(uGlobal::SettingsStore& store, const uGlobal::SettingInfo& setting, std::ostream& out) {
  const uGlobal::SettingReading reading = uGlobal::ReadSetting(store, setting);
  out << Key(setting) << " = \"" << reading.value << "\" (" << (reading.stored ? "stored" : "default");
  if (!reading.stored && reading.storedText) {
    const char* why = setting.kind == uGlobal::SettingKind::kInteger ? "is no integer" : "names no existing file";
    out << "; the stored text \"" << *reading.storedText << "\" " << why;
  }
  out << ")\n";
}

}  // namespace

int RunSettings(const std::vector<std::string>& args, Console& console) {
  ArgParser parser(kUsage);
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  const std::vector<std::string>& words = parser.Positionals();
  if (!words.empty() && words[0] != "set") throw UsageError("unknown action '" + words[0] + "'");
  if (!words.empty()) parser.ExpectPositionals(3, 3, "SUBKEY/NAME and VALUE");

  std::unique_ptr<uGlobal::SettingsStore> store = uGlobal::OpenSettingsStore();
  if (!words.empty()) {
    const uGlobal::SettingInfo& setting = SettingNamed(words[1]);
    if (IsDigitText(setting)) CheckDigitText(words[2]);
    uGlobal::WriteSetting(*store, setting, words[2]);
    PrintSetting(*store, setting, console.out);
    return kExitOk;
  }

  console.out << "settings: " << store->Location() << '\n';
  int status = kExitOk;
  for (const uGlobal::SettingInfo& setting : uGlobal::kSettings) {
    // One unreadable value must not hide the others.
    try {
      PrintSetting(*store, setting, console.out);
    } catch (const uGlobal::Error& e) {
      console.err << Key(setting) << ": " << uGlobal::ErrorBoxText(e.what()) << '\n';
      status = kExitError;
    }
  }
  return status;
}

}  // namespace zuzazo
