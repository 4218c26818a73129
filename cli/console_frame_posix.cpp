// The console frame's keys on POSIX: a terminal without echo and line buffering, and SIGINT
// taken as the user break.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>

#include "console_frame.h"

namespace zuzazo {

namespace {

volatile sig_atomic_t breakRequested = 0;

void OnInterrupt(int) { breakRequested = 1; }

}  // namespace

struct ConsoleFrame::Keys {
  bool terminal = false;
  termios saved{};
  struct sigaction previousInt {};
  struct sigaction previousTerm {};
};

ConsoleFrame::ConsoleFrame(std::ostream& out) : out_(out) {}

ConsoleFrame::~ConsoleFrame() {
  ClearProgress();
  if (!keys_) return;
  if (keys_->terminal) tcsetattr(STDIN_FILENO, TCSANOW, &keys_->saved);
  sigaction(SIGINT, &keys_->previousInt, nullptr);
  sigaction(SIGTERM, &keys_->previousTerm, nullptr);
  breakRequested = 0;
}

void ConsoleFrame::WatchKeys() {
  if (keys_) return;
  keys_ = std::make_unique<Keys>();
  breakRequested = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress ends at once, so the break is seen within the turn.
  sigaction(SIGINT, &action, &keys_->previousInt);
  sigaction(SIGTERM, &action, &keys_->previousTerm);
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &keys_->saved) == 0) {
    termios keys = keys_->saved;
    // Each key at once and unechoed; ISIG stays, so Ctrl-C arrives as SIGINT.
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_cc[VMIN] = 0;
    keys.c_cc[VTIME] = 0;
    keys_->terminal = tcsetattr(STDIN_FILENO, TCSANOW, &keys) == 0;
  }
}

void ConsoleFrame::ReadKeys(uint32_t timeoutMs, intptr_t portWait) {
  const bool terminal = keys_ && keys_->terminal;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {static_cast<int>(portWait), POLLIN, 0}};
  pollfd* first = terminal ? &fds[0] : &fds[1];
  const nfds_t count = (terminal ? 1 : 0) + (portWait >= 0 ? 1 : 0);
  // EINTR (Ctrl-C) simply ends the wait early. Without a terminal and a port, only Ctrl-C does.
  const int ready = poll(count > 0 ? first : nullptr, count, static_cast<int>(timeoutMs));
  if (ready > 0 && terminal && (fds[0].revents & POLLIN)) {
    unsigned char buffer[64];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    // The last key counts, as in the window: Esc and then another key is no break.
    for (ssize_t i = 0; i < n; ++i) {
      LastKey = buffer[i] == 0x1B ? 27 : static_cast<uint16_t>(std::toupper(buffer[i]));
    }
  }
  // A hung-up line (an adapter pulled out, the other end of a pty gone) stays "ready" for
  // good without data; sleeping out the wait on the keys alone keeps the caller from spinning.
  if (ready > 0 && portWait >= 0 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(fds[1].revents & POLLIN)) {
    poll(terminal ? &fds[0] : nullptr, terminal ? 1 : 0, static_cast<int>(timeoutMs));
  }
  if (keys_ && breakRequested) {
    breakRequested = 0;
    LastKey = 27;
  }
}

bool StdinIsTerminal() { return isatty(STDIN_FILENO) != 0; }
bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) != 0; }
bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

}  // namespace zuzazo
