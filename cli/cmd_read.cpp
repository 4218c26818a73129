// zuzazo read: the readout job of the window's "Auslesen" from the command line.
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli.h"
#include "console_frame.h"
#include "options.h"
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
    "The tables written are listed at the end. On a terminal a live line shows the bytes,\n"
    "the bytes per second, the seconds since the last byte and the share of the dump's size.\n"
    "Exit status as for convert, and 5 when no data came within 30 s, 6 when Esc or Ctrl-C\n"
    "stopped it with no table written.\n"
    "\n"
    "  --port P                  the logger's port: a COM port number or COMn (the stored port\n"
    "                            when not given; on Linux number n is /dev/ttyS(n-1)), or a\n"
    "                            device such as /dev/ttyUSB0; 'zuzazo ports' lists them\n"
    "  --baud B                  line speed (the stored one when not given, at first 9600)\n";

// Puts the default port opener back when the command ends, however it ends.
struct OpenerScope {
  ~OpenerScope() { uZRControl::SetPortOpener({}); }
};

}  // namespace

int RunRead(const std::vector<std::string>& args, Console& console) {
  RunOptions options;
  std::optional<std::string> port;
  std::optional<std::string> baudText;
  ArgParser parser(std::string(kUsage) + kRunOptionsHelp);
  AddRunOptions(parser, options);
  parser.Value("--port", &port);
  parser.Value("--baud", &baudText);
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  parser.ExpectPositionals(1, 1, "OUTPUT, the file name that the tables are named after");
  const std::string output = parser.Positionals()[0];
  std::optional<int32_t> baud;
  if (baudText) baud = static_cast<int32_t>(NumberOption("--baud", *baudText, INT32_MIN, INT32_MAX));
  std::optional<uZRControl::PortName> portName;
  if (port) {
    portName = uZRControl::ParsePortName(*port);
    if (!portName) throw UsageError("--port takes a port number from 1 up, COMn or a device, not '" + *port + "'");
  }

  ConsoleFrame frame(console.out);
  frame.Language = options.language;
  MainFrameScope frameScope(frame);

  const uint8_t filterIndex = LoadSettingsForRun(options, console.err);

  int32_t portNr = uGlobal::ComPortNr;
  OpenerScope openerScope;
  if (portName) {
    if (portName->number > 0) {
      portNr = portName->number;
    } else {
      const std::string device = portName->device;
      uZRControl::SetPortOpener([device, &console](int32_t) {
        int osError = 0;
        auto opened = uZRControl::OpenSerialDevice(device, &osError);
        if (!opened) console.err << "zuzazo read: cannot open " << device << " (error " << osError << ")\n";
        return opened;
      });
    }
  }

  frame.WatchKeys();
  frame.ShowLiveProgress(&console.out == &std::cout && StdoutIsTerminal());
  uZRControl::CurrentReception = {};
  uZRControl::ReadOutZuzazo(portNr, baud.value_or(uGlobal::BaudRate), output, filterIndex);

  const bool userBreak = frame.LastKey == 27;
  const std::string dumpPath = uGlobal::DumpFilePath();
  if (uZRControl::CurrentReception.total == 0) {
    if (userBreak) return kExitUserBreak;
    console.err << "zuzazo read: no data came from the logger within 30 s\n";
    return kExitTimeout;
  }
  // A successful job deletes the dump; one that did not accept it leaves it in place.
  if (uGlobal::FileExists(dumpPath)) {
    console.err << "zuzazo read: the dump's header is not accepted; the dump stays in " << dumpPath
                << " ('zuzazo inspect' tells why, 'zuzazo convert' takes it up again)\n";
    return userBreak ? kExitUserBreak : kExitNotAccepted;
  }
  ListTablesWritten(filterIndex, console.out);
  return kExitOk;
}

}  // namespace zuzazo
