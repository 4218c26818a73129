// The logger's serial link: the opener of its port, and the port opened and configured for a reception.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "serial_port.h"

namespace uZRControl {

// Opens the port for COM port number portNr: by default OpenSerialDevice(PortDeviceName(n)).
// The command-line tool puts an opener for a named device in its place, and tests a scripted
// port. nullptr means the open failed, and then failure says which port and why.
using PortOpener = std::function<std::unique_ptr<SerialPort>(int32_t portNr, PortOpenFailure& failure)>;
void SetPortOpener(PortOpener opener);  // an empty opener puts the default back
// The opener in place now (SetPortOpener's, or the default), for a job's context.
PortOpener CurrentPortOpener();

// The port for COM port number portNr opened by opener (an empty opener: the default), not yet
// configured: nullptr, with *failure (when given) saying which port and why, when the open
// fails; when it opens, failure->port names the port as the opener did.
std::unique_ptr<SerialPort> OpenPortNumber(const PortOpener& opener, int32_t portNr, PortOpenFailure* failure = nullptr);
// Configures port at baud; a negative baud raises ERangeError (the driver's speed is unsigned).
void ConfigurePort(SerialPort& port, int32_t baud);

// The port for COM port number portNr opened by opener (an empty opener: the default) and
// configured at baud, for its caller alone: nullptr, with
// *failure (when given) saying which port and why, when the open fails; when it opens,
// failure->port names the port as the opener did. A negative baud raises ERangeError, with the
// port closed.
std::unique_ptr<SerialPort> OpenLoggerPort(const PortOpener& opener, int32_t portNr, int32_t baud,
                                           PortOpenFailure* failure = nullptr);

}  // namespace uZRControl
