// zuzazo read: the readout job of the window's "Auslesen" from the command line.
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli.h"
#include "console_frame.h"
#include "job_outcome.h"
#include "options.h"
#include "output_folder.h"
#include "serial_port.h"
#include "uZRControl.h"

namespace zuzazo {

namespace {

const char* const kUsage =
    "usage: zuzazo read [--port N|COMn|DEVICE] [--baud B] [--format txt|csv] [OPTIONS] OUTPUT\n"
    "\n"
    "Reads out the orvi ZR logger, as the window's \"Auslesen\" does: waits up to 30 s for the\n"
    "logger to begin sending, takes the dump until 2 s pass without a byte, then writes one\n"
    "table per record, named after OUTPUT less its extension, plus the record number and\n"
    ".TXT or .CSV. Esc or Ctrl-C stops the reception; what came so far is converted.\n"
    "Standard output carries only the results: the tables written, one a line, and a summary\n"
    "line (bytes, records, tables, seconds). The news (ready, end of transfer, errors) goes to\n"
    "standard error, and when that is a terminal, a live line there shows the bytes, the bytes\n"
    "per second, the seconds since the last byte and the share of the dump's size.\n"
    "A port that cannot be opened is told at once, with the reason, and nothing is received.\n"
    "A dump is stored up to its largest size, 16 MiB and the 1024-byte header.\n"
    "Every dump that brought a byte is kept in the archive ('zuzazo archive'); the tables are\n"
    "the only files written beside OUTPUT. After an error the job's files stay in a folder of\n"
    "their own; the messages say where.\n"
    "Exit statuses: 'zuzazo --help'.\n"
    "\n"
    "  --port P                  the logger's port: a COM port number or COMn (on Linux number\n"
    "                            n is /dev/ttyS(n-1)), or a device such as /dev/ttyUSB0; 'zuzazo\n"
    "                            ports' lists them. Not given: the stored COMPort/Pfad when it\n"
    "                            names a device, else the stored COMPort/Nr\n"
    "  --baud B                  line speed (the stored one when not given, at first 9600)\n";

}  // namespace

int RunRead(const std::vector<std::string>& args, Console& console) {
  RunOptions options;
  std::optional<std::string> port;
  std::optional<std::string> baudText;
  ArgParser parser(std::string(kUsage) + RunOptionsHelp() + ResultOptionsHelp());
  AddRunOptions(parser, options);
  AddResultOptions(parser, options);
  parser.Value("--port", &port);
  parser.Value("--baud", &baudText);
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  const std::string output = parser.Output();
  std::optional<int32_t> baud;
  if (baudText) baud = BaudOption(*baudText);
  std::optional<uZRControl::PortName> portName;
  if (port) {
    portName = uZRControl::ParsePortName(*port);
    if (!portName) throw UsageError("--port takes a port number from 1 up, COMn or a device, not '" + *port + "'");
  }

  TakeRunLanguage(options);
  // News and progress go to standard error: standard output carries only results.
  ConsoleFrame frame(console.err);
  frame.Language = options.language;
  frame.SetQuiet(options.quiet);
  MainFrameScope frameScope(frame);

  options.usesPort = true;
  options.portGiven = portName.has_value();
  options.baudGiven = baud.has_value();
  const std::optional<uZRControl::TableSettings> settings = TableSettingsForRun(options, "read", console.err);
  if (!settings) return kExitError;

  // The job's collaborators: this run's frame, and for a port given as a device an opener of
  // that device.
  uZRControl::JobContext context = uZRControl::JobContext::Current();
  context.frame = &frame;
  // --port, else the stored device (COMPort/Pfad), else the stored number.
  int32_t portNr = uGlobal::ComPortNr;
  std::string device = portName ? portName->device : uGlobal::PortDevice;
  if (portName && portName->number > 0) portNr = portName->number;
  if (!device.empty()) {
    context.openPort = [device](int32_t, uZRControl::PortOpenFailure& failure) {
      failure.port = device;
      return uZRControl::OpenSerialDevice(device, &failure.osError, &failure.fault);
    };
  }
  const uZRControl::TableRequest tables{output, *settings, frame.Language};
  const int32_t lineSpeed = baud.value_or(uGlobal::BaudRate);

  // A folder that cannot take the tables is told before the wait for the logger, not after a
  // transfer that may take half an hour.
  const uGlobal::FolderCheck folder = uGlobal::CheckOutputFolder(output);
  if (folder.problem != uGlobal::FolderProblem::kNone) {
    console.err << "zuzazo read: " << uGlobal::FolderProblemText(frame.Language, folder) << '\n';
    return kExitError;
  }

  frame.WatchKeys();
  frame.ShowLiveProgress(&console.err == &std::cerr && StderrIsTerminal());
  return RunJobAndReport(
      JobCommand{"read", DumpSource::kLogger, {}, options.quiet, options.json},
      [&] { return uZRControl::ReadOutLogger(context, portNr, lineSpeed, tables); }, frame, console);
}

}  // namespace zuzazo
