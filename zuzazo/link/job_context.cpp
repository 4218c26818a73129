// The context of a job run with the process's own frame, clock, port opener and archive cap.
#include "job_context.h"

#include "serial_link.h"

namespace uZRControl {

JobContext JobContext::Current() {
  JobContext context;
  context.frame = uGlobal::MainFrm;
  context.clock = &ActiveClock();
  context.openPort = CurrentPortOpener();
  context.archiveKeep = uGlobal::ArchiveSize;
  context.port = uGlobal::ComPortNr;
  context.baud = uGlobal::BaudRate;
  return context;
}

}  // namespace uZRControl
