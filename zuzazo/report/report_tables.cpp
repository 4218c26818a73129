// Which tables found under a name belong to the dump that a report shows: those that an archive
// sidecar of the dump lists, and those that are what its records convert to.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "dump_archive.h"
#include "file_names.h"
#include "record_conversion.h"
#include "report_tables.h"

namespace uZRControl {

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(uGlobal::PathOf(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether path is one of the files named in listed (the same file, by whatever name).
bool Listed(const std::string& path, const std::vector<std::string>& listed) {
  for (const std::string& other : listed) {
    std::error_code ec;
    if (other == path || std::filesystem::equivalent(uGlobal::PathOf(other), uGlobal::PathOf(path), ec)) return true;
  }
  return false;
}

// The tables and workbooks that the archive's sidecars of this dump (by its SHA-256) list.
std::vector<std::string> TablesInSidecars(const std::string& sha256) {
  std::vector<std::string> tables;
  try {
    for (const ArchiveEntry& entry : ListArchive()) {
      const ArchiveSidecar sidecar = LoadSidecar(entry);
      if (sidecar.sha256 == sha256) tables.insert(tables.end(), sidecar.tables.begin(), sidecar.tables.end());
    }
  } catch (const std::exception&) {
    // An archive that cannot be read ties nothing; the tables' own bytes may still.
  }
  return tables;
}

}  // namespace

TablesOfDump TablesOfDumpOnDisk(const ReportDump& dump, const std::string& tablesName, const TableSettings& settings,
                                int32_t language) {
  TablesOfDump found;
  const std::vector<std::string> inSidecars = TablesInSidecars(dump.sha256);
  std::optional<uGlobal::JobFolder> folder;
  for (const RecordDescription& described : dump.description.records) {
    RecordResult& record = found.records.emplace_back();
    record.number = described.number;
    record.kind = described.kind;
    // The record that the dump ends inside has the table of its whole rows, if any.
    const std::string table =
        described.cut ? CutTableFileName(tablesName, described.number, settings.filterIndex)
                      : TableFileName(RecordFileName(tablesName, described.number), settings.filterIndex);
    const std::size_t converted =
        described.cut ? WholeRowsSize(dump.bytes.data() + described.start, described.size) : described.size;
    if (table.empty() || !uGlobal::FileExists(table)) {
      record.whyNoTable = "no table of it on disk";
      continue;
    }
    bool belongs = Listed(table, inSidecars);
    if (!belongs && converted > 0) {
      // What this record converts to with the run's settings, in a folder of the run's own.
      try {
        if (!folder) folder.emplace();
        const std::string stem = folder->File(RecordNumberText(described.number));
        const RecordTarget target{stem, settings, language, folder->File("LUPTEMP2.DAT")};
        const std::string made = ConvertRecordBytes(stem, dump.bytes.data() + described.start, converted, target);
        belongs = !made.empty() && FileBytes(made) == FileBytes(table);
      } catch (const std::exception&) {
        // A record whose conversion fails ends its table early; no whole table is it.
      }
    }
    if (belongs) {
      (described.cut ? record.cutTable : record.table) = table;
      found.tables.push_back(table);
    } else {
      record.whyNoTable = "the table on disk is not this dump's";
      found.notOfDump.push_back(table);
    }
  }
  if (folder) folder->Remove();
  const std::string workbook = WorkbookPathBesideTables(tablesName);
  if (settings.filterIndex == kWorkbookFilterIndex && uGlobal::FileExists(workbook)) {
    (Listed(workbook, inSidecars) ? found.tables : found.notOfDump).push_back(workbook);
  }
  return found;
}

}  // namespace uZRControl
