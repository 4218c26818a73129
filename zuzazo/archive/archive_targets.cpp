// Where no output of ours may go: the files of the archive and of the job folders.
#include <cctype>
#include <filesystem>
#include <system_error>

#include "dump_archive.h"
#include "uGlobal.h"

namespace uZRControl {

namespace {

namespace fs = std::filesystem;

const uGlobal::Texts kArchiveTarget = {
    "%s wäre eine Datei des Archivs oder eines Auftragsordners; nichts wurde geschrieben, ein anderer Name hilft.",
    "%s would be a file of the archive or of a job folder; nothing was written, another name will do.",
    "%s serait un fichier de l'archive ou d'un dossier de tâche ; rien n'a été écrit, un autre nom convient."};

bool Same(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// Compared as a file system that ignores the case of letters would (Windows), so that another
// spelling of a name is no way past.
bool NameIs(const fs::path& name, const std::string& wanted) {
  const std::string text = uGlobal::Utf8Of(name);
  if (text.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(wanted[i]))) {
      return false;
    }
  }
  return true;
}

bool NameEndsWith(const fs::path& name, const std::string& ending) {
  const std::string text = uGlobal::Utf8Of(name);
  return text.size() > ending.size() && NameIs(uGlobal::PathOf(text.substr(text.size() - ending.size())), ending);
}

bool NameStartsWith(const fs::path& name, const std::string& start) {
  const std::string text = uGlobal::Utf8Of(name);
  return text.size() > start.size() && NameIs(uGlobal::PathOf(text.substr(0, start.size())), start);
}

// The file that writing path lands in: its folder with every link and ".." resolved, and its
// name.
fs::path Resolved(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return path;
  const fs::path folder = fs::weakly_canonical(absolute.parent_path(), ec);
  return ec ? absolute : folder / absolute.filename();
}

// True when file (resolved) is page, spelled in any way.
bool IsPage(const fs::path& file, const fs::path& page) {
  if (page.empty()) return false;
  const fs::path resolved = Resolved(page);
  return Same(file.parent_path(), resolved.parent_path()) && NameIs(file.filename(), uGlobal::Utf8Of(resolved.filename()));
}

bool Guarded(const fs::path& file, const fs::path& archive, const fs::path& scratch, const fs::path& ownPage) {
  const fs::path folder = file.parent_path();
  const fs::path name = file.filename();
  if (!scratch.empty() && Same(folder, scratch) && (NameIs(name, "LUPTEMP.DAT") || NameIs(name, "LUPTEMP2.DAT"))) {
    return true;
  }
  for (fs::path at = folder;; at = at.parent_path()) {
    // A report beside its dump and the overview are the archive's own pages, each written only
    // by what writes that page: no report goes over another entry's, or over the overview.
    if (!archive.empty() && Same(at, archive) && !(at == folder && IsPage(file, ownPage))) return true;
    if (!scratch.empty() && NameStartsWith(at.filename(), "job-") && Same(at.parent_path(), scratch)) return true;
    if (at == at.parent_path() || at.parent_path().empty()) break;
  }
  return false;
}

}  // namespace

bool IsArchiveOrJobFile(const std::string& path, const std::string& archiveFolder, const std::string& scratchFolder,
                        const std::string& ownPage) {
  const fs::path archive = archiveFolder.empty() ? fs::path() : uGlobal::PathOf(archiveFolder);
  const fs::path scratch = scratchFolder.empty() ? fs::path() : uGlobal::PathOf(scratchFolder);
  const fs::path page = ownPage.empty() ? fs::path() : uGlobal::PathOf(ownPage);
  const fs::path given = uGlobal::PathOf(path);
  if (Guarded(Resolved(given), archive, scratch, page)) return true;
  // A link named path, or the file it leads to, may lie elsewhere than its name says.
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(given, ec))) {
    const fs::path behind = fs::weakly_canonical(fs::absolute(given, ec), ec);
    if (!ec && Guarded(behind, archive, scratch, page)) return true;
  }
  // A second name of an archived dump or of a job's file (a hard link) is the same file.
  // Only a file of more than one name can be one (0: the system cannot tell).
  const uint32_t names = uGlobal::NameCount(path);
  if (!archive.empty() && fs::exists(given, ec) && names != 1) {
    for (fs::directory_iterator it(archive, ec), end; !ec && it != end; it.increment(ec)) {
      if (!NameEndsWith(it->path().filename(), ".html") && Same(it->path(), given)) return true;
    }
  }
  return false;
}

void RefuseArchiveTarget(const std::string& path, const std::string& archiveFolder, const std::string& ownPage) {
  std::string archive = archiveFolder;
  std::string scratch;
  // Folders that cannot be made hold nothing that could be written over.
  try {
    if (archive.empty()) archive = ArchiveFolder();
  } catch (const uGlobal::Error&) {
  }
  try {
    scratch = uGlobal::ScratchFolder();
  } catch (const uGlobal::Error&) {
  }
  if (IsArchiveOrJobFile(path, archive, scratch, ownPage)) throw EArchiveTarget(path);
}

std::string ArchiveTargetLine(int32_t language, const std::string& output) {
  const char* pattern = uGlobal::ByLanguage(language, kArchiveTarget);
  return pattern ? uGlobal::Filled(pattern, {output}) : std::string();
}

}  // namespace uZRControl
