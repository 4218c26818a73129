// The archive's words, in German, English and French.
#pragma once

#include "text.h"

namespace uZRControl::archive_words {

// An output (%s) that would be a file of the archive or of a job folder (ArchiveTargetLine).
inline constexpr uGlobal::Texts kArchiveTarget = {
    "%s wäre eine Datei des Archivs oder eines Auftragsordners; nichts wurde geschrieben, ein anderer Name hilft.",
    "%s would be a file of the archive or of a job folder; nothing was written, another name will do.",
    "%s serait un fichier de l'archive ou d'un dossier de tâche ; rien n'a été écrit, un autre nom convient."};

}  // namespace uZRControl::archive_words
