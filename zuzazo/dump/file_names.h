// The names of a job's record files, tables and workbook, made from the output file name the user chose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dump_format.h"
#include "dump_split.h"
#include "uGlobal.h"

namespace uZRControl {

// Record file `number` of the output file name the user chose: StripExtension(fileName) and
// the number in three digits ("C:\Daten\Messung.txt", 7: "C:\Daten\Messung007").
std::string RecordFileName(const std::string& fileName, int number);

// The table made of a record file: its name and ".TXT" for filter index 1, ".CSV" for 2;
// empty for any other filter index, which makes no table.
std::string TableFileName(const std::string& recordFileName, uint8_t filterIndex);

// The table of the whole rows of record `number`, which the dump ends inside, for the output
// file name fileName: RecordFileName(fileName, number) with "-cut" behind the number, then the
// table's extension ("C:\Daten\Messung007-cut.TXT"); empty where TableFileName is. One fixed
// form in every language, so that a name once given stays; it cannot be the table of a whole
// record of any output name, whose name ends in the three digits of its number.
std::string CutTableFileName(const std::string& fileName, int number, uint8_t filterIndex);
std::string CutTableStem(const std::string& fileName, int number);  // the name less its extension

// The records of a described dump, each with the table that a job under tablesName (the
// output file name chosen then) with filterIndex wrote of it, when that table exists now: for a
// report on tables written by an earlier run.
std::vector<RecordResult> RecordsWithTablesOnDisk(const DumpDescription& dump, const std::string& tablesName,
                                                  uint8_t filterIndex);

// The save dialog's third file type, "Excel-Arbeitsmappe (*.xlsx)": a job given this filter
// index writes the workbook beside the chosen name in place of the tables.
constexpr uint8_t kWorkbookFilterIndex = 3;

// The workbook beside the tables named after tablesName: StripExtension(tablesName) + ".xlsx"
// ("C:\Daten\Messung.txt" gives "C:\Daten\Messung.xlsx").
std::string WorkbookPathBesideTables(const std::string& tablesName);

}  // namespace uZRControl
