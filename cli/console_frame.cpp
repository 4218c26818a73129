// The console main frame.
#include "console_frame.h"

namespace zuzazo {

void ConsoleFrame::SetStatusLine(const std::string& text) { out_ << text << '\n' << std::flush; }

void ConsoleFrame::ProcessPendingMessages() {}

void ConsoleFrame::WaitForMessages(uint32_t) {}

}  // namespace zuzazo
