// Pictures of a window as the screen shows it, for looking at what a test left on it.
#pragma once

#include <windows.h>

#include <string>

namespace zrtest {

// Saves window, frame and all, as it stands on the screen, to DIR/name.bmp when the
// environment names a folder DIR in ZR_PICTURES (`./run screenshot status` does); without it
// nothing happens, so a suite takes no pictures of its own accord. The window is painted
// first. False when a picture was asked and could not be written.
bool SaveWindowPicture(HWND window, const std::string& name);

}  // namespace zrtest
