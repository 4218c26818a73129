// Entry of VazorevuvizOV.exe: sets up the application, creates the main window and runs its message loop.
#include <windows.h>
#include <commctrl.h>

#include <exception>

#include "uMainFrm.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int cmdShow) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  ApplicationTitle = "Vazorevuviz OV";
  try {
    // The window is destroyed (and the settings saved) when main frame goes out of scope at
    // the latest, before the units' own clean-up at exit.
    TMainFrm mainFrm(instance);
    mainFrm.Show(cmdShow);
    return mainFrm.Run();
  } catch (const std::exception& e) {
    ShowErrorBox(nullptr, e);
    return 1;
  }
}
