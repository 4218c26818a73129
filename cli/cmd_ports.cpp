// zuzazo ports: the serial ports present, so that the logger's one can be found.
#include <string>
#include <vector>

#include "cli.h"
#include "options.h"
#include "serial_port.h"

namespace zuzazo {

namespace {
const char* const kUsage =
    "usage: zuzazo ports\n"
    "\n"
    "Lists the serial ports present, one a line: the name that 'zuzazo read --port' takes,\n"
    "then what drives it or, for a USB adapter on Linux, its stable /dev/serial/by-id name.\n";
}  // namespace

int RunPorts(const std::vector<std::string>& args, Console& console) {
  ArgParser parser(kUsage);
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  parser.ExpectPositionals(0, 0, "nothing");
  const std::vector<uZRControl::PortInfo> ports = uZRControl::ListSerialPorts();
  if (ports.empty()) console.err << "zuzazo ports: no serial port found\n";
  for (const uZRControl::PortInfo& port : ports) {
    console.out << port.device;
    if (!port.description.empty()) console.out << "  " << port.description;
    console.out << '\n';
  }
  return kExitOk;
}

}  // namespace zuzazo
