// The main frame: what the rest of the program needs of the window (or of the console).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace uGlobal {

// Implemented by the window (TMainFrm) and by the command-line tool's console frame;
// tests use a recording fake. Texts are UTF-8.
class MainFrame {
 public:
  virtual ~MainFrame() = default;

  // Interface language: 1 German, 2 English, 3 French; no text is shown for any other value.
  int32_t Language = 0;
  // Virtual-key code of the last key pressed; 27 is Esc. The reception sets it to 0 when it
  // begins and ends when it reads 27.
  uint16_t LastKey = 0;

  // Replaces the status box's contents with this one line.
  virtual void SetStatusLine(const std::string& text) = 0;
  // The reception's progress, called whenever its line is due (once a multiple of 10 has
  // been passed, at most every 100 ms, and for the final count): the bytes received so far,
  // and the size of the dump that its header announces once the header has come (0 before).
  // The window shows the reception's progress line (uZRControl::ProgressLine); the console
  // keeps a live line up to date.
  virtual void SetProgress(uint32_t bytes, uint32_t announced) = 0;
  // Handles every waiting message (key presses, painting, menu commands) and returns when
  // none is left.
  virtual void ProcessPendingMessages() = 0;
  // Waits at most timeoutMs for a message or key press to arrive, so that a waiting loop
  // does not spin a core. Returns at once when one is already waiting. The port's own wait
  // is the serial port's business.
  virtual void WaitForMessages(uint32_t timeoutMs) = 0;
  // The same wait, ended also when portWait becomes ready: a serial port's wait handle (a
  // file descriptor that poll reports readable, or a Win32 event that the port sets when data
  // arrives); -1 for none. A frame that cannot wait on it waits for messages alone.
  virtual void WaitForMessagesOrPort(uint32_t timeoutMs, intptr_t portWait) {
    (void)portWait;
    WaitForMessages(timeoutMs);
  }
  // Work that must go on while a handled message holds the thread: a menu, a message box, a
  // move or a resize of the window. From now on, whenever one message's handling inside
  // ProcessPendingMessages lasts longer than intervalMs, the frame calls task about every
  // intervalMs until that handling returns (the window by a timer, which keeps firing inside
  // modal loops). Never from inside task itself, and only from the frame's own thread. An
  // empty task ends it. A frame whose handling never holds the thread needs to do nothing.
  virtual void SetBackgroundTask(std::function<void()> task, uint32_t intervalMs) {
    (void)task;
    (void)intervalMs;
  }
};

// A frame that shows nothing and never waits, for runs that nobody watches (the benchmarks,
// the fuzz targets).
class SilentFrame : public MainFrame {
 public:
  void SetStatusLine(const std::string&) override {}
  void SetProgress(uint32_t, uint32_t) override {}
  void ProcessPendingMessages() override {}
  void WaitForMessages(uint32_t) override {}
};

// The one main frame of the run; set by whoever creates it, before any job runs.
extern MainFrame* MainFrm;

// Replaces the contents of the status box of MainFrm with the one line text.
void ShowStatus(const std::string& text);

// Tells MainFrm the reception's progress (see MainFrame::SetProgress).
void ShowProgress(uint32_t bytes, uint32_t announced);

}  // namespace uGlobal
