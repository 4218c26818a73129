// The settings of one run: the stored settings with the options of the command line laid over
// them, its language, and the options that give them.
#include "run_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "cli.h"
#include "cli_texts.h"
#include "console_frame.h"
#include "dump_archive.h"
#include "say.h"
#include "settings_check.h"
#include "uGlobal.h"
#include "uZRControl.h"

namespace zuzazo {

namespace {

// The numbers a setting offers, as a list for a message.
std::string ChoiceList(const uGlobal::SettingInfo& setting) {
  // The comma goes in front of each number but the first, so choices 1, 2 and 3 give "1, 2, 3",
  // and a setting without choices gives an empty text.
  std::string list;
  for (const int32_t choice : setting.choices) list += (list.empty() ? "" : ", ") + std::to_string(choice);
  return list;
}

// The option's own rules for text, the value that it gives for one run, as the settings check
// holds them; a value that breaks one raises UsageError. The rules between values wait for
// the stored settings (SettingsForRun).
void CheckOption(uGlobal::SettingId id, const std::string& text) {
  // The text is tried on the default values, not on the stored ones, so the check needs no
  // settings store and can run while the command line is still being read.
  uGlobal::SettingValues values = uGlobal::SettingValues::Defaults();
  values.Give(id, text);
  for (const uGlobal::SettingProblem& problem : uGlobal::CheckSettings(values)) {
    // A problem of another setting, or one that involves a second value, is passed over: the
    // second value here is only a default, and refusing against it could turn away an option that
    // fits the run's real values. SettingsForRun repeats the check with those.
    if (problem.setting != id || problem.other) continue;
    const std::string option = uGlobal::Setting(id).option;
    // The sentence for a number that is not offered takes the bare option as its subject; the
    // other refusals take it wrapped by kOptionNamed. The first problem that belongs to the option
    // raises the error, so one option gets one refusal.
    const bool choice = problem.refusal == uGlobal::SettingRefusal::kNotAChoice;
    throw UsageError(CommandLineRefusal(problem, choice ? option : Say(cli_words::kOptionNamed, {option}), values));
  }
}

}  // namespace

std::string CommandLineRefusal(const uGlobal::SettingProblem& problem, const std::string& name,
                               const uGlobal::SettingValues& values) {
  const uGlobal::SettingInfo& setting = uGlobal::Setting(problem.setting);
  // This form is complete in itself and returns early: it lists what the setting offers and quotes
  // the refused argument, so the reason text and the pair of values below are not added to it.
  if (problem.refusal == uGlobal::SettingRefusal::kNotAChoice) {
    return Say(cli_words::kTakesOneOf, {name, ChoiceList(setting), Printable(problem.argument)});
  }
  std::string text = Say(cli_words::kNamedWhy, {name, Printable(uGlobal::RefusalText(problem, SpokenLanguage()))});
  if (problem.other) {
    // A rule between two values names both, as they stand for the run.
    const uGlobal::SettingInfo& other = uGlobal::Setting(*problem.other);
    // The addition has the form " (KEY 'TEXT', KEY 'TEXT')", the judged setting first and its
    // partner second. Both texts are read from values, so the caller must pass the values that the
    // check ran on, or the message would show a pair that was never compared.
    text += " (" + uGlobal::SettingKey(setting) + " '" + Printable(values.Text(setting.id)) + "', " +
            uGlobal::SettingKey(other) + " '" + Printable(values.Text(other.id)) + "')";
  }
  return text;
}

int32_t BaudOption(const std::string& text) {
  const uGlobal::SettingInfo& setting = uGlobal::Setting(uGlobal::SettingId::kBaudRate);
  // Decimal digits as the speed is written: a stored setting's hexadecimal is no option's.
  const auto number = uGlobal::ParseSettingInteger(text);
  // The number is written back and must equal the text it came from. "9600" gives 9600 and "9600"
  // again and passes; a spelling such as "09600" could at best come back as "9600" and is refused,
  // whatever the parser accepts.
  if (!number || std::to_string(*number) != text) {
    throw UsageError(Say(cli_words::kTakesOneOf, {"--baud", ChoiceList(setting), Printable(text)}));
  }
  // Only the spelling is settled so far. CheckOption raises UsageError for a speed that the
  // setting does not offer, so the return is reached only with a number that passed both tests.
  CheckOption(setting.id, text);
  return *number;
}

// The three texts stand in the order German, English, French, the order of the language numbers 1,
// 2 and 3. Adjacent literals join into one, so the comma after a language's last line is what
// separates the texts; without it two languages would run together. An option added to
// AddRunOptions needs its lines in each of the three.
std::string RunOptionsHelp() {
  return Say({
      "  --lang de|en|fr           Sprache der Meldungen des Laufs und der\n"
      "                            Beschriftungen der Tabellen (Vorgabe: die\n"
      "                            gespeicherte Fenster/Sprache, sonst LC_ALL,\n"
      "                            LC_MESSAGES oder LANG: de, fr, sonst en)\n"
      "  --format txt|csv|xlsx     Format der Tabellen, oder eine Arbeitsmappe (.xlsx)\n"
      "                            statt der Tabellen (Vorgabe: der gespeicherte\n"
      "                            FilterIndex)\n"
      "  --separator TEXT          Text zwischen zwei Feldern einer Zeile\n"
      "  --decimal-char TEXT       sein erstes Zeichen ersetzt jeden '.' einer Tabelle\n"
      "  --preset de|fr|en         Trennzeichen und Dezimalzeichen, mit denen eine\n"
      "                            Tabellenkalkulation dieses Landes die Werte als Zahlen\n"
      "                            liest: de und fr ';' und ',', en ',' und '.'\n"
      "                            (--separator und --decimal-char gehen vor)\n"
      "  --decimals-device DIGITS  Nachkommastellen der Gerätedatensätze, eine Ziffer\n"
      "                            je Spalte\n"
      "  --decimals-diagnosis DIGITS  dasselbe für Diagnosedatensätze\n"
      "  --column-names-device NAMES  Namen der Wertespalten der Gerätedatensätze\n"
      "                            in der Arbeitsmappe und im Bericht, ';' zwischen\n"
      "                            zweien (Vorgabe: Wert 1, Wert 2, ... in der Sprache\n"
      "                            des Laufs)\n"
      "  --column-names-diagnosis NAMES  dasselbe für Diagnosedatensätze\n"
      "  --profile NAME            das Kanalprofil (Einheiten, Faktoren, Versätze,\n"
      "                            Grenzen der Wertespalten) für Arbeitsmappe und\n"
      "                            Bericht (Vorgabe: das gespeicherte Kanaele/Profil)\n"
      "  --delta-h KJ_MOL          Aktivierungsenergie der mittleren kinetischen\n"
      "                            Temperatur (Vorgabe: Kanaele/DeltaH, 83.144)\n"
      "  --start DATUM             Beginn eines Datensatzes, dessen Überschrift kein\n"
      "                            Datum nennt: 2024-05-14 08:00 oder 14.05.2024 08:00\n"
      "                            (die Uhrzeit darf fehlen); Arbeitsmappe, Bericht und\n"
      "                            Archiv geben seinen Zeilen Datum und Uhrzeit\n"
      "  Diese gelten statt der gespeicherten Einstellungen nur für diesen Lauf; sie\n"
      "  werden nie gespeichert.\n",
      "  --lang de|en|fr           language of the run's messages and the tables' captions\n"
      "                            (default: the stored Fenster/Sprache, else the locale's\n"
      "                            LC_ALL, LC_MESSAGES or LANG: de, fr, else en)\n"
      "  --format txt|csv|xlsx     table format, or a workbook (.xlsx) in place of the tables\n"
      "                            (default: the stored FilterIndex)\n"
      "  --separator TEXT          text between two fields of a row\n"
      "  --decimal-char TEXT       its first character replaces every '.' of a table\n"
      "  --preset de|fr|en         the separator and decimal character with which a\n"
      "                            spreadsheet of that locale reads the values as numbers:\n"
      "                            de and fr ';' and ',', en ',' and '.' (--separator and\n"
      "                            --decimal-char come first)\n"
      "  --decimals-device DIGITS  decimal places of device records, one digit per column\n"
      "  --decimals-diagnosis DIGITS  the same for diagnosis records\n"
      "  --column-names-device NAMES  names of the value columns of device records in\n"
      "                            the workbook and the report, ';' between two\n"
      "                            (default: Wert 1, Wert 2, ... in the run's language)\n"
      "  --column-names-diagnosis NAMES  the same for diagnosis records\n"
      "  --profile NAME            the channel profile (units, factors, offsets, limits\n"
      "                            of the value columns) for the workbook and the report\n"
      "                            (default: the stored Kanaele/Profil)\n"
      "  --delta-h KJ_MOL          activation energy of the mean kinetic temperature\n"
      "                            (default: Kanaele/DeltaH, 83.144)\n"
      "  --start DATE              where a record starts whose heading names no date:\n"
      "                            2024-05-14 08:00 or 14.05.2024 08:00 (the time may be\n"
      "                            left out); the workbook, the report and the archive\n"
      "                            give its rows their date and time\n"
      "  These override the stored settings for this run only; they are never saved.\n",
      "  --lang de|en|fr           langue des messages de l'exécution et des légendes\n"
      "                            des tables (par défaut : la Fenster/Sprache\n"
      "                            enregistrée, sinon LC_ALL, LC_MESSAGES ou LANG : de,\n"
      "                            fr, sinon en)\n"
      "  --format txt|csv|xlsx     format des tables, ou un classeur (.xlsx) à la place\n"
      "                            des tables (par défaut : le FilterIndex enregistré)\n"
      "  --separator TEXT          texte entre deux champs d'une ligne\n"
      "  --decimal-char TEXT       son premier caractère remplace chaque '.' d'une\n"
      "                            table\n"
      "  --preset de|fr|en         le séparateur et le caractère décimal avec lesquels\n"
      "                            un tableur de ce pays lit les valeurs comme des\n"
      "                            nombres : de et fr ';' et ',', en ',' et '.'\n"
      "                            (--separator et --decimal-char passent avant)\n"
      "  --decimals-device DIGITS  décimales des enregistrements d'appareil, un chiffre\n"
      "                            par colonne\n"
      "  --decimals-diagnosis DIGITS  de même pour les enregistrements de diagnostic\n"
      "  --column-names-device NAMES  noms des colonnes de valeurs des enregistrements\n"
      "                            d'appareil dans le classeur et le rapport, ';' entre\n"
      "                            deux (par défaut : Wert 1, Wert 2, ... dans la\n"
      "                            langue de l'exécution)\n"
      "  --column-names-diagnosis NAMES  de même pour les enregistrements de diagnostic\n"
      "  --profile NAME            le profil de canaux (unités, facteurs, décalages,\n"
      "                            limites des colonnes de valeurs) du classeur et du\n"
      "                            rapport (par défaut : Kanaele/Profil enregistré)\n"
      "  --delta-h KJ_MOL          énergie d'activation de la température cinétique\n"
      "                            moyenne (par défaut : Kanaele/DeltaH, 83.144)\n"
      "  --start DATE              début d'un enregistrement dont le titre ne donne\n"
      "                            aucune date : 2024-05-14 08:00 ou 14.05.2024 08:00\n"
      "                            (l'heure peut manquer) ; le classeur, le rapport et\n"
      "                            l'archive donnent à ses lignes leur date et heure\n"
      "  Ces options remplacent les paramètres enregistrés pour cette exécution\n"
      "  seulement ; elles ne sont jamais enregistrées.\n"});
}

int32_t LocaleLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* name : {lcAll, lcMessages, lang}) {
    // A null pointer is a variable that is not set; an empty one counts the same, and the next
    // variable is asked.
    if (!name || !*name) continue;
    const std::string locale = name;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "de", "de_DE.UTF-8" and "de_AT" all give 1. It is case-sensitive. The first variable with a
    // value decides alone: "C" in LC_ALL gives 2 even when LANG says "de_DE".
    if (locale.rfind("de", 0) == 0) return 1;
    if (locale.rfind("fr", 0) == 0) return 3;
    return 2;
  }
  return 2;
}

int32_t RunLanguage(const Platform& platform) {
  try {
    std::unique_ptr<uGlobal::SettingsStore> store = platform.OpenSettings();
    const uGlobal::SettingInfo* language = uGlobal::FindSetting("Sprache");
    const uGlobal::SettingReading reading = uGlobal::ReadSetting(*store, *language);
    // Only a value that is really stored decides here. Taking the reading's value without this
    // test would let a default answer for the user, and the locale would never be asked.
    if (reading.stored) {
      // Text that is no number becomes 1, and so does each number except 2 and 3: a stored "3"
      // gives 3, a stored "7" gives 1. A stored but odd value therefore means German and does not
      // fall through to the locale.
      const int32_t number = uGlobal::ParseSettingInteger(reading.value).value_or(1);
      return number == 2 || number == 3 ? number : 1;
    }
  } catch (const std::exception&) {
    // No store, or a value of the wrong type: the locale decides.
  }
  const char* lcAll = std::getenv("LC_ALL");
  const char* lcMessages = std::getenv("LC_MESSAGES");
  const char* lang = std::getenv("LANG");
  // The loop only finds out whether one of the variables has a value. LocaleLanguage answers 2
  // both for an English locale and for none at all, so calling it directly would hide the second
  // case and the system's setting would never be asked.
  for (const char* name : {lcAll, lcMessages, lang}) {
    if (name && *name) return LocaleLanguage(lcAll, lcMessages, lang);
  }
  // No locale variable, as on most Windows systems: the system's own setting.
  return SystemLanguage();
}

// The handler keeps a reference to options and runs only when the parser meets the option, so
// options must outlive the parsing. The same holds for the handlers of AddRunOptions.
void AddLanguageOption(ArgParser& parser, RunOptions& options) {
  parser.Value("--lang", [&options](const std::string& text) {
    options.language = LanguageOfCode(text);
    if (options.language == 0) {
      throw UsageError(Say(cli_words::kOptionTakes, {"--lang", Say(cli_words::kLangValues)}));
    }
    // The flag is needed because language starts at 1: without it, --lang de could not be told
    // from no --lang, and TakeRunLanguage would replace the given language with the settled one.
    options.languageGiven = true;
  });
}

void AddRunOptions(ArgParser& parser, RunOptions& options) {
  AddLanguageOption(parser, options);
  parser.Value("--format", [&options](const std::string& text) {
    // Upper case makes the comparison independent of how the user writes the name, so "xlsx" and
    // "Xlsx" both give 3.
    const std::string upper = uGlobal::UpperAsciiLetters(text);
    if (upper == "TXT") options.filterIndex = 1;
    else if (upper == "CSV") options.filterIndex = 2;
    else if (upper == "XLSX") options.filterIndex = 3;
    else throw UsageError(Say(cli_words::kOptionTakes, {"--format", Say(cli_words::kFormatValues)}));
    // The setting stores a number, not a name, so the check gets the number as text: --format csv
    // is checked as "2".
    CheckOption(uGlobal::SettingId::kFilterIndex, std::to_string(*options.filterIndex));
  });
  // The option of each text setting is its row's.
  const auto text = [&parser](uGlobal::SettingId id, std::optional<std::string>* target) {
    // id and target are copied into the handler, since they are parameters that are gone when the
    // parser calls it. target points at a member of options, which must still exist then.
    parser.Value(uGlobal::Setting(id).option, [id, target](const std::string& given) {
      // The check comes before the assignment, so a refused text never lands in the options.
      CheckOption(id, given);
      *target = given;
    });
  };
  // --separator and --decimal-char say more than a preset, before it or after it.
  parser.Value(uGlobal::Setting(uGlobal::SettingId::kFieldSeparator).option, [&options](const std::string& given) {
    CheckOption(uGlobal::SettingId::kFieldSeparator, given);
    options.separator = given;
    // Clearing the flag marks the separator as the user's own, and a later --preset leaves it
    // alone. With --preset en and --separator ";" in either order, the run gets ';' from the
    // option and '.' from the preset.
    options.separatorOfPreset = false;
  });
  parser.Value(uGlobal::Setting(uGlobal::SettingId::kDecimalChar).option, [&options](const std::string& given) {
    CheckOption(uGlobal::SettingId::kDecimalChar, given);
    options.decimalChar = given;
    options.decimalCharOfPreset = false;
  });
  parser.Value("--preset", [&options](const std::string& given) {
    const uGlobal::SpreadsheetPreset* preset = uGlobal::FindSpreadsheetPreset(given);
    if (!preset) throw UsageError(Say(cli_words::kOptionTakes, {"--preset", Say(cli_words::kPresetValues)}));
    // A preset fills a place that is empty or that an earlier preset filled, so the last of
    // several presets wins. The separator and the decimal character are judged one by one: an own
    // value for one does not keep the preset from giving the other.
    if (!options.separator || options.separatorOfPreset) {
      options.separator = preset->fieldSeparator;
      options.separatorOfPreset = true;
    }
    if (!options.decimalChar || options.decimalCharOfPreset) {
      options.decimalChar = preset->decimalChar;
      options.decimalCharOfPreset = true;
    }
  });
  // The option's name is taken from the setting's row, so each id listed here must have one. Some
  // rows have none, as the test in SettingsForRun shows.
  text(uGlobal::SettingId::kDecimalsDevice, &options.decimalsDevice);
  text(uGlobal::SettingId::kDecimalsDiagnosis, &options.decimalsDiagnosis);
  text(uGlobal::SettingId::kColumnNamesDevice, &options.columnNamesDevice);
  text(uGlobal::SettingId::kColumnNamesDiagnosis, &options.columnNamesDiagnosis);
  text(uGlobal::SettingId::kStartDate, &options.start);
  text(uGlobal::SettingId::kChannelProfile, &options.profile);
  text(uGlobal::SettingId::kActivationEnergy, &options.activationEnergy);
}

// The order of languages is that of RunOptionsHelp: German, English, French.
std::string ResultOptionsHelp() {
  return Say({
      "  -q, --quiet               nur Fehler ausgeben: keine Meldungen, kein\n"
      "                            Fortschritt, keine Liste der Tabellen\n"
      "  --json                    das Ergebnis als ein JSON-Dokument auf der\n"
      "                            Standardausgabe ausgeben, statt der Liste der\n"
      "                            Tabellen und der Zusammenfassung\n",
      "  -q, --quiet               print errors only: no news, no progress, no list of tables\n"
      "  --json                    print the result as one JSON document on standard output\n"
      "                            in place of the list of tables and the summary line\n",
      "  -q, --quiet               n'afficher que les erreurs : ni messages, ni\n"
      "                            progression, ni liste des tables\n"
      "  --json                    afficher le résultat comme un document JSON sur la\n"
      "                            sortie standard, à la place de la liste des tables\n"
      "                            et de la ligne de résumé\n"});
}

const uGlobal::SpreadsheetPreset* LocalePreset(int32_t language) {
  // The variables that name the number format, as a POSIX program reads them; without any,
  // the system's own format.
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    // LC_NUMERIC is read here where LocaleLanguage reads LC_MESSAGES, so number format and
    // language can differ: with LC_NUMERIC=de_DE and LANG=en_US the format is looked up for de_DE
    // while the messages are English.
    const char* value = std::getenv(name);
    // The first variable with a value decides, even if its locale fits no preset: the null result
    // is returned, and neither the next variable nor the system's format is tried.
    if (value && *value) return uGlobal::PresetOfLocaleName(value);
  }
  const NumberFormat format = SystemNumberFormat();
  // German and French share ';' and ',', so the two characters alone cannot tell these presets
  // apart; language settles it.
  return uGlobal::PresetOfLocale(format.decimal, format.listSeparator, language);
}

void TellSpreadsheetPreset(const uZRControl::TableSettings& settings, const RunOptions& options, std::ostream& err) {
  // Only 1 (TXT) and 2 (CSV) are text tables that a spreadsheet has to interpret. The index is
  // that of the table settings, which already carries the run's --format.
  if (options.quiet || (settings.filterIndex != 1 && settings.filterIndex != 2)) return;
  // options.language has to be settled by TakeRunLanguage before this call; until then a run
  // without --lang still holds the initial 1.
  const uGlobal::SpreadsheetPreset* preset = LocalePreset(options.language);
  if (!preset || uGlobal::ReadsAsNumbers(*preset, settings.fieldSeparator, settings.decimalChar)) return;
  err << Say(cli_words::kSpreadsheetHint, {preset->code}) << '\n';
}

// Both spellings set the same flag, so giving one or both makes no difference.
void AddResultOptions(ArgParser& parser, RunOptions& options) {
  parser.Flag("-q", &options.quiet);
  parser.Flag("--quiet", &options.quiet);
  parser.Flag("--json", &options.json);
}

void TakeRunLanguage(RunOptions& options) {
  // RunCommandLine settled it before the parser ran, from --lang or from RunLanguage().
  if (!options.languageGiven) options.language = SpokenLanguage();
}

namespace {

// settings with the options that the settings check judges laid over them: all but the port.
uGlobal::Settings WithTableOptions(uGlobal::Settings settings, const RunOptions& options) {
  if (options.separator) settings.fieldSeparator = *options.separator;
  if (options.decimalChar) settings.decimalChar = *options.decimalChar;
  if (options.decimalsDevice) {
    // The text and the table parsed from it change together. If only one were replaced, the
    // settings would hold the option's places in one form and the stored ones in the other. The
    // text has already passed CheckOption when AddRunOptions read it.
    settings.decimalsDeviceText = *options.decimalsDevice;
    uGlobal::ParseDecimalsText(*options.decimalsDevice, settings.decimalsDevice);
  }
  if (options.decimalsDiagnosis) {
    settings.decimalsDiagnosisText = *options.decimalsDiagnosis;
    uGlobal::ParseDecimalsText(*options.decimalsDiagnosis, settings.decimalsDiagnosis);
  }
  if (options.columnNamesDevice) settings.columnNamesDevice = *options.columnNamesDevice;
  if (options.columnNamesDiagnosis) settings.columnNamesDiagnosis = *options.columnNamesDiagnosis;
  if (options.start) settings.startDate = *options.start;
  if (options.profile) settings.channelProfile = *options.profile;
  if (options.activationEnergy) settings.activationEnergy = *options.activationEnergy;
  return settings;
}

// settings with the port and speed of the run's --port and --baud.
uGlobal::Settings WithPortOptions(uGlobal::Settings settings, const RunOptions& options) {
  // For a port given by number the device is present but empty, and it must still overwrite the
  // stored device so that the number counts. For a port that names no number, comPortNr keeps its
  // stored value.
  if (options.portDevice) settings.portDevice = *options.portDevice;
  if (options.portNumber) settings.comPortNr = *options.portNumber;
  if (options.baud) settings.baudRate = *options.baud;
  return settings;
}

}  // namespace

// The two halves touch different members. They are separate because SettingsForRun lays the table
// options first, runs its checks, and adds the port only in GoOn.
uGlobal::Settings WithRunOptions(uGlobal::Settings settings, const RunOptions& options) {
  return WithPortOptions(WithTableOptions(std::move(settings), options), options);
}

uint8_t ChosenFilterIndex(const RunOptions& options, const uGlobal::Settings& settings) {
  if (options.filterIndex) return *options.filterIndex;
  // The stored number is compared before it is narrowed to eight bits. A stored 258 thus gives 1;
  // narrowed first, it would turn into 2 and pass for CSV.
  return settings.filterIndex == 2 || settings.filterIndex == 3 ? static_cast<uint8_t>(settings.filterIndex) : 1;
}

namespace {

// How a run stands to one stored setting: whether an option of the run gives it, and whether
// the run uses the setting at all.
struct SettingUse {
  bool given;
  bool used;
};

// namesUsed: whether the run writes a workbook or a report, the only files that hold the
// column names.
SettingUse UseOf(const uGlobal::SettingInfo& setting, const RunOptions& options, bool namesUsed) {
  using uGlobal::SettingId;
  // There is no default case, so a compiler that checks switches over enumerations can point out
  // an id that was left out. Such an id would reach the last return and count as unused, and a
  // broken stored value of it would no longer stop a run.
  switch (setting.id) {
    // Number and device both ask portDevice, because --port sets it in either form, to an empty
    // text for a number. A broken stored port number is therefore covered by a --port that names a
    // device, too.
    case SettingId::kComPortNr:
    case SettingId::kPortDevice: return {options.portDevice.has_value(), options.usesPort};
    case SettingId::kBaudRate: return {options.baud.has_value(), options.usesPort};
    case SettingId::kFilterIndex: return {options.filterIndex.has_value(), true};
    case SettingId::kDecimalsDiagnosis: return {options.decimalsDiagnosis.has_value(), true};
    case SettingId::kDecimalsDevice: return {options.decimalsDevice.has_value(), true};
    case SettingId::kFieldSeparator: return {options.separator.has_value(), true};
    case SettingId::kDecimalChar: return {options.decimalChar.has_value(), true};
    case SettingId::kColumnNamesDevice: return {options.columnNamesDevice.has_value(), namesUsed};
    case SettingId::kColumnNamesDiagnosis: return {options.columnNamesDiagnosis.has_value(), namesUsed};
    // The archive's sidecar dates the records of every run.
    case SettingId::kStartDate: return {options.start.has_value(), true};
    // The channels go into the workbook and the report alone.
    case SettingId::kChannelProfile: return {options.profile.has_value(), namesUsed};
    case SettingId::kActivationEnergy: return {options.activationEnergy.has_value(), namesUsed};
    // No option gives the contents of a profile, so given is false here. All three profiles count
    // as used by a workbook or report, whichever one the run has chosen.
    case SettingId::kProfileName1:
    case SettingId::kProfileDevice1:
    case SettingId::kProfileDiagnosis1:
    case SettingId::kProfileName2:
    case SettingId::kProfileDevice2:
    case SettingId::kProfileDiagnosis2:
    case SettingId::kProfileName3:
    case SettingId::kProfileDevice3:
    case SettingId::kProfileDiagnosis3: return {false, namesUsed};
    // The command line names its output itself, and --lang is the run's language alone.
    case SettingId::kLastFile:
    case SettingId::kInterfaceLanguage:
    case SettingId::kArchiveSize:
      break;
  }
  return {false, false};
}

// The values of the run for the settings check: those in use, with the texts that its options
// give marked as given (the speed and the file type have had their check as they were read).
uGlobal::SettingValues RunValues(const RunOptions& options, const uGlobal::Settings& settings) {
  // settings must already have the options laid over them, since the texts are taken from there.
  uGlobal::SettingValues values = uGlobal::SettingValues::Of(settings);
  for (const uGlobal::SettingInfo& setting : uGlobal::kSettings) {
    // --port stands in for the stored device without taking its place in the settings: the
    // check judges no port that --port names.
    if (setting.id == uGlobal::SettingId::kPortDevice) continue;
    // Only given is read from the answer, and it does not depend on namesUsed, so the false passed
    // here has no effect.
    if (UseOf(setting, options, false).given && setting.kind != uGlobal::SettingKind::kInteger) {
      // Giving a value its own text leaves it as it is; the call is made for the mark, by which
      // SettingsForRun finds the problems that an option takes part in.
      values.Give(setting.id, values.Text(setting.id));
    }
  }
  return values;
}

// The settings of a run that goes on, its port laid over them; before it, the check that every
// job passes before it starts: no job runs on values that the settings would refuse.
uGlobal::Settings GoOn(const uGlobal::Settings& settings, const RunOptions& options) {
  // The check runs before the port options are laid over, so it sees the stored port and not the
  // one from --port. Both ways in which SettingsForRun lets a run go on pass through here.
  uGlobal::CheckSettingsInUse(settings);
  return WithPortOptions(settings, options);
}

// text as one word of a command line: in double quotes unless it is plain.
std::string ShellWord(const std::string& text) {
  // An empty text is not plain: it becomes a pair of quotes, as the word would otherwise vanish
  // from the command. "9600" stays as it is, while ; is quoted, since a shell would end the
  // command there.
  const bool plain = !text.empty() && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                              "0123456789._-/:") == std::string::npos;
  return plain ? text : "\"" + text + "\"";
}

}  // namespace

std::optional<uGlobal::Settings> SettingsForRun(const RunOptions& options, const char* command, const Platform& platform,
                                                std::ostream& err) {
  // Loading comes first, but its error is only kept, not acted on. The options are judged next, so
  // a wrong option raises UsageError even when the store is broken too. Only then are the stored
  // faults sorted into those that stop the run and those that get a note.
  std::optional<uGlobal::ESettingsError> error;
  uGlobal::Settings loaded;
  try {
    uGlobal::LoadSettings(loaded, [&platform] { return platform.OpenSettings(); });
  } catch (const uGlobal::ESettingsError& e) {
    error = e;
  }
  // loaded is used after a failed load as well: the options replace their values in it, and the
  // faults kept in error tell which of the remaining ones cannot be relied on.
  const uGlobal::Settings settings = WithTableOptions(std::move(loaded), options);
  // The rules between an option's value and the others of the run.
  const uGlobal::SettingValues values = RunValues(options, settings);
  for (const uGlobal::SettingProblem& problem : uGlobal::CheckSettings(values)) {
    // A problem that no option takes part in is passed over, because it is no mistake of this
    // command line. GoOn makes its own check of the settings before the run proceeds.
    if (!values.Given(problem.setting) && !(problem.other && values.Given(*problem.other))) continue;
    // When only the second value of a rule came from the command line, the message names that
    // option, since it is the one the user has just typed and can change.
    const uGlobal::SettingId id = values.Given(problem.setting) ? problem.setting : *problem.other;
    throw UsageError(CommandLineRefusal(problem, Say(cli_words::kOptionNamed, {uGlobal::Setting(id).option}), values));
  }
  if (!error) return GoOn(settings, options);

  // A report holds the column names and channels whatever its table format is; any other command
  // needs them only for format 3, the workbook. The command is made a std::string because
  // comparing two character pointers would compare addresses.
  const bool namesUsed = std::string(command) == "report" || ChosenFilterIndex(options, settings) == 3;
  std::vector<const uGlobal::SettingFault*> blocking;
  for (const uGlobal::SettingFault& fault : error->Faults()) {
    const SettingUse use = UseOf(*fault.setting, options, namesUsed);
    // A fault stops the run only if the run needs the setting and no option replaces it. With a
    // broken stored separator, a run with --separator goes on with a note; without it, nothing is
    // done.
    if (use.used && !use.given) {
      blocking.push_back(&fault);
      continue;
    }
    err << "zuzazo " << command << ": " << uGlobal::SettingKey(*fault.setting) << ": "
        << uGlobal::ErrorBoxText(fault.message) << " ("
        << (use.given ? Say(cli_words::kStandsInThisRun, {fault.setting->option}) : Say(cli_words::kNotUsedThisRun))
        << ")\n";
  }
  if (blocking.empty()) return GoOn(settings, options);

  // A run on a setting that stands in for a broken one would give tables that look right
  // and are not (a separator or decimal places of the default's): nothing is done.
  err << "zuzazo " << command << ": " << Say(cli_words::kStoredSettingsUnusable, {error->Location()});
  for (const uGlobal::SettingFault* fault : blocking) {
    const std::string key = uGlobal::SettingKey(*fault->setting);
    err << "  " << key << ": " << uGlobal::ErrorBoxText(fault->message) << '\n' << "    ";
    // The option is null for a setting that cannot be given for one run, and then the advice is
    // only how to mend the stored value.
    if (fault->setting->option) {
      // The value in use is written as a shell word, so that a text such as ; can stand in the
      // suggested command.
      err << Say(cli_words::kMendOrGiveForRun, {key, ShellWord(fault->textInUse), fault->setting->option});
    } else {
      // A setting that no option gives for one run (a profile's own values).
      err << Say(cli_words::kMend, {key, ShellWord(fault->textInUse)});
    }
  }
  // By now err holds the reason and the remedy, so an empty result means that the caller must
  // start no job. Mistakes on the command line leave this function as UsageError instead.
  return std::nullopt;
}

uZRControl::TableSettings TableSettingsForRun(const RunOptions& options, const uGlobal::Settings& settings) {
  // settings still holds the stored file type, because no option is laid over it. The run's format
  // has to be passed beside it, or --format would be lost.
  return uZRControl::TableSettingsOf(settings, ChosenFilterIndex(options, settings));
}

}  // namespace zuzazo
