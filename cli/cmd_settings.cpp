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
    "The settings, with the text they read as when none is stored:\n";

// The usage, with every setting of the program's table and its default.
std::string Usage() {
  std::string usage = kUsage;
  for (const uGlobal::SettingInfo& setting : uGlobal::kSettings) {
    usage += "  " + uGlobal::SettingKey(setting) + " = \"" + setting.defaultText + "\"\n";
  }
  return usage;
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

void PrintSetting(uGlobal::SettingsStore& store, const uGlobal::SettingInfo& setting, std::ostream& out) {
  const uGlobal::SettingReading reading = uGlobal::ReadSetting(store, setting);
  out << uGlobal::SettingKey(setting) << " = \"" << reading.value << "\" (" << (reading.stored ? "stored" : "default");
  if (!reading.stored && reading.storedText) {
    const char* why = setting.kind == uGlobal::SettingKind::kInteger ? "is no integer" : "names no existing file";
    out << "; the stored text \"" << *reading.storedText << "\" " << why;
  }
  out << ")\n";
}

}  // namespace

int RunSettings(const std::vector<std::string>& args, Console& console) {
  ArgParser parser(Usage());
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
      console.err << uGlobal::SettingKey(setting) << ": " << uGlobal::ErrorBoxText(e.what()) << '\n';
      status = kExitError;
    }
  }
  return status;
}

}  // namespace zuzazo
