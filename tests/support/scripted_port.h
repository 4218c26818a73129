// A scripted logger for the reception: bytes arrive at set moments of a fake clock.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "fake_clock.h"
#include "serial_link.h"
#include "serial_port.h"

namespace zrtest {

// What the logger sends and what the port was asked; outlives the port object, which the
// link owns and destroys at ClosePort.
class PortScript {
 public:
  struct Arrival {
    uint64_t atMs;               // fake clock's Elapsed() at which the bytes reach the port
    std::vector<uint8_t> bytes;  // what arrives
  };

  PortScript(FakeClock& clock, std::vector<Arrival> arrivals);

  // A port object over this script, as the opener hands it to the link.
  std::unique_ptr<uZRControl::SerialPort> Open();
  // An opener that records the port number and opens this script, or fails (returns nullptr)
  // when failOpen is set: for a job's context.
  uZRControl::PortOpener Opener();
  // Puts Opener() in place of the process's opener. The sandbox puts the default back.
  void InstallOpener();

  // Knobs
  bool failOpen = false;   // the port cannot be opened, for the reason openFailure gives
  uZRControl::PortOpenFailure openFailure{"COM7", uZRControl::PortFault::kNotPresent, 2, {}};
  bool failReads = false;  // every read reports 0 bytes
  uint64_t hangUpAtMs = UINT64_MAX;  // the line hangs up at this moment: nothing arrives after it

  // What happened
  int32_t openedPortNr = -1;
  int opens = 0;
  bool configured = false;
  uint32_t configuredBaud = 0;
  bool closed = false;
  std::vector<uint32_t> readSizes;  // bytes delivered by each read, in order
  uint32_t purged = 0;              // bytes thrown away by Configure

  // Port operations, for the port object
  uint32_t Waiting();
  uint32_t Take(uint8_t* buffer, uint32_t size);
  bool Wait(uint32_t timeoutMs);
  bool HungUp();
  void Purge();

 private:
  void Deliver();
  FakeClock& clock_;
  std::deque<Arrival> pending_;
  std::deque<uint8_t> queue_;
};

}  // namespace zrtest
