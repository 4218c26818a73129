// The style sheets and scripts of the report's page and of the archive's overview, built into the
// program from report_page.css, report_page.js, archive_overview.css and archive_overview.js.
#pragma once

extern const char* const kReportCss;
extern const char* const kReportJs;
extern const char* const kArchiveOverviewCss;
extern const char* const kArchiveOverviewJs;
