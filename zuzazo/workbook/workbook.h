// The workbook of a readout: one .xlsx per dump, a sheet per record with its rows as typed
// numbers, their days and the columns' names, and a chart of each record's values, so that a
// spreadsheet of any locale opens it right.
#pragma once

#include <cstdint>
#include <string>

#include "dump_format.h"
#include "file_names.h"
#include "table_settings.h"

namespace uZRControl {

// The sheet of record `number` (0 for the record file ...000) of that kind, in language
// (1 German, 2 English, 3 French; any other value: German): the number in three digits and
// the kind, "000 Gerät", "001 Diagnose", "002 unbekannt". Within the 31 characters of a sheet
// name, none of the characters a sheet name must not hold.
std::string SheetName(int number, RecordKind kind, int32_t language);
// The sheet of the whole rows of record `number`, which the dump ends inside: "-cut" behind
// the number, as the table of its whole rows has it ("003-cut Gerät").
std::string CutSheetName(int number, RecordKind kind, int32_t language);

// Writes the workbook of the dump bytes (as the description has them) to path, whole or not
// at all, with the texts of language (as SheetName). One sheet per record that the dump
// holds whole, in order:
//  - a device or diagnosis record: its heading line as text (the heading's bytes as
//    Windows-1252, without its line end, never touched by the decimal character), the caption
//    line of its kind as the table has it, a header row "Tag", "Zeit" and the names of the
//    value columns (ColumnName), then one row per table row: the day (1 for the first row,
//    one more each time a label is smaller than the one before, as the report counts), the
//    label as the table writes it, as text, and each value as a number, the table's number
//    value for value, with a number format of its column's decimal places (a column whose
//    decimal places show no numbers in the table stays empty). The header rows stay in view,
//    the header row has an autofilter, the columns are as wide as their texts, and a line
//    chart of the value columns that show numbers lies on the sheet (the workbook's own, so
//    it follows the cells).
//  - any other record: its heading and caption as the table writes them, and its size.
// The record that the dump ends inside gets, after them, a sheet of the rows of it that came
// whole (CutSheetName), as it gets the table of its whole rows; none when no row of it is
// whole. The result says whether it got one. workFolder is a private folder of the caller's (a job folder), where the workbook
// is built first: it holds the library's scratch files while it works. Memory stays bounded by
// one record's rows and the dump itself. File errors raise EInOutError naming path; an
// older file of that name stays on any error.
bool WriteWorkbook(const Bytes& dump, const DumpDescription& description, const TableSettings& settings,
                   int32_t language, const std::string& workFolder, const std::string& path);

// The same for the dump in dumpFile (its first kMaxDumpOffset + 1 bytes: no record reaches
// beyond). A missing dump file raises I/O error 2 naming it.
bool WriteWorkbookOfDumpFile(const std::string& dumpFile, const TableSettings& settings, int32_t language,
                             const std::string& workFolder, const std::string& path);

}  // namespace uZRControl
