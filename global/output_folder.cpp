// The check of a job's output folder, made before a readout waits for the logger: a missing or
// closed folder is told at once, not after a transfer of half an hour.
#include "output_folder.h"

#include <filesystem>
#include <system_error>

#include "errors.h"
#include "files.h"
#include "text.h"

namespace uGlobal {

namespace {

constexpr Texts kMissing{
    "Der Ordner %s existiert nicht: legen Sie ihn an oder wählen Sie einen anderen, bevor Sie auslesen.",
    "The folder %s does not exist: create it or choose another before the readout.",
    "Le dossier %s n'existe pas : créez-le ou choisissez-en un autre avant la lecture."};
// The same for a conversion or a report, which waits for nothing.
constexpr Texts kMissingNoReadout{
    "Der Ordner %s existiert nicht: legen Sie ihn an oder wählen Sie einen anderen; nichts wurde geschrieben.",
    "The folder %s does not exist: create it or choose another; nothing was written.",
    "Le dossier %s n'existe pas : créez-le ou choisissez-en un autre ; rien n'a été écrit."};
constexpr Texts kNotAFolder{"%s ist kein Ordner: wählen Sie einen Ordner für die Tabellen.",
                            "%s is no folder: choose a folder for the tables.",
                            "%s n'est pas un dossier : choisissez un dossier pour les tableaux."};
constexpr Texts kNotWritable{
    "In den Ordner %s lässt sich nicht schreiben: wählen Sie einen anderen, oder lassen Sie sich das "
    "Schreibrecht geben.",
    "The folder %s cannot be written: choose another, or get the right to write there.",
    "Impossible d'écrire dans le dossier %s : choisissez-en un autre, ou obtenez le droit d'y écrire."};
constexpr Texts kOther{"In den Ordner %s lässt sich nicht schreiben: Systemfehler %s.",
                       "The folder %s cannot be written: system error %s.",
                       "Impossible d'écrire dans le dossier %s : erreur système %s."};

}  // namespace

FolderCheck CheckOutputFolder(const std::string& fileName) {
  FolderCheck check;
  const std::string part = FolderPart(fileName);
  check.folder = part.empty() ? std::string(".") : part;
  // Without its last separator: "file/" would read as missing, not as no folder.
  std::string look = check.folder;
  while (look.size() > 1 && (look.back() == '/' || look.back() == PathSeparator()) && look[look.size() - 2] != ':') {
    look.pop_back();
  }
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(PathOf(look), ec);
  if (!std::filesystem::exists(status)) {
    check.problem = FolderProblem::kMissing;
    return check;
  }
  if (!std::filesystem::is_directory(status)) {
    check.problem = FolderProblem::kNotAFolder;
    return check;
  }
  // A folder of a name that nothing else takes, made and removed again: the one test that
  // the file system itself answers, as it will for the tables.
  std::string probe = check.folder;
  if (probe.back() != '/' && probe.back() != PathSeparator()) probe += PathSeparator();
  probe += UniqueName(".zuzazo-check-");
  int osError = 0;
  if (MakeFolderExclusive(probe, &osError)) {
    RemoveFolder(probe);
    return check;
  }
  check.osError = osError;
  check.problem = InOutCodeFromOs(osError) == EInOutError::kAccessDenied ? FolderProblem::kNotWritable
                                                                         : FolderProblem::kOther;
  return check;
}

std::string FolderProblemText(int32_t language, const FolderCheck& check, bool beforeReadout) {
  const Texts* texts = nullptr;
  switch (check.problem) {
    case FolderProblem::kNone: return {};
    case FolderProblem::kMissing: texts = beforeReadout ? &kMissing : &kMissingNoReadout; break;
    case FolderProblem::kNotAFolder: texts = &kNotAFolder; break;
    case FolderProblem::kNotWritable: texts = &kNotWritable; break;
    case FolderProblem::kOther: texts = &kOther; break;
  }
  // German for a language without texts.
  return Filled(Text(LanguageOr(language, 1), *texts), {check.folder, std::to_string(check.osError)});
}

}  // namespace uGlobal
