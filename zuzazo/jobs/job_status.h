// The status line that ends a job in the window, and the words beside a failed job's error box.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "dump_format.h"
#include "jobs.h"
#include "uGlobal.h"

namespace uZRControl {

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

// The news of how a job ended as a front end that keeps every line tells it once after the job
// (the command line, behind its "zuzazo COMMAND: "), in language (1 German, 2 English,
// 3 French; empty for any other), for a time-out, a line lost before a byte, a dump cut inside a
// record and a dump without records: JobEndLine less the reception's own line it begins with,
// which such a front end showed as it came (receptionShown; a quiet one showed none and gets the
// whole line), and for a dump without records where the dump stays. Empty for the other
// outcomes, which such a front end tells in its own way or not at all.
std::string JobEndNews(int32_t language, const JobResult& job, bool receptionShown);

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

}  // namespace uZRControl
