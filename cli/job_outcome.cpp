// What the command line tells of a job: its outcome turned into messages and an exit status.
#include "job_outcome.h"

#include "options.h"

namespace zuzazo {

int ReportJobError(const char* command, const std::exception& error, const uZRControl::JobResult& job,
                   std::ostream& err) {
  const std::string prefix = std::string("zuzazo ") + command + ": ";
  int status = kExitError;
  if (const auto* entry = dynamic_cast<const uZRControl::EEntryInsideHeader*>(&error)) {
    uZRControl::DumpHeader header;
    header.verdict = uZRControl::HeaderVerdict::kEntryBelowHeader;
    header.badEntry = entry->Entry();
    header.badValue = entry->Value();
    err << prefix << "the dump's header is not accepted: " << uZRControl::VerdictText(header) << '\n';
    status = kExitNotAccepted;
  } else {
    err << prefix;
    const auto* io = dynamic_cast<const uGlobal::EInOutError*>(&error);
    const std::string file = io ? io->Path() : std::string();
    // A cut is told by the dump's name alone: the record it ends in is no fault of its own.
    if (!job.records.empty() && !dynamic_cast<const uZRControl::EDumpCut*>(&error)) {
      const uZRControl::RecordResult& record = job.records.back();
      const std::string& named = file.empty() ? record.recordFile : file;
      err << "record " << uZRControl::RecordNumberText(record.number) << (named.empty() ? "" : ", ") << named << ": ";
    } else if (!file.empty()) {
      err << file << ": ";
    }
    err << uGlobal::ErrorBoxText(error.what()) << '\n';
  }
  if (!job.tableIsTheDump.empty()) {
    err << prefix << "the table " << job.tableIsTheDump << " would be the dump being converted; nothing was "
        << "written: name the tables otherwise\n";
  }
  if (!job.dumpFile.empty()) {
    err << prefix << "the dump is kept in " << job.dumpFile
        << "; 'zuzazo inspect' shows it, 'zuzazo convert --dump' takes it up again\n";
  }
  if (!job.jobFolder.empty()) err << prefix << "the job's files stay in " << job.jobFolder << '\n';
  return status;
}

namespace {

void ReportArchiveWarning(const std::string& prefix, const uZRControl::JobResult& job, const uGlobal::MainFrame& frame,
                          Console& console) {
  const std::string warning = uZRControl::ArchiveWarningLine(frame.Language, job);
  if (!warning.empty()) console.err << prefix << warning << '\n';
}

}  // namespace

int RunJobAndReport(const JobCommand& command, const std::function<uZRControl::JobResult()>& run,
                    uGlobal::MainFrame& frame, Console& console) {
  using uZRControl::JobOutcome;
  const std::string prefix = std::string("zuzazo ") + command.name + ": ";
  uZRControl::JobResult job;
  try {
    job = run();
  } catch (const uZRControl::EJobFailed& failed) {
    try {
      failed.Raise();
    } catch (const uGlobal::Error& e) {
      // After an error the dump stays (in the archive, or where the user keeps it) and the
      // job's files stay where they were made.
      const int status = ReportJobError(command.name, e, failed.Job(), console.err);
      ReportArchiveWarning(prefix, failed.Job(), frame, console);
      return status;
    }
  }
  // Whatever the outcome, a dump that only the job's folder holds is told, and where.
  ReportArchiveWarning(prefix, job, frame, console);
  // Older tables beside the new ones would pass as this run's.
  const std::string older = uZRControl::OlderTablesLine(frame.Language, job);
  if (!older.empty()) console.err << prefix << older << '\n';
  // A reception tells of a dump that reached the largest size in its own status line; a file
  // taken in part is told here.
  if (job.dumpFull && job.bytesReceived == 0) {
    console.err << prefix << "the dump is longer than a logger's dump can be; only its first "
                << uZRControl::kLargestDump << " bytes were taken\n";
  }
  const std::string line = uZRControl::OutcomeLine(frame.Language, job);
  if (!line.empty()) frame.SetStatusLine(line);

  // Esc can only have stopped a reception; a stored dump's job has userBreak false.
  const bool userBreak = job.userBreak;
  switch (job.outcome) {
    case JobOutcome::kDone:
      ListTablesWritten(job.tables, console.out);
      return kExitOk;
    case JobOutcome::kNoRecords:
      console.err << prefix << "the dump's header names no record, so no table was written; the dump is kept in "
                  << job.dumpFile << '\n';
      return userBreak ? kExitUserBreak : kExitNotAccepted;
    case JobOutcome::kCut: {
      // The table of the cut record's whole rows is listed behind those of the whole records.
      const std::string cutTable = uZRControl::CutTableOf(job);
      ListTablesWritten(job.tables, console.out);
      if (!cutTable.empty()) ListTablesWritten({cutTable}, console.out);
      console.err << prefix << "the dump ends inside record " << uZRControl::RecordNumberText(job.cutRecord)
                  << (userBreak ? ", where Esc stopped the reception" : "") << "; "
                  << (!job.tables.empty()   ? "the tables of the whole records before it were written"
                      : cutTable.empty()        ? "no whole record lies before it, so no table was written"
                                                : "no whole record lies before it");
      if (!cutTable.empty()) {
        console.err << "; the whole rows of record " << uZRControl::RecordNumberText(job.cutRecord) << " are in "
                    << cutTable;
      }
      console.err << "; the dump is kept in " << job.dumpFile << '\n';
      return userBreak ? kExitUserBreak : kExitCut;
    }
    case JobOutcome::kNotAccepted:
      console.err << prefix << "the dump's header is not accepted: " << uZRControl::VerdictText(job.header)
                  << "; the dump is kept in " << job.dumpFile;
      // A received dump lies in the archive, where the user may not look for it: read says how
      // to take it up. convert was given its dump and is how to take it up.
      if (command.source == DumpSource::kLogger) {
        console.err << " ('zuzazo inspect' tells why, 'zuzazo convert' takes it up again)";
      }
      console.err << '\n';
      return userBreak ? kExitUserBreak : kExitNotAccepted;
    case JobOutcome::kTimeOut:
      console.err << prefix << "no data came from the logger within 30 s\n";
      return kExitTimeout;
    case JobOutcome::kLineLost:
      console.err << prefix << "no data came from the logger: the line hung up before the first byte "
                  << "(the adapter pulled out, or the other end gone)\n";
      return kExitTimeout;
    case JobOutcome::kUserBreak:
      return kExitUserBreak;
    case JobOutcome::kPortNotOpened:
      // The status line has told which port and why, in the run's language.
      console.err << prefix << uZRControl::PortNotOpenedLine(frame.Language, job.portFailure) << '\n';
      return kExitError;
    case JobOutcome::kNoData:
      break;
  }
  switch (command.source) {
    case DumpSource::kLogger:
      // The dump that came is gone before its header could be read: nothing was converted.
      console.err << prefix << "nothing to convert, there is no dump " << job.dumpFile << '\n';
      break;
    case DumpSource::kArchive:
      console.err << prefix << "nothing to convert, the archive holds no dump\n";
      break;
    case DumpSource::kDumpFile:
      console.err << prefix << "there is no dump " << command.dumpGiven << ": "
                  << uGlobal::ErrorBoxText(uGlobal::EInOutError(uGlobal::EInOutError::kFileNotFound).what()) << '\n';
      break;
  }
  return kExitNoDump;
}

}  // namespace zuzazo
