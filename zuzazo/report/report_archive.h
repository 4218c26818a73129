// The archive's overview: one page that lists every dump of the archive, with its figures and a
// link to each one's report beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dump_format.h"
#include "report_origin.h"
#include "table_settings.h"
#include "uGlobal.h"

namespace uZRControl {

// What the overview says of one archived dump.
struct ArchiveLine {
  std::string name;          // the entry's name, e.g. "20261216-031500-COM3"
  DumpOrigin origin;         // when (local time and zone) and over which port it came
  uint64_t size = 0;         // bytes of the dump
  HeaderVerdict verdict = HeaderVerdict::kNoFile;
  std::size_t records = 0;
  uint64_t rows = 0;         // of all its device and diagnosis records
  uint32_t lastDay = 0;      // the last day its longest record reaches (the first is day 1); 0 without rows
  std::vector<std::string> tables;  // the tables and workbooks written from it that are still there, as its
                                    // sidecar lists them (and its report)
  std::vector<std::string> headings;  // its records' headings, each once, in record order
  std::string report;        // its report beside the dump (ReportPathBesideDump); "" when there is none
};

// The report of an archived dump, beside it: the entry's dump file less ".dat" + ".html".
std::string ReportPathBesideDump(const std::string& dumpFile);

// Every entry of the archive, newest first. With writeReports each entry's report is written
// beside its dump first (with these settings and language, the tables its sidecar lists that
// exist); else only reports written before are named. A dump that cannot be read is listed
// with what its sidecar says. File errors of a report pass on as EInOutError.
std::vector<ArchiveLine> ReadArchiveLines(bool writeReports, const TableSettings& settings, int32_t language);

// Which reports ReadArchiveLines writes beside the dumps before it lists them.
enum class ArchiveReports {
  kNone,     // none: only reports written before are named
  kMissing,  // those of the dumps that have none beside them yet (the window's overview)
  kAll,      // every one, anew
};
// The archive is the one in archiveFolder ("": ArchiveFolder()); no report goes over a file of
// a job folder in jobFolders ("": ScratchFolder()).
std::vector<ArchiveLine> ReadArchiveLines(ArchiveReports write, const TableSettings& settings, int32_t language,
                                          const std::string& archiveFolder = {}, const std::string& jobFolders = {});

// The overview's file when no other is asked for: "archive.html" in the archive's folder
// (archiveFolder; "": ArchiveFolder()).
std::string ArchiveOverviewPath(const std::string& archiveFolder = {});

// Reads the lines of the archive in archiveFolder ("": ArchiveFolder()), writing reports as
// write says, and writes the overview page to path whole or not at all, its links relative to
// path's folder. File errors pass on as EInOutError; a path that is a file of the archive (but
// a report's) or of a job folder in jobFolders ("": ScratchFolder()) raises EArchiveTarget
// before anything is written. path is the user's (OutputName::kGiven).
void WriteArchiveOverview(const std::string& path, ArchiveReports write, const TableSettings& settings,
                          int32_t language, const std::string& archiveFolder = {}, const std::string& jobFolders = {});

// The overview page (UTF-8), self-contained like a report, for a page that lies in folder:
// the links to reports in that folder are relative, the others file URLs. Its table sorts by
// any column.
std::string ArchiveOverviewHtml(const std::vector<ArchiveLine>& lines, const std::string& folder, int32_t language);

}  // namespace uZRControl
