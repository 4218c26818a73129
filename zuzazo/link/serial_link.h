// The logger's serial link: the port opened for it (ComHandle), its opener, what waits, closing it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "serial_port.h"

namespace uZRControl {

// The port opened by the last OpenComPort; nullptr when that open failed or after ClosePort.
extern std::unique_ptr<SerialPort> ComHandle;

// Opens the port for COM port number portNr: by default OpenSerialDevice(PortDeviceName(n)).
// The command-line tool puts an opener for a named device in its place, and tests a scripted
// port. nullptr means the open failed, and then failure says which port and why.
using PortOpener = std::function<std::unique_ptr<SerialPort>(int32_t portNr, PortOpenFailure& failure)>;
void SetPortOpener(PortOpener opener);  // an empty opener puts the default back
// The opener in place now (SetPortOpener's, or the default), for a job's context.
PortOpener CurrentPortOpener();

// Opens port portNr into ComHandle and configures it at baud. Returns false, with ComHandle
// empty and *failure (when given) saying which port and why, when the open fails; when it
// opens, failure->port names the port as the opener did (COMn, or the device given). A negative
// baud raises ERangeError after the port has been opened, with the port left in ComHandle for
// the caller's ClosePort.
bool OpenComPort(int32_t portNr, int32_t baud, PortOpenFailure* failure = nullptr);
// The same with opener in place of the one in place (an empty opener: the default).
bool OpenComPort(const PortOpener& opener, int32_t portNr, int32_t baud, PortOpenFailure* failure = nullptr);
// The port for COM port number portNr opened by opener (an empty opener: the default) and
// configured at baud, for its caller alone, as OpenComPort opens ComHandle: nullptr, with
// *failure (when given) saying which port and why, when the open fails; when it opens,
// failure->port names the port as the opener did. A negative baud raises ERangeError, with the
// port closed.
std::unique_ptr<SerialPort> OpenLoggerPort(const PortOpener& opener, int32_t portNr, int32_t baud,
                                           PortOpenFailure* failure = nullptr);
// Bytes waiting in ComHandle's input queue; 0 without a port.
uint32_t BytesWaiting();
// Closes ComHandle, if one is open.
void ClosePort();

}  // namespace uZRControl
