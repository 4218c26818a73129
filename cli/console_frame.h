// The command-line tool's main frame: status lines go to the console; while keys are
// watched, Esc or Ctrl-C is the user break, and on a terminal a live progress line shows
// how the reception goes.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "uGlobal.h"

namespace zuzazo {

class ConsoleFrame : public uGlobal::MainFrame {
 public:
  explicit ConsoleFrame(std::ostream& out);
  ~ConsoleFrame() override;

  // Prints the line; each status line stands on a line of its own.
  void SetStatusLine(const std::string& text) override;
  // Prints the reception's progress line when there is one, and notes the progress for the
  // live line.
  void SetProgress(uint32_t bytes, uint32_t announced) override;
  // Notes Esc and Ctrl-C (LastKey 27) and other keys, and redraws the live progress line.
  void ProcessPendingMessages() override;
  // Waits up to timeoutMs for a key or Ctrl-C.
  void WaitForMessages(uint32_t timeoutMs) override;
  // Waits up to timeoutMs for a key, Ctrl-C or data on the port.
  void WaitForMessagesOrPort(uint32_t timeoutMs, intptr_t portWait) override;

  // From now until the frame goes: reads keys from a terminal on standard input (without
  // echo, each key at once) and takes Ctrl-C as Esc instead of ending the program. The
  // terminal's own mode comes back when the frame goes. Without a terminal only Ctrl-C counts.
  void WatchKeys();
  // Shows a live progress line below the status lines for the reception that begins now,
  // while it runs; only takes effect when out is a terminal.
  void ShowLiveProgress(bool onTerminal);

  // The text of the live progress line: bytes so far, bytes per second, seconds since the
  // last byte, and once the header is in, the share of the size that it announces
  // (announced 0: not known yet). Times in milliseconds.
  static std::string ProgressText(uint32_t total, uint32_t receivingMs, uint32_t sinceLastByteMs, bool anyData,
                                  uint32_t announced);

 private:
  struct Keys;  // the platform's key watch
  // Takes the keys that wait, after waiting up to timeoutMs for one, for Ctrl-C or for
  // portWait (-1: none) to become ready.
  void ReadKeys(uint32_t timeoutMs, intptr_t portWait = -1);
  void DrawProgress();
  void ClearProgress();

  std::ostream& out_;
  std::unique_ptr<Keys> keys_;
  bool live_ = false;
  bool progressShown_ = false;
  uint32_t lastDraw_ = 0;
  // The reception's progress as the live line shows it; ticks of ActiveClock.
  uint32_t startTick_ = 0;
  uint32_t lastDataTick_ = 0;
  bool anyData_ = false;
  uint32_t total_ = 0;
  uint32_t announced_ = 0;
};

// True when standard input / standard output is a terminal (a console on Windows).
bool StdinIsTerminal();
bool StdoutIsTerminal();

}  // namespace zuzazo
