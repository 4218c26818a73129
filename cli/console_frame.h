// The command-line tool's main frame: status lines go to the console.
#pragma once

#include <ostream>

#include "uGlobal.h"

namespace zuzazo {

class ConsoleFrame : public uGlobal::MainFrame {
 public:
  explicit ConsoleFrame(std::ostream& out) : out_(out) {}
  // Prints the line; each status line stands on a line of its own.
  void SetStatusLine(const std::string& text) override;
  void ProcessPendingMessages() override;
  void WaitForMessages(uint32_t timeoutMs) override;

 private:
  std::ostream& out_;
};

}  // namespace zuzazo
