// uZRControl: the logger's serial link, the reception of its dump, the dump's directory and
// records, the conversion of records into text tables, and the two readout jobs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dump_format.h"
#include "serial_port.h"
#include "uGlobal.h"

namespace uZRControl {

// ---- Serial link and reception -------------------------------------------------------------

// The most a reception stores: the header and the largest record data that the header's
// 24-bit record ends can address.
constexpr uint32_t kLargestDump = static_cast<uint32_t>(kDumpHeaderSize) + 0x1000000u;

// How a reception ended.
struct ReceptionResult {
  uint32_t bytes = 0;      // received and stored in the dump file
  bool timedOut = false;   // the loop ended by its time limit (30 s without data, 2 s of silence)
  bool userBreak = false;  // LastKey was 27 (Esc) when the loop ended
  bool full = false;       // the dump reached kLargestDump and more bytes came; they were not stored
  bool portOpened = true;  // false: the port could not be opened, nothing was received and
                           // no dump file made; portFailure says why
  PortOpenFailure portFailure;
};

// Receives the logger's dump on COM port `port` at `baud` into the dump file (DumpFilePath),
// byte for byte, with the ready and end lines, and the main frame's progress in every turn
// that found bytes waiting. The port is drained also while the main frame is held by a menu,
// a box, a move or a resize (its background task), and only a port that stays silent ends
// the reception: a turn that finds bytes waiting never does. At most kLargestDump bytes are
// stored. Whatever ended it, Esc included, the dump file holds every byte stored; a port
// that cannot be opened is told at once by its status line (PortNotOpenedLine) and leaves
// any older dump file as it was. Errors pass on after the port and the file are closed.
ReceptionResult ReceiveDump(int32_t port, int32_t baud);

// The status line for a port that could not be opened, in language (1 German, 2 English,
// 3 French; empty for any other): which port, and why.
std::string PortNotOpenedLine(int32_t language, const PortOpenFailure& failure);

// The progress line of a reception that has received bytes so far, in language (1 German,
// 2 English, 3 French), e.g. "120 Byte übertragen"; shown when bytes is a multiple of 10, so
// empty for any other count, and for a language without texts.
std::string ProgressLine(int32_t language, uint32_t bytes);

// ---- Dump directory and records ------------------------------------------------------------

// Record ends from the dump's header, counted from the first byte behind the 1024-byte
// header; 0 for an empty entry. Index 300 has no field in the header and is always 0.
// Filled by ReadDumpDirectory, read by SplitDump.
extern uGlobal::CheckedArray<uint32_t, 301> DumpDirectory;

// Full names of the record files made by the latest split, in the order made; after a split
// that failed, the ones made up to the failure.
extern std::vector<std::string> RecordFiles;

// The header check's integer overflow ("Integerüberlauf"): directory entry `Entry()` holds
// `Value()`, 1 to 1023, an end inside the header.
class EEntryInsideHeader : public uGlobal::EIntOverflow {
 public:
  EEntryInsideHeader(int entry, uint32_t value) : entry_(entry), value_(value) {}
  int Entry() const { return entry_; }
  uint32_t Value() const { return value_; }

 private:
  int entry_;
  uint32_t value_;
};

// The split's read past the end of the dump ("Versuch hinter dem Dateiende zu lesen"): the
// dump ends inside record `Record()` (0 for the record file ...000), whose record file holds
// the bytes that were there. Path() is the dump.
class EDumpCut : public uGlobal::EInOutError {
 public:
  EDumpCut(int record, const std::string& dumpPath) : EInOutError(kReadPastEnd, dumpPath), record_(record) {}
  int Record() const { return record_; }

 private:
  int record_;
};

// Reads and checks the header of the dump file and fills DumpDirectory. Returns the header as
// the check takes it; its verdict is kAccepted when the dump may be split. kNoFile: there is no
// dump file, nothing was read and DumpDirectory is unchanged; kTooShort: fewer than 1024 bytes;
// else the condition that fails. An entry of 1 to 1023 raises EEntryInsideHeader, with the
// entries before it stored.
DumpHeader ReadDumpDirectory();

// What a split made.
struct SplitResult {
  std::vector<std::string> recordFiles;  // full names of the record files, in the order made
  std::vector<std::string> tables;       // full names of the tables written, in order
};

// Cuts the dump's records into record files named RecordFileName(fileName, 0, 1, ...) and
// converts each right after writing it. Only after ReadDumpDirectory accepted the dump; cuts
// at the ends it left in DumpDirectory. Errors pass on, with RecordFiles naming the record
// files made so far; a dump that ends inside a record raises EDumpCut, after the records
// before it were converted.
SplitResult SplitDump(const std::string& fileName, uint8_t filterIndex);

// ---- File names ------------------------------------------------------------------------------

// Record file `number` of the output file name the user chose: StripExtension(fileName) and
// the number in three digits ("C:\Daten\Messung.txt", 7: "C:\Daten\Messung007").
std::string RecordFileName(const std::string& fileName, int number);

// The table made of a record file: its name and ".TXT" for filter index 1, ".CSV" for 2;
// empty for any other filter index, which makes no table.
std::string TableFileName(const std::string& recordFileName, uint8_t filterIndex);

// ---- Record conversion -----------------------------------------------------------------------

// Converts one record file into its table, TableFileName(recordFileName, filterIndex), through
// the scratch text file, and returns the table's name; any other filterIndex makes no table
// and returns "". A copy of the scratch text that fails raises EInOutError with the copy's OS
// error.
std::string ConvertRecordFile(const std::string& recordFileName, uint8_t filterIndex);

// The text of one table row as the conversion writes it, before the decimal character is set
// and without its line end: the label first:second (two digits at least), separator, then
// the texts of values with decimals[k] places for value k (0 to 2; an empty field for any
// other digit), separator between two of them. separator is Windows-1252, as in the table.
// More than 21 values raise ERangeError.
std::string RowText(uint8_t first, uint8_t second, const std::vector<double>& values,
                    const uGlobal::CheckedArray<uint8_t, 21>& decimals, const std::string& separator);

// ---- Readout jobs ----------------------------------------------------------------------------

// How a job ended, when it ended without an error.
enum class JobOutcome {
  kDone,         // the dump was split and converted; the success line is shown and the record
                 // files and scratch files are deleted
  kNoData,       // there was no dump to take (ConvertStoredDump without a dump file)
  kTimeOut,      // no byte came from the logger within the first time limit
  kUserBreak,    // Esc ended the reception before any byte came
  kNotAccepted,  // the dump's header was not accepted (header says why); the dump stays
  kNoRecords,    // the header was accepted and names no record: no table is written, the
                 // status line says so, and the dump stays
  kCut,          // the dump ends inside record cutRecord (Esc, or the line or file ended):
                 // the tables of the whole records before it are written, the status line
                 // says so, the record files are deleted, and the dump stays
  kPortNotOpened,  // the logger's port could not be opened (portFailure says why); nothing
                   // was received, no dump file was made, and its status line is shown
};

// What a job did.
struct JobResult {
  JobOutcome outcome = JobOutcome::kNoData;
  uint32_t bytesReceived = 0;  // by the reception; 0 for a stored dump
  bool userBreak = false;      // Esc ended the reception, also when bytes had come before
  DumpHeader header;           // the header check's verdict and failing entry; kNoFile when
                               // the check did not run
  std::vector<std::string> tables;  // full names of the tables written, in order
  std::string dumpFile;        // the dump the job took, in the scratch folder; it stays there
                               // unless the job is done
  int cutRecord = -1;          // kCut: the record the dump ends in (0 for ...000)
  bool dumpFull = false;       // the reception stopped at kLargestDump with more bytes coming
  PortOpenFailure portFailure;  // kPortNotOpened: which port, and why
};

// The status line of an outcome that is no success, in language (1 German, 2 English,
// 3 French): for kNoRecords that the dump holds no record; for kCut the record the dump ends
// in, the tables of the whole records before it, and where the dump is kept (dumpFile). Empty
// for the other outcomes and for a language without texts. The front ends show it: where the
// dump is kept can differ for them.
std::string OutcomeLine(int32_t language, const JobResult& job);

// Receives the logger's dump on COM port `port` at `baud`, splits and converts it; shows the
// success line and deletes the intermediate files. Shows nothing of its own when no byte came
// or the dump is not accepted; an accepted dump without records and a dump that ends inside a
// record keep the dump, and the caller shows OutcomeLine for them. Errors pass on with everything made so
// far left on disk.
JobResult ReadOutZuzazo(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex);

// The same job on the dump already in the scratch folder; port and baud are not used.
JobResult ConvertStoredDump(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex);

// Called by a job that is done, with what it did, right before it deletes its dump file
// (job.dumpFile); empty when nobody asks. The window takes its copy of the dump for the
// readout report there. It must not raise: the job's outcome is not its.
extern std::function<void(const JobResult& job)> OnDumpConverted;

}  // namespace uZRControl
