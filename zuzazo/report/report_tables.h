// Which tables found under a name belong to the dump that a report shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dump_split.h"
#include "report_origin.h"
#include "table_settings.h"
#include "uGlobal.h"

namespace uZRControl {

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
};
TablesOfDump TablesOfDumpOnDisk(const ReportDump& dump, const std::string& tablesName, const TableSettings& settings,
                                int32_t language);

}  // namespace uZRControl
