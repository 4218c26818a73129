// uZRControl: the logger's serial link, the reception of its dump, the dump's directory and
// records, the conversion of records into text tables, and the two readout jobs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "uGlobal.h"

namespace uZRControl {

// ---- Serial link and reception -------------------------------------------------------------

// Receives the logger's dump on COM port `port` at `baud` into the dump file (DumpFilePath),
// byte for byte, with the ready, progress and end lines. True when at least one byte came,
// whatever ended the reception; errors pass on after the port and the file are closed.
bool ReceiveDump(int32_t port, int32_t baud);

// ---- Dump directory and records ------------------------------------------------------------

// Record ends from the dump's header, counted from the first byte behind the 1024-byte
// header; 0 for an empty entry. Index 300 has no field in the header and is always 0.
extern uGlobal::CheckedArray<uint32_t, 301> DumpDirectory;

// Full names of the record files made by the latest split, in the order made.
extern std::vector<std::string> RecordFiles;

// Reads and checks the header of the dump file and fills DumpDirectory. True when the dump
// is accepted. False without a dump file, with fewer than 1024 bytes, or when the header
// fails the check; an entry of 1 to 1023 raises EIntOverflow.
bool ReadDumpDirectory();

// Cuts the dump's records into record files named StripExtension(fileName) + "000", "001",
// ... and converts each right after writing it. Only after ReadDumpDirectory returned true.
// True when every entry was dealt with; errors pass on.
bool SplitDump(const std::string& fileName, uint8_t filterIndex);

// ---- Record conversion -----------------------------------------------------------------------

// Converts one record file into its table, recordFileName + ".TXT" (filterIndex 1) or
// + ".CSV" (2), through the scratch text file; any other filterIndex makes no table.
// A copy of the scratch text that fails raises EInOutError with the copy's OS error.
void ConvertRecordFile(const std::string& recordFileName, uint8_t filterIndex);

// The text of one table row as the conversion writes it, before the decimal character is set
// and without its line end: the label first:second (two digits at least), separator, then
// the texts of values with decimals[k] places for value k (0 to 2; an empty field for any
// other digit), separator between two of them. separator is Windows-1252, as in the table.
// More than 21 values raise ERangeError.
std::string RowText(uint8_t first, uint8_t second, const std::vector<double>& values,
                    const uGlobal::CheckedArray<uint8_t, 21>& decimals, const std::string& separator);

// ---- Readout jobs ----------------------------------------------------------------------------

// Receives the logger's dump on COM port `port` at `baud`, splits and converts it; shows the
// success line and deletes the intermediate files. Ends silently when no byte came or the
// dump is not accepted; errors pass on with everything made so far left on disk.
void ReadOutZuzazo(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex);

// The same job on the dump already in the scratch folder; port and baud are not used.
void ConvertStoredDump(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex);

}  // namespace uZRControl
