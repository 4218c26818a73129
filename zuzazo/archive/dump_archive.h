// The archive of received dumps: every dump a reception stored, with a sidecar that tells
// where it came from and what became of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace uZRControl {

// One dump in the archive: NAME.dat and its sidecar NAME.json, side by side in ArchiveFolder().
// Names begin with the time of storing (UTC, "20261216-031500") and sort oldest first.
struct ArchiveEntry {
  std::string name;         // e.g. "20261216-031500-COM3"
  std::string dumpFile;     // full path of the dump
  std::string sidecarFile;  // full path of its sidecar
};

// What the sidecar of an entry says (JSON, UTF-8).
struct ArchiveSidecar {
  std::string time;         // when the dump was stored, "2026-12-16T03:15:00Z"
  std::string port;         // the port it came from
  int32_t baud = 0;         // the line speed
  uint64_t size = 0;        // bytes of the dump
  std::string sha256;       // the dump's digest, 64 hexadecimal digits
  std::string verdict;      // the header check's verdict, as VerdictText says it; "" before it ran
  std::string outcome;      // how the readout ended: "converted", "not accepted", "error: TEXT", ...
  std::vector<std::string> tables;                               // the tables written from it
  std::vector<std::pair<std::string, std::string>> settings;     // "SUBKEY/NAME" and value, as used
};

// The archive folder, made (mode 0700 on POSIX) when missing: on POSIX
// $XDG_DATA_HOME/vazorevuviz/archive, else ~/.local/share/vazorevuviz/archive; on Windows
// "Vazorevuviz OV\Archiv" in the user's local application data folder. SetArchiveFolder
// (tests, tools) replaces it for the run.
std::string ArchiveFolder();
void SetArchiveFolder(const std::string& folder);

// The entries, newest first. A dump without its sidecar is listed too.
std::vector<ArchiveEntry> ListArchive();
// The same for the archive in folder.
std::vector<ArchiveEntry> ListArchive(const std::string& folder);

// The entry of that name (as ListArchive gives it, with or without ".dat"), or of that number:
// the number that the last list shown (RememberListed) gave it, so that a number stays with its
// entry while other runs store and remove dumps; without such a list, in ListArchive's order
// counted from 1. nullopt when there is none, also when the entry listed under the number has
// gone since.
std::optional<ArchiveEntry> FindArchiveEntry(const std::string& nameOrNumber);

// Notes the numbers that a list shown to the user gives the entries (1 for entries[0], ...),
// for FindArchiveEntry. Failure to note them is no error: numbers then count as ListArchive's.
void RememberListed(const std::vector<ArchiveEntry>& entries);

// The sidecar of an entry; an entry without one (or a sidecar that cannot be read) gives the
// size of its dump and otherwise empty fields.
ArchiveSidecar LoadSidecar(const ArchiveEntry& entry);

// The sidecar as JSON text.
std::string SidecarJson(const ArchiveSidecar& sidecar);

// Copies dumpFile into the archive as a new entry named after the time and port, with its
// sidecar (time, size and SHA-256 filled in here). The copy is put on the disk and then takes
// the first free name of its second and port ("-2", "-3" ... behind a taken one) without ever
// replacing a file, so runs at once each get an entry of their own whatever their ports are
// called. Afterwards the oldest entries beyond keep go; keep 0 or less keeps all. Runs that
// change the archive take turns (a lock file in the folder). The folder and those above it are
// made (mode 0700 on POSIX) when missing. Errors raise EInOutError and remove what was begun.
ArchiveEntry StoreInArchive(const std::string& dumpFile, ArchiveSidecar sidecar, int32_t keep);
// The same into the archive in folder.
ArchiveEntry StoreInArchive(const std::string& folder, const std::string& dumpFile, ArchiveSidecar sidecar,
                            int32_t keep);

// Writes the sidecar of an entry anew (under a new name, then renamed over the older one).
// An entry whose dump has gone meanwhile (another run's cap removed it) gets none.
void UpdateSidecar(const ArchiveEntry& entry, const ArchiveSidecar& sidecar);

// Deletes the entry's sidecar and dump; false when something stayed.
bool RemoveFromArchive(const ArchiveEntry& entry);

}  // namespace uZRControl
