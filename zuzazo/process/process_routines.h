// The process's routines: the unit's routines that take no context, and the process state they
// keep (ComHandle, DumpDirectory, RecordFiles, LastJob). Each builds its context from the
// process's globals (ProcessContext), calls the one routine that does the work, and copies what
// that returned into the globals. Front ends do not use them: they build a job's context
// themselves and take its result from the return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dump_archive.h"
#include "dump_split.h"
#include "job_context.h"
#include "jobs.h"
#include "reception.h"
#include "serial_link.h"
#include "serial_port.h"
#include "table_settings.h"
#include "uGlobal.h"

namespace uZRControl {

// The process's own context: MainFrm, ActiveClock(), the opener in place (SetPortOpener), the
// scratch and archive folders, ArchiveSize, ComPortNr and BaudRate; its tables are empty.
JobContext ProcessContext();

// The tables' settings of the settings globals as they are now (TableSettingsOf), with the
// filter index given (FilterIndex when none is).
TableSettings ProcessTableSettings();
TableSettings ProcessTableSettings(uint8_t filterIndex);

// The serial link.

// The port opened by the last OpenComPort; nullptr when that open failed or after ClosePort.
extern std::unique_ptr<SerialPort> ComHandle;
// Opens port portNr with the opener in place into ComHandle and configures it at baud. Returns
// false, with ComHandle empty and *failure (when given) saying which port and why, when the
// open fails; when it opens, failure->port names the port as the opener did (COMn, or the
// device given). A negative baud raises ERangeError after the port has been opened, with the
// port left in ComHandle for the caller's ClosePort.
bool OpenComPort(int32_t portNr, int32_t baud, PortOpenFailure* failure = nullptr);
// The same with opener in place of the one in place (an empty opener: the default).
bool OpenComPort(const PortOpener& opener, int32_t portNr, int32_t baud, PortOpenFailure* failure = nullptr);
// Bytes waiting in ComHandle's input queue; 0 without a port.
uint32_t BytesWaiting();
// Closes ComHandle, if one is open.
void ClosePort();

// The reception: ReceiveDump with the process's context into the dump file DumpFilePath().
ReceptionResult ReceiveDump(int32_t port, int32_t baud);

// The dump's directory and its split.

// Record ends from the dump's header, counted from the first byte behind the 1024-byte
// header; 0 for an empty entry. Index 300 has no field in the header and is always 0.
// Filled by ReadDumpDirectory(), read by SplitDump(fileName, filterIndex).
extern uGlobal::CheckedArray<uint32_t, 301> DumpDirectory;
// Full names of the record files made by the latest split or job, in the order made; after one
// that failed, the ones made up to the failure.
extern std::vector<std::string> RecordFiles;

// ReadDumpDirectory of the dump file DumpFilePath(), filling DumpDirectory: unchanged for
// kNoFile, and with the entries before it stored when an entry raises EEntryInsideHeader.
DumpHeader ReadDumpDirectory();
// SplitDump of the dump file DumpFilePath() at the ends that ReadDumpDirectory() left in
// DumpDirectory, into record files beside it and tables named after fileName, written with
// ProcessTableSettings(filterIndex) and MainFrm's language. RecordFiles names the record
// files made, also when an error (EDumpCut among them) passes on as it was raised.
SplitResult SplitDump(const std::string& fileName, uint8_t filterIndex, RecordFileUse use = RecordFileUse::kAlways);

// The conversion of one record file with ProcessTableSettings(filterIndex), MainFrm's
// language and the scratch text file (TextFilePath): its table TableFileName(recordFileName,
// filterIndex), or named after tableStem.
std::string ConvertRecordFile(const std::string& recordFileName, uint8_t filterIndex);
std::string ConvertRecordFile(const std::string& recordFileName, uint8_t filterIndex, const std::string& tableStem);
std::string ConvertRecordBytes(const std::string& recordFileName, const uint8_t* bytes, std::size_t size,
                               uint8_t filterIndex, const std::string& tableStem);

// The archive in ArchiveFolder().
std::vector<ArchiveEntry> ListArchive();
StoredEntry StoreInArchive(const std::string& dumpFile, ArchiveSidecar sidecar, int32_t keep);

// The jobs.

// What the latest job did so far; after one that ended with an error it names the job folder
// kept and the archived dump. Cleared as each job below begins.
extern JobResult LastJob;

// The jobs with the process's context, ProcessTableSettings(filterIndex) and MainFrm's
// language, tables named after fileName: ReadOutLogger on port at baud, ConvertNewestDump (port
// and baud are not used), ConvertDump of dumpFile. Each leaves its result in LastJob and its
// record files in RecordFiles, and raises the job's error itself (not EJobFailed).
JobResult ReadOutZuzazo(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex);
JobResult ConvertStoredDump(int32_t port, int32_t baud, const std::string& fileName, uint8_t filterIndex);
JobResult ConvertDumpFile(const std::string& dumpFile, const std::string& fileName, uint8_t filterIndex);

}  // namespace uZRControl
