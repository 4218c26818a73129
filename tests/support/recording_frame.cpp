// A main frame for tests that records status lines.
#include "recording_frame.h"

namespace zrtest {

RecordingFrame::RecordingFrame(int32_t language) : previous_(uGlobal::MainFrm) {
  Language = language;
  uGlobal::MainFrm = this;
}

RecordingFrame::~RecordingFrame() { uGlobal::MainFrm = previous_; }

}  // namespace zrtest
