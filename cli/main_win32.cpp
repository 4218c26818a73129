// Entry of zuzazo.exe: takes the arguments as UTF-16, so that file names outside the ANSI
// code page arrive whole, and shows the UTF-8 status lines right in the console.
#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli.h"
#include "win32_text.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(uGlobal::Narrow(argv[i]));

  // The console's code page belongs to the console, which outlives the tool: set UTF-8 for
  // this run and give the old one back.
  const UINT previousCodePage = GetConsoleOutputCP();
  const bool changed = previousCodePage != 0 && SetConsoleOutputCP(CP_UTF8);
  zuzazo::Console console{std::cout, std::cerr};
  const int status = zuzazo::RunCommandLine(args, console, zuzazo::SystemPlatform());
  if (changed) SetConsoleOutputCP(previousCodePage);
  return status;
}
