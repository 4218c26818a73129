// Reading a serial port in tests until the bytes a test sent have all come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "serial_port.h"

namespace zrtest {

// Reads from port until want bytes came, or until nothing more has arrived in quietWaits
// waits of 10 ms each; returns what came.
std::vector<uint8_t> ReceiveAll(uZRControl::SerialPort& port, std::size_t want, int quietWaits = 300);

}  // namespace zrtest
