// The readout report's page: the summary, the record sections with their charts' rows and
// figures, written from the dump with the conversion's own number texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dump_split.h"
#include "report_origin.h"
#include "report_tables.h"
#include "table_settings.h"
#include "uGlobal.h"

namespace uZRControl {

struct ReportInput {
  std::string name;                 // what the page is called, e.g. the tables' name "Messung"
  ReportDump dump;
  std::string dumpFile;             // the file the dump was read from, when it was: the report
                                    // beside it (ReportPathBesideDump) is the one file of the
                                    // archive's folder that the page may go to
  DumpOrigin origin;
  std::vector<std::string> tables;  // full names of the tables (and the workbook) written from
                                    // the dump, in order
  std::vector<std::string> notOfDump;  // tables found under the name asked for that are not
                                       // this dump's (TablesOfDumpOnDisk): named as such
  std::vector<TableOfOtherSettings> otherSettings;  // this dump's, but written with other settings
  std::vector<RecordResult> records;  // each record's table (or none), as the job that wrote
                                      // the tables tells it; a record not named has none
  TableSettings settings;
  int32_t language = 1;             // 1 German, 2 English, 3 French; any other value: German
  std::string archiveFolder;        // the archive no output goes over; "": the user's (ArchiveFolder())
  std::string jobFolders;           // where the job folders are, none of whose files an output
                                    // goes over either; "": the user's (ScratchFolder())
};

// The whole page (UTF-8). It requests nothing from any other place: styles, script and the
// rows of every record are inside it.
std::string ReportHtml(const ReportInput& input);

// Writes the page to path, whole or not at all: under a name of its own beside path first,
// created exclusively, then renamed over an older file of that name. File errors pass on as
// EInOutError naming path, and the half-written file is removed. The caller sees to it that
// the dump is never the target. A file of the archive (but the report beside input.dumpFile)
// or of a job folder is never one either: EArchiveTarget. name: whether the user named path (a device or a FIFO of
// theirs is then written through), or the program made it (only a regular file is written).
void WriteReport(const ReportInput& input, const std::string& path,
                 uGlobal::OutputName name = uGlobal::OutputName::kGiven);

// Raises EArchiveTarget naming path when it is a file of the archive in archiveFolder (but
// ownPage) or of a job folder in jobFolders; "" each: the user's. A folder that cannot be had
// holds nothing that could be written over.
void RefuseReportTarget(const std::string& path, const std::string& archiveFolder, const std::string& jobFolders,
                        const std::string& ownPage = {});

}  // namespace uZRControl
