// Which tables found under a name belong to the dump that a report shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dump_split.h"
#include "report_origin.h"
#include "table_settings.h"
#include "uGlobal.h"

namespace uZRControl {

// A table of the dump found on disk that was written with other settings than the run's: the
// same heading, labels and digits, other separators, decimal character or decimal places.
struct TableOfOtherSettings {
  std::string table;
  std::optional<std::string> separator;    // the table's separator (UTF-8), when it differs
  std::optional<std::string> decimalChar;  // the table's decimal character, when it differs
  bool decimals = false;                   // its numbers have other decimal places
};

// The tables (TXT or CSV by settings.filterIndex) and the workbook (filter index 3) that a job
// under tablesName would write of dump, as they lie on disk, split by whether they are this
// dump's: a table or workbook is when a sidecar of the archive for a dump of the same SHA-256
// lists it (the job that wrote it said so), and a table is too when its bytes are what its
// record converts to with settings and language (converted in a folder of its own, removed
// after). Only the names of the dump's own records are looked at.
struct TablesOfDump {
  std::vector<RecordResult> records;   // each record, with its table when that is this dump's
  std::vector<std::string> tables;     // this dump's tables and workbook, in record order
  std::vector<std::string> notOfDump;  // found under those names, but not this dump's
  std::vector<TableOfOtherSettings> otherSettings;  // this dump's, written with other settings
};
// The sidecars are those of the archive in archiveFolder ("": ArchiveFolder()); the folder of
// the conversion is made in jobFolders ("": ScratchFolder()).
TablesOfDump TablesOfDumpOnDisk(const ReportDump& dump, const std::string& tablesName, const TableSettings& settings,
                                int32_t language, const std::string& archiveFolder = {},
                                const std::string& jobFolders = {});

}  // namespace uZRControl
