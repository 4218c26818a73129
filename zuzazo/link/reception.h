// The reception of the logger's dump over its serial link, and the lines it shows.
#pragma once

#include <cstdint>
#include <string>

#include "dump_format.h"
#include "job_context.h"
#include "serial_port.h"
#include "uGlobal.h"

namespace uZRControl {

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

// Receives the logger's dump on COM port `port` at `baud`, opened with the context's opener,
// into dumpFile, byte for byte, with the ready and end lines on the context's frame, and the
// frame's progress whenever its line is due (ProgressThrottle: a multiple of 10 passed, at most
// every kProgressIntervalMs, and the final count before the end lines). The port is drained
// also while the main frame is held by a menu, a box, a move or a resize (its background
// task), and only a port that stays silent ends the reception: a turn that finds bytes waiting
// never does. At most kLargestDump bytes are stored. Whatever ended it, Esc included, the dump file holds every byte stored; a port
// that cannot be opened is told at once by its status line (PortNotOpenedLine) and leaves
// any older dump file as it was. A line that hangs up ends the reception at once, with its
// own status line, instead of being waited out as silence. Errors pass on after the port and
// the file are closed. The port is the reception's own: opened at its start, handed to the
// reading and the waits, and closed at its end. The context's clock counts the time limits.
// *portOpened (when given) names the port opened as soon as it is open, also when an error
// ends the reception.
ReceptionResult ReceiveDump(const JobContext& context, int32_t port, int32_t baud, const std::string& dumpFile,
                            std::string* portOpened = nullptr);

// The status line for a port that could not be opened, in language (1 German, 2 English,
// 3 French; empty for any other): which port, and why.
std::string PortNotOpenedLine(int32_t language, const PortOpenFailure& failure);

// The progress line of a reception that has received bytes so far, in language (1 German,
// 2 English, 3 French), e.g. "120 Byte übertragen"; empty for a language without texts. The
// reception tells its frame the counts whose line is due (progress_throttle.h).
std::string ProgressLine(int32_t language, uint32_t bytes);

}  // namespace uZRControl
