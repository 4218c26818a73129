// The job folders that earlier runs left: interrupted readouts archived, kept folders tidied.
#include "job_folders.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "dump_archive.h"
#include "job_texts.h"
#include "uGlobal.h"

namespace uZRControl {

namespace {

namespace fs = std::filesystem;
using namespace job_words;

// How old a kept job folder must be before a later run looks whether the archive holds its
// dump: the user was told it stays, and may still look into it.
constexpr auto kKeptFolderAge = std::chrono::hours(24);

// The time of a file's last change in UTC, as a sidecar says it ("2027-01-04T02:15:00Z").
std::string UtcTextOf(fs::file_time_type written) {
  using namespace std::chrono;
  const auto now = floor<seconds>(file_clock::to_sys(written));
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{now - day};
  char iso[32];
  std::snprintf(iso, sizeof iso, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                static_cast<long>(time.seconds().count()));
  return iso;
}

// The lines of a job's note.
std::vector<std::string> NoteLines(const std::string& note) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < note.size();) {
    std::size_t end = note.find('\n', start);
    if (end == std::string::npos) end = note.size();
    lines.push_back(note.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The value behind "KEY " in the note's lines; empty without one.
std::string NoteValue(const std::vector<std::string>& lines, const std::string& key) {
  for (const std::string& line : lines) {
    if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
  }
  return {};
}

bool NoteHas(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string ErrorText(const std::exception& error) {
  const auto* io = dynamic_cast<const uGlobal::EInOutError*>(&error);
  return io && !io->Path().empty() ? io->Path() + ": " + error.what() : std::string(error.what());
}

// The readout that the job folder folder (whose note is lines) holds, stored in the archive
// as interrupted; nullopt when it holds no byte. The folder goes when the archive holds them.
std::optional<InterruptedReadout> RecoverReadout(const std::string& folder, const std::vector<std::string>& lines,
                                                 const std::string& archive, int32_t keep) {
  const std::string dump = folder + uGlobal::PathSeparator() + "LUPTEMP.DAT";
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(uGlobal::PathOf(dump), ec);
  const uint64_t size = fs::is_regular_file(status) ? fs::file_size(uGlobal::PathOf(dump), ec) : 0;
  if (ec || size == 0) {
    // No byte came, or the job's copy went after the archive took it.
    const std::string archived = NoteValue(lines, kNoteArchived);
    if (!archived.empty() && !NoteHas(lines, kNoteDone)) {
      if (const std::optional<ArchiveEntry> entry = ArchivedDumpWithDigest(archive, archived)) {
        ArchiveSidecar sidecar = LoadSidecar(*entry);
        sidecar.outcome = "interrupted while converting";
        UpdateSidecar(*entry, sidecar);
        uGlobal::RemoveFolder(folder);
        return InterruptedReadout{sidecar.size, sidecar.time, entry->dumpFile, "", ""};
      }
    }
    uGlobal::RemoveFolder(folder);
    return std::nullopt;
  }
  InterruptedReadout found;
  found.size = size;
  found.time = UtcTextOf(fs::last_write_time(uGlobal::PathOf(dump), ec));
  const std::string digest = DigestOfFile(dump);
  if (const std::optional<ArchiveEntry> entry = ArchivedDumpWithDigest(archive, digest)) {
    // Killed after the archive took the dump: its sidecar tells that the job never ended,
    // unless the job had told what became of it.
    ArchiveSidecar sidecar = LoadSidecar(*entry);
    if (!NoteHas(lines, kNoteDone)) {
      sidecar.outcome = "interrupted while converting";
      UpdateSidecar(*entry, sidecar);
    }
    found.dumpFile = entry->dumpFile;
    found.time = sidecar.time.empty() ? found.time : sidecar.time;
    uGlobal::RemoveFolder(folder);
    return found;
  }
  ArchiveSidecar sidecar;
  sidecar.port = NoteValue(lines, "port");
  const std::string baud = NoteValue(lines, "baud");
  if (!baud.empty() && baud.size() < 10 && std::all_of(baud.begin(), baud.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    sidecar.baud = std::stoi(baud);
  }
  sidecar.time = found.time;
  sidecar.outcome = NoteHas(lines, kNoteReceived) ? "interrupted before its conversion" : "interrupted while receiving";
  try {
    found.dumpFile = StoreInArchive(archive, dump, sidecar, keep).dumpFile;
  } catch (const std::exception& e) {
    // The folder keeps the only copy, and the next run tries again.
    found.error = ErrorText(e);
    found.jobFolder = folder;
    return found;
  }
  uGlobal::RemoveFolder(folder);
  return found;
}

// A folder that its job kept after an error (or a folder of a version that kept no note),
// looked at once it is older than kKeptFolderAge: it goes when the archive holds its dump (read
// again), or when it holds no copy of a received dump at all (a converting job's).
void TidyKeptFolder(const std::string& folder, const std::vector<std::string>& lines, const std::string& archive) {
  const std::string dump = folder + uGlobal::PathSeparator() + "LUPTEMP.DAT";
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  const auto folderTime = fs::last_write_time(uGlobal::PathOf(folder), ec);
  if (ec || now - folderTime < kKeptFolderAge) return;
  const bool hasDump = fs::symlink_status(uGlobal::PathOf(dump), ec).type() == fs::file_type::regular;
  if (hasDump) {
    const auto dumpTime = fs::last_write_time(uGlobal::PathOf(dump), ec);
    if (ec || now - dumpTime < kKeptFolderAge) return;
    if (ArchivedDumpWithDigest(archive, DigestOfFile(dump))) uGlobal::RemoveFolder(folder);
    return;
  }
  const bool readout = !lines.empty() && lines.front() == kNoteRead;
  const std::string archived = NoteValue(lines, kNoteArchived);
  // A readout's folder without its dump: the archive took it, and must still hold it.
  if (readout && (archived.empty() || !ArchivedDumpWithDigest(archive, archived))) return;
  // A folder of an older version without a dump and without a note is left alone.
  if (lines.empty()) return;
  uGlobal::RemoveFolder(folder);
}

}  // namespace

std::vector<InterruptedReadout> TidyJobFolders(const std::string& base, const std::string& archive, int32_t keep) {
  std::vector<InterruptedReadout> found;
  try {
    RemovePartialCopies(archive);
  } catch (const std::exception&) {
    // An archive that cannot be locked keeps them for the next run.
  }
  std::error_code ec;
  std::vector<std::string> folders;
  std::vector<std::string> lockFiles;
  for (fs::directory_iterator it(uGlobal::PathOf(base), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code statError;
    const std::string name = uGlobal::Utf8Of(it->path().filename());
    if (name.rfind("job-", 0) != 0) continue;
    const fs::file_type type = it->symlink_status(statError).type();
    const std::string path = base + uGlobal::PathSeparator() + name;
    if (type == fs::file_type::directory) folders.push_back(path);
    if (type == fs::file_type::regular && name.size() > 5 && name.compare(name.size() - 5, 5, ".lock") == 0) {
      lockFiles.push_back(path);
    }
  }
  for (const std::string& folder : folders) {
    try {
      const std::string lockFile = uGlobal::JobFolderLock(folder);
      std::error_code statError;
      if (fs::symlink_status(uGlobal::PathOf(lockFile), statError).type() != fs::file_type::regular) {
        TidyKeptFolder(folder, {}, archive);
        continue;
      }
      std::unique_ptr<uGlobal::FileLock> lock = uGlobal::FileLock::TryLock(lockFile);
      if (!lock) continue;  // its job runs
      const std::vector<std::string> lines = NoteLines(lock->Read());
      if (!lines.empty() && lines.back() == uGlobal::kJobFolderKept) {
        TidyKeptFolder(folder, lines, archive);
      } else if (!lines.empty() && lines.front() == kNoteRead) {
        if (std::optional<InterruptedReadout> readout = RecoverReadout(folder, lines, archive, keep)) {
          found.push_back(std::move(*readout));
        }
      } else {
        // A converting job's, or one killed before it wrote its note: it holds no only copy.
        uGlobal::RemoveFolder(folder);
      }
      lock->Release();
      if (!fs::exists(uGlobal::PathOf(folder), statError)) uGlobal::DeleteFileAt(lockFile);
    } catch (const std::exception&) {
      // A folder or an archive that cannot be read keeps what it holds.
    }
  }
  // Lock files whose folder has gone (a run ended between the two deletions).
  for (const std::string& lockFile : lockFiles) {
    const std::string folder = lockFile.substr(0, lockFile.size() - 5);
    std::error_code statError;
    if (fs::exists(uGlobal::PathOf(folder), statError) || statError) continue;
    try {
      if (std::unique_ptr<uGlobal::FileLock> lock = uGlobal::FileLock::TryLock(lockFile)) {
        lock->Release();
        uGlobal::DeleteFileAt(lockFile);
      }
    } catch (const std::exception&) {
    }
  }
  // The oldest first, as they were received.
  std::sort(found.begin(), found.end(), [](const InterruptedReadout& a, const InterruptedReadout& b) { return a.time < b.time; });
  return found;
}

std::string InterruptedReadoutsLine(int32_t language, const std::vector<InterruptedReadout>& found) {
  if (found.empty() || uGlobal::Text(language, kFoundArchived).empty()) return {};
  std::string line;
  if (found.size() > 1) line = uGlobal::Filled(uGlobal::Text(language, kFoundSeveral), {std::to_string(found.size())});
  for (std::size_t i = 0; i < found.size(); ++i) {
    const InterruptedReadout& r = found[i];
    if (i > 0) line += ' ';
    std::string time = r.time;
    if (time.size() == 20 && time[10] == 'T') time = time.substr(0, 10) + " " + time.substr(11, 8) + " UTC";
    line += r.dumpFile.empty()
                ? uGlobal::Filled(uGlobal::Text(language, kFoundNotArchived),
                                  {std::to_string(r.size), time, r.error, r.jobFolder})
                : uGlobal::Filled(uGlobal::Text(language, kFoundArchived), {std::to_string(r.size), time, r.dumpFile});
  }
  return line;
}

}  // namespace uZRControl
