// The manual command: finds the manual beside the program and the PDF reader, starts the one
// with the other, and says in a box when either is missing.
#include "manual_command.h"

#include <shellapi.h>

#include "uGlobal.h"
#include "win32_text.h"

namespace {

using uGlobal::ByLanguage;
using uGlobal::Texts;

const Texts kReaderNotStartedText = {
    // The German lines are separated by a lone CR: the box breaks lines there.
    "Der Acrobat®-Reader, der zur Anzeige der\rBedienungsanleitung notwendig ist,\rkonnte nicht gestartet werden.",
    "Acrobat®-Reader  not found.",
    "Acrobat®-reader pas trouvé",
};
const Texts kReaderNotStartedCaption = {
    "Fehler bei Programmausführung",
    "Error during program execution",
    "Erreur pendant l´exécution du programme",
};
const Texts kManualMissingLead = {"Die Bedienungsanleitung ", "The help-file ", "Le fichier aide "};
const Texts kManualMissingTail = {" wurde nicht gefunden !", " was not found !", "n´a pas pu être trouvé"};
const Texts kManualMissingCaption = {"Datei fehlt", "File not found", "Fichier non trouvé"};

constexpr UINT kBoxFlags = MB_OK | MB_ICONERROR;

INT_PTR RealStart(HWND owner, const std::wstring& program, const std::wstring& parameters,
                  const std::wstring& folder) {
  return reinterpret_cast<INT_PTR>(
      ShellExecuteW(owner, L"open", program.c_str(), parameters.c_str(), folder.c_str(), SW_SHOWNORMAL));
}

void RealMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
  MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}

std::wstring RealProgramFile() {
  // Paths may be longer than MAX_PATH; a full buffer means the name was cut.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n < name.size()) {
      name.resize(n);
      return name;
    }
    name.resize(name.size() * 2);
  }
}

}  // namespace

ManualLocation LocateManual(const std::string& programFile) {
  ManualLocation manual;
  const std::size_t slash = programFile.find_last_of('\\');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  manual.folder = programFile.substr(0, nameStart);
  std::string name = programFile.substr(nameStart);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  manual.fileName = name + ".pdf";
  manual.path = manual.folder + manual.fileName;
  // The reader takes its command line apart at blanks; quoted, the name stays one argument.
  manual.parameters =
      manual.fileName.find(' ') == std::string::npos ? manual.fileName : "\"" + manual.fileName + "\"";
  return manual;
}

void ShowManual(HWND owner, int32_t language) { ShowManual(owner, language, ManualShell{}); }

void ShowManual(HWND owner, int32_t language, const ManualShell& shell) {
  const auto start = shell.start ? shell.start : RealStart;
  const auto messageBox = shell.messageBox ? shell.messageBox : RealMessageBox;
  const auto programFile = shell.programFile ? shell.programFile : RealProgramFile;

  // Each box only for the three known languages; for any other value nothing is shown.
  auto box = [&](const char* text, const Texts& captions) {
    if (text == nullptr) return;
    messageBox(owner, uGlobal::Widen(text), uGlobal::Widen(ByLanguage(language, captions)), kBoxFlags);
  };

  const std::string reader = uGlobal::FindAssociatedProgram("PDF");
  const ManualLocation manual = LocateManual(uGlobal::Narrow(programFile()));

  if (!uGlobal::FileExists(manual.path)) {
    const char* lead = ByLanguage(language, kManualMissingLead);
    const char* tail = ByLanguage(language, kManualMissingTail);
    if (lead != nullptr) box((lead + uGlobal::UpperAsciiLetters(manual.path) + tail).c_str(), kManualMissingCaption);
    return;
  }
  // An empty program name would make the shell open the working folder instead, and a
  // missing reader would pass for a started one.
  const bool started = !reader.empty() && start(owner, uGlobal::Widen(reader), uGlobal::Widen(manual.parameters),
                                               uGlobal::Widen(manual.folder)) > 32;
  if (!started) box(ByLanguage(language, kReaderNotStartedText), kReaderNotStartedCaption);
}
