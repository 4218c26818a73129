// The console frame's keys on Windows: key events of the console input, and Ctrl-C,
// Ctrl-Break, the console window closing, a log-off and a shutdown taken as the user break.
#include <windows.h>

#include "console_frame.h"

#include <iterator>

#include "win32_text.h"

namespace zuzazo {

namespace {

volatile LONG breakRequested = 0;

// Set while no frame watches keys: a control event then waits for nothing. Made once and never
// closed, so that a handler still waiting on it when the frame goes never waits on a closed
// handle.
HANDLE WatchEnded() {
  static const HANDLE ended = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  return ended;
}

BOOL WINAPI OnControl(DWORD event) { return OnConsoleControl(event) ? TRUE : FALSE; }

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

bool OnConsoleControl(unsigned long event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      InterlockedExchange(&breakRequested, 1);
      return true;  // the tool goes on and ends the reception itself
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // Windows ends the program once this returns (or after its grace time): the reception
      // ends as on Esc, and the program lives on until what came is kept and converted.
      InterlockedExchange(&breakRequested, 1);
      WaitForSingleObject(WatchEnded(), INFINITE);
      return true;
    default:
      return false;
  }
}

struct ConsoleFrame::Keys {
  HANDLE input = INVALID_HANDLE_VALUE;
  bool console = false;
  DWORD savedMode = 0;
};

ConsoleFrame::ConsoleFrame(std::ostream& news, uZRControl::Clock& clock) : out_(news), clock_(clock) {}

ConsoleFrame::~ConsoleFrame() {
  ClearProgress();
  if (!keys_) return;
  if (keys_->console) SetConsoleMode(keys_->input, keys_->savedMode);
  SetConsoleCtrlHandler(OnControl, FALSE);
  InterlockedExchange(&breakRequested, 0);
  SetEvent(WatchEnded());
}

void ConsoleFrame::WatchKeys() {
  if (keys_) return;
  keys_ = std::make_unique<Keys>();
  InterlockedExchange(&breakRequested, 0);
  ResetEvent(WatchEnded());
  SetConsoleCtrlHandler(OnControl, TRUE);
  keys_->input = GetStdHandle(STD_INPUT_HANDLE);
  if (GetConsoleMode(keys_->input, &keys_->savedMode)) {
    keys_->console = true;
    // Ctrl-C comes as a control event, not as a key.
    SetConsoleMode(keys_->input, keys_->savedMode | ENABLE_PROCESSED_INPUT);
  }
}

void ConsoleFrame::ReadKeys(uint32_t timeoutMs, intptr_t portWait) {
  const HANDLE port = portWait == -1 ? nullptr : reinterpret_cast<HANDLE>(portWait);
  if (keys_ && keys_->console) {
    const HANDLE handles[2] = {keys_->input, port};
    if (WaitForMultipleObjects(port ? 2 : 1, handles, FALSE, timeoutMs) == WAIT_OBJECT_0) {
      INPUT_RECORD records[32];
      DWORD count = 0;
      while (GetNumberOfConsoleInputEvents(keys_->input, &count) && count > 0 &&
             ReadConsoleInputW(keys_->input, records, 32, &count)) {
        // The last key counts, as in the window: Esc and then another key is no break.
        for (DWORD i = 0; i < count; ++i) {
          if (records[i].EventType == KEY_EVENT && records[i].Event.KeyEvent.bKeyDown) {
            LastKey = records[i].Event.KeyEvent.wVirtualKeyCode;
          }
        }
      }
    }
  } else if (port) {
    WaitForSingleObject(port, timeoutMs);
  } else if (timeoutMs > 0) {
    Sleep(timeoutMs);
  }
  if (keys_ && InterlockedExchange(&breakRequested, 0)) LastKey = 27;
}

int32_t SystemLanguage() {
  switch (PRIMARYLANGID(GetUserDefaultUILanguage())) {
    case LANG_GERMAN: return 1;
    case LANG_FRENCH: return 3;
    default: return 2;
  }
}

NumberFormat SystemNumberFormat() {
  const auto info = [](LCTYPE type, const char* fallback) {
    wchar_t text[16] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, static_cast<int>(std::size(text)));
    return length > 1 ? uGlobal::Narrow(std::wstring(text, static_cast<std::size_t>(length - 1))) : std::string(fallback);
  };
  return {info(LOCALE_SDECIMAL, "."), info(LOCALE_SLIST, ",")};
}

bool StdinIsTerminal() { return IsConsole(STD_INPUT_HANDLE); }
bool StdoutIsTerminal() { return IsConsole(STD_OUTPUT_HANDLE); }
bool StderrIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }

}  // namespace zuzazo
