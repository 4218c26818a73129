// The report command: writes the readout report of the last dump beside its tables and
// opens it with the program that Windows associates with .html.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "jobs.h"
#include "report.h"

// What the window keeps of its last job for the report: the dump itself as the job took it
// (the archive's cap may remove its file later), when and where it came from, the tables
// and the settings they were written with.
struct LastDump {
  uZRControl::ReportInput report;  // language is set when the report is written
  std::string tablesName;          // the file name chosen in the save dialog
};

// What the report command asks of Windows. An empty member means the real call; tests put
// recorders in their place.
struct ReportShell {
  // Starts program with parameters in folder, owned by owner; returns ShellExecuteW's result
  // (above 32 when the program was started).
  std::function<INT_PTR(HWND owner, const std::wstring& program, const std::wstring& parameters,
                        const std::wstring& folder)>
      start;
  // Opens file with the shell's own choice of program for its type; the same result.
  std::function<INT_PTR(HWND owner, const std::wstring& file, const std::wstring& folder)> open;
  // Shows a modal box with text, caption and MessageBoxW flags, owned by owner.
  std::function<void(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags)> messageBox;
};

// Takes what the report of the dump that job took (job.dumpFile) needs, after it made tables
// as tables asked: the dump itself, the records with their tables as the job tells them, and
// the job's table settings. False when there is no dump, or an empty one (nothing came). A
// dump that cannot be read raises its I/O error.
bool TakeLastDump(const uZRControl::JobResult& job, const uZRControl::TableRequest& tables,
                  const uZRControl::DumpOrigin& origin, LastDump& last);

// Writes the report of last in language beside its tables (the chosen name less its
// extension, plus ".html") and opens it: with the program that FindAssociatedProgram names
// for "html", started with the report's path in the report's folder; when there is none or
// it cannot be started, with the shell's own choice for .html files; when that fails too, a
// box in language says where the report lies (none for a language other than 1 to 3).
// Errors in writing the report pass on; nothing is started then. Returns the report's path.
std::string ShowReport(HWND owner, int32_t language, const LastDump& last);
std::string ShowReport(HWND owner, int32_t language, const LastDump& last, const ReportShell& shell);

// Writes the summary of last in language as a PDF beside its tables (the chosen name less its
// extension, plus ".pdf") and opens it as ShowReport opens a report, with the program for
// "pdf"; a box in language says where it lies when nothing can show it. Errors in writing
// pass on; nothing is started then. Returns the PDF's path.
std::string ShowSummaryPdf(HWND owner, int32_t language, const LastDump& last);
std::string ShowSummaryPdf(HWND owner, int32_t language, const LastDump& last, const ReportShell& shell);

// Writes the archive's overview in language (ArchiveOverviewPath), with the reports of the
// archived dumps that have none yet written beside them with settings first, and opens it as
// ShowReport opens a report; a box in language says where it lies when nothing can show it.
// Errors in writing pass on; nothing is started then. Returns the overview's path.
std::string ShowArchiveOverview(HWND owner, int32_t language, const uZRControl::TableSettings& settings);
std::string ShowArchiveOverview(HWND owner, int32_t language, const uZRControl::TableSettings& settings,
                                const ReportShell& shell);
