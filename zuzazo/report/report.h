// The readout report: one self-contained HTML page per dump with its summary, a chart of
// every device and diagnosis record and the figures of each value column. Its parts:
// report_origin.cpp reads the dump and says where it came from, report_figures.cpp decodes a
// record's rows and works out its figures, report_page.cpp writes the page, report_tables.cpp
// finds the dump's tables, report_archive.cpp writes the archive's overview.
#pragma once

#include "report_archive.h"  // the archive's overview
#include "report_figures.h"
#include "report_origin.h"
#include "report_page.h"
#include "report_tables.h"
