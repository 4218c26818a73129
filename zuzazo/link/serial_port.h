// The serial seam: one open serial port (Win32 COM port or POSIX tty); the logger's link over it
// is serial_link.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace uZRControl {

// An open serial port. Every operation reports failure by its result and never raises: the
// link carries on over a port that misbehaves, as the reception expects.
class SerialPort {
 public:
  virtual ~SerialPort() = default;  // closes the port if still open

  // Sets baud (8 data bits, no parity, 1 stop bit), binary mode, no flow control of any kind,
  // DTR and RTS inactive, the time limits and queue sizes of the link, and then throws away
  // whatever was received or queued so far. A speed the driver refuses leaves the port's
  // previous speed in force.
  virtual void Configure(uint32_t baud) = 0;
  // Received bytes waiting to be read; clears a pending line error. 0 when the port cannot
  // be asked.
  virtual uint32_t BytesWaiting() = 0;
  // Reads at most size bytes that are already waiting; returns how many were read, 0 when the
  // read failed.
  virtual uint32_t Read(uint8_t* buffer, uint32_t size) = 0;
  // Returns as soon as bytes are waiting, or after timeoutMs at the latest (the Windows port
  // also when a window message arrives for the thread). True when bytes are waiting. Lets a
  // polling loop sleep instead of spinning.
  virtual bool WaitReadable(uint32_t timeoutMs) = 0;
  // Writes size bytes (only the logger simulator and the tests write); returns how many went out.
  virtual uint32_t Write(const uint8_t* data, uint32_t size) = 0;
  // Waits until every written byte has left the port.
  virtual void Drain() = 0;
  // Closes the port; later calls fail as on a port that could not be opened.
  virtual void Close() = 0;
  // The OS handle (a Win32 HANDLE or a file descriptor), for diagnostics and tests.
  virtual intptr_t NativeHandle() const = 0;
  // What a waiting loop may wait on together with its other sources, to wake as soon as data
  // arrives: a file descriptor that poll reports readable (POSIX), or a Win32 event set when
  // data arrives; -1 when the port offers none (the loop then looks again after a short while).
  virtual intptr_t WaitHandle() { return -1; }
  // True when the line has hung up and no received byte waits any more: the device is gone
  // (an adapter pulled out) or the other end has closed (a pty whose master went); nothing
  // will come over it again. A port that cannot tell says false.
  virtual bool LineLost() { return false; }
};

// A serial port as the user names it: by COM port number, or by its device.
struct PortName {
  int32_t number = 0;  // the COM port number, above 0, when the text names one; else 0
  std::string device;  // the text as given when it names no number; else empty
};

// "7" and "COM7" (the letters in any case, the digits decimal, no blanks) name COM port 7;
// any other text names a device, such as "/dev/ttyUSB0" or "\\.\CNCA0". nullopt for a text
// that names no port at all: an empty one, or a number of 0 or beyond 2147483647.
std::optional<PortName> ParsePortName(const std::string& text);

// The device that COM port number portNr names on this platform: "\\.\COMn" on Windows, so
// that ports 10 and above open too; /dev/ttyS(n-1) on Linux.
std::string PortDeviceName(int32_t portNr);

// Port number portNr as the user is told about it: "COMn" on Windows; on POSIX the device it
// names (/dev/ttyS2 for 3), so that a message says which device was tried.
std::string PortNumberName(int32_t portNr);

// The group that owns device, so that a user refused for lack of rights learns which group to
// join ("dialout"); empty when the device has no such group (Windows) or cannot be asked.
std::string DeviceGroup(const std::string& device);

// Why a serial port could not be opened.
enum class PortFault {
  kNotPresent,    // no such port or device
  kInUse,         // another program holds it
  kReadHere,      // this program already reads it: another of its windows, or a zuzazo run
  kNotSerial,     // it exists but is no serial port: a file, a folder, /dev/null
  kAccessDenied,  // the user may not open it
  kOther,         // another OS error; the error's number tells
};

// A port that could not be opened, as the user is told about it.
struct PortOpenFailure {
  std::string port;  // the port as the user names it: "COM2", "/dev/ttyUSB0"
  PortFault fault = PortFault::kOther;
  int osError = 0;   // the OS error of the failing call
  std::string group; // with kAccessDenied: the group that owns the device (DeviceGroup); may be empty
};

// Opens device (a name from PortDeviceName, "COMn", or a device path) for exclusive use,
// read and write, synchronous. nullptr when it cannot: it does not exist, another program
// holds it (or, by a guard of the program's own, another of its windows or runs: kReadHere,
// for a system that would let a second opener share it), or it is no serial port. The OS error of the failing call is left in *osError and
// what it means in *fault, when given.
std::unique_ptr<SerialPort> OpenSerialDevice(const std::string& device, int* osError = nullptr,
                                             PortFault* fault = nullptr);

// Opens device for the logger's link as OpenSerialDevice does, with failure naming the port as
// shown (the user's name for it) and, when access is denied, the device's group.
std::unique_ptr<SerialPort> OpenNamedPort(const std::string& device, const std::string& shown,
                                          PortOpenFailure& failure);

// One serial port present on this machine, for the user to pick.
struct PortInfo {
  std::string device;       // what OpenSerialDevice takes: "COM3", "/dev/ttyUSB0"
  std::string description;  // a stable alias or the driver's name; may be empty
};
// The serial ports present, in name order.
std::vector<PortInfo> ListSerialPorts();

}  // namespace uZRControl
