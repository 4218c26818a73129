// The settings that the Windows serial port gives a COM port (Windows code only).
#pragma once

#include <windows.h>

#include <cstdint>

namespace uZRControl {

// Replaces in dcb, as the port reported it, exactly the line speed, the flags word (binary
// mode alone: 1), 8 data bits, no parity and 1 stop bit; every other field keeps its value.
void SetLinkFields(DCB& dcb, uint32_t baud);

// The link's time limits in milliseconds: reads 500 between bytes, 500 per byte plus 1000;
// writes 100 per byte plus 100.
COMMTIMEOUTS LinkTimeouts();

// Queue sizes asked of the driver.
constexpr DWORD kInputQueueSize = 8192;
constexpr DWORD kOutputQueueSize = 2048;

}  // namespace uZRControl
