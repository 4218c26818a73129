// The manual command: opens the program's PDF manual in the registered reader.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

// What the manual command asks of Windows. An empty member means the real call; tests put
// recorders in its place, so boxes need no user and starts need no reader.
struct ManualShell {
  // Starts program with parameters in folder, owned by owner, shown normally; returns the
  // result of ShellExecuteW: above 32 when the program was started, 32 or less when not.
  std::function<INT_PTR(HWND owner, const std::wstring& program, const std::wstring& parameters,
                        const std::wstring& folder)>
      start;
  // Shows a modal box with text, caption and MessageBoxW flags, owned by owner.
  std::function<void(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags)> messageBox;
  // The full file name of the running program.
  std::function<std::wstring()> programFile;
};

// Where the manual lies and how the reader is given it.
struct ManualLocation {
  std::string folder;      // the program's folder, up to and including its last "\"
  std::string fileName;    // the program's file name with ".pdf" for its extension
  std::string path;        // folder + fileName
  std::string parameters;  // fileName, in double quotes when it holds a blank
};

// The manual of the program file programFile (a full Windows path, UTF-8): C:\Tools\ZUZAZO.EXE
// gives the folder C:\Tools\ and the file ZUZAZO.pdf; a name without extension gets ".pdf".
ManualLocation LocateManual(const std::string& programFile);

// Looks up the PDF reader, and starts it with the manual that lies beside the program, or
// tells in a message box (in language; none for a language other than 1 to 3) why it
// cannot. owner owns the started program and the boxes. A registered command of another
// type than text raises ERegistryError before anything is started.
void ShowManual(HWND owner, int32_t language);
void ShowManual(HWND owner, int32_t language, const ManualShell& shell);
