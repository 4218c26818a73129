// Where no output of ours may go: the files of the archive and of the job folders.
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "archive_texts.h"
#include "dump_archive.h"
#include "uGlobal.h"

namespace uZRControl {

namespace {

namespace fs = std::filesystem;
using archive_words::kArchiveTarget;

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

// What a folder is to the guard; the same for every name in it.
struct FolderPlace {
  bool scratch = false;       // the scratch folder itself: its dump and text are guarded
  bool archive = false;       // the archive itself: all but the caller's own page
  bool pageHere = false;      // the folder of the caller's own page
  bool insideGuarded = false;  // below the archive, or in a job folder: every name
};

}  // namespace

struct ArchiveTargetGuard::Folders {
  fs::path archive;
  fs::path scratch;
  fs::path page;  // the caller's own page, resolved; empty for none
  std::map<fs::path, fs::path> resolvedFolders;  // a written file's folder, links and ".." resolved
  std::map<fs::path, FolderPlace> places;

  // The file that writing path lands in: its folder with every link and ".." resolved, and its
  // name.
  fs::path Resolved(const fs::path& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return path;
    const fs::path parent = absolute.parent_path();
    auto known = resolvedFolders.find(parent);
    if (known == resolvedFolders.end()) {
      const fs::path folder = fs::weakly_canonical(parent, ec);
      known = resolvedFolders.emplace(parent, ec ? fs::path() : folder).first;
    }
    return known->second.empty() ? absolute : known->second / absolute.filename();
  }

  const FolderPlace& PlaceOf(const fs::path& folder) {
    auto known = places.find(folder);
    if (known != places.end()) return known->second;
    FolderPlace place;
    place.scratch = !scratch.empty() && Same(folder, scratch);
    place.pageHere = !page.empty() && Same(folder, page.parent_path());
    for (fs::path at = folder;; at = at.parent_path()) {
      if (!archive.empty() && Same(at, archive)) (at == folder ? place.archive : place.insideGuarded) = true;
      if (!scratch.empty() && NameStartsWith(at.filename(), "job-") && Same(at.parent_path(), scratch)) {
        place.insideGuarded = true;
      }
      if (at == at.parent_path() || at.parent_path().empty()) break;
    }
    return places.emplace(folder, place).first->second;
  }

  bool Guarded(const fs::path& file) {
    const FolderPlace& place = PlaceOf(file.parent_path());
    const fs::path name = file.filename();
    // A report beside its dump and the overview are the archive's own pages, each written only
    // by what writes that page: no report goes over another entry's, or over the overview.
    const bool ownPage = place.pageHere && NameIs(name, uGlobal::Utf8Of(page.filename()));
    return place.insideGuarded || (place.archive && !ownPage) ||
           (place.scratch && (NameIs(name, "LUPTEMP.DAT") || NameIs(name, "LUPTEMP2.DAT")));
  }
};

ArchiveTargetGuard::ArchiveTargetGuard(const std::string& archiveFolder, const std::string& scratchFolder,
                                       const std::string& ownPage)
    : folders_(std::make_unique<Folders>()) {
  if (!archiveFolder.empty()) folders_->archive = uGlobal::PathOf(archiveFolder);
  if (!scratchFolder.empty()) folders_->scratch = uGlobal::PathOf(scratchFolder);
  if (!ownPage.empty()) folders_->page = folders_->Resolved(uGlobal::PathOf(ownPage));
}

ArchiveTargetGuard::~ArchiveTargetGuard() = default;

bool ArchiveTargetGuard::Holds(const std::string& path) {
  const fs::path given = uGlobal::PathOf(path);
  if (folders_->Guarded(folders_->Resolved(given))) return true;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(given, ec);
  // Nothing of that name: nothing behind it, and no second name of anything.
  if (ec || status.type() == fs::file_type::not_found) return false;
  // A link named path, or the file it leads to, may lie elsewhere than its name says.
  if (fs::is_symlink(status)) {
    const fs::path behind = fs::weakly_canonical(fs::absolute(given, ec), ec);
    if (!ec && folders_->Guarded(behind)) return true;
  }
  // A second name of an archived dump or of a job's file (a hard link) is the same file.
  // Only a file of more than one name can be one (0: the system cannot tell).
  const fs::path& archive = folders_->archive;
  if (!archive.empty() && fs::exists(given, ec) && uGlobal::NameCount(path) != 1) {
    for (fs::directory_iterator it(archive, ec), end; !ec && it != end; it.increment(ec)) {
      if (!NameEndsWith(it->path().filename(), ".html") && Same(it->path(), given)) return true;
    }
  }
  return false;
}

bool IsArchiveOrJobFile(const std::string& path, const std::string& archiveFolder, const std::string& scratchFolder,
                        const std::string& ownPage) {
  return ArchiveTargetGuard(archiveFolder, scratchFolder, ownPage).Holds(path);
}

void RefuseArchiveTarget(const std::string& path, const std::string& archiveFolder, const std::string& scratchFolder,
                         const std::string& ownPage) {
  if (IsArchiveOrJobFile(path, archiveFolder, scratchFolder, ownPage)) throw EArchiveTarget(path);
}

std::string ArchiveTargetLine(int32_t language, const std::string& output) {
  const std::string pattern = uGlobal::Text(language, kArchiveTarget);
  return pattern.empty() ? std::string() : uGlobal::Filled(pattern, {output});
}

}  // namespace uZRControl
