// The report command: the report of the last dump beside its tables, opened in the program
// that Windows associates with .html.
#include "report_command.h"

#include <shellapi.h>

#include "uGlobal.h"
#include "uZRControl.h"
#include "win32_text.h"

namespace {

using uGlobal::ByLanguage;
using uGlobal::Texts;

const Texts kNotShownLead = {"Der Bericht liegt in\r\n", "The report was written to\r\n",
                             "Le rapport a été écrit dans\r\n"};
const Texts kNotShownTail = {"\r\nKein Programm zum Anzeigen von HTML-Dateien konnte gestartet werden.",
                             "\r\nNo program for HTML files could be started.",
                             "\r\nAucun programme pour les fichiers HTML n´a pu être démarré."};
// The manual command's caption for a program that could not be started.
const Texts kNotShownCaption = {"Fehler bei Programmausführung", "Error during program execution",
                                "Erreur pendant l´exécution du programme"};

INT_PTR RealStart(HWND owner, const std::wstring& program, const std::wstring& parameters, const std::wstring& folder) {
  return reinterpret_cast<INT_PTR>(
      ShellExecuteW(owner, L"open", program.c_str(), parameters.c_str(), folder.c_str(), SW_SHOWNORMAL));
}

INT_PTR RealOpen(HWND owner, const std::wstring& file, const std::wstring& folder) {
  return reinterpret_cast<INT_PTR>(ShellExecuteW(owner, nullptr, file.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL));
}

void RealMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
  MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}

}  // namespace

bool TakeLastDump(const std::string& dumpFile, const std::string& tablesName, std::vector<std::string> tables,
                  const uZRControl::DumpOrigin& origin, LastDump& last) {
  if (dumpFile.empty() || !uGlobal::FileExists(dumpFile)) return false;
  uZRControl::ReportDump read = uZRControl::ReportDump::FromFile(dumpFile);
  if (read.size == 0) return false;
  last.report.dump = std::move(read);
  last.report.origin = origin;
  last.report.settings = uZRControl::TableSettings::Current();
  last.report.tables = std::move(tables);
  last.tablesName = tablesName;
  last.report.name = uGlobal::FileNamePart(uGlobal::StripExtension(tablesName));
  return true;
}

std::string ShowReport(HWND owner, int32_t language, const LastDump& last) {
  return ShowReport(owner, language, last, ReportShell{});
}

std::string ShowReport(HWND owner, int32_t language, const LastDump& last, const ReportShell& shell) {
  const auto start = shell.start ? shell.start : RealStart;
  const auto open = shell.open ? shell.open : RealOpen;
  const auto messageBox = shell.messageBox ? shell.messageBox : RealMessageBox;

  const std::string path = uZRControl::ReportPathBesideTables(last.tablesName);
  uZRControl::ReportInput input = last.report;
  input.language = language;
  uZRControl::WriteReport(input, path);

  const std::wstring folder = uGlobal::Widen(uGlobal::FolderPart(path));
  // The browser takes its command line apart at blanks; quoted, the path stays one argument.
  const std::wstring parameters = uGlobal::Widen("\"" + path + "\"");
  const std::string program = uGlobal::FindAssociatedProgram("html");
  // An empty program would make the shell open the folder instead. A registered command
  // that keeps parameters of its own after the cleaning (as browsers register themselves
  // today) cannot be started; the shell's own choice for .html files opens the report then.
  if (!program.empty() && start(owner, uGlobal::Widen(program), parameters, folder) > 32) return path;
  if (open(owner, uGlobal::Widen(path), folder) > 32) return path;
  const char* lead = ByLanguage(language, kNotShownLead);
  if (lead != nullptr) {
    messageBox(owner, uGlobal::Widen(lead + path + ByLanguage(language, kNotShownTail)),
               uGlobal::Widen(ByLanguage(language, kNotShownCaption)), MB_OK | MB_ICONERROR);
  }
  return path;
}
