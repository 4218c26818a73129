// uZRControl: the logger's serial link, the reception of its dump, the dump's directory and
// records, the conversion of records into text tables, the archive, the readout jobs, the
// report and the workbook. One folder per subject, each its own library; this header is the
// unit's and includes them all.
#pragma once

#include "clock.h"                // link/: the serial link, the clock and the reception
#include "job_context.h"
#include "progress_throttle.h"
#include "reception.h"
#include "serial_link.h"
#include "serial_port.h"
#include "dump_format.h"          // dump/: format, walk, split, record rows, conversion, value
#include "dump_split.h"           // texts, file names, table settings
#include "file_names.h"
#include "record_conversion.h"
#include "record_rows.h"
#include "record_timing.h"
#include "table_settings.h"
#include "value_text.h"
#include "dump_archive.h"         // archive/: the archive of received dumps
#include "job_folders.h"          // jobs/: the readout jobs, the lines that tell their end, the
#include "job_status.h"           // job folders earlier runs left
#include "jobs.h"
#include "report.h"               // report/: the readout report and the archive's overview
#include "workbook.h"             // workbook/: the workbook of a readout
#include "uGlobal.h"
