// Reading a serial port in tests.
#include "port_reading.h"

#include <algorithm>

namespace zrtest {

std::vector<uint8_t> ReceiveAll(uZRControl::SerialPort& port, std::size_t want, int quietWaits) {
  std::vector<uint8_t> got;
  uint8_t buffer[1000];
  int quiet = 0;
  while (got.size() < want && quiet < quietWaits) {
    if (!port.WaitReadable(10)) {
      // Empty waits add up over the whole call and arriving bytes do not reset them: 300 allow
      // about 3 s of silence in total.
      ++quiet;
      continue;
    }
    const uint32_t n = port.Read(buffer, std::min<uint32_t>(port.BytesWaiting(), sizeof buffer));
    got.insert(got.end(), buffer, buffer + n);
  }
  return got;
}

}  // namespace zrtest
