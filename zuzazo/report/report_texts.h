// The report's words, in German, English and French: first those that its page and its summary
// both use, then each one's own, and the archive's overview's.
#pragma once

#include "text.h"

namespace uZRControl::report_words {

// Holds the fixed wording as constants of three strings each, in the order German, English,
// French, so a caller keeps one name and picks the language separately. Texts with %s, %d or %u
// are patterns: each language must keep the same places in the same order, since one list of
// arguments has to fit whichever is picked. The nested namespaces reuse some names with other
// wording, and inside them the inner constant hides the shared one. Being inline constexpr, the
// constants can be included in several source files without clashing at link time.
inline constexpr uGlobal::Texts kReceived = {"Empfangen", "Received", "Reçu"};
inline constexpr uGlobal::Texts kSize = {"Größe", "Size", "Taille"};
// A unit to follow a number, hence lower case in English and French; the German noun keeps its
// capital and is the same in singular and plural.
inline constexpr uGlobal::Texts kBytes = {"Byte", "bytes", "octets"};
inline constexpr uGlobal::Texts kHeader = {"Kopf", "Header", "En-tête"};
inline constexpr uGlobal::Texts kRecords = {"Datensätze", "Records", "Enregistrements"};
inline constexpr uGlobal::Texts kNumber = {"Nr.", "No.", "N°"};
inline constexpr uGlobal::Texts kKind = {"Art", "Kind", "Type"};
inline constexpr uGlobal::Texts kHeading = {"Überschrift", "Heading", "Titre"};
// The capitalised form, for a heading or label. Within a line of text kRowsWord is the one to use;
// the two differ only in English and French, so a mix-up does not show in German.
inline constexpr uGlobal::Texts kRows = {"Zeilen", "Rows", "Lignes"};
inline constexpr uGlobal::Texts kRecord = {"Datensatz", "Record", "Enregistrement"};
inline constexpr uGlobal::Texts kDevice = {"Gerät", "device", "appareil"};
inline constexpr uGlobal::Texts kDiagnosis = {"Diagnose", "diagnosis", "diagnostic"};
inline constexpr uGlobal::Texts kUnknown = {"unbekannt", "unknown", "inconnu"};
inline constexpr uGlobal::Texts kColumn = {"Spalte", "Column", "Colonne"};
inline constexpr uGlobal::Texts kMin = {"Min.", "Min", "Min"};
inline constexpr uGlobal::Texts kMax = {"Max.", "Max", "Max"};
inline constexpr uGlobal::Texts kMean = {"Mittel", "Mean", "Moyenne"};
// The 30 is part of the wording and not filled in. If the run length from which rows count as
// unchanged is altered, this text and page::kMarksLegend must be altered in all three languages,
// or the report states a wrong threshold.
inline constexpr uGlobal::Texts kUnchanged = {"Unverändert (ab 30 Zeilen)", "Unchanged (30 rows or more)", "Inchangée (30 lignes ou plus)"};
inline constexpr uGlobal::Texts kRowsWord = {"Zeilen", "rows", "lignes"};
// Singular, for a count of exactly 1; kRunsWord is its plural. The same pairing holds for kDay
// with kDays and kRowWord with kRowsWord, so the caller has to choose by the count.
inline constexpr uGlobal::Texts kRunWord = {"Folge", "run", "suite"};
inline constexpr uGlobal::Texts kRunsWord = {"Folgen", "runs", "suites"};
// An en dash in every language, to stand where there is no value. It is not ASCII, so it takes
// several bytes in UTF-8 and must not be measured or cut as a single char. Inside the overview
// namespace the same name means a whole sentence.
inline constexpr uGlobal::Texts kNone = {"–", "–", "–"};
inline constexpr uGlobal::Texts kNoRows = {"Keine Zeilen.", "No rows.", "Aucune ligne."};
inline constexpr uGlobal::Texts kDay = {"Tag", "day", "jour"};
inline constexpr uGlobal::Texts kDays = {"Tage", "days", "jours"};
inline constexpr uGlobal::Texts kRowWord = {"Zeile", "row", "ligne"};
inline constexpr uGlobal::Texts kPeriod = {"Zeitraum", "Period", "Période"};
inline constexpr uGlobal::Texts kUnit = {"Einheit", "Unit", "Unité"};
inline constexpr uGlobal::Texts kFirstViolation = {"Erste Verletzung", "First violation", "Premier dépassement"};
inline constexpr uGlobal::Texts kLastViolation = {"Letzte Verletzung", "Last violation", "Dernier dépassement"};
inline constexpr uGlobal::Texts kExtreme = {"Extremwert", "Extreme", "Extrême"};
// Twenty-one and a half reads "21,5" in German and French and "21.5" in English. This follows the
// report's language, not the decimal character chosen in the table settings, so the two may differ
// in one report.
inline constexpr uGlobal::Texts kDecimalSign = {",", ".", ","};
inline constexpr uGlobal::Texts kAccepted = {"angenommen", "accepted", "accepté"};
inline constexpr uGlobal::Texts kNotAccepted = {"nicht angenommen", "not accepted", "non accepté"};
inline constexpr uGlobal::Texts kSource = {"Herkunft", "Origin", "Origine"};
inline constexpr uGlobal::Texts kMadeBy = {"Erstellt von Vazorevuviz OV", "Made by Vazorevuviz OV",
                                           "Créé par Vazorevuviz OV"};

// ---- The report's page --------------------------------------------------------------------------

namespace page {

inline constexpr uGlobal::Texts kTitle = {"Bericht", "Report", "Rapport"};
// The page's own overview section. The summary to print is called "Zusammenfassung" and "Synthèse"
// instead (kPrintSummary, kShowSummary, summary::kSummaryTitle); English says "summary" for both,
// so the difference is visible only in German and French.
inline constexpr uGlobal::Texts kSummary = {"Übersicht", "Summary", "Vue d'ensemble"};
// The same words as the shared kUnknown, but a constant of its own: a change to one leaves the
// other as it was.
inline constexpr uGlobal::Texts kUnknownTime = {"unbekannt", "unknown", "inconnu"};
inline constexpr uGlobal::Texts kSettings = {"Einstellungen der Tabellen", "Table settings", "Réglages des tableaux"};
inline constexpr uGlobal::Texts kSeparator = {"Trennzeichen", "separator", "séparateur"};
inline constexpr uGlobal::Texts kDecimalChar = {"Dezimalzeichen", "decimal character", "caractère décimal"};
inline constexpr uGlobal::Texts kDecimalsDevice = {"Nachkommastellen Gerät", "decimal places device",
                                                   "décimales appareil"};
inline constexpr uGlobal::Texts kDecimalsDiagnosis = {"Nachkommastellen Diagnose", "decimal places diagnosis",
                                                      "décimales diagnostic"};
// French agrees in gender: "aucun" goes with "enregistrement", while kNoColumn has "aucune" for
// "colonne". The German and English texts of the two are equal, yet they cannot stand in for each
// other.
inline constexpr uGlobal::Texts kNoRecords = {"keine", "none", "aucun"};
inline constexpr uGlobal::Texts kTablesWritten = {"Geschriebene Tabellen", "Tables written", "Tableaux écrits"};
inline constexpr uGlobal::Texts kWorkbook = {"Arbeitsmappe", "workbook", "classeur"};
// Introduces what TablesOfDump::notOfDump lists: files found under the expected names that neither
// a sidecar nor a conversion ties to this dump. The colon is part of the text, with the space
// before it that French needs, so nothing may be added after it but the list.
inline constexpr uGlobal::Texts kNotOfDump = {
    "Unter diesem Namen gefunden, aber nicht aus diesem Abzug:", "Found under this name, but not from this dump:",
    "Trouvés sous ce nom, mais pas issus de ce dump :"};
// Introduces the tables in TablesOfDump::otherSettings. "These" means the run's settings, so the
// sentence only makes sense where those settings are shown too.
inline constexpr uGlobal::Texts kOtherSettings = {
    "Aus diesem Abzug, aber mit anderen Einstellungen geschrieben als diesen:",
    "From this dump, but written with other settings than these:",
    "Issus de ce dump, mais écrits avec d'autres réglages que ceux-ci :"};
// The first place is the separator found in the table on disk, the second that of the run's
// settings: a table split by semicolons in a run set to commas gives "separator ; instead of ,".
// Both are strings, so a swap would compile and state the reverse.
inline constexpr uGlobal::Texts kItsSeparator = {"Trennzeichen %s statt %s", "separator %s instead of %s",
                                                 "séparateur %s au lieu de %s"};
// Filled in the same order as kItsSeparator. It applies only when
// TableOfOtherSettings::decimalChar is set, which needs a decimal character in both tables: a
// table of whole numbers shows none, and then no difference is claimed.
inline constexpr uGlobal::Texts kItsDecimalChar = {"Dezimalzeichen %s statt %s", "decimal character %s instead of %s",
                                                   "caractère décimal %s au lieu de %s"};
// Has no places to fill, because TableOfOtherSettings::decimals is a bare yes or no: the
// comparison stops at the first row whose decimal places differ and keeps no numbers.
inline constexpr uGlobal::Texts kItsDecimals = {"andere Nachkommastellen", "other decimal places", "autres décimales"};
inline constexpr uGlobal::Texts kColumnNames = {"Spaltennamen", "Column names", "Noms des colonnes"};
inline constexpr uGlobal::Texts kFirstRow = {"Erste Zeile", "First row", "Première ligne"};
inline constexpr uGlobal::Texts kLastRow = {"Letzte Zeile", "Last row", "Dernière ligne"};
inline constexpr uGlobal::Texts kTable = {"Tabelle", "Table", "Tableau"};
inline constexpr uGlobal::Texts kSd = {"Std.-abw.", "Std. dev.", "Écart type"};
inline constexpr uGlobal::Texts kTimeOfMin = {"Zeit des Min.", "Time of min", "Heure du min"};
inline constexpr uGlobal::Texts kTimeOfMax = {"Zeit des Max.", "Time of max", "Heure du max"};
// Says that the rows are left out, which concerns the minimum, maximum, mean and standard
// deviation beside it. The text of the same name in the summary namespace is the short form
// without that remark.
inline constexpr uGlobal::Texts kAtLimit = {"An der Grenze (±32767), nicht gezählt", "At the limit (±32767), left out",
                                            "À la limite (±32767), écartées"};
// Takes the decimal places as an int (%d). The constant of the same name in the summary namespace
// takes a string (%s), so the arguments of one must not be carried over to the other.
inline constexpr uGlobal::Texts kNoNumbers = {"keine Zahlen in der Tabelle (Nachkommastellen %d)",
                                              "no numbers in the table (%d decimal places)",
                                              "pas de nombres dans le tableau (%d décimales)"};
inline constexpr uGlobal::Texts kEmptyRecord = {"Leerer Datensatz (0 Byte).", "Empty record (0 bytes).",
                                                "Enregistrement vide (0 octet)."};
// For a cut record of which nothing was converted, as when not one row is whole. Where whole rows
// were converted, kCutRows applies instead, since this text would then be untrue.
inline constexpr uGlobal::Texts kCut = {"Der Abzug endet in diesem Datensatz: er wurde nicht umgewandelt.",
                                        "The dump ends inside this record: it was not converted.",
                                        "Le dump se termine dans cet enregistrement : il n'a pas été converti."};
// The place takes the name of the table that holds the whole rows, kept apart from ordinary tables
// as RecordResult's cutTable. Neighbouring string literals are joined without anything between
// them, so the space at the end of a piece is what keeps two words apart.
inline constexpr uGlobal::Texts kCutRows = {
    "Der Abzug endet in diesem Datensatz: nur seine ganzen Zeilen wurden umgewandelt, in %s.",
    "The dump ends inside this record: only its whole rows were converted, into %s.",
    "Le dump se termine dans cet enregistrement : seules ses lignes entières ont été converties, "
    "dans %s."};
// Ends without a full stop or colon because the error's own text is to follow; the caller supplies
// whatever stands between them.
inline constexpr uGlobal::Texts kConversionEnds = {"Die Umwandlung endet hier mit dem Fehler",
                                                   "The conversion ends here with the error",
                                                   "La conversion s'arrête ici avec l'erreur"};
// The size comes in as a string, so its digits can be grouped beforehand. The text ends in a colon
// and needs the bytes after it; summary::kUnknownRecord ends in a full stop because it promises
// none.
inline constexpr uGlobal::Texts kUnknownBytes = {
    "Unbekannter Datensatz, %s Byte. Die ersten Bytes:", "Unknown record, %s bytes. Its first bytes:",
    "Enregistrement inconnu, %s octets. Ses premiers octets :"};
inline constexpr uGlobal::Texts kNoScript = {"Die Diagramme brauchen JavaScript.", "The charts need JavaScript.",
                                             "Les graphiques ont besoin de JavaScript."};
// Explains the marks by where they lie: top for the limit, bottom for unchanged runs, as
// SummaryChart::Band does with its top flag. The places, the grey, the 30 and the ±32767 are fixed
// in the wording, so a change to how the chart is drawn needs a change here.
inline constexpr uGlobal::Texts kMarksLegend = {
    "Markiert im Diagramm: oben Zeilen an der Grenze ±32767, unten Folgen von mindestens 30 unveränderten Zeilen, grau "
    "hinterlegt die Lücken.",
    "Marked on the chart: at the top rows at the limit ±32767, at the bottom runs of at least 30 unchanged rows, "
    "shaded grey the gaps.",
    "Marqué sur le graphique : en haut les lignes à la limite ±32767, en bas les suites d'au moins 30 lignes "
    "inchangées, en gris les écarts."};
// Why rows at the limit must stay out: 20, 22 and 32767 would have a mean of about 10936, while
// without the last it is 21. "Sample" means that the squared deviations are divided by n − 1, so
// 1, 2 and 3 give a standard deviation of 1, not 0.82.
inline constexpr uGlobal::Texts kStatisticsNote = {
    "Minimum, Maximum, Mittel und Standardabweichung (der Stichprobe) ohne die Zeilen an der Grenze ±32767: so liest "
    "ein "
    "Sensor außerhalb seines Bereichs oder ohne Anschluss.",
    "Minimum, maximum, mean and (sample) standard deviation leave out the rows at the limit ±32767: what a sensor out "
    "of "
    "range or unplugged reads.",
    "Minimum, maximum, moyenne et écart type (de l'échantillon) sans les lignes à la limite ±32767 : c'est ce que lit "
    "un "
    "capteur hors de sa plage ou débranché."};
// French sets a space before a colon.

// Texts for the script: the chart's controls.
inline constexpr uGlobal::Texts kShowAll = {"Ganze Zeit", "Whole time", "Toute la durée"};
// The French is feminine plural because it speaks of columns ("colonnes"); it would be wrong for
// records.
inline constexpr uGlobal::Texts kAll = {"alle", "all", "toutes"};
inline constexpr uGlobal::Texts kNoColumn = {"keine", "none", "aucune"};
inline constexpr uGlobal::Texts kHint = {
    "Ziehen: Zeitspanne vergrößern · Doppelklick: ganze Zeit · Zeiger: Werte der Zeile",
    "Drag: zoom into a span · double-click: whole time · pointer: the row's values",
    "Glisser : agrandir une plage · double-clic : toute la durée · pointeur : valeurs de la ligne"};
inline constexpr uGlobal::Texts kInterval = {"Intervall %s min", "interval %s min", "intervalle %s min"};
// The places are, in this order, the number of gaps, the row after which the first one comes, and
// the length of that step in minutes: "2 gaps (steps other than the interval), the first after
// 08:10: 35 min". A step shorter than the interval counts as well, not only a longer one.
inline constexpr uGlobal::Texts kGaps = {"%s Lücken (Schritte ungleich dem Intervall), die erste nach %s: %s min",
                                         "%s gaps (steps other than the interval), the first after %s: %s min",
                                         "%s écarts (pas différents de l'intervalle), le premier après %s : %s min"};
// For exactly one gap. The 1 is written out, so there are only two places, the row and the
// minutes; passing the three arguments of kGaps would put the count where the row belongs.
inline constexpr uGlobal::Texts kOneGap = {"1 Lücke (ein Schritt ungleich dem Intervall) nach %s: %s min",
                                           "1 gap (a step other than the interval) after %s: %s min",
                                           "1 écart (un pas différent de l'intervalle) après %s : %s min"};
// The colon belongs to the text, since French puts a space before it and the other two languages
// do not. A caller that added its own would show two.
inline constexpr uGlobal::Texts kStartField = {"Beginn:", "Start:", "Début :"};
inline constexpr uGlobal::Texts kLimitsTitle = {"Grenzen und Einheiten (Profil %s)", "Limits and units (profile %s)",
                                                "Limites et unités (profil %s)"};
inline constexpr uGlobal::Texts kLower = {"Untere Grenze", "Lower limit", "Limite basse"};
inline constexpr uGlobal::Texts kUpper = {"Obere Grenze", "Upper limit", "Limite haute"};
inline constexpr uGlobal::Texts kBelow = {"Zeilen darunter", "Rows below", "Lignes en dessous"};
inline constexpr uGlobal::Texts kAbove = {"Zeilen darüber", "Rows above", "Lignes au-dessus"};
inline constexpr uGlobal::Texts kTimeOutside = {"Zeit außerhalb", "Time outside", "Durée hors limites"};
inline constexpr uGlobal::Texts kMeasuredMinMax = {"Min. … Max. gemessen", "Measured min … max", "Min … max mesurés"};
// Not the arithmetic mean: high temperatures weigh more than low ones, so for readings that vary
// it lies above the mean shown for the same column.
inline constexpr uGlobal::Texts kMkt = {"Mittlere kinetische Temperatur", "Mean kinetic temperature",
                                        "Température cinétique moyenne"};
// Limits apply to the measured value and not to the number in the table: with factor 0.1 and
// offset 0 a table number of 85 measures 8.5 and is above an upper limit of 8. Since rows at
// ±32767 are on neither side, the rows below, above and inside need not add up to all rows.
inline constexpr uGlobal::Texts kLimitsNote = {
    "Gemessen = Zahl der Tabelle × Faktor + Versatz; Zeilen an der Grenze ±32767 zählen weder innen noch außen. Im "
    "Diagramm: die Grenzen als Linien in der Farbe der Spalte, Zeilen außerhalb mit einem Balken unter dem oberen "
    "Rand.",
    "Measured = the table's number × factor + offset; rows at the limit ±32767 count neither inside nor outside. On "
    "the "
    "chart: the limits as lines in the column's colour, rows outside with a bar below the top edge.",
    "Mesuré = nombre du tableau × facteur + décalage ; les lignes à la limite ±32767 ne comptent ni dedans ni dehors. "
    "Sur le graphique : les limites en lignes de la couleur de la colonne, les lignes hors limites avec une barre sous "
    "le bord haut."};
inline constexpr uGlobal::Texts kNoDateInHeading = {"Die Überschrift nennt kein gültiges Datum",
                                                    "The heading names no valid date",
                                                    "Le titre ne donne pas de date valide"};
// With kScalePerColumn one of two choices: all columns share an axis and can be compared directly,
// or a column gets its own axis, so that a small variation stays visible beside a large one.
inline constexpr uGlobal::Texts kOneScale = {"eine Skala", "one scale", "une échelle"};
inline constexpr uGlobal::Texts kScalePerColumn = {"je Spalte", "per column", "par colonne"};
inline constexpr uGlobal::Texts kPrintSummary = {"Zusammenfassung drucken", "Print the summary",
                                                 "Imprimer la synthèse"};
inline constexpr uGlobal::Texts kPrintReport = {"Bericht drucken", "Print the report", "Imprimer le rapport"};
inline constexpr uGlobal::Texts kPrintChosen = {"nur gewählte Datensätze", "chosen records only",
                                                "enregistrements choisis seulement"};
inline constexpr uGlobal::Texts kChooseAll = {"alle wählen", "choose all", "tout choisir"};
inline constexpr uGlobal::Texts kChosen = {"drucken", "print", "imprimer"};
inline constexpr uGlobal::Texts kShowSummary = {"Zusammenfassung ansehen", "See the summary", "Voir la synthèse"};
// Goes with a cut record whose whole rows are shown: it tells the reader that the chart and
// figures cover those rows only. The number must therefore be that of the converted rows, without
// the broken one at the end.
inline constexpr uGlobal::Texts kCutCounted = {
    "Gezeigt und gezählt: die %s ganzen Zeilen, die seine Tabelle hält.",
    "Shown and counted: the %s whole rows that its table holds.",
    "Montrées et comptées : les %s lignes entières que contient son tableau."};

// The decimal sign of each language, for every number the page shows; the tables' own
// decimal character is shown among their settings.

// The header's verdict.
inline constexpr uGlobal::Texts kTooShort = {"kürzer als der Kopf von 1024 Byte", "shorter than the 1024-byte header",
                                             "plus court que l'en-tête de 1024 octets"};
// First the entry's index (signed), then its value (unsigned): "entry 12 is 512, inside the header
// (1 to 1023)". The range starts at 1 because 0 marks an empty entry and is no fault, and it ends
// at 1023 because the first byte after the 1024-byte header has offset 1024.
inline constexpr uGlobal::Texts kEntryBelowHeader = {"Eintrag %d ist %u und zeigt in den Kopf (1 bis 1023)",
                                                     "entry %d is %u, inside the header (1 to 1023)",
                                                     "l'entrée %d vaut %u, dans l'en-tête (1 à 1023)"};
inline constexpr uGlobal::Texts kByte0Zero = {"Kopfbyte 0 ist 0", "header byte 0 is 0",
                                              "l'octet 0 de l'en-tête vaut 0"};
// Stricter than the rule for the other entries: exactly 1024 already fails here, whereas
// kEntryBelowHeader objects only up to 1023.
inline constexpr uGlobal::Texts kEntry0 = {"Eintrag 0 ist nicht größer als 1024", "entry 0 is not above 1024",
                                           "l'entrée 0 n'est pas supérieure à 1024"};
// Entry 0 is not in the range because it has a verdict of its own in kEntry0; a header whose only
// filled entry is number 0 still gets this text.
inline constexpr uGlobal::Texts kNoEntry = {"die Einträge 1 bis 299 sind alle leer", "entries 1 to 299 are all empty",
                                            "les entrées 1 à 299 sont toutes vides"};

}  // namespace page

// ---- The summary to print -----------------------------------------------------------------------

namespace summary {

inline constexpr uGlobal::Texts kSummaryTitle = {"Zusammenfassung", "Summary", "Synthèse"};
// Heads the list of records on the dump's pages after the first. With 30 records on the first page
// and 48 on each further one, 100 records take three pages of 30, 48 and 22, and the last two
// carry this heading.
inline constexpr uGlobal::Texts kRecordsCont = {"Datensätze (Fortsetzung)", "Records (continued)",
                                                "Enregistrements (suite)"};
inline constexpr uGlobal::Texts kLogger = {"Datenlogger", "Data logger", "Enregistreur"};
inline constexpr uGlobal::Texts kLoggerLine = {"orvi ZR, %s", "orvi ZR, %s", "orvi ZR, %s"};
// Days are counted from 1 and not from 0, and anew in each record, so day 3 of one record and day
// 3 of another need not be the same date.
inline constexpr uGlobal::Texts kNoDates = {"ohne Datum: jeder Datensatz zählt seine Tage ab Tag 1",
                                            "no dates: each record counts its days from day 1",
                                            "sans date : chaque enregistrement compte ses jours à partir du jour 1"};
// Records first, then rows. Both arrive as strings, so the compiler cannot notice a swap.
inline constexpr uGlobal::Texts kRecordsCount = {"%s Datensätze, %s Zeilen", "%s records, %s rows",
                                                 "%s enregistrements, %s lignes"};
inline constexpr uGlobal::Texts kFaults = {"Auffällig", "Flagged", "Signalé"};
inline constexpr uGlobal::Texts kSd = {"Std.-abw.", "SD", "Écart type"};
// The German and French words go before a date or day, not before a bare clock time, which would
// need "um" and "à". What follows therefore has to begin with the day.
inline constexpr uGlobal::Texts kAt = {"am", "at", "le"};
// The heading of the column that kStatisticsNote refers to by this very sign; if one changes, the
// other must too, or the note points to a column that is not there.
inline constexpr uGlobal::Texts kFaultRows = {"±32767", "±32767", "±32767"};
inline constexpr uGlobal::Texts kStatisticsNote = {
    "Zeilen an der Grenze ±32767 (Fühler unterbrochen oder außer Bereich) sind aus Min., Max., Mittel und "
    "Std.-abw. herausgelassen und unter ±32767 gezählt.",
    "Rows at the limit ±32767 (a sensor cut off or out of range) are left out of min, max, mean and "
    "SD and counted under ±32767.",
    "Les lignes à la limite ±32767 (capteur coupé ou hors plage) sont exclues du min, du max, de la "
    "moyenne et de l'écart type et comptées sous ±32767."};
inline constexpr uGlobal::Texts kAtLimit = {"An der Grenze (±32767)", "At the limit (±32767)", "À la limite (±32767)"};
// What the dump's page says is flagged in a record, as short as its column allows.
inline constexpr uGlobal::Texts kFlagLimit = {"Grenze ±32767 %s×", "limit ±32767 %s×", "limite ±32767 %s×"};
// The multiplication sign belongs to the text and follows the number directly, as in "unchanged
// 45×".
inline constexpr uGlobal::Texts kFlagUnchanged = {"unverändert %s×", "unchanged %s×", "inchangée %s×"};
inline constexpr uGlobal::Texts kAllColumns = {"alle Spalten", "every column", "toutes les colonnes"};
inline constexpr uGlobal::Texts kStatistics = {"Kennzahlen je Spalte", "Figures per column", "Valeurs par colonne"};
inline constexpr uGlobal::Texts kMarks = {"Auffälligkeiten", "Flags", "Signalements"};
inline constexpr uGlobal::Texts kLimitsTitle = {"Grenzen (Profil %s)", "Limits (profile %s)", "Limites (profil %s)"};
inline constexpr uGlobal::Texts kLower = {"Unten", "Lower", "Basse"};
inline constexpr uGlobal::Texts kUpper = {"Oben", "Upper", "Haute"};
inline constexpr uGlobal::Texts kBelow = {"darunter", "below", "dessous"};
inline constexpr uGlobal::Texts kAbove = {"darüber", "above", "dessus"};
inline constexpr uGlobal::Texts kTimeOutside = {"Zeit außerhalb", "Time outside", "Durée hors"};
// The French abbreviation has other letters. kLimitsNote spells out each one in its last sentence,
// so the two constants must agree language by language.
inline constexpr uGlobal::Texts kMkt = {"MKT", "MKT", "TCM"};
inline constexpr uGlobal::Texts kLimitsNote = {
    "Gemessen = Zahl der Tabelle × Faktor + Versatz; Zeilen an der Grenze ±32767 zählen weder innen noch "
    "außen. MKT: mittlere kinetische Temperatur.",
    "Measured = the table's number × factor + offset; rows at the limit ±32767 count neither inside "
    "nor outside. MKT: mean kinetic temperature.",
    "Mesuré = nombre du tableau × facteur + décalage ; les lignes à la limite ±32767 ne comptent ni "
    "dedans ni dehors. TCM : température cinétique moyenne."};
// The place takes the limit together with its unit, so that 2 and °C give "min 2 °C". This and
// kLevelUpper are the labels at the limit lines in the chart, the text of SummaryChart::Level.
inline constexpr uGlobal::Texts kLevelLower = {"min. %s", "min %s", "min %s"};
inline constexpr uGlobal::Texts kLevelUpper = {"max. %s", "max %s", "max %s"};
inline constexpr uGlobal::Texts kFlagOutside = {"außerhalb der Grenzen %s Zeilen", "outside the limits %s rows",
                                                "hors limites %s lignes"};
inline constexpr uGlobal::Texts kNoNumbers = {"keine Zahlen (Nachkommastellen %s)", "no numbers (%s decimal places)",
                                              "pas de nombres (%s décimales)"};
inline constexpr uGlobal::Texts kEmpty = {"Leerer Datensatz (0 Byte).", "Empty record (0 bytes).",
                                          "Enregistrement vide (0 octet)."};
inline constexpr uGlobal::Texts kUnknownRecord = {"Unbekannter Datensatz, %s Byte.", "Unknown record, %s bytes.",
                                                  "Enregistrement inconnu, %s octets."};
// For a cut record with at least one whole row. With none, kCutNone takes its place, so that the
// page does not speak of 0 rows shown.
inline constexpr uGlobal::Texts kCutWhole = {
    "Der Abzug endet in diesem Datensatz: gezeigt sind seine %s ganzen Zeilen.",
    "The dump ends inside this record: shown are its %s whole rows.",
    "Le dump se termine dans cet enregistrement : ses %s lignes entières sont montrées."};
inline constexpr uGlobal::Texts kCutNone = {
    "Der Abzug endet in diesem Datensatz, vor seiner ersten ganzen Zeile.",
    "The dump ends inside this record, before its first whole row.",
    "Le dump se termine dans cet enregistrement, avant sa première ligne entière."};
inline constexpr uGlobal::Texts kConversionEnds = {"Die Umwandlung endet mit dem Fehler",
                                                   "The conversion ends with the error",
                                                   "La conversion s'arrête avec l'erreur"};
// The page's number comes first, then the total. Summary::pagePattern hands the pattern on so that
// pages can be numbered anew: "Page 3 of 12" becomes "Page 1 of 4" when it is the first of four
// chosen pages. It must therefore keep exactly two %s in each language.
inline constexpr uGlobal::Texts kPage = {"Seite %s von %s", "Page %s of %s", "Page %s sur %s"};
// The footer's line, with the time of receipt first and the hash second. A SHA-256 written in
// hexadecimal has 64 digits, which sets how wide the line gets.
inline constexpr uGlobal::Texts kIdentity = {"Empfangen %s · SHA-256 %s", "Received %s · SHA-256 %s",
                                             "Reçu %s · SHA-256 %s"};

}  // namespace summary

// ---- The archive's overview ---------------------------------------------------------------------

namespace overview {

inline constexpr uGlobal::Texts kTitle = {"Archiv", "Archive", "Archive"};
// Promises both an order and a behaviour: the rows have to be written newest first, and the
// headings have to react to a click, or the sentence is wrong.
inline constexpr uGlobal::Texts kCount = {
    "%s Abzüge, der neueste zuerst. Ein Klick auf eine Spaltenüberschrift sortiert nach ihr.",
    "%s dumps, newest first. A click on a column's heading sorts by it.",
    "%s dumps, le plus récent d'abord. Un clic sur l'en-tête d'une colonne trie selon elle."};
inline constexpr uGlobal::Texts kFilter = {"Überschriften mit", "Headings with", "Titres contenant"};
// The number left after filtering comes first, the total second: "3 of 40 shown".
inline constexpr uGlobal::Texts kShown = {"%s von %s gezeigt", "%s of %s shown", "%s sur %s affichés"};
inline constexpr uGlobal::Texts kHeadings = {"Überschriften", "Headings", "Titres"};
// For any count but 1; kOneTable has its number written out and takes no argument.
inline constexpr uGlobal::Texts kTableCount = {"%s Tabellen", "%s tables", "%s tableaux"};
inline constexpr uGlobal::Texts kOneTable = {"1 Tabelle", "1 table", "1 tableau"};
// Counts only the headings beyond kHeadingsShown: of 7 headings 2 are shown, and the text reads "5
// more". With 2 or fewer nothing is hidden and there is nothing to announce.
inline constexpr uGlobal::Texts kMoreHeadings = {"%s weitere", "%s more", "%s de plus"};
// Headings shown before the others go behind a disclosure.
constexpr std::size_t kHeadingsShown = 2;
// A whole sentence in place of the list when the archive is empty. Inside this namespace it hides
// the shared kNone, so the dash has to be named with its outer namespace here.
inline constexpr uGlobal::Texts kNone = {"Das Archiv enthält keinen Abzug.", "The archive holds no dump.",
                                         "L'archive ne contient aucun dump."};
// Names the unit in the heading, so the cells can hold bare numbers. It hides the shared kSize,
// which has no unit.
inline constexpr uGlobal::Texts kSize = {"Größe (Byte)", "Size (bytes)", "Taille (octets)"};
// Capitalised as a column heading, unlike the shared kDays that it hides here, which is meant to
// follow a number.
inline constexpr uGlobal::Texts kDays = {"Tage", "Days", "Jours"};
inline constexpr uGlobal::Texts kTables = {"Tabellen und Arbeitsmappen", "Tables and workbooks",
                                           "Tableaux et classeurs"};
inline constexpr uGlobal::Texts kReport = {"Bericht", "Report", "Rapport"};
inline constexpr uGlobal::Texts kOpen = {"öffnen", "open", "ouvrir"};
inline constexpr uGlobal::Texts kNotWritten = {"nicht geschrieben", "not written", "non écrit"};
inline constexpr uGlobal::Texts kUnreadable = {"nicht lesbar", "cannot be read", "illisible"};

}  // namespace overview

}  // namespace uZRControl::report_words
