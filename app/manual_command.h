// The manual command: opens the program's PDF manual in the registered reader.
#pragma once

#include <windows.h>

#include <cstdint>

// Looks up the PDF reader, and starts it with the manual that lies beside the program, or
// tells in a message box (in language) why it cannot. owner owns the started program and
// the boxes.
void ShowManual(HWND owner, int32_t language);
