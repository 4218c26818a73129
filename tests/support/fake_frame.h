// The fake main frame of the tests: records status lines and progress, and plays key presses
// and long dialogs on a fake clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "uGlobal.h"

namespace zrtest {

// Records every status line and progress call, and shows the reception's progress lines as
// the window does. With a clock, it runs the test's actions in the turn that first reaches
// their moment, and waiting for messages moves that clock; without one, no message is ever
// waiting, so handling and waiting return at once.
class FakeFrame : public uGlobal::MainFrame {
 public:
  explicit FakeFrame(int32_t language = 1) { Language = language; }
  FakeFrame(const FakeFrame&) = delete;
  FakeFrame& operator=(const FakeFrame&) = delete;

  struct Action {
    // kDialog: a modal loop (a menu, a message box, a move), in which the background task
    // runs as the window's timer runs it; kBusy: a handler that holds the thread as long
    // without handling any message, so nothing else runs meanwhile.
    enum Kind { kKey, kDialog, kBusy } kind;
    uint64_t atMs;          // first turn whose messages are handled at or after this moment
    uint16_t key = 27;      // kKey: the key pressed
    uint32_t dialogMs = 0;  // kDialog, kBusy: how long it holds the thread
  };
  struct Progress {
    uint32_t bytes;
    uint32_t announced;
    bool operator==(const Progress&) const = default;
  };

  FakeClock* clock = nullptr;   // moved by waits and dialogs; needed for actions
  std::vector<Action> actions;  // in the order of their moments

  std::vector<std::string> lines;   // every status line, in order (UTF-8)
  std::vector<Progress> progress;   // every progress call, in order
  uint64_t turns = 0;               // calls of ProcessPendingMessages
  uint64_t messageWaits = 0;        // calls of WaitForMessages
  uint64_t backgroundRuns = 0;      // calls of the background task

  // The status line shown last; empty when none was shown.
  std::string LastLine() const { return lines.empty() ? std::string() : lines.back(); }
  // Forgets what was recorded and the actions, and the last key: as a frame made anew.
  void Reset();

  void SetStatusLine(const std::string& text) override { lines.push_back(text); }
  void SetProgress(uint32_t bytes, uint32_t announced) override;
  void ProcessPendingMessages() override;
  void WaitForMessages(uint32_t timeoutMs) override;
  void SetBackgroundTask(std::function<void()> task, uint32_t intervalMs) override;
  bool HasBackgroundTask() const { return static_cast<bool>(background_); }
  // The moment of the next action not yet taken; UINT64_MAX when none is left. A wait ends
  // there, as a real wait ends for the message that would bring it.
  uint64_t NextActionAt() const { return next_ < actions.size() ? actions[next_].atMs : UINT64_MAX; }

 private:
  std::size_t next_ = 0;
  std::function<void()> background_;
  uint32_t backgroundMs_ = 0;
};

}  // namespace zrtest
