// The report commands: the report of the last dump beside its tables, and the archive's
// overview, each opened in the program that Windows associates with .html.
#include "report_command.h"

#include <shellapi.h>

#include "summary_pdf.h"
#include "uGlobal.h"
#include "uZRControl.h"
#include "win32_text.h"

namespace {

using uGlobal::ByLanguage;
using uGlobal::Texts;

const Texts kNotShownLead = {"Der Bericht liegt in\r\n", "The report was written to\r\n",
                             "Le rapport a été écrit dans\r\n"};
const Texts kOverviewNotShownLead = {"Die Übersicht des Archivs liegt in\r\n", "The archive's overview was written to\r\n",
                                     "La vue d'ensemble de l'archive a été écrite dans\r\n"};
const Texts kSummaryNotShownLead = {"Die Zusammenfassung liegt in\r\n", "The summary was written to\r\n",
                                    "La synthèse a été écrite dans\r\n"};
const Texts kNotShownTail = {"\r\nKein Programm zum Anzeigen von HTML-Dateien konnte gestartet werden.",
                             "\r\nNo program for HTML files could be started.",
                             "\r\nAucun programme pour les fichiers HTML n´a pu être démarré."};
const Texts kPdfNotShownTail = {"\r\nKein Programm zum Anzeigen von PDF-Dateien konnte gestartet werden.",
                                "\r\nNo program for PDF files could be started.",
                                "\r\nAucun programme pour les fichiers PDF n´a pu être démarré."};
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

bool TakeLastDump(const uZRControl::JobResult& job, const uZRControl::TableRequest& tables,
                  const uZRControl::DumpOrigin& origin, LastDump& last) {
  if (job.dumpFile.empty() || !uGlobal::FileExists(job.dumpFile)) return false;
  uZRControl::ReportDump read = uZRControl::ReportDump::FromFile(job.dumpFile);
  if (read.size == 0) return false;
  last.report.dump = std::move(read);
  last.report.origin = origin;
  last.report.settings = tables.settings;
  last.report.tables = job.tables;
  last.report.records = job.records;
  last.tablesName = tables.name;
  last.report.name = uGlobal::FileNamePart(uGlobal::StripExtension(tables.name));
  return true;
}

std::string ShowReport(HWND owner, int32_t language, const LastDump& last) {
  return ShowReport(owner, language, last, ReportShell{});
}

namespace {

// Opens the page at path as the report commands do; lead begins the box that says where it
// lies when nothing can show it.
void OpenPage(HWND owner, int32_t language, const std::string& path, const Texts& lead, const ReportShell& shell,
              const char* type = "html", const Texts& tail = kNotShownTail) {
  const auto start = shell.start ? shell.start : RealStart;
  const auto open = shell.open ? shell.open : RealOpen;
  const auto messageBox = shell.messageBox ? shell.messageBox : RealMessageBox;

  const std::wstring folder = uGlobal::Widen(uGlobal::FolderPart(path));
  // The browser takes its command line apart at blanks; quoted, the path stays one argument.
  const std::wstring parameters = uGlobal::Widen("\"" + path + "\"");
  const std::string program = uGlobal::FindAssociatedProgram(type);
  // An empty program would make the shell open the folder instead. A registered command
  // that keeps parameters of its own after the cleaning (as browsers register themselves
  // today) cannot be started; the shell's own choice for .html files opens the report then.
  if (!program.empty() && start(owner, uGlobal::Widen(program), parameters, folder) > 32) return;
  if (open(owner, uGlobal::Widen(path), folder) > 32) return;
  const char* leadText = ByLanguage(language, lead);
  if (leadText != nullptr) {
    messageBox(owner, uGlobal::Widen(leadText + path + ByLanguage(language, tail)),
               uGlobal::Widen(ByLanguage(language, kNotShownCaption)), MB_OK | MB_ICONERROR);
  }
}

}  // namespace

std::string ShowReport(HWND owner, int32_t language, const LastDump& last, const ReportShell& shell) {
  const std::string path = uZRControl::ReportPathBesideTables(last.tablesName);
  uZRControl::ReportInput input = last.report;
  input.language = language;
  uZRControl::WriteReport(input, path);
  OpenPage(owner, language, path, kNotShownLead, shell);
  return path;
}

std::string ShowSummaryPdf(HWND owner, int32_t language, const LastDump& last) {
  return ShowSummaryPdf(owner, language, last, ReportShell{});
}

std::string ShowSummaryPdf(HWND owner, int32_t language, const LastDump& last, const ReportShell& shell) {
  const std::string path = uZRControl::PdfPathBeside(last.tablesName);
  uZRControl::ReportInput input = last.report;
  input.language = language;
  uZRControl::WriteReportPdf(input, path);
  OpenPage(owner, language, path, kSummaryNotShownLead, shell, "pdf", kPdfNotShownTail);
  return path;
}

std::string ShowArchiveOverview(HWND owner, int32_t language, const uZRControl::TableSettings& settings) {
  return ShowArchiveOverview(owner, language, settings, ReportShell{});
}

std::string ShowArchiveOverview(HWND owner, int32_t language, const uZRControl::TableSettings& settings,
                                const ReportShell& shell) {
  const std::string path = uZRControl::ArchiveOverviewPath();
  uZRControl::WriteArchiveOverview(path, uZRControl::ArchiveReports::kMissing, settings, language);
  OpenPage(owner, language, path, kOverviewNotShownLead, shell);
  return path;
}
