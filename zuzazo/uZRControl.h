// uZRControl: the logger's serial link, the reception of its dump, the dump's directory and
// records, the conversion of records into text tables, and the two readout jobs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dump_format.h"
#include "serial_port.h"
#include "table_settings.h"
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
  bool lineLost = false;   // the line hung up (the adapter pulled out, the other end gone): the
                           // reception ended at once with what had come
  bool portOpened = true;  // false: the port could not be opened, nothing was received and
                           // no dump file made; portFailure says why
  PortOpenFailure portFailure;
  std::string port;        // the port opened, as its opener names it (COMn, or the device given)
};

// Receives the logger's dump on COM port `port` at `baud` into the dump file (DumpFilePath),
// byte for byte, with the ready and end lines, and the main frame's progress in every turn
// that found bytes waiting. The port is drained also while the main frame is held by a menu,
// a box, a move or a resize (its background task), and only a port that stays silent ends
// the reception: a turn that finds bytes waiting never does. At most kLargestDump bytes are
// stored. Whatever ended it, Esc included, the dump file holds every byte stored; a port
// that cannot be opened is told at once by its status line (PortNotOpenedLine) and leaves
// any older dump file as it was. A line that hangs up ends the reception at once, with its
// own status line, instead of being waited out as silence. Errors pass on after the port and
// the file are closed.
ReceptionResult ReceiveDump(int32_t port, int32_t baud);

// The line that ends a reception, and the line of a job that converted its dump: the
// system's texts, the same but for the French full stop.
inline constexpr uGlobal::Texts kEndOfTransferLine{"Übertragung beendet.", "Transfer finished.", "Transfert terminé"};
inline constexpr uGlobal::Texts kTransferFinishedLine{"Übertragung beendet.", "Transfer finished.",
                                                      "Transfert terminé."};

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

// Cuts the dump's records into record files beside the dump (in the job folder), named as
// RecordFileName(fileName, 0, 1, ...) less its folder, and converts each right after writing
// it into the table TableFileName(RecordFileName(fileName, n), filterIndex) in the user's
// folder. Only after ReadDumpDirectory accepted the dump; cuts at the ends it left in
// DumpDirectory. Errors pass on, with RecordFiles naming the record files made so far; a
// dump that ends inside a record raises EDumpCut, after the records before it were converted.
//
// With RecordFileUse::kOnError the record files are written only when the split fails: a
// record up to kHeldRecordBytes is converted from memory, and an error or a cut writes the
// record files made up to it from the dump (best effort: the error on its way is the one that
// counts), so that they are on disk as after a split with kAlways. A job whose folder goes
// after a success asks for that: its record files would be deleted unseen.
enum class RecordFileUse { kAlways, kOnError };
constexpr std::size_t kHeldRecordBytes = std::size_t{1} << 20;
SplitResult SplitDump(const std::string& fileName, uint8_t filterIndex, RecordFileUse use = RecordFileUse::kAlways);

// ---- File names ------------------------------------------------------------------------------

// Record file `number` of the output file name the user chose: StripExtension(fileName) and
// the number in three digits ("C:\Daten\Messung.txt", 7: "C:\Daten\Messung007").
std::string RecordFileName(const std::string& fileName, int number);

// The table made of a record file: its name and ".TXT" for filter index 1, ".CSV" for 2;
// empty for any other filter index, which makes no table.
std::string TableFileName(const std::string& recordFileName, uint8_t filterIndex);

// ---- Record conversion -----------------------------------------------------------------------

// Converts one record file into its table, TableFileName(recordFileName, filterIndex), and
// returns the table's name. The table is written once, with the decimal character set, under
// a new name beside it (created exclusively), put on the disk, then renamed over an older
// table of its name: it appears whole or not at all, and an error leaves the older table.
// Any other filterIndex makes no table, writes the text into the scratch text file
// (TextFilePath) and returns "".
std::string ConvertRecordFile(const std::string& recordFileName, uint8_t filterIndex);
// The same with the table named after tableStem instead of the record file, for a record file
// that lies in a job folder and a table that goes to the user's folder.
std::string ConvertRecordFile(const std::string& recordFileName, uint8_t filterIndex, const std::string& tableStem);
// The same for a record file whose size bytes are at bytes rather than on disk (errors name
// recordFileName all the same).
std::string ConvertRecordBytes(const std::string& recordFileName, const uint8_t* bytes, std::size_t size,
                               uint8_t filterIndex, const std::string& tableStem);

// The caption line that a table of a record of that kind holds below its heading, in
// language (1 German, 2 English, 3 French), UTF-8 and without its line end; nullptr for a
// language without texts, for which a table has no caption line.
const char* CaptionLine(int32_t language, RecordKind kind);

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
  kDone,         // the dump was split and converted; the success line is shown and the job
                 // folder with its record files and scratch files is deleted
  kNoData,       // there was no dump to take (no dump file, an empty archive)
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

// One record that a job met, and what became of it.
struct RecordResult {
  int number = 0;                         // 0 for the record file ...000
  RecordKind kind = RecordKind::kUnknown;
  std::string recordFile;                 // full name of its record file; empty when none was written
  std::string table;                      // full name of its table; empty when none was written
  std::string whyNoTable;                 // with no table: why not, in a few words of English
};

// What a job did.
struct JobResult {
  JobOutcome outcome = JobOutcome::kNoData;
  uint32_t bytesReceived = 0;  // by the reception; 0 for a stored dump
  bool userBreak = false;      // Esc ended the reception, also when bytes had come before
  DumpHeader header;           // the header check's verdict and failing entry; kNoFile when
                               // the check did not run
  std::vector<std::string> tables;  // full names of the tables written, in order
  std::vector<RecordResult> records;  // every record the job met, in order
  std::string dumpFile;        // where the dump the job took stays: the archive's copy of a
                               // received dump, or the file given to ConvertDumpFile; empty
                               // when there was none
  std::string jobFolder;       // the job's private folder; deleted after a job without error,
                               // kept with all it holds after an error
  int cutRecord = -1;          // kCut: the record the dump ends in (0 for ...000)
  bool dumpFull = false;       // more than kLargestDump bytes came (from the logger, or in the
                               // file given); only the first kLargestDump were taken
  PortOpenFailure portFailure;  // kPortNotOpened: which port, and why
};

// The status line of an outcome that is no success, in language (1 German, 2 English,
// 3 French): for kNoRecords that the dump holds no record; for kCut the record the dump ends
// in, the tables of the whole records before it, and where the dump stays (dumpFile: the
// archive's copy, or the file given). Empty for the other outcomes and for a language
// without texts. The front ends show it after the job.
std::string OutcomeLine(int32_t language, const JobResult& job);

// The status line of a job that converted a dump file longer than a logger's dump can be
// (dumpFull, with no byte received: a reception tells its own), in language (1 German,
// 2 English, 3 French): only the first kLargestDump bytes were taken. Empty otherwise.
std::string TakenInPartLine(int32_t language, const JobResult& job);

// The status line after a job that ended with an error, in language (1 German, 2 English,
// 3 French), for the job as LastJob left it: where the dump stays (dumpFile) and where the
// job's files stay (jobFolder), each when there is one. Empty when neither is, and for a
// language without texts.
std::string KeptAfterErrorLine(int32_t language, const JobResult& job);

// What the latest job did so far; after a job that ended with an error this names the job
// folder kept and the archived dump, for the message that reports the error.
extern JobResult LastJob;

// Receives the logger's dump on COM port `port` at `baud` in a job folder of its own, stores
// every dump that brought a byte in the archive (capped at ArchiveSize entries), splits and
// converts it; shows the success line and deletes the job folder. Shows nothing of its own
// when no byte came or the dump is not accepted; an accepted dump without records and a dump
// that ends inside a record are kept in the archive, and the caller shows OutcomeLine for
// them. Errors pass on with the job folder and all made so far left on disk.
JobResult ReadOutZuzazo(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex);

// The same job on the stored dump: the newest dump in the archive (kNoData when the archive
// is empty); port and baud are not used.
JobResult ConvertStoredDump(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex);

// The same job on the dump in the file, device or FIFO dumpFile, which is copied into the job
// folder (at most kLargestDump bytes) and never changed or deleted. kNoData when there
// is no file of that name.
JobResult ConvertDumpFile(const std::string& dumpFile, const std::string& fileName, uint8_t filterIndex);

}  // namespace uZRControl
