// zuzazo's own words: its news, usage errors and diagnostics, in German, English and French;
// Say picks the version of the run's language. Each command's help stays beside its command.
#pragma once

#include "text.h"

namespace zuzazo::cli_words {

// ---- Usage errors of the argument parser --------------------------------------------------------

inline constexpr uGlobal::Texts kUnknownOption{"unbekannte Option '%s'", "unknown option '%s'", "option inconnue '%s'"};
// In each Texts the order is German, English, French, and the fills go into the %s by position. A
// translation therefore needs the same number of %s, in the same order of meaning. This one is
// raised for a flag with a "=", even with nothing behind it.
inline constexpr uGlobal::Texts kOptionTakesNoValue{"Option '%s' nimmt keinen Wert", "option '%s' takes no value",
                                                    "l'option '%s' ne prend pas de valeur"};
// Concerns options with a value; a flag may be repeated, since setting it again changes nothing.
// The name is cut at "=" before the test, so "--port 1 --port=2" counts as given twice.
inline constexpr uGlobal::Texts kOptionIsGivenTwice{"Option '%s' ist zweimal angegeben", "option '%s' is given twice",
                                                    "l'option '%s' est donnée deux fois"};
// Raised when the option is the last word and has no "=". Otherwise the next word is its value,
// even one that starts with "-", and "--port=" gives an empty text that the option's own check has
// to judge.
inline constexpr uGlobal::Texts kOptionNeedsValue{"Option '%s' braucht einen Wert", "option '%s' needs a value",
                                                  "l'option '%s' demande une valeur"};
// The %s takes the name of an argument or a phrase in the same language, such as kOutputWhat:
// "missing OUTPUT, the file name that the tables are named after".
inline constexpr uGlobal::Texts kMissing{"es fehlt %s", "missing %s", "il manque %s"};
// Names the first word beyond the limit: with at most one word allowed and a, b and c given, it is
// b.
inline constexpr uGlobal::Texts kUnexpectedArgument{"unerwartetes Argument '%s'", "unexpected argument '%s'",
                                                    "argument inattendu '%s'"};
// A phrase to be put into kMissing, so it has no %s, no capital for a sentence and no full stop of
// its own.
inline constexpr uGlobal::Texts kOutputWhat{"OUTPUT, der Dateiname, nach dem die Tabellen heißen",
                                            "OUTPUT, the file name that the tables are named after",
                                            "OUTPUT, le nom de fichier d'après lequel les tables sont nommées"};
// An empty word still counts as one positional word and passes the count check, which is why it
// needs a message apart from kMissing.
inline constexpr uGlobal::Texts kOutputEmpty{"OUTPUT ist leer; es benennt die Tabellen, z. B. Messung.txt",
                                             "OUTPUT is empty; it names the tables, e.g. Messung.txt",
                                             "OUTPUT est vide ; il nomme les tables, p. ex. Messung.txt"};
// The first %s is OUTPUT as typed, the second the folder to put before the example name. ".." gets
// a separator added, giving "../Messung.txt" where that is "/"; an OUTPUT whose last part is empty
// is used as it stands.
inline constexpr uGlobal::Texts kOutputIsAFolder{
    "OUTPUT '%s' nennt einen Ordner; die Tabellen darin benennen, z. B. %sMessung.txt",
    "OUTPUT '%s' names a folder; name the tables in it, e.g. %sMessung.txt",
    "OUTPUT '%s' nomme un dossier ; nommer les tables dedans, p. ex. %sMessung.txt"};
// Fills are the option and the text as typed. It also answers "-5" where the minimum is 0 or more,
// because the sign is then not read as part of a number, and a lone "-", "+5" or "0x10".
inline constexpr uGlobal::Texts kWantsAWholeNumber{
    "%s will eine ganze Zahl, nicht '%s'", "%s wants a whole number, not '%s'", "%s veut un nombre entier, pas '%s'"};
// Shown for a proper whole number below the minimum, such as "0" where 1 is the least.
inline constexpr uGlobal::Texts kTooSmall{"%s ist zu klein: %s", "%s is too small: %s", "%s est trop petit : %s"};
// Shows the typed text rather than the computed number: NumberOption stops adding digits once it
// is past 2^40, so its number may be just the beginning of what was typed.
inline constexpr uGlobal::Texts kTooLarge{"%s ist zu groß: %s", "%s is too large: %s", "%s est trop grand : %s"};

// ---- The program as a whole ---------------------------------------------------------------------

inline constexpr uGlobal::Texts kOutputNotWrittenInFull{
    ": seine Ausgabe ließ sich nicht vollständig auf die Standardausgabe schreiben\n",
    ": its output could not be written in full to standard output\n",
    ": sa sortie n'a pas pu être écrite en entier sur la sortie standard\n"};
// Carries its own "zuzazo: " and line end because RunCommandLine writes it straight to err. The
// parser's texts have neither, since kUsageErrorOf wraps them.
inline constexpr uGlobal::Texts kUnknownCommand{
    "zuzazo: unbekannter Befehl '%s'; 'zuzazo --help' nennt die Befehle\n",
    "zuzazo: unknown command '%s'; 'zuzazo --help' lists the commands\n",
    "zuzazo: commande inconnue '%s' ; 'zuzazo --help' liste les commandes\n"};
// The fills are the command, the reason and the command again, for example "zuzazo read: missing
// ..." and below it "'zuzazo read --help' shows its usage". The reason must come without a line
// end, as this text sets it.
inline constexpr uGlobal::Texts kUsageErrorOf{"zuzazo %s: %s\n'zuzazo %s --help' zeigt seinen Aufruf\n",
                                              "zuzazo %s: %s\n'zuzazo %s --help' shows its usage\n",
                                              "zuzazo %s: %s\n'zuzazo %s --help' montre son usage\n"};

// ---- zuzazo archive -----------------------------------------------------------------------------

// How a readout ended, as its sidecar stores it, in words (OutcomeShown): how the reception
// ended, before what became of the dump.
inline constexpr uGlobal::Texts kStoredEnds[] = {
    {"vom Benutzer abgebrochen", "cut by the user", "interrompu par l'utilisateur"},
    {"bei der größten Größe beendet", "stopped at the largest size", "arrêté à la plus grande taille"},
    {"Leitung verloren", "line lost", "ligne perdue"}};
// These are complete phrases. The heads further down end in a blank instead, because a number or a
// text is joined to them.
inline constexpr uGlobal::Texts kStoredOutcomes[] = {
    {"empfangen", "received", "reçu"},
    {"umgewandelt", "converted", "converti"},
    {"nicht angenommen", "not accepted", "non accepté"},
    {"kein Datensatz", "no record", "aucun enregistrement"},
    {"nicht umgewandelt", "not converted", "non converti"},
    // A readout that never ended, archived by the run after it.
    {"beim Empfang unterbrochen", "interrupted while receiving", "interrompu pendant la réception"},
    {"vor der Umwandlung unterbrochen", "interrupted before its conversion", "interrompu avant sa conversion"},
    {"bei der Umwandlung unterbrochen", "interrupted while converting", "interrompu pendant la conversion"}};
// Followed by a record's number or an error's text.
inline constexpr uGlobal::Texts kStoredHeads[] = {
    {"abgebrochen in Datensatz ", "cut in record ", "coupé dans l'enregistrement "},
    {"Fehler: ", "error: ", "erreur : "},
    {"abgebrochen: ", "broken off: ", "interrompu : "}};
// The name is shown as it was asked for, with the command that lists the names which would have
// worked.
inline constexpr uGlobal::Texts kArchiveHoldsNoEntry{
    "das Archiv enthält keinen Eintrag '%s'; 'zuzazo archive list' listet sie auf",
    "the archive holds no entry '%s'; 'zuzazo archive list' lists them",
    "l'archive ne contient aucune entrée '%s' ; 'zuzazo archive list' les énumère"};
// Says that no check took place, which is a different thing from a header that was checked and
// refused.
inline constexpr uGlobal::Texts kNotChecked{"nicht geprüft", "not checked", "non vérifié"};
// The good result of the header check, for places with no room for the number of records;
// kHeaderAcceptedRecord and kHeaderAcceptedRecords name that number too.
inline constexpr uGlobal::Texts kHeaderAccepted{"Kopf angenommen", "header accepted", "en-tête accepté"};
// For exactly one dump. The singular needs a text of its own because the noun itself changes:
// Abzug and Abzüge in German, dump and dumps in English and French.
inline constexpr uGlobal::Texts kArchiveDump{"Archiv %s: %s Abzug", "archive %s: %s dump", "archive %s : %s dump"};
// Takes the same two fills as the singular, the archive and then the number, so a caller can
// choose between the two texts and keep its list of fills.
inline constexpr uGlobal::Texts kArchiveDumps{"Archiv %s: %s Abzüge", "archive %s: %s dumps", "archive %s : %s dumps"};
// The number arrives as finished text, so any grouping of its digits has to be done before it is
// filled in.
inline constexpr uGlobal::Texts kBytes{"%s Bytes", "%s bytes", "%s octets"};
// Starts with a blank and stands in brackets: it is meant to be joined directly to the text before
// it, with no separator added.
inline constexpr uGlobal::Texts kSidecarSays{" (laut Begleitdatei %s)", " (the sidecar says %s)",
                                             " (selon le fichier d'accompagnement %s)"};
// For a count of one. The French word is the same as the English one, but the German Tabelle
// differs from its plural.
inline constexpr uGlobal::Texts kTable{"%s Tabelle", "%s table", "%s table"};
// The plural of kTable, with the same single fill, the number.
inline constexpr uGlobal::Texts kTables{"%s Tabellen", "%s tables", "%s tables"};
// "list" is the word that the user types, so it stays the same in the three languages.
inline constexpr uGlobal::Texts kListTakesNoArguments{"list nimmt keine Argumente, nur Optionen",
                                                      "list takes no arguments but options",
                                                      "list ne prend aucun argument, seulement des options"};
// The %s is the action's word, as in "show takes one ENTRY". ENTRY is a placeholder for an
// argument and is not translated either.
inline constexpr uGlobal::Texts kTakesOneEntry{"%s nimmt einen ENTRY", "%s takes one ENTRY", "%s prend une ENTRY"};
// The name stands in the middle of the German sentence and at the end of the other two; with a
// single fill that needs no care from the caller.
inline constexpr uGlobal::Texts kCannotRemove{"kann %s nicht entfernen", "cannot remove %s",
                                              "impossible de supprimer %s"};
// German and French put the name behind a colon, so the participle need not agree with the gender
// of what was removed.
inline constexpr uGlobal::Texts kRemoved{"entfernt: %s", "removed %s", "supprimé : %s"};
// Names the dump alone; kDumpAndSize is the form that has its size as well.
inline constexpr uGlobal::Texts kDumpOfEntry{"Abzug: %s", "dump: %s", "dump : %s"};
// Apart from kTakesOneEntry because convert needs two words: which dump to take, and what to name
// the tables after.
inline constexpr uGlobal::Texts kConvertTakesEntryAndOutput{"convert nimmt einen ENTRY und ein OUTPUT",
                                                            "convert takes an ENTRY and an OUTPUT",
                                                            "convert prend une ENTRY et un OUTPUT"};
// The actions are spelled out in each language and joined by oder, or, ou. An action that is added
// or renamed has to be changed in the three texts, or the message offers words that are refused.
inline constexpr uGlobal::Texts kUnknownArchiveAction{"unbekannte Aktion '%s'; list, show, convert oder remove",
                                                      "unknown action '%s'; list, show, convert or remove",
                                                      "action inconnue '%s' ; list, show, convert ou remove"};

// ---- zuzazo inspect -----------------------------------------------------------------------------

// The words above the columns of the record list.
inline constexpr uGlobal::Texts kRecordColumnWords[] = {{"Datensatz", "record", "enregistrement"},
                                                        {"Eintrag", "entry", "entrée"},
                                                        {"Anfang", "start", "début"},
                                                        {"Ende", "end", "fin"},
                                                        {"Größe", "size", "taille"},
                                                        {"Art", "kind", "type"},
                                                        {"Zeilen", "rows", "lignes"},
                                                        {"Überschrift", "heading", "titre"}};
// A bare label without a colon or blank, so whoever prints it adds the separator and the padding.
// The three words differ in length, so a column has to be measured and not assumed.
inline constexpr uGlobal::Texts kDevice{"Gerät", "device", "appareil"};
// A bare label like kDevice, to be followed by its value.
inline constexpr uGlobal::Texts kDiagnosis{"Diagnose", "diagnosis", "diagnostic"};
// Stands where a value would be shown but is not known, so that the place is not left blank.
inline constexpr uGlobal::Texts kUnknown{"unbekannt", "unknown", "inconnu"};
// The fills are the file and then its size, for example "dump: a.bin (4096 bytes)".
inline constexpr uGlobal::Texts kDumpAndSize{"Abzug: %s (%s Bytes)", "dump: %s (%s bytes)", "dump : %s (%s octets)"};
// The %s is the limit, not the length of the file: bytes behind it are left out of the count.
// kLongerThanADumpTaken says the same in the past tense, after a job has taken the dump.
inline constexpr uGlobal::Texts kLongerThanADumpCounted{
    "länger, als ein Abzug des Loggers sein kann: nur seine ersten %s Bytes zählen",
    "longer than a logger's dump can be: only its first %s bytes count",
    "plus long qu'un dump de l'enregistreur ne peut l'être : seuls ses %s premiers octets comptent"};
// The %s is the reason for the refusal. It has to be in the run's language already, since filling
// it in does not translate it.
inline constexpr uGlobal::Texts kHeaderNotAccepted{"Kopf: nicht angenommen: %s", "header: not accepted: %s",
                                                   "en-tête : non accepté : %s"};
// For a header that names exactly one record; the noun changes in the plural, so there are two
// texts.
inline constexpr uGlobal::Texts kHeaderAcceptedRecord{"Kopf: angenommen, %s Datensatz", "header: accepted, %s record",
                                                      "en-tête : accepté, %s enregistrement"};
// The plural of kHeaderAcceptedRecord, with the number of records as its single fill.
inline constexpr uGlobal::Texts kHeaderAcceptedRecords{
    "Kopf: angenommen, %s Datensätze", "header: accepted, %s records", "en-tête : accepté, %s enregistrements"};
// A remark about one record: its end lies beyond the last byte of the dump. Records that end
// before that point are not affected, which is also what exit status 7 tells.
inline constexpr uGlobal::Texts kDumpEndsBeforeThisRecord{"der Abzug endet vor dem Ende dieses Datensatzes",
                                                          "the dump ends before this record's end",
                                                          "le dump se termine avant la fin de cet enregistrement"};
// The %s is a finished remark about the conversion, put behind this label as it stands.
inline constexpr uGlobal::Texts kConversionNote{"Umwandlung: %s", "conversion: %s", "conversion : %s"};
// The archive is empty, so there is no file to name. Where a particular file was asked for,
// kThereIsNoDump fits, as it has a place for the name.
inline constexpr uGlobal::Texts kArchiveHoldsNoDump{"das Archiv enthält keinen Abzug", "the archive holds no dump",
                                                    "l'archive ne contient aucun dump"};
// For a dump that was named but is not there; the name helps to find a slip of typing.
inline constexpr uGlobal::Texts kThereIsNoDump{"es gibt keinen Abzug %s", "there is no dump %s",
                                               "il n'y a pas de dump %s"};

// ---- zuzazo ports -------------------------------------------------------------------------------

inline constexpr uGlobal::Texts kNothing{"nichts", "nothing", "rien"};
// Looking and finding none is a result of its own, told in words so that an empty list is not
// taken for output that went missing.
inline constexpr uGlobal::Texts kNoSerialPortFound{"kein serieller Port gefunden", "no serial port found",
                                                   "aucun port série trouvé"};

// ---- zuzazo read --------------------------------------------------------------------------------

inline constexpr uGlobal::Texts kPortOptionTakes{
    "--port nimmt eine Portnummer ab 1, COMn oder ein Gerät, nicht '%s'",
    "--port takes a port number from 1 up, COMn or a device, not '%s'",
    "--port prend un numéro de port à partir de 1, COMn ou un périphérique, pas '%s'"};

// ---- zuzazo report ------------------------------------------------------------------------------

inline constexpr uGlobal::Texts kNeedsFileName{"Option '%s' braucht einen Dateinamen", "option '%s' needs a file name",
                                               "l'option '%s' demande un nom de fichier"};
// The %s is the path of the overview page of the whole archive; kCannotWriteReport is for the page
// of a single dump.
inline constexpr uGlobal::Texts kCannotWriteArchiveOverview{"kann die Übersicht des Archivs %s nicht schreiben",
                                                            "cannot write the archive's overview %s",
                                                            "impossible d'écrire la vue d'ensemble de l'archive %s"};
// '--all' has a meaning only together with '--archive', so giving it alone is told to the user and
// not passed over in silence.
inline constexpr uGlobal::Texts kAllGoesWithArchive{"Option '--all' gehört zu '--archive'",
                                                    "option '--all' goes with '--archive'",
                                                    "l'option '--all' va avec '--archive'"};
// The overview covers many dumps, while '--tables' belongs to the report of one; the two are
// refused together.
inline constexpr uGlobal::Texts kTablesNotWithArchive{"Option '--tables' passt nicht zu '--archive'",
                                                      "option '--tables' does not go with '--archive'",
                                                      "l'option '--tables' ne va pas avec '--archive'"};
// The same kind of clash as with '--tables': the message names both options, so that the user can
// drop either.
inline constexpr uGlobal::Texts kPdfNotWithArchive{"Option '--pdf' passt nicht zu '--archive'",
                                                   "option '--pdf' does not go with '--archive'",
                                                   "l'option '--pdf' ne va pas avec '--archive'"};
// The %s is the path as given. It fits a path that exists but is something else, such as a folder,
// as well as one that does not exist.
inline constexpr uGlobal::Texts kNoFile{"%s ist keine Datei", "%s is no file", "%s n'est pas un fichier"};
// The page would go to the very path that the dump is read from, and writing it would destroy the
// measured data. The %s names the dump, not the report.
inline constexpr uGlobal::Texts kReportWouldOverwriteDump{"der Bericht würde den Abzug %s überschreiben",
                                                          "the report would overwrite the dump %s",
                                                          "le rapport écraserait le dump %s"};
// The %s is the path of the report. The text has no place for the system's reason, so a caller
// that has one must join it, for instance with kNamedWhy.
inline constexpr uGlobal::Texts kCannotWriteReport{"kann den Bericht %s nicht schreiben", "cannot write the report %s",
                                                   "impossible d'écrire le rapport %s"};

// ---- zuzazo settings ----------------------------------------------------------------------------

// Where a value that settings shows comes from.
inline constexpr uGlobal::Texts kStored{"gespeichert", "stored", "enregistré"};
// The counterpart of kStored: the value shown was not stored but is what the program takes by
// itself.
inline constexpr uGlobal::Texts kDefault{"Vorgabe", "default", "par défaut"};
// Starts with two blanks to stand apart from the value that it follows. The %s is the finished
// list of choices, already joined into one text.
inline constexpr uGlobal::Texts kOneOf{"  (einer von %s)", "  (one of %s)", "  (une valeur parmi %s)"};
// Points to the help because the names are too many for one line of a message; the %s is the name
// as typed.
inline constexpr uGlobal::Texts kUnknownSetting{"unbekannte Einstellung '%s'; 'zuzazo settings --help' nennt sie",
                                                "unknown setting '%s'; 'zuzazo settings --help' names them",
                                                "paramètre inconnu '%s' ; 'zuzazo settings --help' les nomme"};
// Starts with "; " because it continues a line that already shows the value. Such a stored text is
// not refused on reading: an integer setting then reads as its default, so the text and the value
// in use differ.
inline constexpr uGlobal::Texts kStoredTextNoInteger{"; der gespeicherte Text %s ist keine ganze Zahl",
                                                     "; the stored text %s is no integer",
                                                     "; le texte enregistré %s n'est pas un nombre entier"};
// Also a continuation, hence the "; ". The text may be a well-formed path; what is lacking is a
// file there.
inline constexpr uGlobal::Texts kStoredTextNamesNoFile{"; der gespeicherte Text %s nennt keine vorhandene Datei",
                                                       "; the stored text %s names no existing file",
                                                       "; le texte enregistré %s ne nomme aucun fichier existant"};
// The quotes around the value make blanks at its ends visible, and an empty value still shows as a
// pair of quotes.
inline constexpr uGlobal::Texts kInUse{"; in Gebrauch: \"%s\"", "; in use: \"%s\"", "; en usage : \"%s\""};
// The default is taken entry by entry: one character that is no digit does not cost the others
// their value. This text ends the line itself, so nothing can be joined behind it.
inline constexpr uGlobal::Texts kNoDigitTakesDefault{
    " (jeder Eintrag, der keine Ziffer ist, nimmt seine Vorgabe)\n",
    " (every entry that is no digit takes its default)\n",
    " (chaque entrée qui n'est pas un chiffre prend sa valeur par défaut)\n"};
// Unlike kUnknownArchiveAction it does not list the actions, so a new action of settings needs no
// change here.
inline constexpr uGlobal::Texts kUnknownSettingsAction{"unbekannte Aktion '%s'", "unknown action '%s'",
                                                       "action inconnue '%s'"};
// A phrase without %s, in the form that ExpectPositionals takes for missing words: "missing
// SUBKEY/NAME and VALUE". Only the joining word is translated.
inline constexpr uGlobal::Texts kSubkeyAndValue{"SUBKEY/NAME und VALUE", "SUBKEY/NAME and VALUE",
                                                "SUBKEY/NAME et VALUE"};
// The %s is the refused text. The codes are written out here and once more in kPresetValues, so a
// further preset has to be added to both.
inline constexpr uGlobal::Texts kPresetTakes{"preset nimmt de, fr oder en, nicht '%s'",
                                             "preset takes de, fr or en, not '%s'",
                                             "preset prend de, fr ou en, pas '%s'"};
// The %s says where the settings are kept, which lets a user see whether the expected store was
// read.
inline constexpr uGlobal::Texts kSettingsSource{"Einstellungen: %s", "settings: %s", "paramètres : %s"};
// Starts with a blank and stands in brackets, to be joined behind a stored value. The %s is the
// value that is used instead; the stored one is not changed by it.
inline constexpr uGlobal::Texts kStartTakesInstead{" (ein Start nimmt an seiner Stelle %s)",
                                                   " (a start takes %s in its place)",
                                                   " (un démarrage prend %s à sa place)"};

// ---- zuzazo simulate ----------------------------------------------------------------------------

inline constexpr uGlobal::Texts kPortAndDump{"PORT und DUMP (oder --sample)", "PORT and DUMP (or --sample)",
                                             "PORT et DUMP (ou --sample)"};
// 0 is refused as well, so the least rate is 1: sending with no bits in a second would never end.
inline constexpr uGlobal::Texts kBaudMustBeAbove0{"--baud muss über 0 liegen", "--baud must be above 0",
                                                  "--baud doit dépasser 0"};
// Accepts the same forms as kPortOptionTakes but names the argument PORT in place of the option
// '--port'. If the accepted forms change, both texts have to follow.
inline constexpr uGlobal::Texts kPortArgumentIs{
    "PORT ist eine Portnummer ab 1, COMn oder ein Gerät, nicht '%s'",
    "PORT is a port number from 1 up, COMn or a device, not '%s'",
    "PORT est un numéro de port à partir de 1, COMn ou un périphérique, pas '%s'"};
// The fills are bytes, rate and port, for example "sending 4096 bytes at 9600 baud on COM3".
inline constexpr uGlobal::Texts kSending{"sende %s Bytes mit %s Baud auf %s", "sending %s bytes at %s baud on %s",
                                         "envoi de %s octets à %s bauds sur %s"};
// The %s tells how far the sending came before the port stopped taking bytes, so the user can tell
// a dead line from one that broke midway.
inline constexpr uGlobal::Texts kPortTakesNoMore{"der Port nimmt nach %s keine Bytes mehr",
                                                 "the port takes no more bytes after %s",
                                                 "le port ne prend plus d'octets après %s"};
// The fills are the bytes and then the seconds. German puts its verb last, but the two numbers
// keep their order, so one list of fills serves the three languages.
inline constexpr uGlobal::Texts kSent{"%s Bytes in %s s gesendet", "sent %s bytes in %s s",
                                      "%s octets envoyés en %s s"};

// ---- The run's settings from its options --------------------------------------------------------

// An option named in a message, and a name or option given its reason.
inline constexpr uGlobal::Texts kOptionNamed{"Option '%s'", "option '%s'", "l'option '%s'"};
// The first fill may itself come from kOptionNamed, which gives "option '--port': reason". French
// has its own entry because it sets a blank before the colon.
inline constexpr uGlobal::Texts kNamedWhy{"%s: %s", "%s: %s", "%s : %s"};
// An option of a few words, and the words: "option '--lang' takes de, en or fr".
inline constexpr uGlobal::Texts kOptionTakes{"Option '%s' nimmt %s", "option '%s' takes %s", "l'option '%s' prend %s"};
// A number of a setting that it does not offer: the name, the numbers it offers, the text.
inline constexpr uGlobal::Texts kTakesOneOf{"%s nimmt einen der Werte %s, nicht '%s'", "%s takes one of %s, not '%s'",
                                            "%s prend une des valeurs %s, pas '%s'"};
// Goes into the second %s of kOptionTakes. The codes are what the user types and stay as they are;
// only the word before the last one is translated.
inline constexpr uGlobal::Texts kLangValues{"de, en oder fr", "de, en or fr", "de, en ou fr"};
// The formats in the form that kOptionTakes wants for its second %s: a list within a sentence,
// with no full stop.
inline constexpr uGlobal::Texts kFormatValues{"txt, csv oder xlsx", "txt, csv or xlsx", "txt, csv ou xlsx"};
// Holds the same codes as kLangValues in another order. The two stay apart because a preset is a
// choice of settings and not the language of the messages.
inline constexpr uGlobal::Texts kPresetValues{"de, fr oder en", "de, fr or en", "de, fr ou en"};
// A hint and not an error: the tables are valid, but a spreadsheet that expects a decimal comma
// may take 3.5 for text or a date. The same %s, the name of a preset, is filled into the command
// line option that the user can copy.
inline constexpr uGlobal::Texts kSpreadsheetHint{
    "Hinweis: Tabellenkalkulationen mit den Ländereinstellungen dieses Systems lesen die Werte dieser "
    "Tabellen nicht als Zahlen; mit --preset %s tun sie es",
    "hint: spreadsheets with this system's regional settings do not read the values of these tables as "
    "numbers; with --preset %s they do",
    "remarque : les tableurs avec les paramètres régionaux de ce système ne lisent pas les valeurs de ces "
    "tables comme des nombres ; avec --preset %s, ils le font"};
// The %s is what takes the place of the stored value, such as an option given for the run. The
// stored value is passed over for this run and not altered.
inline constexpr uGlobal::Texts kStandsInThisRun{
    "%s tritt in diesem Lauf an ihre Stelle", "%s stands in for it in this run", "%s la remplace dans cette exécution"};
// Tells that a stored value has no effect on what this run does, so a mistake in it need not stop
// the run.
inline constexpr uGlobal::Texts kNotUsedThisRun{"von diesem Lauf nicht gebraucht", "not used by this run",
                                                "pas utilisé par cette exécution"};
// A heading: it ends in a colon and a line end, and the settings concerned follow on lines of
// their own. The %s names where they are stored. "Nothing was done" holds only if it is told
// before the job begins.
inline constexpr uGlobal::Texts kStoredSettingsUnusable{
    "gespeicherte Einstellungen, die sich nicht verwenden lassen, in %s; nichts wurde getan:\n",
    "stored settings that cannot be used, in %s; nothing was done:\n",
    "paramètres enregistrés inutilisables, dans %s ; rien n'a été fait :\n"};
// The fills are the setting, a value for it and the option that gives the value for one run. The
// first two complete a command that can be copied as it stands, so they must be written as the
// shell takes them.
inline constexpr uGlobal::Texts kMendOrGiveForRun{
    "beheben: zuzazo settings set %s %s  (oder für einen Lauf %s angeben)\n",
    "mend it: zuzazo settings set %s %s  (or give %s for one run)\n",
    "réparer : zuzazo settings set %s %s  (ou donner %s pour une exécution)\n"};
// The shorter form, with two fills, for a setting that has no option to give it for a single run.
inline constexpr uGlobal::Texts kMend{"beheben: zuzazo settings set %s %s\n", "mend it: zuzazo settings set %s %s\n",
                                      "réparer : zuzazo settings set %s %s\n"};

// ---- The dump a command names -------------------------------------------------------------------

inline constexpr uGlobal::Texts kStandardInputNoDump{
    "'-' (die Standardeingabe) nennt auf diesem System keinen Abzug; die Datei nennen",
    "'-' (standard input) names no dump on this system; name the file",
    "'-' (l'entrée standard) ne nomme aucun dump sur ce système ; nommer le fichier"};
// The fills are the name as typed, the entry that it also matches, and the path of that entry's
// dump. The file wins; the path is told so that the user can name the entry's dump without doubt
// the next time.
inline constexpr uGlobal::Texts kFileAndEntryBoth{
    "'%s' nennt sowohl eine Datei hier als auch den Eintrag %s des Archivs; die Datei wird "
    "genommen, der Abzug des Eintrags ist %s\n",
    "'%s' names both a file here and the archive's entry %s; the file is taken, the entry's dump is "
    "%s\n",
    "'%s' nomme à la fois un fichier ici et l'entrée %s de l'archive ; le fichier est pris, le dump "
    "de l'entrée est %s\n"};

// ---- How a job ended ----------------------------------------------------------------------------

inline constexpr uGlobal::Texts kSummary{"Bytes: %s, Datensätze: %s, Tabellen: %s, Sekunden: %s",
                                         "bytes: %s, records: %s, tables: %s, seconds: %s",
                                         "octets : %s, enregistrements : %s, tables : %s, secondes : %s"};

// Parts of what is told of a job and its dump: "%s" is a file or a text.
inline constexpr uGlobal::Texts kDumpKeptIn{"der Abzug bleibt in %s", "the dump is kept in %s",
                                            "le dump est conservé dans %s"};
// The %s is the reason. This is the case of exit status 4, in which the dump is kept, so a message
// built with it should also say where.
inline constexpr uGlobal::Texts kNotAccepted{"der Kopf des Abzugs wird nicht angenommen: %s",
                                             "the dump's header is not accepted: %s",
                                             "l'en-tête du dump n'est pas accepté : %s"};
// kThereIsNoDump with a reason added: the first %s is the dump, the second why it could not be
// had.
inline constexpr uGlobal::Texts kThereIsNoDumpWhy{"es gibt keinen Abzug %s: %s", "there is no dump %s: %s",
                                                  "il n'y a pas de dump %s : %s"};
// A part to build messages from, such as "record 3" as the name before the colon of kNamedWhy.
inline constexpr uGlobal::Texts kRecord{"Datensatz %s", "record %s", "enregistrement %s"};
// A table would get the same path as the dump being read, and writing it would destroy the source.
// The promise that nothing was written holds only if the names are compared before the first table
// is opened.
inline constexpr uGlobal::Texts kTableIsTheDump{
    "die Tabelle %s wäre der umzuwandelnde Abzug selbst; nichts wurde geschrieben: die Tabellen "
    "anders benennen",
    "the table %s would be the dump being converted; nothing was written: name the tables otherwise",
    "la table %s serait le dump à convertir ; rien n'a été écrit : nommer les tables autrement"};
// Names both ways on from here: inspect looks at the dump without writing anything, convert --dump
// tries it again. The path comes first so that it can be copied into either command.
inline constexpr uGlobal::Texts kDumpKeptForInspect{
    "der Abzug bleibt in %s; 'zuzazo inspect' zeigt ihn, 'zuzazo convert --dump' nimmt ihn wieder auf",
    "the dump is kept in %s; 'zuzazo inspect' shows it, 'zuzazo convert --dump' takes it up again",
    "le dump est conservé dans %s ; 'zuzazo inspect' le montre, 'zuzazo convert --dump' le reprend"};
// The %s is the folder of the job, for an end at which its files are left in place; without the
// path the user could hardly find them.
inline constexpr uGlobal::Texts kJobFilesStayIn{"die Dateien des Auftrags bleiben in %s", "the job's files stay in %s",
                                                "les fichiers de la tâche restent dans %s"};
// Told after the job: the tables come from the first part of the file alone. The %s is the number
// of bytes taken, which is the limit and not the file's size.
inline constexpr uGlobal::Texts kLongerThanADumpTaken{
    "der Abzug ist länger, als ein Abzug des Loggers sein kann; nur seine ersten %s Bytes wurden genommen",
    "the dump is longer than a logger's dump can be; only its first %s bytes were taken",
    "le dump est plus long qu'un dump de l'enregistreur ne peut l'être ; seuls ses %s premiers octets "
    "ont été pris"};
// Starts with a blank and stands in brackets, to be joined behind a message that has already named
// the dump; "it" refers back to that dump.
inline constexpr uGlobal::Texts kInspectTellsWhy{
    " ('zuzazo inspect' sagt, warum, 'zuzazo convert' nimmt ihn wieder auf)",
    " ('zuzazo inspect' tells why, 'zuzazo convert' takes it up again)",
    " ('zuzazo inspect' dit pourquoi, 'zuzazo convert' le reprend)"};
// For a dump that was named by the user, as the %s shows; the next text is for a run that named
// none.
inline constexpr uGlobal::Texts kNothingToConvertNoFile{"nichts umzuwandeln, es gibt keinen Abzug %s",
                                                        "nothing to convert, there is no dump %s",
                                                        "rien à convertir, il n'y a pas de dump %s"};
// Without a dump named, convert takes the newest one of the archive, and here the archive has
// none. No %s, as there is no name to show.
inline constexpr uGlobal::Texts kNothingToConvertEmptyArchive{"nichts umzuwandeln, das Archiv enthält keinen Abzug",
                                                              "nothing to convert, the archive holds no dump",
                                                              "rien à convertir, l'archive ne contient aucun dump"};
// An input that opens but ends at once counts as no dump at all, and not as a dump with a faulty
// header. The %s is the source that was read.
inline constexpr uGlobal::Texts kGaveNoByte{"%s gab kein Byte, es gibt also keinen Abzug",
                                            "%s gave no byte, so there is no dump",
                                            "%s n'a donné aucun octet, il n'y a donc pas de dump"};

// ---- The terminal -------------------------------------------------------------------------------

inline constexpr uGlobal::Texts kCannotOpen{"%s lässt sich nicht öffnen: %s", "cannot open %s: %s",
                                            "impossible d'ouvrir %s : %s"};

// ---- The live line of a job on the terminal -----------------------------------------------------

// The live line's pieces, filled in order.
inline constexpr uGlobal::Texts kLiveBytes{"%s Byte", "%s bytes", "%s octets"};
// Starts with ", " because it is joined to kLiveBytes: "0 bytes, waiting for the logger 12 s". The
// number is the seconds waited so far.
inline constexpr uGlobal::Texts kWaiting{", warte auf den Logger %s s", ", waiting for the logger %s s",
                                         ", attente de l'enregistreur %s s"};
// Takes the place of the waiting piece once bytes have come, since it speaks of the last one. The
// fills are the rate and the seconds since that byte; a growing second number shows that the line
// has gone quiet.
inline constexpr uGlobal::Texts kRate{", %s B/s, letztes Byte vor %s s", ", %s B/s, last byte %s s ago",
                                      ", %s o/s, dernier octet il y a %s s"};
// The lone % after the first %s is plain text, as in ", 40 % of 4096". A function of the printf
// family would read it as the start of another conversion, so this text must not be handed to one
// as its format.
inline constexpr uGlobal::Texts kShare{", %s % von %s", ", %s % of %s", ", %s % de %s"};

// ---- A job in the background of its terminal ----------------------------------------------------

// Shown when keys cannot be watched because the job runs in the background of its terminal.
inline constexpr uGlobal::Texts kBackgroundLine{
    "Im Hintergrund gestartet: die ESC-Taste wirkt hier nicht; Abbruch mit kill -INT %d "
    "(was kam, wird behalten und umgewandelt).",
    "Started in the background: ESC does not reach it; stop it with kill -INT %d "
    "(what came is kept and converted).",
    "Lancé en arrière-plan : la touche ESC ne l'atteint pas ; arrêt par kill -INT %d "
    "(ce qui est arrivé est gardé et converti)."};

}  // namespace zuzazo::cli_words
