// The manual command.
#include "manual_command.h"

void ShowManual(HWND, int32_t) {}
