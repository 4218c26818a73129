// The names of a job's record files and tables, made from the output file name the user chose.
#include "file_names.h"

namespace uZRControl {

std::string RecordNumberText(int number) {
  std::string digits = std::to_string(number);
  // Numbers of four digits or more stay as they are (7 gives "007", 1000 gives "1000"); the test
  // also keeps the unsigned 3 - size() from wrapping.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

std::string RecordFileName(const std::string& fileName, int number) {
  return uGlobal::StripExtension(fileName) + RecordNumberText(number);
}

std::string TableFileName(const std::string& recordFileName, uint8_t filterIndex) {
  if (filterIndex == 1) return recordFileName + ".TXT";
  if (filterIndex == 2) return recordFileName + ".CSV";
  // kWorkbookFilterIndex ends here too; ConvertRecord takes the empty name to mean that only the
  // scratch text is written.
  return {};
}

std::string CutTableStem(const std::string& fileName, int number) { return RecordFileName(fileName, number) + "-cut"; }

std::string CutTableFileName(const std::string& fileName, int number, uint8_t filterIndex) {
  return TableFileName(CutTableStem(fileName, number), filterIndex);
}

// Fills in number, kind and either table or whyNoTable; the other fields keep their defaults. A
// "-cut" table is not looked for, so a record with only that one counts as having none.
std::vector<RecordResult> RecordsWithTablesOnDisk(const DumpDescription& dump, const std::string& tablesName,
                                                  uint8_t filterIndex) {
  std::vector<RecordResult> records;
  for (const RecordDescription& described : dump.records) {
    // The reference holds only until the next emplace_back, which may move the elements.
    RecordResult& record = records.emplace_back();
    record.number = described.number;
    record.kind = described.kind;
    std::string table = TableFileName(RecordFileName(tablesName, described.number), filterIndex);
    if (!table.empty() && uGlobal::FileExists(table)) {
      record.table = std::move(table);
    } else {
      record.whyNoTable = "no table of it on disk";
    }
  }
  return records;
}

std::string WorkbookPathBesideTables(const std::string& tablesName) {
  // Without a record number, one name serves the whole job.
  return uGlobal::StripExtension(tablesName) + ".xlsx";
}

}  // namespace uZRControl
