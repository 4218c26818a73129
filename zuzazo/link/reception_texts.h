// The reception's words: its status lines, and why a port could not be opened, in German,
// English and French.
#pragma once

#include "text.h"

namespace uZRControl::reception_words {

inline constexpr uGlobal::Texts kReadyLine{"PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...",
                                           "PC is ready to receive data... ESC to abort.",
                                           "PC est prêt à recevoir des données... ESC pour abandonner."};
inline constexpr uGlobal::Texts kProgressSuffix{" Byte übertragen", " bytes transfered", " bytes transférés"};

// The line that ends a reception (the system's text: the French has no full stop).
inline constexpr uGlobal::Texts kEndOfTransferLine{"Übertragung beendet.", "Transfer finished.", "Transfert terminé"};

// The reception's own lines of how it ended: a time-out before any byte, Esc, and a line that
// hung up. A job's end line begins with the one shown last (JobEndLine).
inline constexpr uGlobal::Texts kTimeoutLine{"Timeaus-Fehler", "Timeout error", "Erreur timeout"};
inline constexpr uGlobal::Texts kUserBreakLine{"Abbruch durch Benutzer.", "User break.", "Interruption utilisateur"};
inline constexpr uGlobal::Texts kLineLostLine{"Verbindung zum Logger unterbrochen: die Leitung ist weg.",
                                              "Connection to the logger lost: the line has gone.",
                                              "Connexion avec l'enregistreur interrompue : la ligne a disparu."};
inline constexpr uGlobal::Texts kFullLine{
    "Empfang beendet: der Abzug hat seine größte Länge erreicht, weitere Bytes wurden nicht gespeichert.",
    "Reception stopped: the dump reached its largest size; further bytes were not stored.",
    "Réception arrêtée : le dump a atteint sa taille maximale ; les octets suivants n'ont pas été enregistrés."};

// A port that could not be opened: which (%1), and why (%2, one of the reasons below).
inline constexpr uGlobal::Texts kPortNotOpened{"%s lässt sich nicht öffnen: %s.", "%s cannot be opened: %s.",
                                               "Impossible d'ouvrir %s : %s."};
inline constexpr uGlobal::Texts kNotPresent{"nicht vorhanden", "not present", "absent"};
inline constexpr uGlobal::Texts kInUse{"von einem anderen Programm belegt", "in use by another program",
                                       "utilisé par un autre programme"};
inline constexpr uGlobal::Texts kReadHere{
    "wird schon von Vazorevuviz OV gelesen (in einem anderen Fenster oder von zuzazo)",
    "already being read by Datalogger ZR (in another window or by zuzazo)",
    "déjà lu par Datalogger ZR (dans une autre fenêtre ou par zuzazo)"};
inline constexpr uGlobal::Texts kNotSerial{"keine serielle Schnittstelle", "not a serial port", "pas un port série"};
inline constexpr uGlobal::Texts kAccessDenied{"Zugriff verweigert", "access denied", "accès refusé"};
// A device that the user's groups may not open (POSIX): the group to join, and how.
inline constexpr uGlobal::Texts kAccessDeniedGroup{
    "Zugriff verweigert; das Gerät gehört der Gruppe „%s“: beitreten mit „sudo usermod -aG %s $USER“, "
    "dann neu anmelden",
    "access denied; the device belongs to group '%s': join it with 'sudo usermod -aG %s $USER', then log in "
    "again",
    "accès refusé ; le périphérique appartient au groupe « %s » : rejoignez-le avec « sudo usermod -aG %s "
    "$USER », puis reconnectez-vous"};
inline constexpr uGlobal::Texts kSystemError{"Systemfehler %d", "system error %d", "erreur système %d"};

}  // namespace uZRControl::reception_words
