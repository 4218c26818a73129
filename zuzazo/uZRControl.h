// uZRControl: the logger's serial link, the reception of its dump, the dump's directory and
// records, the conversion of records into text tables, and the two readout jobs.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "clock.h"
#include "dump_format.h"
#include "job_folders.h"
#include "serial_port.h"
#include "table_settings.h"
#include "uGlobal.h"

namespace uZRControl {

// ---- Job context -----------------------------------------------------------------------------

// What a job works with besides its dump and its tables, handed to it whole: nothing of it is
// looked up while the job runs.
struct JobContext {
  uGlobal::MainFrame* frame = nullptr;  // status lines, progress, keys (Esc); none: nothing shown
  Clock* clock = nullptr;               // the reception's counter and pause; none: SystemClock()
  PortOpener openPort;                  // opens the logger's port; empty: the port of that number
  std::string jobFolders;               // where the job's own folder is made; "": ScratchFolder()
  std::string archiveFolder;            // where received dumps are kept; "": ArchiveFolder()
  int32_t archiveKeep = 100;            // entries the archive keeps (ArchiveSize); 0 or less: all
  // Called as the job passes a step, so that a test can end the process there as a kill
  // would; none: nothing is called.
  enum class Step { kArchiveCopy, kConversion };
  std::function<void(Step)> onStep;

  // The process's own: MainFrm, ActiveClock(), the opener in place, the scratch and archive
  // folders, ArchiveSize. For the routines that take no context.
  static JobContext Current();
  Clock& ClockInUse() const { return clock ? *clock : SystemClock(); }
};

// What a job makes of a dump: tables named after name (the output file name the user chose),
// written with settings, their captions in language (1 German, 2 English, 3 French; none for
// another value). Built once per job by the front end; the tables, the report and the
// archive's sidecar take this one value.
struct TableRequest {
  std::string name;
  TableSettings settings;
  int32_t language = 0;
};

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
// byte for byte, with the ready and end lines, and the main frame's progress whenever its
// line is due (ProgressThrottle: a multiple of 10 passed, at most every kProgressIntervalMs,
// and the final count before the end lines). The port is drained also while the main frame is held by a menu,
// a box, a move or a resize (its background task), and only a port that stays silent ends
// the reception: a turn that finds bytes waiting never does. At most kLargestDump bytes are
// stored. Whatever ended it, Esc included, the dump file holds every byte stored; a port
// that cannot be opened is told at once by its status line (PortNotOpenedLine) and leaves
// any older dump file as it was. A line that hangs up ends the reception at once, with its
// own status line, instead of being waited out as silence. Errors pass on after the port and
// the file are closed.
ReceptionResult ReceiveDump(int32_t port, int32_t baud);
// The same into dumpFile, with the context's frame, clock and port opener. *portOpened (when
// given) names the port opened as soon as it is open, also when an error ends the reception.
ReceptionResult ReceiveDump(const JobContext& context, int32_t port, int32_t baud, const std::string& dumpFile,
                            std::string* portOpened = nullptr);

// The line that ends a reception, and the line of a job that converted its dump: the
// system's texts, the same but for the French full stop.
inline constexpr uGlobal::Texts kEndOfTransferLine{"Übertragung beendet.", "Transfer finished.", "Transfert terminé"};
inline constexpr uGlobal::Texts kTransferFinishedLine{"Übertragung beendet.", "Transfer finished.",
                                                      "Transfert terminé."};

// The status line for a port that could not be opened, in language (1 German, 2 English,
// 3 French; empty for any other): which port, and why.
std::string PortNotOpenedLine(int32_t language, const PortOpenFailure& failure);

// The progress line of a reception that has received bytes so far, in language (1 German,
// 2 English, 3 French), e.g. "120 Byte übertragen"; empty for a language without texts. The
// reception tells its frame the counts whose line is due (progress_throttle.h).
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

// A table (or the workbook) of a job that would replace the dump being converted: the file
// given, or a link to it, bears the table's name. Raised before anything is written; the
// error is "Dateizugriff verweigert" naming the table (Path()).
class ETableIsTheDump : public uGlobal::EInOutError {
 public:
  explicit ETableIsTheDump(const std::string& table) : EInOutError(kAccessDenied, table) {}
};

// A readout that could not keep a whole dump: the disk of its job folder (Path()) has fewer
// bytes free (Free()) than the largest dump takes. Raised before the port is opened, so that
// the user hears it before the logger sends; the error is "Zu wenig Speicherplatz".
class ENoRoomForDump : public uGlobal::EInOutError {
 public:
  ENoRoomForDump(const std::string& folder, uint64_t free) : EInOutError(kDiskFull, folder), free_(free) {}
  uint64_t Free() const { return free_; }

 private:
  uint64_t free_;
};

// Reads and checks the header of the dump file dumpFile. Returns the header as the check takes
// it, with its directory (entries); its verdict is kAccepted when the dump may be split.
// kNoFile: there is no dump file and nothing was read; kTooShort: fewer than 1024 bytes; else
// the condition that fails. An entry of 1 to 1023 raises EEntryInsideHeader.
DumpHeader ReadDumpDirectory(const std::string& dumpFile);
// The same for the dump file DumpFilePath(), filling DumpDirectory: unchanged for kNoFile, and
// with the entries before it stored when an entry raises EEntryInsideHeader.
DumpHeader ReadDumpDirectory();

// One record that a job met, and what became of it.
struct RecordResult {
  int number = 0;                         // 0 for the record file ...000
  RecordKind kind = RecordKind::kUnknown; // as its type byte says; kUnknown also before the
                                          // byte was read
  std::string recordFile;                 // full name of its record file, when one is on disk
                                          // (after an error: in the job folder kept); else empty
  std::string table;                      // full name of its table; empty when none was written
  std::string whyNoTable;                 // with no table: why not, in a few words of English
  std::string start;                      // its first and last row's moment in ISO 8601,
  std::string end;                        // "2024-05-14T08:00", when its start is known (its
                                          // heading's date or Datum/Beginn); else empty
  std::string cutTable;                   // the record the dump ends inside: the full name of
                                          // the table of its whole rows (CutTableFileName), or
                                          // of the workbook with their sheet (CutSheetName),
                                          // when it has any and it was written; else empty
};

// What a split made.
struct SplitResult {
  std::vector<std::string> recordFiles;  // full names of the record files, in the order made
                                         // (with RecordFileUse::kOnError: named, written
                                         // only after a failure)
  std::vector<std::string> tables;       // full names of the tables written, in order
  std::vector<RecordResult> records;     // every record met, in order, the one it stopped in too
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

// The split of the dump file dumpFile, whose header ReadDumpDirectory(dumpFile) accepted, into
// record files beside it and tables as tables asks. made tells what was made as it goes: after
// an error, or EDumpCut, it names the records met up to it, the one it stopped in last (with
// whyNoTable). Before EDumpCut passes on, the rows of the record it ends in whose end marker
// came go into a table of their own, CutTableFileName, with the heading and caption lines its
// table would have had (the record's cutTable); a record cut before its first whole row, of
// no rows (unknown kind), or with no table asked for makes none, and neither does one whose
// table cannot be written: the cut is what the user is told.
void SplitDump(const std::string& dumpFile, const DumpHeader& header, const TableRequest& tables, RecordFileUse use,
               SplitResult& made);

// ---- File names ------------------------------------------------------------------------------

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
// These take the settings globals and MainFrm's language; a job hands its own instead:

// One record's conversion as a job asks for it: the table TableFileName(tableStem,
// settings.filterIndex) written with settings, the captions in language; for a filter index
// that makes no table, the text into textFile. kind, when given, is set as soon as the record's
// type byte has been read, also when the conversion fails afterwards.
// What a conversion tells of a record's rows beside its table, for their dates: the heading's
// bytes, how many rows the table has, and the first and last row on the running axis (the
// label's minutes and 1440 for every label smaller than the one before).
struct RecordClock {
  Bytes heading;
  uint32_t rows = 0;
  int32_t firstMinute = 0;
  int32_t lastMinute = 0;
};
struct RecordTarget {
  std::string tableStem;
  const TableSettings& settings;
  int32_t language = 0;
  std::string textFile;
  RecordKind* kind = nullptr;
  RecordClock* clock = nullptr;  // filled when given
};
std::string ConvertRecordFile(const std::string& recordFileName, const RecordTarget& target);
std::string ConvertRecordBytes(const std::string& recordFileName, const uint8_t* bytes, std::size_t size,
                               const RecordTarget& target);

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
  kNoData,       // there was no dump to take (no dump file, an empty archive, a pipe or a
                 // device that gave no byte: then dumpFile names it)
  kTimeOut,      // no byte came from the logger within the first time limit
  kLineLost,     // the line hung up (the adapter pulled out, the other end gone) before any
                 // byte came; the reception's status line has said so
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
  bool lineLost = false;       // the line hung up and so ended the reception
  uint32_t dumpSize = 0;       // bytes of the dump that the header check read (at most
                               // kLargestDump); 0 when it did not run
  DumpHeader header;           // the header check's verdict and failing entry; kNoFile when
                               // the check did not run
  std::vector<std::string> tables;  // full names of the tables written, in order
  std::vector<RecordResult> records;  // every record the split met, in order, with its table or
                                      // why it has none; the one it stopped in last
  std::string dumpFile;        // where the dump the job took stays: the archive's copy of a
                               // received dump, or the file given to ConvertDumpFile; empty
                               // when there was none
  std::string jobFolder;       // the job's private folder; deleted after a job without error,
                               // kept with all it holds after an error
  int cutRecord = -1;          // kCut: the record the dump ends in (0 for ...000)
  bool dumpFull = false;       // more than kLargestDump bytes came (from the logger, or in the
                               // file given); only the first kLargestDump were taken
  PortOpenFailure portFailure;  // kPortNotOpened: which port, and why
  std::vector<std::string> olderTables;  // tables of the same name beside those written that
                                        // this job did not write (an earlier run's, of more
                                        // records): kept, and named so that none passes as new
  std::string tableIsTheDump;  // the table that would have replaced the dump (ETableIsTheDump):
                               // nothing was written
  std::string archiveTarget;   // the table or workbook that would have been a file of the archive
                               // or of a job folder (EArchiveTarget): nothing was written
  std::string archiveError;    // a received dump that the archive could not take: the error's
                               // text and the file it names; the job went on from its own copy,
                               // dumpFile, which is the only one and stays in the kept jobFolder
  std::string sidecarError;    // the archive's sidecar could not be brought up to date after the
                               // tables were written: the sidecar and the error's text; the
                               // outcome stands
  std::vector<InterruptedReadout> interrupted;  // readouts of earlier runs that never ended,
                                                // found and archived before this job began
                                                // (InterruptedReadoutsLine tells of them)
};

// The status line of an outcome that is no success, in language (1 German, 2 English,
// 3 French): for kNoRecords that the dump holds no record; for kCut the record the dump ends
// in, the tables of the whole records before it, the table of its whole rows when one was
// written (CutTableOf), and where the dump stays (dumpFile: the
// archive's copy, or the file given). Empty for the other outcomes and for a language
// without texts. The front ends show it after the job.
std::string OutcomeLine(int32_t language, const JobResult& job);

// The table of the whole rows of the record that a cut job's dump ends inside (its
// RecordResult::cutTable); empty for any other outcome or when none was written.
std::string CutTableOf(const JobResult& job);

// The status line of a job that converted a dump file longer than a logger's dump can be
// (dumpFull, with no byte received: a reception tells its own), in language (1 German,
// 2 English, 3 French): only the first kLargestDump bytes were taken. Empty otherwise.
std::string TakenInPartLine(int32_t language, const JobResult& job);

// Why a dump's header is not accepted, in the words of language (1 German, 2 English,
// 3 French) that the window's status line uses ("byte 0 of the header is 0"). Empty for an
// accepted header, for no file, and for a language without texts.
std::string HeaderReason(int32_t language, const DumpHeader& header);

// The status line that ends a job in the window, in language (1 German, 2 English, 3 French;
// empty for any other): what happened and what was written or kept, the system's own text
// first where there is one, then the explanation. A success says "Übertragung beendet." and
// names the bytes received beyond the size the header announces (they stay in the dump);
// no byte, a time-out, Esc and a lost line say that nothing was written; a dump cut inside a
// record says whether Esc, the line's silence, its loss or the file's end cut it, then what
// OutcomeLine says; data that is no dump (too short, a header the check refuses) says why in
// words and where it stays; a port not opened says so (PortNotOpenedLine).
std::string JobEndLine(int32_t language, const JobResult& job);

// What the error box of a failed job says beside the error's own text, in language (empty for
// any other, and for an error that needs no more): for EEntryInsideHeader, that the data is
// no dump of the logger, which entry points into the header, and where the data stays; for
// ENoRoomForDump, how much room there is, how much a dump may need, and that nothing was
// received; for an error writing the output, OutputFailureLine and then KeptAfterErrorLine.
std::string JobErrorExplanation(int32_t language, const std::exception& error, const JobResult& job);

// For an error that kept a job from writing its output (a file error naming a table or the
// workbook, not the dump or the job's own files), in language (empty for any other, and for any
// other error): the folder as it is now when it is missing, no folder or cannot be written,
// else the file; then that no table was written, or which were. JobErrorExplanation tells it,
// followed by where the dump and the job's files stay.
std::string OutputFailureLine(int32_t language, const std::exception& error, const JobResult& job);

// The status line of a job beside whose tables older ones of the same name lie that it did
// not write (olderTables), in language (1 German, 2 English, 3 French): how many, the first
// and the last. Empty when there are none, and for a language without texts.
std::string OlderTablesLine(int32_t language, const JobResult& job);

// The status line of a job whose received dump the archive could not take (archiveError: the
// only copy is dumpFile), or whose sidecar could not be brought up to date (sidecarError), in
// language (1 German, 2 English, 3 French), after whatever else the job said, with or
// without an error. Empty when neither happened, and for a language without texts.
std::string ArchiveWarningLine(int32_t language, const JobResult& job);

// The status line after a job that ended with an error, in language (1 German, 2 English,
// 3 French), for the job as its error (EJobFailed) left it: where the dump stays (dumpFile) and where the
// job's files stay (jobFolder), each when there is one. Empty when neither is, and for a
// language without texts.
std::string KeptAfterErrorLine(int32_t language, const JobResult& job);

// A job that ended with an error: the error as it was raised (Raise() raises it again, and
// what() is its text), and what the job had done up to it (Job()): the job folder kept, the
// archived dump, the records met, the tables written.
class EJobFailed : public std::exception {
 public:
  EJobFailed(std::exception_ptr error, JobResult job);
  const char* what() const noexcept override { return text_.c_str(); }
  const JobResult& Job() const { return job_; }
  [[noreturn]] void Raise() const { std::rethrow_exception(error_); }

 private:
  std::exception_ptr error_;
  std::string text_;
  JobResult job_;
};

// What the latest job did so far, kept by every job; after one that ended with an error it
// names the job folder kept and the archived dump. Front ends take a job's result from its
// return or its EJobFailed instead.
extern JobResult LastJob;

// The readout jobs as the front ends call them: with their context and their tables, each
// returning what it did, or raising EJobFailed. The routines below are the same jobs with the
// process's context (JobContext::Current()), TableSettings::Current(filterIndex) and MainFrm's
// language; they raise the job's error itself.
JobResult ReadOutLogger(const JobContext& context, int32_t port, int32_t baud, const TableRequest& tables);
JobResult ConvertNewestDump(const JobContext& context, const TableRequest& tables);
JobResult ConvertDump(const JobContext& context, const std::string& dumpFile, const TableRequest& tables);

// Receives the logger's dump on COM port `port` at `baud` in a job folder of its own, stores
// every dump that brought a byte in the archive (capped at ArchiveSize entries), splits and
// converts it; shows the success line and deletes the job folder. Shows nothing of its own
// when no byte came or the dump is not accepted; an accepted dump without records and a dump
// that ends inside a record are kept in the archive, and the caller shows OutcomeLine for
// them. Errors pass on with the job folder and all made so far left on disk. Before it begins,
// the job folders older than a day that earlier jobs kept go when the archive holds their dump.
JobResult ReadOutZuzazo(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex);

// The same job on the stored dump: the newest dump in the archive (kNoData when the archive
// is empty); port and baud are not used.
JobResult ConvertStoredDump(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex);

// The same job on the dump in the file, device or FIFO dumpFile, which is copied into the job
// folder (at most kLargestDump bytes) and never changed or deleted. kNoData when there
// is no file of that name.
JobResult ConvertDumpFile(const std::string& dumpFile, const std::string& fileName, uint8_t filterIndex);

}  // namespace uZRControl
