// The jobs' words: how a job ended, what it wrote and kept, and the interrupted readouts that a
// later run finds, in German, English and French.
#pragma once

#include "text.h"

namespace uZRControl::job_words {

// The line of a job that converted its dump: the system's text, as the reception's end line
// (reception_texts.h) but for the French full stop.
inline constexpr uGlobal::Texts kTransferFinishedLine{"Übertragung beendet.", "Transfer finished.",
                                                      "Transfert terminé."};

// ---- How a job ended (JobEndLine and its siblings) ----------------------------------------------

inline constexpr uGlobal::Texts kNothingCame{"Vom Logger kam binnen 30 s kein Byte; es wurde nichts geschrieben.",
                                             "No byte came from the logger within 30 s; nothing was written.",
                                             "Aucun octet n'est venu de l'enregistreur en 30 s ; rien n'a été écrit."};
inline constexpr uGlobal::Texts kBrokenBeforeAByte{"Es kam kein Byte; es wurde nichts geschrieben.",
                                                   "No byte had come; nothing was written.",
                                                   "Aucun octet n'était venu ; rien n'a été écrit."};
inline constexpr uGlobal::Texts kNoDumpToConvert{"Kein Abzug zum Umwandeln gefunden; es wurde nichts geschrieben.",
                                                 "No dump found to convert; nothing was written.",
                                                 "Aucun dump à convertir ; rien n'a été écrit."};

// Why a cut dump ends where it does, when the reception has not said it (kLineLostLine, kUserBreakLine).
inline constexpr uGlobal::Texts kCutBySilence{"Der Logger sendete 2 s lang nichts mehr, mitten im Abzug.",
                                              "The logger sent nothing more for 2 s, in the middle of the dump.",
                                              "L'enregistreur n'a plus rien envoyé pendant 2 s, au milieu du dump."};
inline constexpr uGlobal::Texts kCutByFileEnd{"Die Datei endet mitten im Abzug.",
                                              "The file ends in the middle of the dump.",
                                              "Le fichier se termine au milieu du dump."};

// Bytes beyond the size the header announces: %1 came, %2 announced, %3 beyond, %4 where kept.
inline constexpr uGlobal::Texts kBeyondAnnounced{
    "Es kamen %s Bytes, der Abzug kündigt %s an: die %s Bytes dahinter wurden nicht umgewandelt und bleiben "
    "im Abzug in %s.",
    "%s bytes came, the dump announces %s: the %s bytes beyond it were not converted and stay in the dump in %s.",
    "%s octets sont venus, le dump en annonce %s : les %s octets au-delà n'ont pas été convertis et restent "
    "dans le dump dans %s."};

// Data that is no dump: %1 what came or was read, %2 why, %3 where it stays.
inline constexpr uGlobal::Texts kNoDumpReceived{
    "Die empfangenen %s Bytes sind kein Abzug des Datenloggers: %s. Es wurde keine Tabelle geschrieben; die Bytes "
    "bleiben in %s.",
    "The %s bytes received are no dump of the data logger: %s. No table was written; the bytes stay in %s.",
    "Les %s octets reçus ne sont pas un dump de l'enregistreur : %s. Aucune table n'a été écrite ; les octets "
    "restent dans %s."};
inline constexpr uGlobal::Texts kNoDumpFile{
    "Die Datei %s ist kein Abzug des Datenloggers: %s. Es wurde keine Tabelle geschrieben; die Datei bleibt, "
    "wie sie war.",
    "The file %s is no dump of the data logger: %s. No table was written; the file stays as it was.",
    "Le fichier %s n'est pas un dump de l'enregistreur : %s. Aucune table n'a été écrite ; le fichier reste "
    "tel quel."};

// The header check's reasons, in words.
inline constexpr uGlobal::Texts kTooShort{"kürzer als die 1024 Bytes des Kopfes",
                                          "shorter than the 1024 bytes of the header",
                                          "plus court que les 1024 octets de l'en-tête"};
inline constexpr uGlobal::Texts kByte0Zero{"Byte 0 des Kopfes ist 0", "byte 0 of the header is 0",
                                           "l'octet 0 de l'en-tête vaut 0"};
inline constexpr uGlobal::Texts kEntry0NotAbove1024{"Eintrag 0 des Kopfes liegt nicht über 1024",
                                                    "entry 0 of the header is not above 1024",
                                                    "l'entrée 0 de l'en-tête n'est pas supérieure à 1024"};
inline constexpr uGlobal::Texts kNoRecordEntry{"die Einträge 1 bis 299 des Kopfes sind alle leer",
                                               "entries 1 to 299 of the header are all empty",
                                               "les entrées 1 à 299 de l'en-tête sont toutes vides"};
// An entry that points into the header: %1 entry, %2 its value.
inline constexpr uGlobal::Texts kEntryInsideHeader{
    "Eintrag %s des Kopfes ist %s und zeigt in den Kopf (1 bis 1023)",
    "entry %s of the header is %s and points into the header (1 to 1023)",
    "l'entrée %s de l'en-tête vaut %s et pointe dans l'en-tête (1 à 1023)"};

// A job that could not write its output: the folder as it is now, or the file; then the
// tables written before.
inline constexpr uGlobal::Texts kFolderGone{"Der Ordner %s existiert nicht mehr.", "The folder %s no longer exists.",
                                            "Le dossier %s n'existe plus."};
inline constexpr uGlobal::Texts kFolderNoFolder{"%s ist kein Ordner mehr.", "%s is no longer a folder.",
                                                "%s n'est plus un dossier."};
inline constexpr uGlobal::Texts kFolderNotWritable{"In den Ordner %s lässt sich nicht schreiben.",
                                                   "The folder %s cannot be written.",
                                                   "Impossible d'écrire dans le dossier %s."};
inline constexpr uGlobal::Texts kFileNotWritten{"Die Datei %s ließ sich nicht schreiben.",
                                                "The file %s could not be written.",
                                                "Le fichier %s n'a pas pu être écrit."};
inline constexpr uGlobal::Texts kNoTableWritten{"Es wurde keine Tabelle geschrieben.", "No table was written.",
                                                "Aucune table n'a été écrite."};
inline constexpr uGlobal::Texts kOneTableWritten{"Geschrieben ist nur die Tabelle %s.",
                                                 "Only the table %s was written.", "Seule la table %s a été écrite."};
inline constexpr uGlobal::Texts kTablesWritten{"Geschrieben sind nur die %s Tabellen %s bis %s.",
                                               "Only the %s tables %s to %s were written.",
                                               "Seules les %s tables %s à %s ont été écrites."};

// The disk of the job folder %s has %s bytes free, and a dump may take up to %s.
inline constexpr uGlobal::Texts kNoRoomForDump = {
    "Im Ordner %s sind nur %s Bytes frei, ein Abzug kann bis zu %s Bytes groß sein: er könnte nicht behalten werden. "
    "Nichts wurde empfangen; erst Platz schaffen, dann den Logger senden lassen.",
    "The folder %s has only %s bytes free, and a dump may take up to %s bytes: it could not be kept. Nothing was "
    "received; make room first, then let the logger send.",
    "Le dossier %s n'a que %s octets libres, et un dump peut occuper jusqu'à %s octets : il ne pourrait pas être "
    "conservé. Rien n'a été reçu ; faites d'abord de la place, puis laissez l'enregistreur envoyer."};

// ---- What a job wrote and kept (OutcomeLine, KeptAfterErrorLine and their siblings) -------------

inline constexpr uGlobal::Texts kNoRecords = {
    "Der Abzug enthält keinen Datensatz; es wurde keine Tabelle geschrieben.",
    "The dump holds no record; no table was written.",
    "Le dump ne contient aucun enregistrement ; aucune table n'a été écrite."};
// The dump ends inside record %s (three digits).
inline constexpr uGlobal::Texts kCutIn = {"Der Abzug bricht in Datensatz %s ab. ", "The dump is cut in record %s. ",
                                          "Le dump est coupé dans l'enregistrement %s. "};
// The tables of records 000 to %s are written.
inline constexpr uGlobal::Texts kCutTables = {"Die Tabellen der ganzen Datensätze 000 bis %s davor sind geschrieben. ",
                                              "The tables of the whole records 000 to %s before it are written. ",
                                              "Les tables des enregistrements complets 000 à %s sont écrites. "};
inline constexpr uGlobal::Texts kCutNoTable = {"Davor liegt kein ganzer Datensatz: keine Tabelle geschrieben. ",
                                               "No whole record lies before it: no table was written. ",
                                               "Aucun enregistrement complet ne le précède : aucune table écrite. "};
// With the table of the cut record's whole rows: no whole record lies before the cut.
inline constexpr uGlobal::Texts kCutNoWholeRecord = {"Davor liegt kein ganzer Datensatz. ",
                                                     "No whole record lies before it. ",
                                                     "Aucun enregistrement complet ne le précède. "};
// The whole rows of record %s (three digits) are in the table %s.
inline constexpr uGlobal::Texts kCutRows = {"Die ganzen Zeilen des Datensatzes %s stehen in %s. ",
                                            "The whole rows of record %s are in %s. ",
                                            "Les lignes complètes de l'enregistrement %s sont dans %s. "};
// The dump is kept in %s (the archive's copy, or the file the user gave).
inline constexpr uGlobal::Texts kDumpKept = {"Der Abzug bleibt in %s.", "The dump is kept in %s.",
                                             "Le dump est conservé dans %s."};
// The job folder %s is kept with the files the job made.
inline constexpr uGlobal::Texts kFolderKept = {"Die Dateien des Auftrags bleiben in %s.", "The job's files stay in %s.",
                                               "Les fichiers de la tâche restent dans %s."};

// %s older tables of the same name that this run did not write lie beside its tables: %s
// (one table's name, or kFromTo).
inline constexpr uGlobal::Texts kOlderTables = {
    "Daneben liegen %s ältere Tabellen dieses Namens, die dieser Lauf nicht geschrieben hat: %s.",
    "Beside them lie %s older tables of this name that this run did not write: %s.",
    "À côté se trouvent %s tables plus anciennes de ce nom que cette exécution n'a pas écrites : %s."};
inline constexpr uGlobal::Texts kFromTo = {"%s bis %s", "%s to %s", "%s à %s"};
// One older table (%s) beside them.
inline constexpr uGlobal::Texts kOlderTable = {
    "Daneben liegt eine ältere Tabelle dieses Namens, die dieser Lauf nicht geschrieben hat: %s.",
    "Beside them lies an older table of this name that this run did not write: %s.",
    "À côté se trouve une table plus ancienne de ce nom que cette exécution n'a pas écrite : %s."};

// A table of the job (%s) is the dump being converted, by name or through a link.
inline constexpr uGlobal::Texts kTableIsTheDump = {
    "Die Tabelle %s wäre der umzuwandelnde Abzug selbst; nichts wurde geschrieben, ein anderer Name hilft.",
    "The table %s would be the dump being converted; nothing was written, another name will do.",
    "La table %s serait le dump à convertir ; rien n'a été écrit, un autre nom convient."};

// The archive could not take a received dump (%s: the error and its file); the only copy of
// the dump is %s, in the job's folder that stays.
inline constexpr uGlobal::Texts kNotArchived = {
    "Der Abzug konnte nicht archiviert werden (%s); seine einzige Kopie ist %s.",
    "The dump could not be archived (%s); its only copy is %s.",
    "Le dump n'a pas pu être archivé (%s) ; sa seule copie est %s."};
// The archive's sidecar of the dump could not be brought up to date (%s: the sidecar, the error).
inline constexpr uGlobal::Texts kSidecarNotUpdated = {
    "Die Begleitdatei des Abzugs im Archiv ist nicht nachgetragen (%s).",
    "The dump's sidecar in the archive was not brought up to date (%s).",
    "Le fichier d'accompagnement du dump dans l'archive n'a pas été mis à jour (%s)."};

// A dump file longer than the largest dump: only its first %s bytes were taken.
inline constexpr uGlobal::Texts kTakenInPart = {
    "Die Datei ist länger, als ein Abzug des Datenloggers sein kann; umgewandelt wurden ihre ersten %s Bytes.",
    "The file is longer than a logger's dump can be; its first %s bytes were converted.",
    "Le fichier est plus long qu'un dump de l'enregistreur ; ses %s premiers octets ont été convertis."};

// ---- Interrupted readouts that a later run finds ------------------------------------------------

inline constexpr uGlobal::Texts kFoundArchived = {
    "Ein unterbrochenes Auslesen wurde gefunden und als unterbrochen archiviert: %s Bytes, das letzte um %s "
    "empfangen, in %s.",
    "An interrupted readout was found and archived as interrupted: %s bytes, the last received at %s, in %s.",
    "Une lecture interrompue a été trouvée et archivée comme interrompue : %s octets, le dernier reçu à %s, "
    "dans %s."};
inline constexpr uGlobal::Texts kFoundNotArchived = {
    "Ein unterbrochenes Auslesen wurde gefunden: %s Bytes, das letzte um %s empfangen; das Archiv konnte sie nicht "
    "aufnehmen (%s), sie bleiben in %s.",
    "An interrupted readout was found: %s bytes, the last received at %s; the archive could not take them (%s), "
    "they stay in %s.",
    "Une lecture interrompue a été trouvée : %s octets, le dernier reçu à %s ; l'archive n'a pas pu les prendre "
    "(%s), ils restent dans %s."};
// More than one: how many, then each as above, joined.
inline constexpr uGlobal::Texts kFoundSeveral = {"%s unterbrochene Auslesen wurden gefunden. ",
                                                 "%s interrupted readouts were found. ",
                                                 "%s lectures interrompues ont été trouvées. "};

}  // namespace uZRControl::job_words
