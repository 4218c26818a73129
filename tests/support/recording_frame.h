// A main frame for tests: records every status line and installs itself as MainFrm.
#pragma once

#include <string>
#include <vector>

#include "uGlobal.h"

namespace zrtest {

// While it lives, uGlobal::MainFrm points at it; the frame that was there before comes back
// when it goes. Messages are never waiting, so processing and waiting return at once.
class RecordingFrame : public uGlobal::MainFrame {
 public:
  explicit RecordingFrame(int32_t language = 1);
  ~RecordingFrame() override;
  RecordingFrame(const RecordingFrame&) = delete;
  RecordingFrame& operator=(const RecordingFrame&) = delete;

  std::vector<std::string> lines;  // every status line, in order (UTF-8)

  // The status line shown last; empty when none was shown.
  std::string LastLine() const { return lines.empty() ? std::string() : lines.back(); }

  void SetStatusLine(const std::string& text) override { lines.push_back(text); }
  void ProcessPendingMessages() override {}
  void WaitForMessages(uint32_t) override {}

 private:
  uGlobal::MainFrame* previous_;
};

}  // namespace zrtest
