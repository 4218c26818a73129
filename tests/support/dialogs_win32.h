// Test helpers for the window's dialogs under Windows: answering the dialog boxes a command
// opens, and acting step by step inside a modal dialog's own message loop.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zrtest {

// The text of a window (UTF-8).
std::string WindowText(HWND hwnd);

// Answers every dialog box (class "#32770") that the thread opens while it lives: records its
// caption and texts, then lets answer act on it (by default OK). Message boxes, the save
// dialog and the settings dialog are shown for real; only the user is replaced.
class DialogAnswerer {
 public:
  struct Box {
    HWND hwnd = nullptr;
    std::string caption;
    std::vector<std::string> texts;  // texts of its static controls
  };
  using Answer = std::function<void(HWND dialog)>;

  explicit DialogAnswerer(Answer answer = nullptr);
  ~DialogAnswerer();
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  const std::vector<Box>& Boxes() const { return boxes_; }
  // True when a box showed text as one of its static texts.
  bool Shows(const std::string& text) const;

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
  static BOOL CALLBACK TakeStatic(HWND child, LPARAM box);  // collects a static text into a Box
  void Take(HWND dialog);

  static DialogAnswerer* current_;
  HHOOK hook_ = nullptr;
  Answer answer_;
  std::vector<Box> boxes_;
  std::vector<HWND> seen_;  // a dialog is activated again after an inner box closes
};

// Runs steps one after the other from the thread's message loop, whichever loop that is (a
// modal dialog's included): each step runs once every message posted before it, such as the
// keys a step before it pressed, has been handled. Stops early when it goes.
class Steps {
 public:
  explicit Steps(std::vector<std::function<void()>> steps);
  ~Steps();
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;
  bool Done() const { return steps_.empty(); }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);
  static Steps* current_;
  std::deque<std::function<void()>> steps_;
  UINT_PTR timer_ = 0;
};

// A key pressed as the user presses it: down and up, posted to the window with the focus.
void PressKey(WORD key);

}  // namespace zrtest
