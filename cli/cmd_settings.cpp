// zuzazo settings: every stored setting with its value and where it comes from, or one set.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli.h"
#include "cli_texts.h"
#include "options.h"
#include "say.h"
#include "settings_check.h"
#include "spreadsheet_presets.h"

namespace zuzazo {

namespace {

const uGlobal::Texts kUsage = {
    "Aufruf: zuzazo settings [--lang de|en|fr]\n"
    "        zuzazo settings set SUBKEY/NAME VALUE\n"
    "        zuzazo settings set preset de|fr|en\n"
    "\n"
    "Ohne Argumente: wo die Einstellungen liegen, dann jede Einstellung als\n"
    "SUBKEY/NAME = \"VALUE\", mit (gespeichert), wenn der Wert aus dem Speicher kommt, und mit\n"
    "(Vorgabe), wenn nicht. VALUE steht in Anführungszeichen wie in C: \\t ist ein Tabulator,\n"
    "\\\\ ein Backslash, \\\" ein Anführungszeichen, \\xNN ein anderes Steuerzeichen.\n"
    "Mit set: schreibt eine Einstellung, wie das Programm sie an seinem Ende schreibt, und\n"
    "zeigt sie wieder. Ein Port, der COMPort/Nr als Gerätepfad gegeben wird (/dev/ttyUSB0,\n"
    "/dev/serial/by-id/...), wird als COMPort/Pfad gespeichert, das den Port vor COMPort/Nr\n"
    "nennt; eine in COMPort/Nr gespeicherte Nummer leert COMPort/Pfad. set preset speichert\n"
    "Format/Trennzeichen und Format/Dezimalzeichen, mit denen eine Tabellenkalkulation dieses\n"
    "Landes die Werte als Zahlen liest, wie \"Tabellenkalkulation\" im Dialog Einstellungen.\n"
    "Die Einstellungen, mit dem Text, als den sie gelesen werden, wenn keiner gespeichert ist:\n",
    "usage: zuzazo settings [--lang de|en|fr]\n"
    "       zuzazo settings set SUBKEY/NAME VALUE\n"
    "       zuzazo settings set preset de|fr|en\n"
    "\n"
    "Without arguments: where the settings live, then every setting as SUBKEY/NAME = \"VALUE\",\n"
    "marked (stored) when the value comes from the store and (default) when it does not.\n"
    "VALUE is quoted as in C: \\t is a tab, \\\\ a backslash, \\\" a quote, \\xNN another control.\n"
    "With set: writes one setting, as the program writes it at its end, and shows it again.\n"
    "A port given to COMPort/Nr as a device path (/dev/ttyUSB0, /dev/serial/by-id/...) is\n"
    "stored as COMPort/Pfad, which names the port before COMPort/Nr; a number stored in\n"
    "COMPort/Nr empties COMPort/Pfad. set preset stores the Format/Trennzeichen and\n"
    "Format/Dezimalzeichen with which a spreadsheet of that locale reads the values as\n"
    "numbers, as \"Spreadsheet\" of the Settings dialog does.\n"
    "The settings, with the text they read as when none is stored:\n",
    "usage : zuzazo settings [--lang de|en|fr]\n"
    "        zuzazo settings set SUBKEY/NAME VALUE\n"
    "        zuzazo settings set preset de|fr|en\n"
    "\n"
    "Sans arguments : où se trouvent les paramètres, puis chaque paramètre comme\n"
    "SUBKEY/NAME = \"VALUE\", marqué (enregistré) quand la valeur vient de l'enregistrement et\n"
    "(par défaut) sinon. VALUE est entre guillemets comme en C : \\t est une tabulation, \\\\\n"
    "une barre oblique inverse, \\\" un guillemet, \\xNN un autre caractère de contrôle.\n"
    "Avec set : écrit un paramètre, comme le programme l'écrit à sa fin, et le montre à\n"
    "nouveau. Un port donné à COMPort/Nr comme chemin de périphérique (/dev/ttyUSB0,\n"
    "/dev/serial/by-id/...) est enregistré comme COMPort/Pfad, qui nomme le port avant\n"
    "COMPort/Nr ; un numéro enregistré dans COMPort/Nr vide COMPort/Pfad. set preset\n"
    "enregistre Format/Trennzeichen et Format/Dezimalzeichen, avec lesquels un tableur de ce\n"
    "pays lit les valeurs comme des nombres, comme « Tableur » du dialogue Paramètres.\n"
    "Les paramètres, avec le texte qu'ils valent quand aucun n'est enregistré :\n"};

// The usage, with every setting of the program's table and its default.
std::string Usage() {
  std::string usage = Say(kUsage);
  for (const uGlobal::SettingInfo& setting : uGlobal::kSettings) {
    // A file name is taken only when it names a file: the default "C:\" names a folder, and
    // reads as the empty text that 'zuzazo settings' shows.
    const std::string missing = setting.kind == uGlobal::SettingKind::kFileName ? "" : setting.defaultText;
    usage += "  " + uGlobal::SettingKey(setting) + " = " + Quoted(missing);
    std::string choices;
    for (const int32_t choice : setting.choices) choices += (choices.empty() ? "" : ", ") + std::to_string(choice);
    if (!choices.empty()) usage += Say(cli_words::kOneOf, {choices});
    usage += "\n";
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
  throw UsageError(Say(cli_words::kUnknownSetting, {key}));
}

// The value that settings set gives is held to every rule of the settings check, with the
// stored values beside it as they are stored (one that cannot be read at its default): what
// every start would report, or what makes a table unreadable, is refused before it is stored.
// A text that is no integer or a digit text with a character that is no digit is the start's
// own conversion error (EConvertError); every other refusal is a usage error.
// Several values set at once (a preset's) are checked together: each beside the others as
// they will be stored.
struct SetValue {
  const uGlobal::SettingInfo* setting;
  std::string text;
};
void CheckSet(uGlobal::SettingsStore& store, const std::vector<SetValue>& set) {
  uGlobal::SettingValues values = uGlobal::SettingValues::Defaults();
  for (const uGlobal::SettingInfo& stored : uGlobal::kSettings) {
    try {
      values.Keep(stored.id, uGlobal::ReadSetting(store, stored).value);
    } catch (const uGlobal::Error&) {
      // A start takes its default, and so does the check.
    }
  }
  for (const SetValue& value : set) values.Give(value.setting->id, value.text);
  for (const uGlobal::SettingProblem& problem : uGlobal::CheckSettings(values)) {
    for (const SetValue& value : set) {
      const uGlobal::SettingInfo& setting = *value.setting;
      if (problem.setting != setting.id && problem.other != setting.id) continue;
      if (problem.refusal == uGlobal::SettingRefusal::kNoInteger ||
          problem.refusal == uGlobal::SettingRefusal::kNotDigit) {
        throw uGlobal::EConvertError(problem.argument);
      }
      throw UsageError(CommandLineRefusal(problem, uGlobal::SettingKey(setting), values));
    }
  }
}
void CheckSet(uGlobal::SettingsStore& store, const uGlobal::SettingInfo& setting, const std::string& text) {
  CheckSet(store, {{&setting, text}});
}

// Prints one setting; false when a start would report it (its digit text has a character
// that is no digit).
bool PrintSetting(uGlobal::SettingsStore& store, const uGlobal::SettingInfo& setting, std::ostream& out,
                  std::ostream& err) {
  const uGlobal::SettingReading reading = uGlobal::ReadSetting(store, setting);
  // A stored text may hold any byte: it is shown as C quotes it, so that a tab and a
  // backslash before a t, or a quote inside the text, cannot be mistaken for each other.
  out << uGlobal::SettingKey(setting) << " = " << Quoted(reading.value) << " ("
      << Say(reading.stored ? cli_words::kStored : cli_words::kDefault);
  if (!reading.stored && reading.storedText) {
    out << (setting.kind == uGlobal::SettingKind::kInteger
                ? Say(cli_words::kStoredTextNoInteger, {Quoted(*reading.storedText)})
                : Say(cli_words::kStoredTextNamesNoFile, {Quoted(*reading.storedText)}));
  }
  if (!reading.fault.empty()) {
    out << Say(cli_words::kInUse, {reading.textInUse});
  }
  out << ")\n";
  if (reading.fault.empty()) return true;
  err << uGlobal::SettingKey(setting) << ": " << uGlobal::ErrorBoxText(reading.fault)
      << Say(cli_words::kNoDigitTakesDefault);
  return false;
}

}  // namespace

int RunSettings(const std::vector<std::string>& args, Console& console, const Platform& platform) {
  ArgParser parser(Usage());
  // The run speaks it from its first word on (RunCommandLine); here it is only held to its values.
  RunOptions options;
  AddLanguageOption(parser, options);
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  const std::vector<std::string>& words = parser.Positionals();
  if (!words.empty() && words[0] != "set") {
    throw UsageError(Say(cli_words::kUnknownSettingsAction, {words[0]}));
  }
  if (!words.empty()) {
    parser.ExpectPositionals(3, 3, cli_words::kSubkeyAndValue);
  }

  if (!words.empty() && uGlobal::UpperAsciiLetters(words[1]) == "PRESET") {
    // A spreadsheet's preset: separator and decimal character together, as the dialog's
    // "Tabellenkalkulation" sets them.
    const uGlobal::SpreadsheetPreset* preset = uGlobal::FindSpreadsheetPreset(words[2]);
    if (!preset) {
      throw UsageError(Say(cli_words::kPresetTakes, {words[2]}));
    }
    const uGlobal::SettingInfo& separator = uGlobal::Setting(uGlobal::SettingId::kFieldSeparator);
    const uGlobal::SettingInfo& decimalChar = uGlobal::Setting(uGlobal::SettingId::kDecimalChar);
    std::unique_ptr<uGlobal::SettingsStore> store = platform.OpenSettings();
    CheckSet(*store, {{&separator, preset->fieldSeparator}, {&decimalChar, preset->decimalChar}});
    uGlobal::WriteSetting(*store, separator, preset->fieldSeparator);
    uGlobal::WriteSetting(*store, decimalChar, preset->decimalChar);
    PrintSetting(*store, separator, console.out, console.err);
    PrintSetting(*store, decimalChar, console.out, console.err);
    return kExitOk;
  }
  if (!words.empty()) {
    const uGlobal::SettingInfo* setting = &SettingNamed(words[1]);
    const std::string& text = words[2];
    const uGlobal::SettingInfo& device = uGlobal::Setting(uGlobal::SettingId::kPortDevice);
    // The port as a device path goes in a row of its own: COMPort/Nr holds the number that the
    // window shows.
    if (setting->id == uGlobal::SettingId::kComPortNr && uGlobal::IsDevicePath(text)) setting = &device;
    std::unique_ptr<uGlobal::SettingsStore> store = platform.OpenSettings();
    CheckSet(*store, *setting, text);
    uGlobal::WriteSetting(*store, *setting, text);
    PrintSetting(*store, *setting, console.out, console.err);
    // A stored device names the port before the number: a number set now takes its place.
    if (setting->id == uGlobal::SettingId::kComPortNr && !uGlobal::ReadSetting(*store, device).value.empty()) {
      uGlobal::WriteSetting(*store, device, "");
      PrintSetting(*store, device, console.out, console.err);
    }
    return kExitOk;
  }

  std::unique_ptr<uGlobal::SettingsStore> store = platform.OpenSettings();
  console.out << Say(cli_words::kSettingsSource, {store->Location()}) << '\n';
  int status = kExitOk;
  std::set<const uGlobal::SettingInfo*> told;
  for (const uGlobal::SettingInfo& setting : uGlobal::kSettings) {
    // One unreadable value must not hide the others.
    try {
      if (!PrintSetting(*store, setting, console.out, console.err)) told.insert(&setting);
    } catch (const uGlobal::Error& e) {
      console.err << uGlobal::SettingKey(setting) << ": " << uGlobal::ErrorBoxText(e.what()) << '\n';
      told.insert(&setting);
    }
  }
  // A stored value that breaks a rule of the settings check: a start reports it as well and
  // takes its default.
  try {
    uGlobal::Settings loaded;
    uGlobal::LoadSettings(loaded, [&platform] { return platform.OpenSettings(); });
  } catch (const uGlobal::ESettingsError& e) {
    for (const uGlobal::SettingFault& fault : e.Faults()) {
      if (!told.insert(fault.setting).second) continue;
      console.err << uGlobal::SettingKey(*fault.setting) << ": " << fault.message
                  << Say(cli_words::kStartTakesInstead, {Quoted(fault.textInUse)}) << '\n';
    }
  }
  if (!told.empty()) status = kExitError;
  return status;
}

}  // namespace zuzazo
