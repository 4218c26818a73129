// What a job works with besides its dump: the frame, the clock, the port opener, the folders,
// the archive's cap, the tables it makes and the logger's port and speed, handed to it whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "clock.h"
#include "serial_link.h"
#include "table_settings.h"
#include "uGlobal.h"

namespace uZRControl {

// What a job works with besides its dump, handed to it whole: nothing of it is looked up while
// the job runs. Front ends build it once, field by field, from one value of settings.
struct JobContext {
  uGlobal::MainFrame* frame = nullptr;  // status lines, progress, keys (Esc); none: nothing shown
  Clock* clock = nullptr;               // the reception's counter and pause; none: SystemClock()
  PortOpener openPort;                  // opens the logger's port; empty: the port of that number
  std::string jobFolders;               // where the job's own folder is made; "": ScratchFolder()
  std::string archiveFolder;            // where received dumps are kept; "": ArchiveFolder()
  int32_t archiveKeep = 100;            // entries the archive keeps (ArchiveSize); 0 or less: all
  TableRequest tables;                  // the tables the job makes of its dump, and their language
  int32_t port = 1;                     // the logger's COM port number (for openPort)
  int32_t baud = 9600;                  // the logger's line speed
  // Called as the job passes a step, so that a test can end the process there as a kill
  // would; none: nothing is called.
  enum class Step { kArchiveCopy, kConversion };
  std::function<void(Step)> onStep;

  Clock& ClockInUse() const { return clock ? *clock : SystemClock(); }
};

}  // namespace uZRControl
