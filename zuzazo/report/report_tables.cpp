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

// The tables and workbooks that the sidecars of this dump (by its SHA-256) in the archive in
// archiveFolder ("": ArchiveFolder()) list.
std::vector<std::string> TablesInSidecars(const std::string& sha256, const std::string& archiveFolder) {
  std::vector<std::string> tables;
  try {
    for (const ArchiveEntry& entry : ListArchive(archiveFolder.empty() ? ArchiveFolder() : archiveFolder)) {
      const ArchiveSidecar sidecar = LoadSidecar(entry);
      if (sidecar.sha256 == sha256) tables.insert(tables.end(), sidecar.tables.begin(), sidecar.tables.end());
    }
  } catch (const std::exception&) {
    // An archive that cannot be read ties nothing; the tables' own bytes may still.
  }
  return tables;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    from = end + 1;
  }
  return lines;
}

// What of a table line stays whatever the settings: its signs and its digits but 0 (a value
// of 5 is "5", "0.5" or "0.05" by its decimal places).
std::string Fingerprint(const std::string& line) {
  std::string kept;
  for (const char c : line) {
    if ((c >= '1' && c <= '9') || c == '-') kept += c;
  }
  return kept;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The separator of a row: what follows its label "hh:mm" up to the next sign or digit.
std::string SeparatorOf(const std::string& row) {
  std::size_t end = 5;
  while (end < row.size() && !IsDigit(row[end]) && row[end] != '-') ++end;
  return row.size() > 5 ? row.substr(5, end - 5) : std::string();
}

// The decimal character of a table's rows split at separator: the first character inside a
// value that is neither a digit nor a sign; "" when no value has one.
std::string DecimalCharOf(const std::vector<std::string>& rows, const std::string& separator) {
  for (const std::string& row : rows) {
    std::size_t from = 5;
    while (from < row.size()) {
      std::size_t end = separator.empty() ? std::string::npos : row.find(separator, from + separator.size());
      if (end == std::string::npos) end = row.size();
      for (std::size_t i = from + separator.size(); i < end; ++i) {
        if (!IsDigit(row[i]) && row[i] != '-') return row.substr(i, 1);
      }
      from = end;
    }
  }
  return {};
}

// Digits after the decimal character of each value of a row.
std::vector<std::size_t> DecimalPlaces(const std::string& row, const std::string& separator, const std::string& point) {
  std::vector<std::size_t> places;
  if (separator.empty() || row.size() <= 5) return places;
  std::size_t from = 5 + separator.size();
  for (;;) {
    std::size_t end = row.find(separator, from);
    if (end == std::string::npos) end = row.size();
    const std::string value = row.substr(from, end - from);
    const std::size_t at = point.empty() ? std::string::npos : value.find(point);
    places.push_back(at == std::string::npos ? 0 : value.size() - at - point.size());
    if (end == row.size()) break;
    from = end + separator.size();
  }
  return places;
}

// Whether the table on disk holds what the table made with the run's settings holds, in other
// settings' dress, and which of them differ.
std::optional<TableOfOtherSettings> OtherSettingsOf(const std::string& table, const std::string& onDisk,
                                                    const std::string& made) {
  const std::vector<std::string> disk = Lines(onDisk), ours = Lines(made);
  if (disk.size() != ours.size() || disk.size() < 2) return std::nullopt;
  for (std::size_t i = 0; i < disk.size(); ++i) {
    // The rows' labels are the same whatever the settings.
    if (i >= 2 && disk[i].substr(0, 5) != ours[i].substr(0, 5)) return std::nullopt;
    if (Fingerprint(disk[i]) != Fingerprint(ours[i])) return std::nullopt;
  }
  TableOfOtherSettings other;
  other.table = table;
  const std::vector<std::string> diskRows(disk.begin() + 2, disk.end()), ourRows(ours.begin() + 2, ours.end());
  if (diskRows.empty()) return other;
  const std::string diskSeparator = SeparatorOf(diskRows[0]), ourSeparator = SeparatorOf(ourRows[0]);
  if (diskSeparator != ourSeparator) other.separator = uGlobal::Cp1252ToUtf8(diskSeparator);
  const std::string diskPoint = DecimalCharOf(diskRows, diskSeparator), ourPoint = DecimalCharOf(ourRows, ourSeparator);
  if (!diskPoint.empty() && !ourPoint.empty() && diskPoint != ourPoint) other.decimalChar = uGlobal::Cp1252ToUtf8(diskPoint);
  for (std::size_t r = 0; r < diskRows.size() && !other.decimals; ++r) {
    other.decimals = DecimalPlaces(diskRows[r], diskSeparator, diskPoint) != DecimalPlaces(ourRows[r], ourSeparator, ourPoint);
  }
  return other;
}

}  // namespace

TablesOfDump TablesOfDumpOnDisk(const ReportDump& dump, const std::string& tablesName, const TableSettings& settings,
                                int32_t language, const std::string& archiveFolder, const std::string& jobFolders) {
  TablesOfDump found;
  const std::vector<std::string> inSidecars = TablesInSidecars(dump.sha256, archiveFolder);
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
    std::optional<TableOfOtherSettings> other;
    if (!belongs && converted > 0) {
      // What this record converts to with the run's settings, in a folder of the run's own.
      try {
        if (!folder && jobFolders.empty()) folder.emplace();
        if (!folder) folder.emplace(jobFolders);
        const std::string stem = folder->File(RecordNumberText(described.number));
        const RecordTarget target{stem, settings, language, folder->File("LUPTEMP2.DAT")};
        const std::string made = ConvertRecordBytes(stem, dump.bytes.data() + described.start, converted, target);
        const std::string onDisk = FileBytes(table);
        const std::string ours = made.empty() ? std::string() : FileBytes(made);
        belongs = !made.empty() && ours == onDisk;
        if (!belongs && !made.empty()) other = OtherSettingsOf(table, onDisk, ours);
      } catch (const std::exception&) {
        // A record whose conversion fails ends its table early; no whole table is it.
      }
    }
    if (belongs) {
      (described.cut ? record.cutTable : record.table) = table;
      found.tables.push_back(table);
    } else if (other) {
      record.whyNoTable = "the table on disk is this dump's, written with other settings";
      found.otherSettings.push_back(std::move(*other));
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
