// The one place where a job of the command line (read, convert, archive convert) becomes the
// messages on the console and the exit status.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "cli.h"
#include "uZRControl.h"

namespace zuzazo {

// Where a command's job takes its dump from; the messages differ by it, and only by it.
enum class DumpSource {
  kLogger,    // read: received from the logger
  kArchive,   // convert without --dump: the archive's newest dump
  kDumpFile,  // convert --dump, archive convert: a file or entry the user named
};

// What a command tells of its job besides the job's result.
struct JobCommand {
  const char* name = "";     // "read", "convert": the messages begin with "zuzazo NAME: "
  DumpSource source = DumpSource::kLogger;
  std::string dumpGiven;     // kDumpFile: the dump as the user named it
  bool quiet = false;        // -q: errors only; the frame is quiet as well
  bool json = false;         // --json: the result as one JSON document on out
};

// Why header is not accepted, in the language that the run speaks: in English as VerdictText
// says it, else in the window's words, with the system's own text of an entry that points
// into the header ("Integerüberlauf") after them.
std::string SaidVerdict(const uZRControl::DumpHeader& header);

// That there is no dump of the name given, with the system's text for a missing file.
std::string NoDumpNamed(const std::string& dump);

// The closing summary line of a job that wrote tables, in language (1 German, 2 English,
// 3 French; English for any other): the dump's bytes, the records met, the tables written
// and the job's time in milliseconds, shown as seconds.
std::string SummaryLine(int32_t language, uint32_t bytes, std::size_t records, std::size_t tables, uint32_t ms);

// Runs job and tells what came of it, timed by clock: the outcome's status line on frame (in its language),
// what went wrong and where the dump stays on err (in the language that the run speaks), and
// the results on out: the tables written, one a line, and the summary line (SummaryLine) when
// the job wrote tables (kDone, kCut); nothing with quiet; with json, in their place and
// whatever the outcome, one JSON document of the outcome, the exit status, the reason of an
// error, the dump, whether a readout's dump was archived (and its only copy when not, with the
// archive's and the sidecar's errors), its bytes, the records, the tables and the seconds.
// Returns the exit status: kExitNotArchived for a job that would have been kExitOk but whose
// dump the archive did not take, or whose sidecar it did not bring up to date. An error of the
// program that ends the job (EJobFailed) is told by ReportJobError with what the job did up
// to it; any other exception passes on.
int RunJobAndReport(const JobCommand& command, const std::function<uZRControl::JobResult()>& job,
                    uGlobal::MainFrame& frame, uZRControl::Clock& clock, Console& console);

// A job of command refused before it began (a stored setting that cannot be used, an output
// folder that cannot take the tables), whose reason is on err already: with json, one JSON
// document of the outcome "error", status and reason on out. Returns status.
int RefuseJob(const JobCommand& command, int status, const std::string& reason, Console& console);

// What a command said on err of a refusal, as its JSON reason: its lines without the
// "zuzazo COMMAND: " before them and the line end after the last.
std::string SaidReason(const std::string& said);

// Reports an error of the program that ended the job of command on err, in the language that
// the run speaks (the error box text is the system's own), and returns the exit status: the
// record the split was at (the last that job names), the file the error names, the error box
// text, then where the dump is kept (job.dumpFile: the archive's copy or the user's file) and
// where the job's files stay (job.jobFolder), each when there is one. An entry of the dump's
// header that points inside the header is a dump not accepted (kExitNotAccepted); anything
// else is kExitError.
int ReportJobError(const char* command, const std::exception& error, const uZRControl::JobResult& job,
                   std::ostream& err);

}  // namespace zuzazo
