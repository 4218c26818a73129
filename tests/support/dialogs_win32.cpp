// Answering dialog boxes through a CBT hook, and steps run by a timer in the modal loop.
#include "dialogs_win32.h"

#include <algorithm>

#include "win32_text.h"

namespace zrtest {

std::string WindowText(HWND hwnd) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(hwnd, buffer, 1024);
  return uGlobal::Narrow(buffer);
}

DialogAnswerer* DialogAnswerer::current_ = nullptr;

DialogAnswerer::DialogAnswerer(Answer answer) : answer_(std::move(answer)) {
  current_ = this;
  // The hook covers this thread only. It finds its object through current_, so one answerer lives
  // at a time.
  hook_ = SetWindowsHookExW(WH_CBT, &DialogAnswerer::Hook, nullptr, GetCurrentThreadId());
}

DialogAnswerer::~DialogAnswerer() {
  UnhookWindowsHookEx(hook_);
  current_ = nullptr;
}

bool DialogAnswerer::Shows(const std::string& text) const {
  for (const Box& box : boxes_) {
    if (std::find(box.texts.begin(), box.texts.end(), text) != box.texts.end()) return true;
  }
  return false;
}

LRESULT CALLBACK DialogAnswerer::Hook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && current_) {
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    auto& seen = current_->seen_;
    if (std::wstring(cls) == L"#32770" && std::find(seen.begin(), seen.end(), hwnd) == seen.end()) {
      // Noted before Take, because the answer may open an inner box whose closing activates this
      // dialog again.
      seen.push_back(hwnd);
      current_->Take(hwnd);
    }
  }
  // A nonzero result from a CBT hook would stop the activation.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A window procedure's callback is __stdcall on i686, which a lambda does not convert to.
BOOL CALLBACK DialogAnswerer::TakeStatic(HWND child, LPARAM box) {
  wchar_t cls[32] = {};
  GetClassNameW(child, cls, 32);
  if (std::wstring(cls) == L"Static") reinterpret_cast<Box*>(box)->texts.push_back(WindowText(child));
  return TRUE;
}

void DialogAnswerer::Take(HWND dialog) {
  Box box;
  box.hwnd = dialog;
  box.caption = WindowText(dialog);
  EnumChildWindows(dialog, &DialogAnswerer::TakeStatic, reinterpret_cast<LPARAM>(&box));
  // Stored before the answer runs, so the answer's own boxes come after this one.
  boxes_.push_back(box);
  if (answer_) {
    answer_(dialog);
  } else {
    // Posted, not sent: the dialog is still being activated, and its modal loop takes the message
    // afterwards.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }
}

Steps* Steps::current_ = nullptr;

Steps::Steps(std::vector<std::function<void()>> steps) : steps_(steps.begin(), steps.end()) {
  current_ = this;
  // A timer message comes only when no posted message or input waits.
  if (!steps_.empty()) timer_ = SetTimer(nullptr, 0, 1, &Steps::OnTimer);
}

Steps::~Steps() {
  if (timer_) KillTimer(nullptr, timer_);
  current_ = nullptr;
}

void CALLBACK Steps::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  Steps* self = current_;
  if (!self || self->steps_.empty()) return;
  const std::function<void()> step = std::move(self->steps_.front());
  // The step leaves the queue before it runs, since it may open a modal dialog whose loop calls
  // OnTimer again. With steps A and B, where A opens a dialog, B then runs inside that dialog
  // while A is still waiting. For the same reason the timer is stopped before the last step, and
  // Done() is already true while that step runs.
  self->steps_.pop_front();
  if (self->steps_.empty()) {
    KillTimer(nullptr, self->timer_);
    self->timer_ = 0;
  }
  step();
}

void PressKey(WORD key) {
  HWND focus = GetFocus();
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  // The low word is the repeat count and the scan code starts at bit 16; key up adds bit 30 (was
  // down) and bit 31 (released). For Enter, scan code 0x1C, that gives 0x001C0001 and 0xC01C0001.
  PostMessageW(focus, WM_KEYDOWN, key, 1 | (scan << 16));
  PostMessageW(focus, WM_KEYUP, key, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

}  // namespace zrtest
