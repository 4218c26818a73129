// The report's words that its page and its summary both use: one place for each, in German,
// English and French.
#pragma once

#include "text.h"

namespace uZRControl::report_words {

inline constexpr uGlobal::Texts kReceived = {"Empfangen", "Received", "Reçu"};
inline constexpr uGlobal::Texts kSize = {"Größe", "Size", "Taille"};
inline constexpr uGlobal::Texts kBytes = {"Byte", "bytes", "octets"};
inline constexpr uGlobal::Texts kHeader = {"Kopf", "Header", "En-tête"};
inline constexpr uGlobal::Texts kRecords = {"Datensätze", "Records", "Enregistrements"};
inline constexpr uGlobal::Texts kNumber = {"Nr.", "No.", "N°"};
inline constexpr uGlobal::Texts kKind = {"Art", "Kind", "Type"};
inline constexpr uGlobal::Texts kHeading = {"Überschrift", "Heading", "Titre"};
inline constexpr uGlobal::Texts kRows = {"Zeilen", "Rows", "Lignes"};
inline constexpr uGlobal::Texts kRecord = {"Datensatz", "Record", "Enregistrement"};
inline constexpr uGlobal::Texts kDevice = {"Gerät", "device", "appareil"};
inline constexpr uGlobal::Texts kDiagnosis = {"Diagnose", "diagnosis", "diagnostic"};
inline constexpr uGlobal::Texts kUnknown = {"unbekannt", "unknown", "inconnu"};
inline constexpr uGlobal::Texts kColumn = {"Spalte", "Column", "Colonne"};
inline constexpr uGlobal::Texts kMin = {"Min.", "Min", "Min"};
inline constexpr uGlobal::Texts kMax = {"Max.", "Max", "Max"};
inline constexpr uGlobal::Texts kMean = {"Mittel", "Mean", "Moyenne"};
inline constexpr uGlobal::Texts kUnchanged = {"Unverändert (ab 30 Zeilen)", "Unchanged (30 rows or more)", "Inchangée (30 lignes ou plus)"};
inline constexpr uGlobal::Texts kRowsWord = {"Zeilen", "rows", "lignes"};
inline constexpr uGlobal::Texts kRunWord = {"Folge", "run", "suite"};
inline constexpr uGlobal::Texts kRunsWord = {"Folgen", "runs", "suites"};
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
inline constexpr uGlobal::Texts kDecimalSign = {",", ".", ","};
inline constexpr uGlobal::Texts kAccepted = {"angenommen", "accepted", "accepté"};
inline constexpr uGlobal::Texts kNotAccepted = {"nicht angenommen", "not accepted", "non accepté"};

}  // namespace uZRControl::report_words
