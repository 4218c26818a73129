// The settings check: what each value may hold, what two values may not hold together, and the
// reasons in the three languages.
#include "settings_check.h"

#include <algorithm>
#include <string_view>

#include "channels.h"
#include "dates.h"

namespace uGlobal {

namespace {

// ---- reasons -----------------------------------------------------------------------------------

// The reason of a refusal for one row, "%s" standing for the problem's argument (and, for a
// character that code page 1252 lacks, a second "%s" for its code point).
struct Reason {
  // Together with setting this is the key that RefusalText looks a reason up by.
  SettingRefusal refusal;
  std::optional<SettingId> setting;  // nullopt: for every row
  Texts texts;
};

// RefusalText walks this table from the top and takes the first row whose refusal matches and
// whose setting is either empty or the problem's own. A refusal that several values share, such as
// kLineEnd, therefore needs one row per value when its sentence names the field. The three texts
// of a row must take the same arguments in the same order, since they are filled from one list.
const Reason kReasons[] = {
    {SettingRefusal::kNoInteger, std::nullopt,
     {"'%s' ist kein gültiger Integerwert", "'%s' is not a valid integer value",
      "« %s » n'est pas un nombre entier valide"}},
    {SettingRefusal::kNotAChoice, std::nullopt,
     {"„%s“ ist keiner der Werte, die das Programm anbietet.", "“%s” is none of the values that the program offers.",
      "« %s » n'est aucune des valeurs que le programme propose."}},
    {SettingRefusal::kNegative, std::nullopt,
     {"Das Archiv behält 0 (alle) oder mehr Abzüge, nicht %s.", "The archive keeps 0 (all) or more dumps, not %s.",
      "L'archive garde 0 (tous) dumps ou plus, pas %s."}},
    {SettingRefusal::kNotDigit, SettingId::kDecimalsDevice,
     {"Die Nachkommastellen der Gerätedatensätze dürfen nur Ziffern enthalten, nicht „%s“.",
      "The decimal places of device records may hold digits only, not “%s”.",
      "Les décimales des enregistrements appareil ne peuvent contenir que des chiffres, pas « %s »."}},
    {SettingRefusal::kNotDigit, SettingId::kDecimalsDiagnosis,
     {"Die Nachkommastellen der Diagnosedatensätze dürfen nur Ziffern enthalten, nicht „%s“.",
      "The decimal places of diagnosis records may hold digits only, not “%s”.",
      "Les décimales des enregistrements diagnostic ne peuvent contenir que des chiffres, pas « %s »."}},
    {SettingRefusal::kTooManyDigits, SettingId::kDecimalsDevice,
     {"Die Nachkommastellen der Gerätedatensätze haben höchstens 21 Ziffern, eine je Wertespalte.",
      "The decimal places of device records take at most 21 digits, one per value column.",
      "Les décimales des enregistrements appareil comptent au plus 21 chiffres, un par colonne de valeurs."}},
    {SettingRefusal::kTooManyDigits, SettingId::kDecimalsDiagnosis,
     {"Die Nachkommastellen der Diagnosedatensätze haben höchstens 21 Ziffern, eine je Wertespalte.",
      "The decimal places of diagnosis records take at most 21 digits, one per value column.",
      "Les décimales des enregistrements diagnostic comptent au plus 21 chiffres, un par colonne de valeurs."}},
    {SettingRefusal::kNotInCodePage, SettingId::kFieldSeparator,
     {"Das Trennzeichen enthält „%s“ (%s), das eine Tabelle nicht speichern kann.",
      "The field separator holds “%s” (%s), which a table cannot store.",
      "Le séparateur de champs contient « %s » (%s), qu'un tableau ne peut pas enregistrer."}},
    {SettingRefusal::kNotInCodePage, SettingId::kDecimalChar,
     {"Das Dezimalzeichen „%s“ (%s) kann eine Tabelle nicht speichern.",
      "A table cannot store the decimal character “%s” (%s).",
      "Un tableau ne peut pas enregistrer le caractère décimal « %s » (%s)."}},
    {SettingRefusal::kEmpty, SettingId::kFieldSeparator,
     {"Das Trennzeichen darf nicht leer sein: die Werte einer Zeile liefen ineinander.",
      "The field separator must not be empty: the values of a row would run together.",
      "Le séparateur de champs ne doit pas être vide : les valeurs d'une ligne se confondraient."}},
    {SettingRefusal::kTooLong, SettingId::kFieldSeparator,
     {"Das Trennzeichen darf höchstens 16 Zeichen lang sein.", "The field separator may hold at most 16 characters.",
      "Le séparateur de champs ne peut contenir plus de 16 caractères."}},
    {SettingRefusal::kDigitOrMinus, SettingId::kFieldSeparator,
     {"Das Trennzeichen darf keine Ziffer und kein „-“ enthalten, die auch in den Werten stehen, nicht „%s“.",
      "The field separator must hold no digit and no “-”, which the values hold too, not “%s”.",
      "Le séparateur de champs ne doit contenir ni chiffre ni « - », que les valeurs contiennent aussi, pas « %s »."}},
    {SettingRefusal::kLineEnd, SettingId::kFieldSeparator,
     {"Das Trennzeichen darf keinen Zeilenumbruch enthalten.", "The field separator must not hold a line break.",
      "Le séparateur de champs ne doit pas contenir de saut de ligne."}},
    {SettingRefusal::kLineEnd, SettingId::kDecimalChar,
     {"Das Dezimalzeichen darf kein Zeilenumbruch sein.", "The decimal character must not be a line break.",
      "Le caractère décimal ne doit pas être un saut de ligne."}},
    {SettingRefusal::kPoint, SettingId::kFieldSeparator,
     {"Das Trennzeichen darf keinen Punkt enthalten: jeder Punkt der Tabelle wird zum Dezimalzeichen.",
      "The field separator must not hold a point: every point of a table becomes the decimal character.",
      "Le séparateur de champs ne doit pas contenir de point : chaque point du tableau devient le caractère "
      "décimal."}},
    {SettingRefusal::kDecimalDigit, SettingId::kDecimalChar,
     {"Das Dezimalzeichen darf keine Ziffer sein.", "The decimal character must not be a digit.",
      "Le caractère décimal ne doit pas être un chiffre."}},
    {SettingRefusal::kDecimalMinus, SettingId::kDecimalChar,
     {"Das Dezimalzeichen darf nicht „-“ sein, das Vorzeichen der Werte.",
      "The decimal character must not be “-”, the values' sign.",
      "Le caractère décimal ne doit pas être « - », le signe des valeurs."}},
    {SettingRefusal::kDecimalTooLong, SettingId::kDecimalChar,
     {"Das Dezimalzeichen ist ein einziges Zeichen, nicht „%s“.", "The decimal character is one character, not “%s”.",
      "Le caractère décimal est un seul caractère, pas « %s »."}},
    {SettingRefusal::kDecimalInSeparator, SettingId::kDecimalChar,
     {"Dezimalzeichen und Trennzeichen müssen verschieden sein.",
      "The decimal character and the field separator must differ.",
      "Le caractère décimal et le séparateur de champs doivent être différents."}},
    {SettingRefusal::kNameCharacter, SettingId::kColumnNamesDevice,
     {"Die Spaltennamen der Gerätedatensätze dürfen keinen Zeilenumbruch und kein anderes Steuerzeichen enthalten.",
      "The column names of device records must hold no line break and no other control character.",
      "Les noms de colonnes des enregistrements appareil ne doivent contenir ni saut de ligne ni autre caractère "
      "de contrôle."}},
    {SettingRefusal::kNameCharacter, SettingId::kColumnNamesDiagnosis,
     {"Die Spaltennamen der Diagnosedatensätze dürfen keinen Zeilenumbruch und kein anderes Steuerzeichen enthalten.",
      "The column names of diagnosis records must hold no line break and no other control character.",
      "Les noms de colonnes des enregistrements diagnostic ne doivent contenir ni saut de ligne ni autre caractère "
      "de contrôle."}},
    {SettingRefusal::kTooManyNames, SettingId::kColumnNamesDevice,
     {"Die Gerätedatensätze haben höchstens 21 Spaltennamen, einen je Wertespalte, getrennt durch „;“.",
      "Device records take at most 21 column names, one per value column, separated by “;”.",
      "Les enregistrements appareil prennent au plus 21 noms de colonnes, un par colonne de valeurs, séparés par "
      "« ; »."}},
    {SettingRefusal::kTooManyNames, SettingId::kColumnNamesDiagnosis,
     {"Die Diagnosedatensätze haben höchstens 21 Spaltennamen, einen je Wertespalte, getrennt durch „;“.",
      "Diagnosis records take at most 21 column names, one per value column, separated by “;”.",
      "Les enregistrements diagnostic prennent au plus 21 noms de colonnes, un par colonne de valeurs, séparés par "
      "« ; »."}},
    {SettingRefusal::kNotADevicePath, SettingId::kPortDevice,
     {"„%s“ ist kein Gerätepfad wie /dev/ttyUSB0; eine Portnummer gehört in COMPort/Nr.",
      "“%s” is no device path such as /dev/ttyUSB0; a port number goes in COMPort/Nr.",
      "« %s » n'est pas un chemin de périphérique comme /dev/ttyUSB0 ; un numéro de port va dans COMPort/Nr."}},
    {SettingRefusal::kNoStart, SettingId::kStartDate,
     {"Der Beginn „%s“ ist kein Datum wie 2024-05-14 08:00 oder 14.05.2024 08:00 (die Uhrzeit darf fehlen).",
      "The start “%s” is no date such as 2024-05-14 08:00 or 14.05.2024 08:00 (the time may be left out).",
      "Le début « %s » n'est pas une date comme 2024-05-14 08:00 ou 14.05.2024 08:00 (l'heure peut manquer)."}},
    // kImpossibleDate: the reason is the date's own (DateProblemText); kChannels: the
    // channels' own (ChannelFaultText).
    {SettingRefusal::kProfileName, std::nullopt,
     {"Der Name eines Profils darf keinen Zeilenumbruch, kein anderes Steuerzeichen und kein „;“ enthalten.",
      "A profile's name must hold no line break, no other control character and no “;”.",
      "Le nom d'un profil ne doit contenir ni saut de ligne, ni autre caractère de contrôle, ni « ; »."}},
    {SettingRefusal::kProfileTwice, std::nullopt,
     {"Ein anderes Profil heißt schon „%s“.", "Another profile is named “%s” already.",
      "Un autre profil s'appelle déjà « %s »."}},
    {SettingRefusal::kNoSuchProfile, SettingId::kChannelProfile,
     {"Kein Profil heißt „%s“.", "No profile is named “%s”.", "Aucun profil ne s'appelle « %s »."}},
    {SettingRefusal::kActivationEnergy, SettingId::kActivationEnergy,
     {"Die Aktivierungsenergie ΔH ist eine Zahl über 0 in kJ/mol wie 83,144, nicht „%s“.",
      "The activation energy ΔH is a number above 0 in kJ/mol such as 83.144, not “%s”.",
      "L'énergie d'activation ΔH est un nombre supérieur à 0 en kJ/mol comme 83,144, pas « %s »."}},
};

// The texts of kTooLong spell the 16 out in three languages, so a change of the constant stops the
// build here until they are changed with it.
static_assert(kSeparatorMaxCharacters == 16, "the reasons name the separator's longest length");

// ---- rules -------------------------------------------------------------------------------------

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "U+03A9" for the character that utf8 begins with; "0xFF" for a byte that begins none.
std::string CodePointText(std::string_view utf8) {
  // The lead byte is read next, so an empty text has to leave first.
  if (utf8.empty()) return {};
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(utf8[i]); };
  // The lead byte tells both the length of the character and its first bits. Ω is CE A9: 0xCE
  // matches the pattern of two bytes and leaves 0x0E, then 0x0E << 6 | 0x29 gives 0x3A9.
  const uint8_t lead = byte(0);
  // Length 0 marks a byte that cannot begin a character: a continuation byte (0x80 to 0xBF) or one
  // from 0xF8 up.
  const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  // For length 0 the last mask is applied too, but the result is never used, as whole is false
  // then.
  uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
  // A text that ends inside its first character is not whole either; testing the size here keeps
  // the loop below from reading past the end.
  bool whole = length > 0 && utf8.size() >= length;
  for (std::size_t i = 1; whole && i < length; ++i) {
    // Each following byte must look like 10xxxxxx. The first that does not ends the loop, and the
    // code gathered so far is dropped.
    whole = (byte(i) & 0xC0) == 0x80;
    code = code << 6 | (byte(i) & 0x3Fu);
  }
  std::string text;
  // Without a whole character there is no code point to name, so the lead byte stands for it in
  // hexadecimal.
  if (!whole) {
    text = "0x";
    AppendHexByte(text, lead, true);
    return text;
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  // Digits come out lowest first and are put in front. The size condition pads to four: 0x3A9
  // gives 9, A, 3 and then a 0, "03A9", while 0x1F600 keeps its five digits.
  for (uint32_t rest = code; rest > 0 || digits.size() < 4; rest >>= 4) digits.insert(digits.begin(), kDigits[rest & 0xF]);
  return "U+" + digits;
}

// The first character of text that code page 1252 lacks (a byte that is no UTF-8 included);
// empty when none.
std::string FirstNotInCodePage(std::string_view text) {
  // The whole text is tested first, so the walk through its characters is made only when there is
  // something to find.
  if (FitsCp1252(text)) return {};
  while (!text.empty()) {
    // The walk relies on FirstCharacter taking at least one byte from a text that is not empty, a
    // broken byte included; otherwise it would not move on.
    const std::string c = FirstCharacter(text);
    if (!FitsCp1252(c)) return c;
    text.remove_prefix(c.size());
  }
  // Reached only if the text as a whole did not fit although each character alone does; callers
  // then take it as having no bad character.
  return {};
}

// Whether text holds more than limit characters; it stops counting there.
bool MoreCharactersThan(std::string_view text, std::size_t limit) {
  // n is the number of characters already removed, and the test comes before the next removal.
  // With limit 16, a text of 16 characters is empty when n reaches 16 and gives false; with a 17th
  // still there it gives true. Counting characters and not bytes lets "€" count as one.
  for (std::size_t n = 0; !text.empty(); ++n) {
    if (n == limit) return true;
    text.remove_prefix(FirstCharacter(text).size());
  }
  return false;
}

using Problems = std::vector<SettingProblem>;

// Adds one problem at the end, so the order of the calls is the order in which the problems are
// reported. It returns nothing, which lets a check write "return Refuse(...)" to stop at its first
// problem. other is set only by the rules between two values.
void Refuse(Problems& problems, SettingId id, SettingRefusal refusal, std::string argument = {},
            std::optional<SettingId> other = std::nullopt) {
  problems.push_back({id, refusal, std::move(argument), other});
}

// Holds a number given now to three rules in turn and reports the first it breaks; the later ones
// need the parsed number.
void CheckInteger(const SettingInfo& row, const std::string& text, bool given, Problems& problems) {
  // A stored text that is no integer reads as the default, as a start takes it.
  if (!given) return;
  const auto number = ParseSettingInteger(text);
  if (!number) return Refuse(problems, row.id, SettingRefusal::kNoInteger, text);
  // A row without choices takes any integer. The comparison is made on the number and not on the
  // text, so the way it was typed does not matter here.
  if (!row.choices.empty() && std::find(row.choices.begin(), row.choices.end(), *number) == row.choices.end()) {
    return Refuse(problems, row.id, SettingRefusal::kNotAChoice, text);
  }
  // Of the integer rows only the archive count has a lower bound of its own; 0 is allowed and
  // means all.
  if (row.id == SettingId::kArchiveSize && *number < 0) Refuse(problems, row.id, SettingRefusal::kNegative, text);
}

// Two rules with different reach: a character that is no digit among the first 21 is refused even
// in a stored text, a surplus length only in a text given now. An empty text passes both.
void CheckDigits(const SettingInfo& row, const std::string& text, bool given, Problems& problems) {
  const auto bad = std::find_if(text.begin(), text.end(), [](char c) { return !IsDigit(c); });
  // Beyond the 21st character nothing is ever read, so only what lies before counts.
  const std::size_t columns = CheckedArray<uint8_t, 21>::size();
  // The position decides, not the mere presence: 21 digits followed by "x" have bad at index 21,
  // which is not below 21, so the "x" is not reported as such. If that text is given now, its
  // length of 22 is refused below.
  if (bad != text.end() && static_cast<std::size_t>(bad - text.begin()) < columns) {
    // The whole UTF-8 character is cut out from the bad position, as a single byte of an "é" could
    // not be shown in the message.
    return Refuse(problems, row.id, SettingRefusal::kNotDigit,
                  FirstCharacter(std::string_view(text).substr(static_cast<std::size_t>(bad - text.begin()))));
  }
  // Size in bytes serves as the number of digits, because at this point the first 21 bytes are
  // known to be digits and any longer text is refused whatever follows.
  if (given && text.size() > columns) Refuse(problems, row.id, SettingRefusal::kTooManyDigits);
}

// Reports at most one problem, the first in this order, and applies to stored separators as much
// as to given ones. A point is not looked for here: whether it clashes is told by CheckBetween,
// with the decimal character at hand.
void CheckSeparator(const std::string& text, Problems& problems) {
  const SettingId id = SettingId::kFieldSeparator;
  if (text.empty()) return Refuse(problems, id, SettingRefusal::kEmpty);
  // The length comes before the search through the code page, so that a very long text is turned
  // away after 17 characters at most and the searches below work on a short one.
  if (MoreCharactersThan(text, kSeparatorMaxCharacters)) return Refuse(problems, id, SettingRefusal::kTooLong);
  if (std::string bad = FirstNotInCodePage(text); !bad.empty()) {
    return Refuse(problems, id, SettingRefusal::kNotInCodePage, std::move(bad));
  }
  // CR or LF inside a separator would break a row of the table in two.
  if (text.find_first_of("\r\n") != std::string::npos) return Refuse(problems, id, SettingRefusal::kLineEnd);
  // Digits and "-" are single bytes in UTF-8, so one byte from the place found is the whole
  // character to name.
  if (const std::size_t at = text.find_first_of("0123456789-"); at != std::string::npos) {
    Refuse(problems, id, SettingRefusal::kDigitOrMinus, text.substr(at, 1));
  }
}

// Judges the first character before the length, so a longer text gets the more telling reason:
// "-5" is refused as a minus, ",," as too long. The clash with the separator is left to
// CheckBetween.
void CheckDecimalChar(const std::string& text, Problems& problems) {
  const SettingId id = SettingId::kDecimalChar;
  // An empty decimal character keeps the point.
  if (text.empty()) return;
  // Only this first character is examined further, so the length of the text costs nothing.
  const std::string first = FirstCharacter(text);
  if (first.size() == 1 && IsDigit(first[0])) return Refuse(problems, id, SettingRefusal::kDecimalDigit);
  if (first == "-") return Refuse(problems, id, SettingRefusal::kDecimalMinus);
  if (first == "\r" || first == "\n") return Refuse(problems, id, SettingRefusal::kLineEnd);
  if (!FitsCp1252(first)) return Refuse(problems, id, SettingRefusal::kNotInCodePage, first);
  // Bytes left after the first character mean a second one. Comparing with the size of first, and
  // not with 1, lets "€" with its three bytes pass as one character.
  if (first.size() < text.size()) Refuse(problems, id, SettingRefusal::kDecimalTooLong, text);
}

// The value columns of a record, each of which a column name names.
constexpr std::size_t kValueColumns = 21;

// Column names are one line each, in a workbook's cell, a chart's legend and the report's
// labels: no control character, and UTF-8 throughout (a workbook holds nothing else). Names
// beyond the 21st are never read, so only a name typed now is held to their count.
void CheckColumnNames(const SettingInfo& row, const std::string& text, bool given, Problems& problems) {
  // Walks the text character by character and stops at the first bad one. This part holds for
  // stored names too; only the count at the end asks for given.
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::string c = FirstCharacter(rest);
    const auto first = static_cast<unsigned char>(c[0]);
    // Covers the control characters below 0x20, DEL, and U+0080 to U+009F, which UTF-8 writes as
    // C2 80 to C2 9F. C2 A0, the no-break space, is the first that passes again.
    const bool control = first < 0x20 || first == 0x7F ||
                         (c.size() == 2 && first == 0xC2 && static_cast<unsigned char>(c[1]) < 0xA0);
    // A character from 0x80 up takes at least two bytes in UTF-8, so a lone byte in that range is
    // a broken one.
    const bool noUtf8 = first >= 0x80 && c.size() == 1;  // FirstCharacter's byte that starts no character
    if (control || noUtf8) return Refuse(problems, row.id, SettingRefusal::kNameCharacter);
    rest.remove_prefix(c.size());
  }
  // Separators are counted, one fewer than the names between them: 20 of ";" part 21 names and
  // pass, 21 part 22 and are refused. Counting bytes is enough, as no byte of a longer UTF-8
  // character equals ";".
  if (given && static_cast<std::size_t>(std::count(text.begin(), text.end(), ';')) >= kValueColumns) {
    Refuse(problems, row.id, SettingRefusal::kTooManyNames);
  }
}

// The rules between values. The decimal character's pass turns every "." of a table into the
// decimal character, those of the separator too: a separator that holds the decimal character
// or a point could no longer be told from a value's decimal character.
void CheckBetween(const SettingValues& values, const Problems& own, Problems& problems) {
  // Looks in the problems of the single values only, which the caller hands over apart from the
  // list that grows here.
  const auto refused = [&own](SettingId id) {
    return std::any_of(own.begin(), own.end(), [id](const SettingProblem& p) { return p.setting == id; });
  };
  // A separator or decimal character already refused will have to change anyway, so a second
  // problem about the pair would only repeat the trouble.
  if (refused(SettingId::kFieldSeparator) || refused(SettingId::kDecimalChar)) return;
  const std::string& separator = values.Text(SettingId::kFieldSeparator);
  const std::string& decimalChar = values.Text(SettingId::kDecimalChar);
  // An empty decimal character leaves the points in the table, so the point is what the separator
  // must not hold.
  const std::string decimal = decimalChar.empty() ? std::string(".") : decimalChar;
  // With "," as decimal character the separator ", " is refused here, while ";" passes. The
  // problem is put on the decimal character, with the separator as the other value.
  if (separator.find(decimal) != std::string::npos) {
    Refuse(problems, SettingId::kDecimalChar, SettingRefusal::kDecimalInSeparator, {}, SettingId::kFieldSeparator);
  } else if (separator.find('.') != std::string::npos) {
    // Reached only when the decimal character is something other than a point, since a point would
    // have matched above. With "," as decimal character a separator "." would itself turn into
    // ",".
    Refuse(problems, SettingId::kFieldSeparator, SettingRefusal::kPoint, {}, SettingId::kDecimalChar);
  }
}

// A port device given is a device path; one in use is tried as it is, and a port that does not
// open is told when a readout opens it.
void CheckStart(const std::string& text, Problems& problems) {
  const StartReading reading = ParseStart(text);
  // ParseStart tells two failures apart: a text in none of the forms taken, and one that reads as
  // a date but names an impossible one.
  if (reading.unreadable) Refuse(problems, SettingId::kStartDate, SettingRefusal::kNoStart, text);
  // The full text goes along as the argument because RefusalText parses it again to get the date's
  // own reason.
  if (reading.problem) Refuse(problems, SettingId::kStartDate, SettingRefusal::kImpossibleDate, text);
}

// These three ids must stay the same as the list in CheckProfiles, which compares the names with
// one another.
bool IsProfileName(SettingId id) {
  return id == SettingId::kProfileName1 || id == SettingId::kProfileName2 || id == SettingId::kProfileName3;
}
// Each profile has two channel texts, one for device and one for diagnosis records; both follow
// the same rule in CheckProfileRow.
bool IsProfileChannels(SettingId id) {
  return id == SettingId::kProfileDevice1 || id == SettingId::kProfileDiagnosis1 || id == SettingId::kProfileDevice2 ||
         id == SettingId::kProfileDiagnosis2 || id == SettingId::kProfileDevice3 || id == SettingId::kProfileDiagnosis3;
}

// Called for each row of kind kText; the tests of the id let the rows that belong to no profile
// and are not the activation energy pass untouched.
void CheckProfileRow(const SettingInfo& row, const std::string& text, Problems& problems) {
  if (IsProfileName(row.id)) {
    // Read as unsigned: as a signed char, the bytes of an "é" would be negative and count as below
    // 0x20.
    for (const unsigned char c : text) {
      if (c < 0x20 || c == 0x7F || c == ';') {
        // One bad character is enough, so the row leaves with a single problem.
        Refuse(problems, row.id, SettingRefusal::kProfileName, text);
        return;
      }
    }
  }
  if (IsProfileChannels(row.id) && ParseChannels(text).fault != ChannelFault::kNone) {
    // The text itself is the argument; RefusalText runs ParseChannels on it once more to word the
    // fault.
    Refuse(problems, row.id, SettingRefusal::kChannels, text);
  }
  if (row.id == SettingId::kActivationEnergy) {
    const std::optional<double> number = ParseSettingNumber(text);
    // Written as "not above 0" so that a NaN, for which every comparison is false, is refused
    // along with 0 and negative numbers.
    if (!number || !(*number > 0)) Refuse(problems, row.id, SettingRefusal::kActivationEnergy, text);
  }
}

// The profiles' names between them, and the one chosen among them.
void CheckProfiles(const SettingValues& values, Problems& problems) {
  // The array has kProfileSlots places but its ids are listed by hand. If the constant grew alone,
  // the new places would silently be filled with the SettingId of value 0, so a further profile
  // needs its id here as well.
  const SettingId names[kProfileSlots] = {SettingId::kProfileName1, SettingId::kProfileName2, SettingId::kProfileName3};
  // Takes a copy and strips spaces at both ends only, so "A" and "A " count as one name while
  // inner spaces and letter case still tell names apart.
  auto trimmed = [](std::string text) {
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  for (std::size_t k = 0; k < kProfileSlots; ++k) {
    const std::string name = trimmed(values.Text(names[k]));
    // A profile without a name takes no part; several nameless ones are no duplicates.
    if (name.empty()) continue;
    // Compares with earlier profiles only, so each pair is met once and the later one is refused.
    // With "A", "A " and "A" the second and the third get one problem each, both pointing to the
    // first; the break keeps the third from getting two.
    for (std::size_t e = 0; e < k; ++e) {
      if (trimmed(values.Text(names[e])) == name) {
        Refuse(problems, names[k], SettingRefusal::kProfileTwice, name, names[e]);
        break;
      }
    }
  }
  const std::string chosen = trimmed(values.Text(SettingId::kChannelProfile));
  // An empty choice means that no profile is chosen, which is allowed.
  if (chosen.empty()) return;
  for (const SettingId id : names) {
    // Both sides are trimmed, so a choice is found by the same measure by which two names count as
    // equal.
    if (trimmed(values.Text(id)) == chosen) return;
  }
  // A rule between the choice and the profiles' names: the first profile stands for them.
  Refuse(problems, SettingId::kChannelProfile, SettingRefusal::kNoSuchProfile, chosen, SettingId::kProfileName1);
}

// An empty text means no path and passes; it has to be asked for here, since IsDevicePath returns
// false for it.
void CheckPortDevice(const std::string& text, bool given, Problems& problems) {
  if (given && !text.empty() && !IsDevicePath(text)) {
    Refuse(problems, SettingId::kPortDevice, SettingRefusal::kNotADevicePath, text);
  }
}

}  // namespace

bool IsDevicePath(const std::string& text) {
  // The emptiness test must stand first, as the first character is read right after it. "COM3" or
  // "3" fails here for want of a leading slash or backslash.
  if (text.empty() || (text[0] != '/' && text[0] != '\\')) return false;
  // The cast to unsigned keeps the bytes of UTF-8 characters in a path from counting as control
  // characters.
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// Gives the texts of a run to the same check that typed values go through. given_ stays false
// throughout, so the rules for given values alone do not apply to them.
SettingValues SettingValues::Of(const Settings& settings) {
  SettingValues values;
  for (const SettingInfo& row : kSettings) {
    std::string& text = values.texts_[Index(row.id)];
    if (row.kind == SettingKind::kDigitText) {
      // The run takes the table's digits: a character of the stored text that is no digit was
      // reported when the settings were loaded and stands for its default digit.
      const CheckedArray<uint8_t, 21>& table = row.Table(settings);
      // Builds the text from the empty string, one character per value column, so it has exactly
      // 21 and never too many. The table must hold 0 to 9: 3 becomes "3", but 12 would become "<",
      // no digit.
      for (std::size_t k = 0; k < table.size(); ++k) text.push_back(static_cast<char>('0' + table[k]));
    } else {
      text = row.ValueText(settings);
    }
  }
  return values;
}

SettingValues SettingValues::Defaults() {
  SettingValues values;
  for (const SettingInfo& row : kSettings) values.texts_[Index(row.id)] = row.defaultText;
  return values;
}

// Differs from Keep only in the mark, which decides whether the stricter rules apply. The last
// call for an id wins, text and mark alike.
void SettingValues::Give(SettingId id, std::string text) {
  texts_[Index(id)] = std::move(text);
  given_[Index(id)] = true;
}

// Clears the mark as well, so a value given earlier and then kept is treated as in use again.
void SettingValues::Keep(SettingId id, std::string text) {
  texts_[Index(id)] = std::move(text);
  given_[Index(id)] = false;
}

std::vector<SettingProblem> CheckSettings(const SettingValues& values) {
  // A new row takes its SettingId, its line in kSettings, its own rule here, and its reasons
  // in kReasons; a rule it has with another row goes into CheckBetween.
  Problems problems;
  // Walking kSettings, and not the order in which values were set, gives the problems the order of
  // the rows.
  for (const SettingInfo& row : kSettings) {
    const std::string& text = values.Text(row.id);
    const bool given = values.Given(row.id);
    switch (row.kind) {
      case SettingKind::kInteger:
        CheckInteger(row, text, given, problems);
        break;
      case SettingKind::kDigitText:
        CheckDigits(row, text, given, problems);
        break;
      case SettingKind::kText:
        if (row.id == SettingId::kFieldSeparator) CheckSeparator(text, problems);
        if (row.id == SettingId::kDecimalChar) CheckDecimalChar(text, problems);
        // Both kinds of record share one rule; the row passed along decides which of the two a
        // problem names.
        if (row.id == SettingId::kColumnNamesDevice || row.id == SettingId::kColumnNamesDiagnosis) {
          CheckColumnNames(row, text, given, problems);
        }
        if (row.id == SettingId::kPortDevice) CheckPortDevice(text, given, problems);
        if (row.id == SettingId::kStartDate) CheckStart(text, problems);
        // Runs for the text rows named above as well, where it finds nothing to test.
        CheckProfileRow(row, text, problems);
        break;
      // File names have no rule in this check and cannot cause a problem.
      case SettingKind::kFileName:
        break;
    }
  }
  // A copy, taken before the rules between values run, so that CheckBetween can ask which values
  // failed on their own while it adds to problems.
  const Problems own = problems;
  CheckBetween(values, own, problems);
  // Unlike CheckBetween this does not ask whether the names passed their own rule, so a name with
  // ";" used twice is reported for both reasons.
  CheckProfiles(values, problems);
  return problems;
}

std::string RefusalText(const SettingProblem& problem, int32_t language) {
  // The table holds no sentence for this refusal: the wording depends on the fault, which is found
  // again by parsing the argument.
  if (problem.refusal == SettingRefusal::kChannels) {
    return ChannelFaultText(ParseChannels(problem.argument), language);
  }
  if (problem.refusal == SettingRefusal::kImpossibleDate) {
    const StartReading reading = ParseStart(problem.argument);
    // If the argument yields no date problem, the search below finds no row for this refusal
    // either and the row's key is returned.
    if (reading.problem) {
      // German for a language without texts, as every refusal is told.
      return Filled(Text(LanguageOr(language, 1), {"Der Beginn %s.", "The start %s.", "Le début %s."}),
                    {DateProblemText(*reading.problem, language)});
    }
  }
  for (const Reason& reason : kReasons) {
    // A reason without a setting serves any row; one with a setting must match the row refused.
    if (reason.refusal != problem.refusal || (reason.setting && *reason.setting != problem.setting)) continue;
    const std::string chosen = Text(LanguageOr(language, 1), reason.texts);
    // A character that a table cannot store may be one that the message's font cannot draw
    // either: its code point names it all the same.
    if (problem.refusal == SettingRefusal::kNotInCodePage) {
      // The two arguments fill "%s" in this order: the character first, then its code point, for
      // example "Ω" and "U+03A9".
      return Filled(chosen, {problem.argument, CodePointText(problem.argument)});
    }
    return Filled(chosen, {problem.argument});
  }
  // Last resort for a refusal without a sentence in the table: the reader still learns which
  // setting is meant.
  return SettingKey(Setting(problem.setting));
}

// Since Of marks nothing as given, a stored number outside the offered choices or a port path of
// another form does not stop a job; a separator that clashes with the decimal character does.
void CheckSettingsInUse(const Settings& settings) {
  const std::vector<SettingProblem> problems = CheckSettings(SettingValues::Of(settings));
  if (problems.empty()) return;
  // Every problem is gathered before the throw, so the user sees them all at once and not one per
  // start.
  std::vector<SettingFault> faults;
  for (const SettingProblem& problem : problems) {
    // The language is fixed to 1, German, whatever the settings say.
    faults.push_back({&Setting(problem.setting), RefusalText(problem, 1), Setting(problem.setting).defaultText});
  }
  throw ESettingsError(std::move(faults), std::string());
}

}  // namespace uGlobal
