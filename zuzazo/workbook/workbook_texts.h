// The workbook's words: its sheets' names, headings and notes, in German, English and French.
#pragma once

#include "text.h"

namespace uZRControl::workbook_words {

inline constexpr uGlobal::Texts kDeviceKind = {"Gerät", "device", "appareil"};
inline constexpr uGlobal::Texts kDiagnosisKind = {"Diagnose", "diagnosis", "diagnostic"};
inline constexpr uGlobal::Texts kUnknownKind = {"unbekannt", "unknown", "inconnu"};
inline constexpr uGlobal::Texts kDay = {"Tag", "Day", "Jour"};
inline constexpr uGlobal::Texts kTime = {"Zeit", "Time", "Heure"};
inline constexpr uGlobal::Texts kDateTime = {"Datum und Zeit", "Date and time", "Date et heure"};
inline constexpr uGlobal::Texts kSize = {"Größe", "Size", "Taille"};
// The column after the values, where a record has something to be told: a step between two rows
// other than the record's usual interval, and why its heading's date is none.
inline constexpr uGlobal::Texts kNote = {"Hinweis", "Note", "Remarque"};
inline constexpr uGlobal::Texts kGapNote = {"Lücke: %s min seit der Zeile davor (Intervall %s min)",
                                            "Gap: %s min since the row before (interval %s min)",
                                            "Écart : %s min depuis la ligne précédente (intervalle %s min)"};
inline constexpr uGlobal::Texts kGapsCount = {"%s Lücken (Schritte ungleich dem Intervall von %s min)",
                                              "%s gaps (steps other than the interval of %s min)",
                                              "%s écarts (pas différents de l'intervalle de %s min)"};
inline constexpr uGlobal::Texts kOneGapCount = {"1 Lücke (ein Schritt ungleich dem Intervall von %s min)",
                                                "1 gap (a step other than the interval of %s min)",
                                                "1 écart (un pas différent de l'intervalle de %s min)"};
inline constexpr uGlobal::Texts kNoDateInHeading = {"Die Überschrift nennt kein gültiges Datum",
                                                    "The heading names no valid date",
                                                    "Le titre ne donne pas de date valide"};
inline constexpr uGlobal::Texts kBytes = {"Byte", "bytes", "octets"};
inline constexpr uGlobal::Texts kOverview = {"Übersicht", "Overview", "Vue d'ensemble"};
inline constexpr uGlobal::Texts kOverviewTitle = {"Übersicht des Abzugs", "Overview of the dump",
                                                  "Vue d'ensemble du dump"};
inline constexpr uGlobal::Texts kOverviewHeader[] = {
    {"Datensatz", "Record", "Enregistrement"},
    {"Art", "Kind", "Type"},
    {"Überschrift", "Heading", "Titre"},
    {"Beginn", "Start", "Début"},
    {"Ende", "End", "Fin"},
    {"Zeilen", "Rows", "Lignes"},
    {"Spalte", "Column", "Colonne"},
    {"Min.", "Min", "Min"},
    {"Max.", "Max", "Max"},
    {"Mittel", "Mean", "Moyenne"},
    {"Std.-abw.", "Std. dev.", "Écart type"},
    {"An der Grenze ±32767", "At the limit ±32767", "À la limite ±32767"},
    {"Unter der Grenze", "Below the limit", "Sous la limite"},
    {"Über der Grenze", "Above the limit", "Au-dessus de la limite"},
    {"Zeit außerhalb (min)", "Time outside (min)", "Durée hors limites (min)"},
    {"MKT (°C)", "MKT (°C)", "TCM (°C)"},
    {"Hinweis", "Note", "Remarque"}};
inline constexpr uGlobal::Texts kOverviewNote = {
    "Je Datensatz eine Zeile, darunter eine je Wertespalte. Min., Max., Mittel und Std.-abw. ohne die Zeilen an der "
    "Grenze ±32767 (Sensorfehler); rot: Zellen außerhalb der Grenzen des Profils.",
    "One row per record, below it one per value column. Min, max, mean and std. dev. leave out the rows at the limit "
    "±32767 (sensor faults); red: cells outside the profile's limits.",
    "Une ligne par enregistrement, en dessous une par colonne de valeurs. Min, max, moyenne et écart type sans les "
    "lignes à la limite ±32767 (défauts de capteur) ; en rouge : cellules hors des limites du profil."};

}  // namespace uZRControl::workbook_words
