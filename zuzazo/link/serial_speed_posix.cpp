// Line speeds by number on POSIX serial ports: Linux's termios2, which termios.h cannot be
// included beside; elsewhere a speed is set only through its termios constant.
#include "serial_speed_posix.h"

#if __has_include(<asm/termbits.h>)
#include <asm/termbits.h>
#include <sys/ioctl.h>
#define ZR_TERMIOS2 1
#endif

namespace uZRControl {

#ifdef ZR_TERMIOS2

bool SetSpeedByNumber(int fd, uint32_t baud) {
  struct termios2 tio {};
  if (ioctl(fd, TCGETS2, &tio) != 0) return false;
  tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = baud;
  tio.c_ospeed = baud;
  return ioctl(fd, TCSETS2, &tio) == 0;
}

uint32_t SpeedByNumber(int fd) {
  struct termios2 tio {};
  return ioctl(fd, TCGETS2, &tio) == 0 ? tio.c_ospeed : 0;
}

#else

bool SetSpeedByNumber(int, uint32_t) { return false; }
uint32_t SpeedByNumber(int) { return 0; }

#endif

}  // namespace uZRControl
