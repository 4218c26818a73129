// The logger's serial link: open the configured port, ask what waits, close it.
#include <utility>

#include "errors.h"
#include "serial_port.h"

namespace uZRControl {

std::unique_ptr<SerialPort> ComHandle;
ReceptionProgress CurrentReception;

namespace {

std::unique_ptr<SerialPort> OpenByNumber(int32_t portNr) { return OpenSerialDevice(PortDeviceName(portNr)); }

// The static is built on the first call, so an opener can be set even during another file's static
// initialization.
PortOpener& Opener() {
  static PortOpener opener = OpenByNumber;
  return opener;
}

}  // namespace

void SetPortOpener(PortOpener opener) { Opener() = opener ? std::move(opener) : PortOpener(OpenByNumber); }

void OpenComPort(int32_t portNr, int32_t baud) {
  ComHandle = Opener()(portNr);
  // The driver's speed field is unsigned: a negative setting is out of its range. The port is
  // already open here; the caller's clean-up closes it.
  if (baud < 0) throw uGlobal::ERangeError();
  if (ComHandle) ComHandle->Configure(static_cast<uint32_t>(baud));
}

uint32_t BytesWaiting() { return ComHandle ? ComHandle->BytesWaiting() : 0; }

void ClosePort() {
  if (!ComHandle) return;
  ComHandle->Close();
  ComHandle.reset();
}

}  // namespace uZRControl
