// The serial line's frame as this program takes every COM port it reads (Windows code only).
#pragma once

#include <windows.h>

namespace uGlobal {

// 8N1 in binary mode with every other flag off: no parity check, no CTS/DSR watching, no
// XON/XOFF, no error or NUL replacement, DTR and RTS held inactive, and a line error does not
// abort reads. The speed is left as it is.
inline void SetRawEightNoneOne(DCB& dcb) {
  dcb.fBinary = 1;
  dcb.fParity = 0;
  dcb.fOutxCtsFlow = 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = 0;
  dcb.fTXContinueOnXoff = 0;
  dcb.fOutX = 0;
  dcb.fInX = 0;
  dcb.fErrorChar = 0;
  dcb.fNull = 0;
  dcb.fRtsControl = RTS_CONTROL_DISABLE;
  dcb.fAbortOnError = 0;
  dcb.fDummy2 = 0;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
}

}  // namespace uGlobal
