// A stand-in PDF reader: writes its arguments and its working folder to a file, then signals.
//
// The file is named by the environment variable ZR_READER_RECORD and gets, in UTF-8, one line
// "folder=<current folder>", then one line "arg=<argument>" per argument after the program's
// own name. When ZR_READER_DONE names an event, the event is set once the file is closed.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD n = GetEnvironmentVariableW(name, value, 1024);
  return n > 0 && n < 1024 ? std::wstring(value, n) : std::wstring();
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::string record;
  wchar_t folder[MAX_PATH * 2];
  const DWORD n = GetCurrentDirectoryW(MAX_PATH * 2, folder);
  record += "folder=" + Utf8(std::wstring(folder, n)) + "\n";
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  for (int i = 1; argv != nullptr && i < argc; ++i) record += "arg=" + Utf8(argv[i]) + "\n";
  LocalFree(argv);

  const std::wstring recordFile = Environment(L"ZR_READER_RECORD");
  if (recordFile.empty()) return 2;
  HANDLE file = CreateFileW(recordFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(file);

  const std::wstring doneEvent = Environment(L"ZR_READER_DONE");
  if (!doneEvent.empty()) {
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, doneEvent.c_str());
    if (event != nullptr) {
      SetEvent(event);
      CloseHandle(event);
    }
  }
  return 0;
}
