// A scripted logger and main frame for the reception: bytes arrive at set moments of a fake
// clock, and key presses or a long dialog happen in the turn that reaches their moment.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "serial_port.h"
#include "uGlobal.h"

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
  // Puts an opener in place that records the port number and opens this script, or fails
  // (returns nullptr) when failOpen is set. SetPortOpener({}) puts the default back.
  void InstallOpener();

  // Knobs
  bool failOpen = false;   // the port cannot be opened
  bool failReads = false;  // every read reports 0 bytes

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
  void Purge();

 private:
  void Deliver();
  FakeClock& clock_;
  std::deque<Arrival> pending_;
  std::deque<uint8_t> queue_;
};

// A main frame that records status lines and runs the test's actions in the turn that first
// reaches their moment. Waiting for messages moves the fake clock.
class ScriptedFrame : public uGlobal::MainFrame {
 public:
  explicit ScriptedFrame(FakeClock& clock, int32_t language = 1) : clock_(clock) { Language = language; }

  struct Action {
    enum Kind { kKey, kDialog } kind;
    uint64_t atMs;          // first turn whose messages are handled at or after this moment
    uint16_t key = 27;      // kKey: the key pressed
    uint32_t dialogMs = 0;  // kDialog: how long the dialog stays open
  };
  std::vector<Action> actions;

  std::vector<std::string> lines;  // every status line, in order
  uint64_t turns = 0;              // calls of ProcessPendingMessages
  uint64_t messageWaits = 0;       // calls of WaitForMessages

  void SetStatusLine(const std::string& text) override { lines.push_back(text); }
  void ProcessPendingMessages() override;
  void WaitForMessages(uint32_t timeoutMs) override;

 private:
  FakeClock& clock_;
  std::size_t next_ = 0;
};

}  // namespace zrtest
