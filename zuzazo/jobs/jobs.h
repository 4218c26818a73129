// The readout jobs: from the logger, from the archive's newest dump and from a dump file, and what
// each did.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "dump_format.h"
#include "dump_split.h"
#include "job_context.h"
#include "job_folders.h"
#include "serial_port.h"
#include "table_settings.h"
#include "uGlobal.h"

namespace uZRControl {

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
  std::vector<std::string> recordFiles;  // full names of the split's record files, in the order
                                         // made (on disk only where records[].recordFile says)
  std::vector<RecordResult> records;  // every record the split met, in order, with its table or
                                      // why it has none; the one it stopped in last
  std::string dumpFile;        // where the dump the job took stays: the archive's copy of a
                               // received dump, or the file given to ConvertDump; empty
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

// Where the dump that the job took stays, in language (1 German, 2 English, 3 French): "The dump
// is kept in …" (dumpFile); empty without one, and for a language without texts.
std::string DumpKeptLine(int32_t language, const JobResult& job);

// The table of the whole rows of the record that a cut job's dump ends inside (its
// RecordResult::cutTable); empty for any other outcome or when none was written.
std::string CutTableOf(const JobResult& job);

// The status line of a job that converted a dump file longer than a logger's dump can be
// (dumpFull, with no byte received: a reception tells its own), in language (1 German,
// 2 English, 3 French): only the first kLargestDump bytes were taken. Empty otherwise.
std::string TakenInPartLine(int32_t language, const JobResult& job);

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

// The readout jobs: each is handed its context whole (its tables, and for the logger its port
// and speed) and returns what it did, or raises EJobFailed; none keeps anything of it.
//
// ReadOutLogger receives the logger's dump on COM port context.port at context.baud in a job
// folder of its own, stores every dump that brought a byte in the archive (capped at
// context.archiveKeep entries), splits and converts it; shows the success line and deletes the
// job folder. Shows nothing of its own when no byte came or the dump is not accepted; an
// accepted dump without records and a dump that ends inside a record are kept in the archive,
// and the caller shows OutcomeLine for them. Errors pass on with the job folder and all made so
// far left on disk. Before it begins, the job folders older than a day that earlier jobs kept go
// when the archive holds their dump.
JobResult ReadOutLogger(const JobContext& context);
// The same job on the stored dump: the newest dump in the archive (kNoData when the archive is
// empty); the port and speed are not used.
JobResult ConvertNewestDump(const JobContext& context);
// The same job on the dump in the file, device or FIFO dumpFile, which is copied into the job
// folder (at most kLargestDump bytes) and never changed or deleted. kNoData when there is no
// file of that name.
JobResult ConvertDump(const JobContext& context, const std::string& dumpFile);

}  // namespace uZRControl
