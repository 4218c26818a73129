// The console frame's keys on POSIX: a terminal without echo and line buffering, and every
// signal that would end the program taken as the user break.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <string>

#include "cli_texts.h"
#include "console_frame.h"

namespace zuzazo {

namespace {

// Every signal whose default ends the program, and that a user or the system sends to stop
// it: the terminal's keys (Ctrl-C, Ctrl-\), a terminal that closed, kill and the timers and
// limits of the shell. Each ends the reception as Esc does, so that what came is kept.
// SIGPIPE and SIGXFSZ are not here: main ignores them, and the write that met them fails.
constexpr std::array<int, 10> kBreakSignals = {SIGINT, SIGTERM, SIGHUP,    SIGQUIT, SIGALRM,
                                               SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU};

volatile sig_atomic_t breakRequested = 0;
// The terminal's own mode and the mode of the key watch, for the stop handler; valid while
// terminalWatched is 1.
volatile sig_atomic_t terminalWatched = 0;
termios ownMode{};
termios keysMode{};

void OnBreak(int) { breakRequested = 1; }

bool InForeground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// Ctrl-Z: the terminal gets its own mode back while the program is stopped, and the key
// watch's mode again when the program continues in the foreground.
void OnStop(int) {
  const int savedErrno = errno;
  if (terminalWatched) tcsetattr(STDIN_FILENO, TCSANOW, &ownMode);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction self {};
  sigaction(SIGTSTP, &stop, &self);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(SIGTSTP);  // the program stops here, and goes on from here when it is continued
  sigaction(SIGTSTP, &self, nullptr);
  if (terminalWatched && InForeground()) tcsetattr(STDIN_FILENO, TCSANOW, &keysMode);
  errno = savedErrno;
}

struct sigaction Handler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress ends at once, so the break is seen within the turn.
  return action;
}

}  // namespace

struct ConsoleFrame::Keys {
  bool terminal = false;
  std::array<struct sigaction, kBreakSignals.size()> previous{};
  struct sigaction previousStop {};
  struct sigaction previousTtin {};
  struct sigaction previousTtou {};
};

ConsoleFrame::ConsoleFrame(std::ostream& news, uZRControl::Clock& clock) : out_(news), clock_(clock) {}

ConsoleFrame::~ConsoleFrame() {
  ClearProgress();
  if (!keys_) return;
  if (keys_->terminal) {
    terminalWatched = 0;
    // In the background the stop handler has given the terminal its mode back already, and
    // the terminal belongs to another job now.
    if (InForeground()) tcsetattr(STDIN_FILENO, TCSANOW, &ownMode);
    sigaction(SIGTSTP, &keys_->previousStop, nullptr);
  }
  for (std::size_t i = 0; i < kBreakSignals.size(); ++i) sigaction(kBreakSignals[i], &keys_->previous[i], nullptr);
  sigaction(SIGTTIN, &keys_->previousTtin, nullptr);
  sigaction(SIGTTOU, &keys_->previousTtou, nullptr);
  breakRequested = 0;
}

void ConsoleFrame::WatchKeys() {
  if (keys_) return;
  keys_ = std::make_unique<Keys>();
  breakRequested = 0;
  const struct sigaction onBreak = Handler(OnBreak);
  for (std::size_t i = 0; i < kBreakSignals.size(); ++i) sigaction(kBreakSignals[i], &onBreak, &keys_->previous[i]);
  // A job in the background that writes to its terminal or looks at it is not stopped for it
  // (the write goes out, a read fails): it goes on receiving.
  const struct sigaction ignore = Handler(SIG_IGN);
  sigaction(SIGTTIN, &ignore, &keys_->previousTtin);
  sigaction(SIGTTOU, &ignore, &keys_->previousTtou);
  if (!isatty(STDIN_FILENO)) return;
  if (!InForeground()) {
    // The terminal's modes belong to the job in the foreground: Esc cannot reach this one.
    if (std::string line = uGlobal::Text(Language, cli_words::kBackgroundLine); !line.empty()) {
      line.replace(line.find("%d"), 2, std::to_string(getpid()));
      SetStatusLine(line);
    }
    return;
  }
  if (tcgetattr(STDIN_FILENO, &ownMode) != 0) return;
  keysMode = ownMode;
  // Each key at once and unechoed; ISIG stays, so Ctrl-C arrives as SIGINT.
  keysMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keysMode.c_cc[VMIN] = 0;
  keysMode.c_cc[VTIME] = 0;
  terminalWatched = 1;
  const struct sigaction onStop = Handler(OnStop);
  sigaction(SIGTSTP, &onStop, &keys_->previousStop);
  keys_->terminal = tcsetattr(STDIN_FILENO, TCSANOW, &keysMode) == 0;
  if (!keys_->terminal) {
    terminalWatched = 0;
    sigaction(SIGTSTP, &keys_->previousStop, nullptr);
  }
}

void ConsoleFrame::ReadKeys(uint32_t timeoutMs, intptr_t portWait) {
  // Keys are read only while the job holds its terminal: moved to the background (Ctrl-Z,
  // then bg) it leaves the keys to the job in the foreground.
  const bool terminal = keys_ && keys_->terminal && InForeground();
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {static_cast<int>(portWait), POLLIN, 0}};
  pollfd* first = terminal ? &fds[0] : &fds[1];
  const nfds_t count = (terminal ? 1 : 0) + (portWait >= 0 ? 1 : 0);
  // EINTR (a signal) simply ends the wait early. Without a terminal and a port, only a signal does.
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

int32_t SystemLanguage() { return 2; }

NumberFormat SystemNumberFormat() { return {".", ","}; }

bool StdinIsTerminal() { return isatty(STDIN_FILENO) != 0; }
bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) != 0; }
bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

}  // namespace zuzazo
