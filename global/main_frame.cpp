// The one main frame of the run and the status line service.
#include "main_frame.h"

namespace uGlobal {

MainFrame* MainFrm = nullptr;

void ShowStatus(const std::string& text) {
  if (MainFrm) MainFrm->SetStatusLine(text);
}

}  // namespace uGlobal
