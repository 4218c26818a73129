// The one main frame of the run, and the status line and progress services.
#include "main_frame.h"

namespace uGlobal {

MainFrame* MainFrm = nullptr;

void ShowStatus(const std::string& text) {
  if (MainFrm) MainFrm->SetStatusLine(text);
}

void ShowProgress(uint32_t bytes, uint32_t announced) {
  if (MainFrm) MainFrm->SetProgress(bytes, announced);
}

}  // namespace uGlobal
