// The archive's overview: one page that lists every archived dump with its figures and a link
// to its report beside it, written on demand.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "dump_archive.h"
#include "report_archive.h"
#include "report_assets.h"
#include "report_page.h"
#include "report_summary.h"
#include "report_tables.h"
#include "report_texts.h"

#ifndef ZR_VERSION
// Must be a string literal: the generator tag below joins it with its neighbouring literals at
// compile time, and the footer appends it at run time.
#define ZR_VERSION ""
#endif

namespace uZRControl {

namespace {

using uGlobal::AppendHtmlEscaped;
using uGlobal::HtmlEscaped;
using uGlobal::Texts;

using namespace report_words::overview;
using report_words::kAccepted;
using report_words::kDay;
using report_words::kHeader;
using report_words::kMadeBy;
using report_words::kNotAccepted;
using report_words::kNumber;
using report_words::kReceived;
using report_words::kRecords;
using report_words::kRows;
using report_words::kSource;
using report_words::kUnknown;

using uGlobal::FileNamePart;

// The folder of a path without its last separator.
std::string FolderOf(const std::string& path) {
  // FolderPart keeps the separator at the end, so one character is cut off; an empty result has
  // none to cut, and size() - 1 would wrap around.
  const std::string folder = uGlobal::FolderPart(path);
  return folder.empty() ? folder : folder.substr(0, folder.size() - 1);
}

// A path as a file URL: its bytes (UTF-8) percent-encoded but for the unreserved characters
// and the separators, backslashes as slashes.
std::string FileUrl(const std::string& path) {
  std::string url = "file://";
  if (path.empty() || (path[0] != '/' && path[0] != '\\')) url += '/';
  for (const char c : path) {
    // Widened from unsigned char, since a negative char would be sign-extended and print as
    // FFFFFFC3 instead of C3. A two-byte UTF-8 letter such as ü comes out as "%C3%BC".
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      url += '/';
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               std::string_view("-._~/:").find(c) != std::string_view::npos) {
      url += c;
    } else {
      // Room for the percent sign, two hex digits and the terminating zero.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      url += escaped;
    }
  }
  return url;
}

// A link to a report: relative when it lies in the page's own folder.
std::string LinkTo(const std::string& report, const std::string& folder) {
  // The folders are compared as text, so both must be spelled alike; a different spelling of the
  // same folder gives a file URL instead. An empty folder never matches, which keeps a page of
  // unknown place from getting relative links.
  if (!folder.empty() && FolderOf(report) == folder) {
    std::string name;
    for (const char c : FileNamePart(report)) {
      const auto byte = static_cast<unsigned char>(c);
      // Escapes what would change the meaning of a relative link: "#" starts a fragment, "?" a
      // query and "%" an escape. Bytes from 0x80 up belong to UTF-8 sequences and are escaped one
      // by one.
      if (byte < 0x80 && std::string_view(" %#?\"'<>&").find(c) == std::string_view::npos) {
        name += c;
      } else {
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
        name += escaped;
      }
    }
    return name;
  }
  return FileUrl(report);
}

// A cell with the key it sorts by; className adds classes of its own.
void Cell(std::string& out, const std::string& key, const std::string& html, bool number = false,
          const char* className = nullptr) {
  // The key is escaped here, but html goes in as it is: callers pass finished markup and must
  // escape the texts in it themselves. With number and className both given, the attribute reads
  // "zr-num zr-wide".
  out += "<td";
  if (number || className) {
    out += " class=\"";
    out += number ? "zr-num" : "";
    if (className) {
      out += number ? " " : "";
      out += className;
    }
    out += "\"";
  }
  out += " data-k=\"";
  AppendHtmlEscaped(out, key);
  out += "\">";
  out += html;
  out += "</td>";
}

}  // namespace

// Both the writing and the looking up of a report go through this name, so a change here would
// orphan the reports already written.
std::string ReportPathBesideDump(const std::string& dumpFile) { return uGlobal::StripExtension(dumpFile) + ".html"; }

// The bool maps to all or none; kMissing can be asked for only through the other overload. The
// folders stay at their defaults. A scoped enum does not convert to bool, so the two overloads
// cannot be confused.
std::vector<ArchiveLine> ReadArchiveLines(bool writeReports, const TableSettings& settings, int32_t language) {
  return ReadArchiveLines(writeReports ? ArchiveReports::kAll : ArchiveReports::kNone, settings, language);
}

std::string ArchiveOverviewPath(const std::string& archiveFolder) {
  return (archiveFolder.empty() ? ArchiveFolder() : archiveFolder) + uGlobal::PathSeparator() + "archive.html";
}

void WriteArchiveOverview(const std::string& path, ArchiveReports write, const TableSettings& settings,
                          int32_t language, const std::string& archiveFolder, const std::string& jobFolders) {
  // Stays empty when the archive's folder cannot be determined; the target check then has no
  // overview path to go by.
  std::string overview;
  try {
    overview = ArchiveOverviewPath(archiveFolder);
  } catch (const uGlobal::Error&) {
    // No archive's folder: nothing there to write over.
  }
  // Has to come before ReadArchiveLines, which may already write reports: a refused path must
  // leave the archive untouched.
  RefuseReportTarget(path, archiveFolder, jobFolders, overview);
  const std::vector<ArchiveLine> lines = ReadArchiveLines(write, settings, language, archiveFolder, jobFolders);
  std::error_code ec;
  // Made absolute because a bare file name has no parent folder, and LinkTo would then find no
  // report in the page's folder. If this fails the path is empty, and the links all become file
  // URLs.
  const std::filesystem::path folder = std::filesystem::absolute(uGlobal::PathOf(path), ec).parent_path();
  const std::string page = ArchiveOverviewHtml(lines, uGlobal::Utf8Of(folder), language);
  uGlobal::WriteFileWhole(
      path, 1 << 20, true, [&page](uGlobal::OutputFile& out) { out.Write(page); }, uGlobal::OutputName::kGiven);
}

// Builds one line per entry in ListArchive's order: first what the sidecar says, then the dump's
// own figures over it, then the report, written if asked for and named if it exists.
std::vector<ArchiveLine> ReadArchiveLines(ArchiveReports write, const TableSettings& settings, int32_t language,
                                          const std::string& archiveFolder, const std::string& jobFolders) {
  std::vector<ArchiveLine> lines;
  for (const ArchiveEntry& entry : ListArchive(archiveFolder.empty() ? ArchiveFolder() : archiveFolder)) {
    ArchiveLine line;
    line.name = entry.name;
    const ArchiveSidecar sidecar = LoadSidecar(entry);
    line.origin = OriginOfSidecar(sidecar, entry.dumpFile);
    line.size = sidecar.size;
    // The tables that are still there, as the entry's report lists them.
    for (const std::string& table : sidecar.tables) {
      if (uGlobal::FileExists(table)) line.tables.push_back(table);
    }
    std::optional<ReportDump> dump;
    try {
      // Only file errors are caught; anything else ends the listing. On a file error dump stays
      // empty, so the line keeps the sidecar's size, the verdict kNoFile and zero records and
      // rows.
      dump = ReportDump::FromFile(entry.dumpFile);
    } catch (const uGlobal::EInOutError&) {
      // Listed with what its sidecar says; it has no report.
    }
    if (dump) {
      const DumpDescription& d = dump->description;
      // The size of the bytes actually read replaces the one the sidecar gave.
      line.size = dump->size;
      line.verdict = d.verdict;
      line.records = d.records.size();
      for (const RecordDescription& r : d.records) {
        line.rows += r.rows;
        // The longest record decides: records of 3 and 14 days give 14.
        line.lastDay = std::max(line.lastDay, r.days);
        const std::string heading = HeadingText(ShownRecord(dump->bytes, r).heading);
        // A linear search instead of a set, because the headings must stay in record order; empty
        // ones are skipped.
        if (!heading.empty() && std::find(line.headings.begin(), line.headings.end(), heading) == line.headings.end()) {
          line.headings.push_back(heading);
        }
      }
    }
    const std::string report = ReportPathBesideDump(entry.dumpFile);
    // A report older than a table it should list was written before that table: anew.
    const auto stale = [&] {
      // A missing report makes last_write_time fail, which counts as stale, so kMissing covers
      // both absent and outdated reports. A table whose time cannot be read is passed over, and
      // one with the same time as the report does not make it stale.
      std::error_code ec;
      const auto written = std::filesystem::last_write_time(uGlobal::PathOf(report), ec);
      if (ec) return true;
      for (const std::string& table : line.tables) {
        std::error_code tableError;
        const auto made = std::filesystem::last_write_time(uGlobal::PathOf(table), tableError);
        if (!tableError && made > written) return true;
      }
      return false;
    };
    // The file times are looked at only for kMissing; kAll rewrites regardless of age.
    const bool writeReport = write == ArchiveReports::kAll || (write == ArchiveReports::kMissing && stale());
    if (writeReport && dump) {
      ReportInput input;
      input.name = entry.name;
      input.origin = line.origin;
      input.tables = line.tables;
      input.settings = settings;
      input.language = language;
      // Moves the dump out, so whatever the line needs from it must have been taken above. The
      // origin and tables are copied, because the line still needs them.
      input.dump = std::move(*dump);
      input.dumpFile = entry.dumpFile;
      input.archiveFolder = archiveFolder;
      input.jobFolders = jobFolders;
      WriteReport(input, report, uGlobal::OutputName::kDerived);
    }
    // Checked after the writing, so a new report is named too. An earlier report is also named
    // when its dump can no longer be read.
    if (uGlobal::FileExists(report)) line.report = report;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string ArchiveOverviewHtml(const std::vector<ArchiveLine>& lines, const std::string& folder, int32_t language) {
  // A language outside 1 to 3 falls back to 1, German.
  const int32_t lang = language >= 1 && language <= 3 ? language : 1;
  const auto T = [lang](const Texts& texts) { return uGlobal::Text(lang, texts); };
  std::string out = "<!DOCTYPE html>\n<html lang=\"";
  out += lang == 1 ? "de" : lang == 2 ? "en" : "fr";
  out +=
      "\">\n<head>\n<meta charset=\"utf-8\">\n"
      // As a report: nothing of the page comes from elsewhere.
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "script-src 'unsafe-inline'; style-src 'unsafe-inline'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"Vazorevuviz OV " ZR_VERSION "\">\n<title>";
  AppendHtmlEscaped(out, std::string(T(kTitle)) + " – Vazorevuviz OV");
  out += "</title>\n<style>\n";
  // Style and script are embedded as they are, because the policy above admits inline ones and
  // blocks loaded ones.
  out += kArchiveOverviewCss;
  out += "</style>\n</head>\n<body>\n<h1>";
  AppendHtmlEscaped(out, T(kTitle));
  out += "</h1>\n";
  if (lines.empty()) {
    out += "<p id=\"zr-archive-none\">";
    AppendHtmlEscaped(out, T(kNone));
    out += "</p>\n";
  } else {
    const std::string count = T(kCount);
    // The text must hold "%s"; it is cut around it, and the + 2 skips those two characters.
    const std::size_t at = count.find("%s");
    out += "<p>";
    AppendHtmlEscaped(out, count.substr(0, at) + std::to_string(lines.size()) + count.substr(at + 2));
    out += "</p>\n<p class=\"zr-filter\"><label>";
    AppendHtmlEscaped(out, T(kFilter));
    out += " <input id=\"zr-filter\" type=\"search\"></label><output id=\"zr-shown\" data-pattern=\"";
    AppendHtmlEscaped(out, T(kShown));
    out += "\"></output></p>\n<table id=\"zr-archive\">\n<thead><tr>";
    // Order and number of the heads must match the cells written per row below, and wide must
    // agree with the cells given "zr-wide", or a narrow window would shift the columns.
    const struct {
      const Texts* text;
      const char* col;
      bool wide;  // left out of a narrow window
    } heads[] = {{&kNumber, "number", true},   {&kReceived, "received", false}, {&kSource, "source", true},
                 {&kSize, "size", true},       {&kHeader, "header", false},     {&kHeadings, "headings", false},
                 {&kRecords, "records", false}, {&kRows, "rows", false},        {&kDays, "days", false},
                 {&kTables, "tables", false},  {&kReport, "report", false}};
    for (const auto& h : heads) {
      out += "<th data-col=\"";
      out += h.col;
      out += h.wide ? "\" class=\"zr-wide\">" : "\">";
      AppendHtmlEscaped(out, T(*h.text));
      out += "</th>";
    }
    out += "</tr></thead>\n<tbody>\n";
    const std::string none = "<span class=\"zr-none\">–</span>";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const ArchiveLine& l = lines[i];
      out += "<tr id=\"";
      AppendHtmlEscaped(out, l.name);
      out += "\">";
      Cell(out, std::to_string(i + 1), std::to_string(i + 1), true, "zr-wide");
      // Sorted by the entry's name, whose time is UTC: the local times sort the same way.
      const std::string received =
          l.origin.receivedAt ? HtmlEscaped(*l.origin.receivedAt) +
                                    (l.origin.zone.empty() ? "" : "<br><span class=\"zr-zone\">" + HtmlEscaped(l.origin.zone) + "</span>")
                              : HtmlEscaped(T(kUnknown));
      Cell(out, l.name, received);
      Cell(out, l.origin.source, HtmlEscaped(l.origin.source), false, "zr-wide");
      Cell(out, std::to_string(l.size), std::to_string(l.size), true, "zr-wide");
      const bool accepted = l.verdict == HeaderVerdict::kAccepted;
      // Three outcomes: kNoFile, the default of a line whose dump was not read, is told apart from
      // a header that was read and not accepted.
      const std::string verdict =
          l.verdict == HeaderVerdict::kNoFile ? T(kUnreadable) : accepted ? T(kAccepted) : T(kNotAccepted);
      Cell(out, verdict, accepted ? HtmlEscaped(verdict) : "<span class=\"zr-bad\">" + HtmlEscaped(verdict) + "</span>");
      // Each heading on a line of its own, cut to the column's width; the whole in its title.
      std::string headings, more, all;
      for (std::size_t h = 0; h < l.headings.size(); ++h) {
        (h < kHeadingsShown ? headings : more) += "<span>" + HtmlEscaped(l.headings[h]) + "</span>";
        all += (all.empty() ? "" : "\n") + l.headings[h];
      }
      if (!more.empty()) {
        // The subtraction cannot wrap: more is filled only when there are more than kHeadingsShown
        // headings. Were that 3, five headings would show three and announce 2.
        headings += "<details><summary>" +
                    HtmlEscaped(uGlobal::Filled(T(kMoreHeadings), {std::to_string(l.headings.size() - kHeadingsShown)})) +
                    "</summary>" + more + "</details>";
      }
      // Written by hand because Cell has no title attribute.
      out += "<td class=\"zr-headings\" data-k=\"" + HtmlEscaped(all) + "\" title=\"" + HtmlEscaped(all) + "\">";
      out += headings.empty() ? none : headings;
      out += "</td>";
      Cell(out, std::to_string(l.records), std::to_string(l.records), true);
      Cell(out, std::to_string(l.rows), std::to_string(l.rows), true);
      // The key is the bare number while the text is a range: 0 shows the dash, 1 shows day 1
      // alone, 14 shows day 1 to day 14.
      Cell(out, std::to_string(l.lastDay),
           l.lastDay == 0 ? none
                          : HtmlEscaped(std::string(T(kDay)) + " 1" +
                                        (l.lastDay > 1 ? " – " + std::string(T(kDay)) + " " + std::to_string(l.lastDay) : "")));
      // The count, and the names behind a disclosure: a full logger makes 298 of them.
      std::string tables;
      for (const std::string& table : l.tables) {
        tables += tables.empty() ? "<code>" : "<br><code>";
        tables += HtmlEscaped(FileNamePart(table)) + "</code>";
      }
      if (!tables.empty()) {
        const std::string count =
            l.tables.size() == 1 ? T(kOneTable) : uGlobal::Filled(T(kTableCount), {std::to_string(l.tables.size())});
        tables = "<details><summary>" + HtmlEscaped(count) + "</summary>" + tables + "</details>";
      }
      Cell(out, std::to_string(l.tables.size()), tables.empty() ? none : tables);
      // Lines without a report share the empty key and so sort together; the others sort by entry
      // name.
      if (l.report.empty()) {
        Cell(out, "", "<span class=\"zr-none\">" + HtmlEscaped(T(kNotWritten)) + "</span>");
      } else {
        Cell(out, l.name, "<a class=\"zr-report\" href=\"" + HtmlEscaped(LinkTo(l.report, folder)) + "\">" + HtmlEscaped(T(kOpen)) + "</a>");
      }
      out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
  }
  out += "<footer>";
  AppendHtmlEscaped(out, std::string(T(kMadeBy)) + " " + ZR_VERSION);
  out += "</footer>\n<script>\n";
  out += kArchiveOverviewJs;
  out += "</script>\n</body>\n</html>\n";
  return out;
}

}  // namespace uZRControl
