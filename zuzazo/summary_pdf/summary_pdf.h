// The summary to hand on as a PDF, straight from the program: the pages of MakeSummary, one A4
// page each, the charts drawn as vectors and every text searchable and copyable.
#pragma once

#include <string>

#include "report_summary.h"

namespace uZRControl {

// The PDF of summary (its bytes). Texts are set in Helvetica with the Windows code page 1252;
// a text with a character beyond it is set in a TrueType font of the system with UTF-8 where
// one is found (SystemFontFiles), else the character is written as "?".
std::string SummaryPdf(const Summary& summary);

// Writes SummaryPdf(summary) to path, whole or not at all, as a report is written. File errors
// pass on as EInOutError naming path; a file of the archive or of a job folder is refused as
// EArchiveTarget before anything is written: the archive in archiveFolder and the job folders in
// jobFolders ("" each: the user's).
void WriteSummaryPdf(const Summary& summary, const std::string& path, const std::string& archiveFolder = {},
                     const std::string& jobFolders = {});

// The summary of input's dump written as a PDF to path (MakeSummary, then WriteSummaryPdf),
// against input's archive and job folders.
void WriteReportPdf(const ReportInput& input, const std::string& path);

// The PDF beside a report or the tables: StripExtension(name) + ".pdf".
std::string PdfPathBeside(const std::string& name);

// A regular and a bold TrueType font of the system that covers more than code page 1252, as
// file paths; empty paths when none is found. Never raises.
struct FontFiles {
  std::string regular;
  std::string bold;
};
FontFiles SystemFontFiles();

}  // namespace uZRControl
