// The logger's serial link: the opener of its port, and opening and configuring it.
#include <cstdint>
#include <utility>

#include "errors.h"
#include "serial_link.h"
#include "serial_port.h"

namespace uZRControl {

namespace {

std::unique_ptr<SerialPort> OpenByNumber(int32_t portNr, PortOpenFailure& failure) {
  return OpenNamedPort(PortDeviceName(portNr), PortNumberName(portNr), failure);
}

// Built on first use, so the default is in place even for a call made while other files' statics
// are still being initialised.
PortOpener& Opener() {
  static PortOpener opener = OpenByNumber;
  return opener;
}

}  // namespace

std::unique_ptr<SerialPort> OpenNamedPort(const std::string& device, const std::string& shown,
                                          PortOpenFailure& failure) {
  // Set before the attempt, so the name is there on success as well as on failure.
  failure.port = shown;
  std::unique_ptr<SerialPort> port = OpenSerialDevice(device, &failure.osError, &failure.fault);
  if (!port && failure.fault == PortFault::kAccessDenied) failure.group = DeviceGroup(device);
  return port;
}

std::optional<PortName> ParsePortName(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // Setting bit 0x20 folds ASCII capitals to small letters. A bare "COM" is too short to match and
  // ends up as a device name.
  const bool com = text.size() > 3 && (text[0] | 0x20) == 'c' && (text[1] | 0x20) == 'o' && (text[2] | 0x20) == 'm';
  const std::string digits = com ? text.substr(3) : text;
  // The whole text is kept, prefix included: "COM7x" gives the device "COM7x", not "7x".
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return PortName{0, text};
  int64_t number = 0;
  for (const char c : digits) {
    number = number * 10 + (c - '0');
    // Tested after each digit, so number never passes 21474836479 and the 64-bit sum cannot
    // overflow, however long the text.
    if (number > INT32_MAX) return std::nullopt;
  }
  // Reached by "0" and "COM00"; leading zeros are otherwise harmless, "007" giving 7.
  if (number == 0) return std::nullopt;
  return PortName{static_cast<int32_t>(number), {}};
}

void SetPortOpener(PortOpener opener) { Opener() = opener ? std::move(opener) : PortOpener(OpenByNumber); }

PortOpener CurrentPortOpener() { return Opener(); }

std::unique_ptr<SerialPort> OpenPortNumber(const PortOpener& opener, int32_t portNr, PortOpenFailure* failure) {
  PortOpenFailure why;
  // The opener always gets a real record to fill, so failure itself may be null.
  std::unique_ptr<SerialPort> port = opener ? opener(portNr, why) : OpenByNumber(portNr, why);
  if (failure) *failure = why;
  return port;
}

// The driver's speed field is unsigned: a negative setting is out of its range.
void ConfigurePort(SerialPort& port, int32_t baud) {
  // Must precede the cast, which would turn -1 into 4294967295.
  if (baud < 0) throw uGlobal::ERangeError();
  port.Configure(static_cast<uint32_t>(baud));
}

std::unique_ptr<SerialPort> OpenLoggerPort(const PortOpener& opener, int32_t portNr, int32_t baud,
                                           PortOpenFailure* failure) {
  std::unique_ptr<SerialPort> port = OpenPortNumber(opener, portNr, failure);
  if (!port) return nullptr;
  try {
    ConfigurePort(*port, baud);
  } catch (...) {
    port->Close();
    throw;
  }
  return port;
}

}  // namespace uZRControl
