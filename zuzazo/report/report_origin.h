// The readout report's inputs: the dump read once with its fingerprint and description, and
// where it came from and when, as the dump archive's sidecar says.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "dump_format.h"
#include "uGlobal.h"

namespace uZRControl {

// Where a dump came from, as far as it is known: the dump archive's sidecar for an archived
// dump (OriginOfDump), else the file's path.
struct DumpOrigin {
  std::optional<std::string> receivedAt;  // local time as LocalTimeText gives it; none when unknown
  std::string zone;                       // receivedAt's offset from UTC, as UtcOffsetText gives it
  std::string source;                     // e.g. "COM3, 9600 Baud" or a file's path; may be empty
};

// The dump that a report shows.
struct ReportDump {
  Bytes bytes;         // its first bytes, at most kMaxDumpOffset + 1: no record reaches beyond
  uint64_t size = 0;   // bytes of the whole dump
  std::string sha256;  // of the whole dump, 64 hexadecimal digits
  DumpDescription description;  // its header check and records, as the split takes them

  // Reads a dump file once, to its end. A missing file raises I/O error 2, like any failing
  // read its error.
  static ReportDump FromFile(const std::string& path);
  static ReportDump FromBytes(Bytes bytes);
};

// The report's file beside the tables named after tablesName: StripExtension(tablesName) +
// ".html" ("C:\Daten\Messung.txt" gives "C:\Daten\Messung.html").
std::string ReportPathBesideTables(const std::string& tablesName);

// A moment as local time, "2024-05-14 10:02:13".
std::string LocalTimeText(std::time_t moment);

// The offset of the local time from UTC at a moment, "UTC+02:00", "UTC-03:30", "UTC+00:00".
std::string UtcOffsetText(std::time_t moment);

// The local time of a moment given in UTC as "2026-12-16T03:15:00Z" (as the archive's
// sidecars write it), as LocalTimeText gives it; nullopt for any other text.
std::optional<std::string> LocalTimeOfUtcText(const std::string& utc);

// What an archive entry's sidecar says of where its dump (dumpFile) came from: when it was
// received and the port and line speed; without a port, the file's path.
struct ArchiveSidecar;
DumpOrigin OriginOfSidecar(const ArchiveSidecar& sidecar, const std::string& dumpFile);

// Where the dump in dumpFile came from. For an entry of the dump archive, what its sidecar
// says: when it was received (stored) and the port and line speed it came over, e.g.
// "COM3, 9600 Baud". For any other file, or an archive that cannot be read, the file's
// path and no time. The archive is the one in archiveFolder ("": ArchiveFolder()). Never raises.
DumpOrigin OriginOfDump(const std::string& dumpFile, const std::string& archiveFolder = {});

}  // namespace uZRControl
