// zuzazo ports: the serial ports present, so that the logger's one can be found.
#include <string>
#include <vector>

#include "cli.h"
#include "cli_texts.h"
#include "options.h"
#include "say.h"
#include "serial_port.h"

namespace zuzazo {

namespace {
// Complete as it stands: RunPorts prints the chosen text without adding the help of any shared
// options.
const uGlobal::Texts kUsage = {
    "Aufruf: zuzazo ports [--lang de|en|fr]\n"
    "\n"
    "Nennt die vorhandenen seriellen Ports, einen je Zeile: den Namen, den\n"
    "'zuzazo read --port' nimmt, dann, was ihn treibt, oder, bei einem USB-Adapter unter\n"
    "Linux, seinen beständigen Namen unter /dev/serial/by-id.\n",
    "usage: zuzazo ports [--lang de|en|fr]\n"
    "\n"
    "Lists the serial ports present, one a line: the name that 'zuzazo read --port' takes,\n"
    "then what drives it or, for a USB adapter on Linux, its stable /dev/serial/by-id name.\n",
    "usage : zuzazo ports [--lang de|en|fr]\n"
    "\n"
    "Liste les ports série présents, un par ligne : le nom que prend 'zuzazo read --port',\n"
    "puis ce qui le pilote ou, pour un adaptateur USB sous Linux, son nom stable sous\n"
    "/dev/serial/by-id.\n"};
}  // namespace

// The platform parameter has no name because this command does not use it; the signature matches
// those of the other commands.
int RunPorts(const std::vector<std::string>& args, Console& console, const Platform&) {
  ArgParser parser(Say(kUsage));
  RunOptions options;
  AddLanguageOption(parser, options);
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  // Zero to zero positionals: this command takes no operand.
  parser.ExpectPositionals(0, 0, cli_words::kNothing);
  const std::vector<uZRControl::PortInfo> ports = uZRControl::ListSerialPorts();
  // Finding no port is not a failure: the note goes to standard error, standard output stays empty
  // and the status is still kExitOk.
  if (ports.empty()) {
    console.err << "zuzazo ports: " << Say(cli_words::kNoSerialPortFound) << '\n';
  }
  for (const uZRControl::PortInfo& port : ports) {
    // The device comes first, so a script can take the start of the line. The two blanks are
    // written only with a description, which leaves no trailing blanks otherwise.
    console.out << port.device;
    if (!port.description.empty()) console.out << "  " << port.description;
    console.out << '\n';
  }
  return kExitOk;
}

}  // namespace zuzazo
