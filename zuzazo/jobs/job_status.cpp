// The status line that ends a job in the window, and the words beside a failed job's error box.
#include <string>

#include "job_status.h"
#include "output_folder.h"
#include "reception.h"
#include "reception_texts.h"

namespace uZRControl {

namespace {

using uGlobal::ByLanguage;
using uGlobal::Filled;
using uGlobal::Texts;
using reception_words::kLineLostLine;
using reception_words::kTimeoutLine;
using reception_words::kUserBreakLine;

constexpr Texts kNothingCame{"Vom Logger kam binnen 30 s kein Byte; es wurde nichts geschrieben.",
                             "No byte came from the logger within 30 s; nothing was written.",
                             "Aucun octet n'est venu de l'enregistreur en 30 s ; rien n'a été écrit."};
constexpr Texts kBrokenBeforeAByte{"Es kam kein Byte; es wurde nichts geschrieben.",
                                   "No byte had come; nothing was written.",
                                   "Aucun octet n'était venu ; rien n'a été écrit."};
constexpr Texts kNoDumpToConvert{"Kein Dump zum Umwandeln gefunden; es wurde nichts geschrieben.",
                                 "No dump found to convert; nothing was written.",
                                 "Aucun dump à convertir ; rien n'a été écrit."};

// Why a cut dump ends where it does, when the reception has not said it (kLineLostLine, kUserBreakLine).
constexpr Texts kCutBySilence{"Der Logger sendete 2 s lang nichts mehr, mitten im Dump.",
                              "The logger sent nothing more for 2 s, in the middle of the dump.",
                              "L'enregistreur n'a plus rien envoyé pendant 2 s, au milieu du dump."};
constexpr Texts kCutByFileEnd{"Die Datei endet mitten im Dump.", "The file ends in the middle of the dump.",
                              "Le fichier se termine au milieu du dump."};

// Bytes beyond the size the header announces: %1 came, %2 announced, %3 beyond, %4 where kept.
constexpr Texts kBeyondAnnounced{
    "Es kamen %s Bytes, der Dump kündigt %s an: die %s Bytes dahinter wurden nicht umgewandelt und bleiben "
    "im Dump in %s.",
    "%s bytes came, the dump announces %s: the %s bytes beyond it were not converted and stay in the dump in %s.",
    "%s octets sont venus, le dump en annonce %s : les %s octets au-delà n'ont pas été convertis et restent "
    "dans le dump dans %s."};

// Data that is no dump: %1 what came or was read, %2 why, %3 where it stays.
constexpr Texts kNoDumpReceived{
    "Die empfangenen %s Bytes sind kein Dump des Datenloggers: %s. Es wurde keine Tabelle geschrieben; die Bytes "
    "bleiben in %s.",
    "The %s bytes received are no dump of the data logger: %s. No table was written; the bytes stay in %s.",
    "Les %s octets reçus ne sont pas un dump de l'enregistreur : %s. Aucune table n'a été écrite ; les octets "
    "restent dans %s."};
constexpr Texts kNoDumpFile{
    "Die Datei %s ist kein Dump des Datenloggers: %s. Es wurde keine Tabelle geschrieben; die Datei bleibt, "
    "wie sie war.",
    "The file %s is no dump of the data logger: %s. No table was written; the file stays as it was.",
    "Le fichier %s n'est pas un dump de l'enregistreur : %s. Aucune table n'a été écrite ; le fichier reste "
    "tel quel."};

// The header check's reasons, in words.
constexpr Texts kTooShort{"kürzer als die 1024 Bytes des Kopfes", "shorter than the 1024 bytes of the header",
                          "plus court que les 1024 octets de l'en-tête"};
constexpr Texts kByte0Zero{"Byte 0 des Kopfes ist 0", "byte 0 of the header is 0", "l'octet 0 de l'en-tête vaut 0"};
constexpr Texts kEntry0NotAbove1024{"Eintrag 0 des Kopfes liegt nicht über 1024",
                                    "entry 0 of the header is not above 1024",
                                    "l'entrée 0 de l'en-tête n'est pas supérieure à 1024"};
constexpr Texts kNoRecordEntry{"die Einträge 1 bis 299 des Kopfes sind alle leer",
                               "entries 1 to 299 of the header are all empty",
                               "les entrées 1 à 299 de l'en-tête sont toutes vides"};
// An entry that points into the header: %1 entry, %2 its value.
constexpr Texts kEntryInsideHeader{"Eintrag %s des Kopfes ist %s und zeigt in den Kopf (1 bis 1023)",
                                   "entry %s of the header is %s and points into the header (1 to 1023)",
                                   "l'entrée %s de l'en-tête vaut %s et pointe dans l'en-tête (1 à 1023)"};

std::string Reason(int32_t language, const DumpHeader& header) {
  if (!ByLanguage(language, kTooShort)) return {};
  switch (header.verdict) {
    case HeaderVerdict::kTooShort: return ByLanguage(language, kTooShort);
    case HeaderVerdict::kByte0Zero: return ByLanguage(language, kByte0Zero);
    case HeaderVerdict::kEntry0NotAbove1024: return ByLanguage(language, kEntry0NotAbove1024);
    case HeaderVerdict::kNoRecordEntry: return ByLanguage(language, kNoRecordEntry);
    case HeaderVerdict::kEntryBelowHeader:
      return Filled(ByLanguage(language, kEntryInsideHeader),
                    {std::to_string(header.badEntry), std::to_string(header.badValue)});
    case HeaderVerdict::kAccepted:
    case HeaderVerdict::kNoFile: break;
  }
  return {};
}

// Data that is no dump, and where it stays: the bytes received (kept in the archive), or the
// file given.
std::string NoDumpLine(int32_t language, const JobResult& job, const std::string& reason) {
  if (job.bytesReceived > 0) {
    return Filled(ByLanguage(language, kNoDumpReceived), {std::to_string(job.bytesReceived), reason, job.dumpFile});
  }
  return Filled(ByLanguage(language, kNoDumpFile), {job.dumpFile, reason});
}

// Two sentences one after the other. A system's line without a full stop of its own
// ("Timeaus-Fehler") gets one, so that the explanation does not read as its continuation.
std::string Joined(std::string first, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  const char last = first.back();
  if (last != '.' && last != '!' && last != '?' && last != ':') first += '.';
  return first + " " + second;
}

// A job that could not write its output: the folder as it is now, or the file; then the
// tables written before.
constexpr Texts kFolderGone{"Der Ordner %s existiert nicht mehr.", "The folder %s no longer exists.",
                            "Le dossier %s n'existe plus."};
constexpr Texts kFolderNoFolder{"%s ist kein Ordner mehr.", "%s is no longer a folder.", "%s n'est plus un dossier."};
constexpr Texts kFolderNotWritable{"In den Ordner %s lässt sich nicht schreiben.", "The folder %s cannot be written.",
                                   "Impossible d'écrire dans le dossier %s."};
constexpr Texts kFileNotWritten{"Die Datei %s ließ sich nicht schreiben.", "The file %s could not be written.",
                                "Le fichier %s n'a pas pu être écrit."};
constexpr Texts kNoTableWritten{"Es wurde keine Tabelle geschrieben.", "No table was written.",
                                "Aucune table n'a été écrite."};
constexpr Texts kOneTableWritten{"Geschrieben ist nur die Tabelle %s.", "Only the table %s was written.",
                                 "Seule la table %s a été écrite."};
constexpr Texts kTablesWritten{"Geschrieben sind nur die %s Tabellen %s bis %s.", "Only the %s tables %s to %s were written.",
                               "Seules les %s tables %s à %s ont été écrites."};

bool StartsWith(const std::string& text, const std::string& start) {
  return !start.empty() && text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

}  // namespace

std::string HeaderReason(int32_t language, const DumpHeader& header) { return Reason(language, header); }

namespace {

// The reception's own line that begins the end line of a job that the reception ended, as the
// reception showed it last; nullptr for any other job.
const Texts* ReceptionEnd(const JobResult& job) {
  switch (job.outcome) {
    case JobOutcome::kLineLost:
      return &kLineLostLine;
    case JobOutcome::kTimeOut:
      return job.lineLost ? &kLineLostLine : &kTimeoutLine;
    case JobOutcome::kUserBreak:
      return &kUserBreakLine;
    case JobOutcome::kCut:
      return job.userBreak ? &kUserBreakLine : job.lineLost ? &kLineLostLine : nullptr;
    default:
      return nullptr;
  }
}

// What a job's end line says after the reception's own line (all of it for a job that the
// reception did not end).
std::string EndNews(int32_t language, const JobResult& job) {
  switch (job.outcome) {
    case JobOutcome::kDone: {
      std::string line = ByLanguage(language, kTransferFinishedLine);
      const uint32_t announced = job.header.AnnouncedSize();
      // A received dump: a file given to convert says what it is beside (TakenInPartLine).
      if (job.bytesReceived > 0 && announced > 0 && job.dumpSize > announced) {
        line = Joined(line, Filled(ByLanguage(language, kBeyondAnnounced),
                                   {std::to_string(job.dumpSize), std::to_string(announced),
                                    std::to_string(job.dumpSize - announced), job.dumpFile}));
      }
      return line;
    }
    case JobOutcome::kLineLost:
    case JobOutcome::kUserBreak:
      return ByLanguage(language, kBrokenBeforeAByte);
    case JobOutcome::kTimeOut:
      return ByLanguage(language, job.lineLost ? kBrokenBeforeAByte : kNothingCame);
    case JobOutcome::kNotAccepted:
      return NoDumpLine(language, job, Reason(language, job.header));
    case JobOutcome::kNoRecords:
      return OutcomeLine(language, job);
    case JobOutcome::kCut:
      if (ReceptionEnd(job)) return OutcomeLine(language, job);
      return Joined(ByLanguage(language, job.bytesReceived > 0 ? kCutBySilence : kCutByFileEnd),
                    OutcomeLine(language, job));
    case JobOutcome::kPortNotOpened:
      return PortNotOpenedLine(language, job.portFailure);
    case JobOutcome::kNoData:
      // A reception without a byte ends as a time-out or Esc: here only a conversion that
      // found nothing to take.
      return ByLanguage(language, kNoDumpToConvert);
  }
  return {};
}

}  // namespace

std::string JobEndLine(int32_t language, const JobResult& job) {
  if (!ByLanguage(language, kTimeoutLine)) return {};
  const Texts* reception = ReceptionEnd(job);
  return Joined(reception ? ByLanguage(language, *reception) : "", EndNews(language, job));
}

std::string JobEndNews(int32_t language, const JobResult& job, bool receptionShown) {
  if (!ByLanguage(language, kTimeoutLine)) return {};
  switch (job.outcome) {
    case JobOutcome::kTimeOut:
    case JobOutcome::kLineLost:
    case JobOutcome::kCut:
      return receptionShown ? EndNews(language, job) : JobEndLine(language, job);
    case JobOutcome::kNoRecords:
      return Joined(OutcomeLine(language, job), DumpKeptLine(language, job));
    default:
      return {};
  }
}

// The disk of the job folder %s has %s bytes free, and a dump may take up to %s.
const uGlobal::Texts kNoRoomForDump = {
    "Im Ordner %s sind nur %s Bytes frei, ein Dump kann bis zu %s Bytes groß sein: er könnte nicht behalten werden. "
    "Nichts wurde empfangen; erst Platz schaffen, dann den Logger senden lassen.",
    "The folder %s has only %s bytes free, and a dump may take up to %s bytes: it could not be kept. Nothing was "
    "received; make room first, then let the logger send.",
    "Le dossier %s n'a que %s octets libres, et un dump peut occuper jusqu'à %s octets : il ne pourrait pas être "
    "conservé. Rien n'a été reçu ; faites d'abord de la place, puis laissez l'enregistreur envoyer."};

std::string OutputFailureLine(int32_t language, const std::exception& error, const JobResult& job) {
  const auto* io = dynamic_cast<const uGlobal::EInOutError*>(&error);
  if (!io || io->Path().empty() || !ByLanguage(language, kTimeoutLine)) return {};
  // Errors of the dump itself and of the job's own files are told otherwise.
  if (dynamic_cast<const EDumpCut*>(&error) || dynamic_cast<const ENoRoomForDump*>(&error) ||
      dynamic_cast<const ETableIsTheDump*>(&error)) {
    return {};
  }
  const std::string& path = io->Path();
  if (path == job.dumpFile || (!job.jobFolder.empty() && StartsWith(path, job.jobFolder))) return {};
  std::string line;
  const uGlobal::FolderCheck folder = uGlobal::CheckOutputFolder(path);
  switch (folder.problem) {
    case uGlobal::FolderProblem::kMissing:
      line = Filled(ByLanguage(language, kFolderGone), {folder.folder});
      break;
    case uGlobal::FolderProblem::kNotAFolder:
      line = Filled(ByLanguage(language, kFolderNoFolder), {folder.folder});
      break;
    case uGlobal::FolderProblem::kNotWritable:
    case uGlobal::FolderProblem::kOther:
      line = Filled(ByLanguage(language, kFolderNotWritable), {folder.folder});
      break;
    case uGlobal::FolderProblem::kNone:
      line = Filled(ByLanguage(language, kFileNotWritten), {path});
      break;
  }
  if (job.tables.empty()) {
    line = Joined(line, ByLanguage(language, kNoTableWritten));
  } else if (job.tables.size() == 1) {
    line = Joined(line, Filled(ByLanguage(language, kOneTableWritten), {job.tables.front()}));
  } else {
    line = Joined(line, Filled(ByLanguage(language, kTablesWritten),
                               {std::to_string(job.tables.size()), job.tables.front(), job.tables.back()}));
  }
  return line;
}

std::string JobErrorExplanation(int32_t language, const std::exception& error, const JobResult& job) {
  // What could not be written, what was, and where the dump and the job's files stay.
  if (const std::string output = OutputFailureLine(language, error, job); !output.empty()) {
    return Joined(output, KeptAfterErrorLine(language, job));
  }
  if (const auto* room = dynamic_cast<const ENoRoomForDump*>(&error)) {
    const char* pattern = ByLanguage(language, kNoRoomForDump);
    return pattern ? uGlobal::Filled(pattern, {room->Path(), std::to_string(room->Free()), std::to_string(kLargestDump)})
                   : std::string();
  }
  const auto* inside = dynamic_cast<const EEntryInsideHeader*>(&error);
  if (!inside || !ByLanguage(language, kTimeoutLine)) return {};
  DumpHeader header;
  header.verdict = HeaderVerdict::kEntryBelowHeader;
  header.badEntry = inside->Entry();
  header.badValue = inside->Value();
  return NoDumpLine(language, job, Reason(language, header));
}

}  // namespace uZRControl
