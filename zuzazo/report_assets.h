// The report page's style sheet and script, built into the program from zuzazo/report_page.css
// and zuzazo/report_page.js.
#pragma once

extern const char* const kReportCss;
extern const char* const kReportJs;
