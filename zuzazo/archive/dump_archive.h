// The archive of received dumps: every dump a reception stored, with a sidecar that tells
// where it came from and what became of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "errors.h"

namespace uZRControl {

// One dump in the archive: NAME.dat and its sidecar NAME.json, side by side in ArchiveFolder(),
// and its report NAME.html when one was written. Names begin with the time of storing (UTC,
// "20261216-031500"); the order of the archive is the order of receipt (the sidecar's
// sequence), whatever the clock said.
struct ArchiveEntry {
  std::string name;         // e.g. "20261216-031500-COM3"
  std::string dumpFile;     // full path of the dump
  std::string sidecarFile;  // full path of its sidecar
};

// What the sidecar of an entry says (JSON, UTF-8).
struct ArchiveSidecar {
  std::string time;         // when the dump was received, "2026-12-16T03:15:00Z"
  std::string port;         // the port it came from
  int32_t baud = 0;         // the line speed
  uint64_t size = 0;        // bytes of the dump
  std::string sha256;       // the dump's digest, 64 hexadecimal digits
  std::string verdict;      // the header check's verdict, as VerdictText says it; "" before it ran
  std::string outcome;      // how the readout ended: "converted", "not accepted", "error: TEXT", ...
  std::vector<std::string> tables;                               // the tables written from it
  // Each record's first and last row in ISO 8601 ("2024-05-14T08:00"), one entry per record in
  // order, "" where its start is not known; empty before a conversion.
  std::vector<std::string> recordStarts;
  std::vector<std::string> recordEnds;
  std::vector<std::pair<std::string, std::string>> settings;     // "SUBKEY/NAME" and value, as used
  uint64_t sequence = 0;    // the entry's place in the order of receipt: 1 for the first dump
                            // the archive took, one more for each after it; 0 for an entry
                            // stored before the archive counted (older than all that count)
};

// An entry just stored, with the sidecar as it was written beside its dump.
struct StoredEntry : ArchiveEntry {
  ArchiveSidecar sidecar;
};

// The archive folder, made (mode 0700 on POSIX) when missing: on POSIX
// $XDG_DATA_HOME/vazorevuviz/archive, else ~/.local/share/vazorevuviz/archive; on Windows
// "Vazorevuviz OV\Archiv" in the user's local application data folder. SetArchiveFolder
// (tests, tools) replaces it for the run.
std::string ArchiveFolder();
void SetArchiveFolder(const std::string& folder);

// The entries of the archive in folder (ArchiveFolder() for the user's), newest first: in the
// order of receipt (sequence), then the entries that carry none by the time in their names. A
// dump without its sidecar is listed too, among the latter.
std::vector<ArchiveEntry> ListArchive(const std::string& folder);

// The entry of the archive in folder of that name (as ListArchive gives it, with or without
// ".dat"), or of that number: the number that the last list of folder shown (RememberListed)
// gave it, so that a number stays with its entry while other runs store and remove dumps;
// without such a list, in ListArchive's order counted from 1. nullopt when there is none, also
// when the entry listed under the number has gone since.
std::optional<ArchiveEntry> FindArchiveEntry(const std::string& folder, const std::string& nameOrNumber);

// Notes in folder the numbers that a list of its entries shown to the user gives them (1 for
// entries[0], ...), for FindArchiveEntry. Failure to note them is no error: numbers then count
// as ListArchive's.
void RememberListed(const std::string& folder, const std::vector<ArchiveEntry>& entries);

// The sidecar of an entry; an entry without one (or a sidecar that cannot be read) gives the
// size of its dump and otherwise empty fields.
ArchiveSidecar LoadSidecar(const ArchiveEntry& entry);

// The sidecar as JSON text.
std::string SidecarJson(const ArchiveSidecar& sidecar);

// Copies dumpFile into the archive in folder as a new entry named after the time and port, with its
// sidecar (size, SHA-256 and sequence filled in here; the time too, unless sidecar.time gives
// when the dump was received, which then names the entry as well). The copy is put on the disk and then takes
// the first free name of its second and port ("-2", "-3" ... behind a taken one) without ever
// replacing a file, so runs at once each get an entry of their own whatever their ports are
// called. Afterwards the oldest entries beyond keep go; keep 0 or less keeps all. Runs that
// change the archive take turns (a lock file in the folder). The folder and those above it are
// made (mode 0700 on POSIX) when missing. Errors raise EInOutError and remove what was begun.
// Returns the entry with the sidecar written, so that no caller reads it back. onPiece, when
// given, is called after each piece of the copy with the bytes copied so far.
StoredEntry StoreInArchive(const std::string& folder, const std::string& dumpFile, ArchiveSidecar sidecar,
                           int32_t keep, const std::function<void(uint64_t)>& onPiece = nullptr);

// Writes the sidecar of an entry anew (under a new name, then renamed over the older one).
// An entry whose dump has gone meanwhile (another run's cap removed it) gets none.
void UpdateSidecar(const ArchiveEntry& entry, const ArchiveSidecar& sidecar);

// Deletes the entry's files: its sidecar, its report and its dump; false when something stayed.
bool RemoveFromArchive(const ArchiveEntry& entry);

// The entry of the archive in folder whose dump holds the bytes of that SHA-256 digest (64
// hexadecimal digits): its sidecar names the digest, and its dump, read again, has it. nullopt
// when none has; a sidecar's word alone never counts.
std::optional<ArchiveEntry> ArchivedDumpWithDigest(const std::string& folder, const std::string& sha256);

// The digest of a file's bytes, 64 hexadecimal digits; empty when it cannot be read.
std::string DigestOfFile(const std::string& path);

// Deletes the partial copies (NAME.dat.~...) that a run killed while it stored a dump left in
// the archive in folder; returns how many went. A run that stores a dump holds the archive's
// lock while its copy is partial, so that none of another run's is touched.
int RemovePartialCopies(const std::string& folder);

// An output of ours (a table, a workbook, a report, the overview) whose file would be a file of
// the archive or of a job folder: I/O error 5 naming that output, before anything is written.
class EArchiveTarget : public uGlobal::EInOutError {
 public:
  explicit EArchiveTarget(const std::string& output) : EInOutError(kAccessDenied, output) {}
};

// True when writing path would write over a file of the archive in archiveFolder or any file of
// a job folder in scratchFolder (or the scratch dump and text beside them), whatever names it:
// a link to it or a link on the way, "..", another spelling of a folder. A missing archive or
// scratch folder holds nothing to guard. ownPage: the one page of the archive's folder that the
// caller writes, its own: an entry's report beside that entry's dump, or the overview; "" for
// none. Every other name in the archive's folder is refused, another entry's report as well.
bool IsArchiveOrJobFile(const std::string& path, const std::string& archiveFolder, const std::string& scratchFolder,
                        const std::string& ownPage = {});

// IsArchiveOrJobFile for many paths (a job's table names) against one archive and scratch
// folder: what a folder is (the scratch folder, the archive, inside it or a job folder) is
// looked up once for all the names in it, and a name that is not there costs one look.
class ArchiveTargetGuard {
 public:
  ArchiveTargetGuard(const std::string& archiveFolder, const std::string& scratchFolder,
                     const std::string& ownPage = {});
  ~ArchiveTargetGuard();
  ArchiveTargetGuard(const ArchiveTargetGuard&) = delete;
  ArchiveTargetGuard& operator=(const ArchiveTargetGuard&) = delete;
  bool Holds(const std::string& path);

 private:
  struct Folders;
  std::unique_ptr<Folders> folders_;
};

// Raises EArchiveTarget naming path when IsArchiveOrJobFile, for the archive archiveFolder, the
// folder of the job folders scratchFolder (each as given: "" guards nothing), and the caller's
// own page.
void RefuseArchiveTarget(const std::string& path, const std::string& archiveFolder, const std::string& scratchFolder,
                         const std::string& ownPage = {});

// What the front ends say of EArchiveTarget, in language (1 German, 2 English, 3 French; empty
// for any other): that the output named would be a file of the archive or of a job folder,
// that nothing was written, and that another name will do.
std::string ArchiveTargetLine(int32_t language, const std::string& output);

}  // namespace uZRControl
