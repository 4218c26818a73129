// The command-line tool's main frame: the status lines that carry news go to the stream of news
// (standard error; the window's running byte counts do not); while keys are watched, Esc or
// Ctrl-C is the user break, and on a terminal one live line, rewritten in place, shows how the
// reception goes.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "clock.h"
#include "uGlobal.h"

namespace zuzazo {

class ConsoleFrame : public uGlobal::MainFrame {
 public:
  // news takes the status lines and the live line: standard error for the tool, so that
  // standard output carries only results. clock times the live line (the run's, which the
  // reception reads as well); the caller keeps it alive while the frame lives.
  ConsoleFrame(std::ostream& news, uZRControl::Clock& clock);
  ~ConsoleFrame() override;

  // Prints the line on a line of its own (nothing when quiet). A live line that has shown
  // data stays above it with its last figures.
  void SetStatusLine(const std::string& text) override;
  // Notes the progress for the live line. The window's byte-count lines are not printed: the
  // live line tells the same, and a log or a pipe would fill with thousands of them.
  void SetProgress(uint32_t bytes, uint32_t announced) override;
  // Notes Esc and Ctrl-C (LastKey 27) and other keys, and redraws the live progress line.
  void ProcessPendingMessages() override;
  // Waits up to timeoutMs for a key or Ctrl-C.
  void WaitForMessages(uint32_t timeoutMs) override;
  // Waits up to timeoutMs for a key, Ctrl-C or data on the port.
  void WaitForMessagesOrPort(uint32_t timeoutMs, intptr_t portWait) override;

  // From now until the frame goes: reads keys from a terminal on standard input (without
  // echo, each key at once) and takes Ctrl-C as Esc instead of ending the program. The
  // terminal's own mode comes back when the frame goes. Without a terminal only Ctrl-C counts.
  void WatchKeys();
  // Shows a live progress line below the status lines for the reception that begins now,
  // while it runs; only takes effect when onTerminal says that news goes to a terminal.
  void ShowLiveProgress(bool onTerminal);
  // Quiet: no status line and no live line; the command prints its errors itself.
  void SetQuiet(bool quiet) { quiet_ = quiet; }

  // The text of the live progress line in language (1 German, 2 English, 3 French; English for
  // any other): bytes so far, bytes per second, seconds since the last byte, and once the
  // header is in, the share of the size that it announces (announced 0: not known yet).
  // Times in milliseconds.
  static std::string ProgressText(int32_t language, uint32_t total, uint32_t receivingMs, uint32_t sinceLastByteMs,
                                  bool anyData, uint32_t announced);
  // ms as seconds with one decimal, cut off, not rounded ("1.5"; German and French "1,5").
  static std::string SecondsText(int32_t language, uint32_t ms);

 private:
  struct Keys;  // the platform's key watch
  // Takes the keys that wait, after waiting up to timeoutMs for one, for Ctrl-C or for
  // portWait (-1: none) to become ready.
  void ReadKeys(uint32_t timeoutMs, intptr_t portWait = -1);
  // Draws the live line, at most every kRedrawMs unless now.
  void DrawProgress(bool now = false);
  // Ends the live line: kept with its last figures when it has shown data, else wiped.
  void ClearProgress();

  std::ostream& out_;
  uZRControl::Clock& clock_;
  std::unique_ptr<Keys> keys_;
  bool live_ = false;
  bool quiet_ = false;
  bool progressShown_ = false;
  uint32_t lastDraw_ = 0;
  // The reception's progress as the live line shows it; ticks of clock_.
  uint32_t startTick_ = 0;
  uint32_t lastDataTick_ = 0;
  bool anyData_ = false;
  uint32_t total_ = 0;
  uint32_t announced_ = 0;
};

#ifdef _WIN32
// What the console's control events do while a frame watches keys (WatchKeys installs it as the
// console's handler): Ctrl-C and Ctrl-Break ask for the user break. The console window closing,
// the user logging off and the system shutting down ask for it too and then hold the program,
// which Windows ends once the handler returns, until the frame goes: what came is kept and
// converted first. True for the events it takes.
bool OnConsoleControl(unsigned long event);
#endif

// The language of the user's interface as the system keeps it, for a run that no locale
// variable decides: on Windows the user's interface language (1 German, 3 French, 2 any other);
// on POSIX, where the locale variables are the user's one choice, 2 (English).
int32_t SystemLanguage();

// The decimal character and the list separator of the user's number format as the system
// keeps it, for a run that no locale variable decides: on Windows the user's locale's
// (LOCALE_SDECIMAL, LOCALE_SLIST), as its spreadsheets read a CSV file; on POSIX, where the
// locale variables are the user's one choice, those of the C locale ("." and ",").
struct NumberFormat {
  std::string decimal;
  std::string listSeparator;
};
NumberFormat SystemNumberFormat();

// True when standard input / output / error is a terminal (a console on Windows).
bool StdinIsTerminal();
bool StdoutIsTerminal();
bool StderrIsTerminal();

}  // namespace zuzazo
