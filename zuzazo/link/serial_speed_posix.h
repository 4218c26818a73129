// Line speeds by number, for speeds that termios has no constant for (POSIX serial ports).
#pragma once

#include <cstdint>

namespace uZRControl {

// Sets the input and output speed of the terminal fd to baud by number, where the kernel
// takes speeds by number (Linux's termios2); the other settings stay. Returns false when it
// could not, and the speed then stays as it was.
bool SetSpeedByNumber(int fd, uint32_t baud);

// The output speed of the terminal fd in baud, as the kernel holds it; 0 when it cannot tell.
uint32_t SpeedByNumber(int fd);

}  // namespace uZRControl
