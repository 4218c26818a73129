// Identifiers of the program's resources (icon), shared by app.rc and the window's code.
#pragma once

// The program's icon: the lowest number, so Explorer shows it for the exe.
#define IDI_MAINICON 1
