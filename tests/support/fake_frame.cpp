// The fake main frame of the tests.
#include "fake_frame.h"

#include <algorithm>
#include <stdexcept>

#include "uZRControl.h"

namespace zrtest {

void FakeFrame::Reset() {
  actions.clear();
  lines.clear();
  progress.clear();
  turns = messageWaits = backgroundRuns = 0;
  background_ = nullptr;
  LastKey = 0;
  next_ = 0;
}

void FakeFrame::SetProgress(uint32_t bytes, uint32_t announced) {
  progress.push_back({bytes, announced});
  const std::string line = uZRControl::ProgressLine(Language, bytes);
  if (!line.empty()) SetStatusLine(line);
}

void FakeFrame::ProcessPendingMessages() {
  ++turns;
  if (!clock) return;
  // A reception that never waits would never move the fake clock; stop it instead of hanging.
  if (turns > 1'000'000) throw std::logic_error("the reception spins without waiting");
  while (next_ < actions.size() && actions[next_].atMs <= clock->Elapsed()) {
    const Action& action = actions[next_++];
    if (action.kind == Action::kKey) {
      LastKey = action.key;
    } else if (action.kind == Action::kBusy || !background_) {
      clock->Advance(action.dialogMs);
    } else {
      // The modal loop dispatches the window's timer: the task runs every interval.
      for (uint32_t left = action.dialogMs; left > 0;) {
        const uint32_t step = std::min(left, std::max<uint32_t>(backgroundMs_, 1));
        clock->Advance(step);
        left -= step;
        ++backgroundRuns;
        if (background_) background_();
      }
    }
  }
}

void FakeFrame::WaitForMessages(uint32_t timeoutMs) {
  ++messageWaits;
  if (!clock) return;
  uint64_t until = clock->Elapsed() + timeoutMs;
  until = std::min(until, std::max(NextActionAt(), clock->Elapsed()));
  clock->Advance(until - clock->Elapsed());
}

void FakeFrame::SetBackgroundTask(std::function<void()> task, uint32_t intervalMs) {
  background_ = std::move(task);
  backgroundMs_ = intervalMs;
}

}  // namespace zrtest
