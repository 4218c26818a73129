// zuzazo simulate: a stand-in for the logger that sends a dump over a serial port, unasked
// and paced at the line speed, as the logger does.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli.h"
#include "cli_texts.h"
#include "dump_format.h"
#include "options.h"
#include "say.h"
#include "serial_port.h"
#include "uZRControl.h"

namespace zuzazo {

namespace {

const uGlobal::Texts kUsage = {
    "Aufruf: zuzazo simulate [--baud B] [--delay-ms N] [--gap-ms N] [--stop-after N] PORT (DUMP | --sample)\n"
    "\n"
    "Spielt den Logger orvi ZR auf PORT (COMn, eine Portnummer, oder ein Gerät wie\n"
    "/dev/pts/3): sendet die Abzugsdatei DUMP, oder mit --sample einen eingebauten Abzug aus\n"
    "einem Gerätedatensatz, einem Diagnosedatensatz und einem Datensatz eines unbekannten\n"
    "Geräts, mit der Geschwindigkeit der Leitung, ohne gefragt zu werden.\n"
    "\n"
    "  --baud B          Geschwindigkeit der Leitung (Vorgabe 9600); je Byte gehen 10 Bits\n"
    "                    auf die Leitung\n"
    "  --delay-ms N      wartet N ms vor dem ersten Byte (Vorgabe 0)\n"
    "  --gap-ms N        hält einmal, in der Mitte des Abzugs, N ms inne (mehr als 2000 beendet\n"
    "                    den Empfang des Lesers vorzeitig)\n"
    "  --stop-after N    sendet nur die ersten N Bytes, wie ein Logger, der abbricht\n"
    "  --lang de|en|fr   Sprache der Meldungen (Vorgabe: die gespeicherte Fenster/Sprache,\n"
    "                    sonst das Locale)\n",
    "usage: zuzazo simulate [--baud B] [--delay-ms N] [--gap-ms N] [--stop-after N] PORT (DUMP | --sample)\n"
    "\n"
    "Plays the orvi ZR logger on PORT (COMn, a port number, or a device such as /dev/pts/3):\n"
    "sends the dump file DUMP, or with --sample a built-in dump of a device record, a diagnosis\n"
    "record and a record of an unknown device, at the line speed, without being asked.\n"
    "\n"
    "  --baud B          line speed (default 9600); 10 bits go on the line per byte\n"
    "  --delay-ms N      wait N ms before the first byte (default 0)\n"
    "  --gap-ms N        pause N ms once, half way through the dump (more than 2000 ends the\n"
    "                    reader's reception early)\n"
    "  --stop-after N    send only the first N bytes, as a logger that breaks off\n"
    "  --lang de|en|fr   language of the messages (default: the stored Fenster/Sprache, else\n"
    "                    the locale's)\n",
    "usage : zuzazo simulate [--baud B] [--delay-ms N] [--gap-ms N] [--stop-after N] PORT (DUMP | --sample)\n"
    "\n"
    "Joue l'enregistreur orvi ZR sur PORT (COMn, un numéro de port, ou un périphérique comme\n"
    "/dev/pts/3) : envoie le fichier de dump DUMP, ou avec --sample un dump intégré d'un\n"
    "enregistrement d'appareil, d'un enregistrement de diagnostic et d'un enregistrement d'un\n"
    "appareil inconnu, à la vitesse de la ligne, sans qu'on le lui demande.\n"
    "\n"
    "  --baud B          vitesse de la ligne (par défaut 9600) ; 10 bits passent sur la ligne\n"
    "                    par octet\n"
    "  --delay-ms N      attendre N ms avant le premier octet (par défaut 0)\n"
    "  --gap-ms N        faire une pause de N ms, une fois, au milieu du dump (plus de 2000\n"
    "                    termine tôt la réception du lecteur)\n"
    "  --stop-after N    n'envoyer que les N premiers octets, comme un enregistreur qui\n"
    "                    s'interrompt\n"
    "  --lang de|en|fr   langue des messages (par défaut : la Fenster/Sprache enregistrée,\n"
    "                    sinon celle de la locale)\n"};

// A morning of measurements: a device record of air temperature, humidity, a rain counter and
// pressure every 10 minutes, with two sensors that show how sensors fail (a soil moisture
// probe stuck at one reading, a soil thermometer whose cable breaks at 11:30 and which reads
// the format's limit from then on), a diagnosis record of the logger's own temperature and
// supply, and a record of a device that this program does not know.
uZRControl::Bytes SampleDump() {
  using uZRControl::RawValue;
  using uZRControl::RecordKind;
  using uZRControl::RecordRow;
  std::vector<RecordRow> device;
  for (int i = 0; i < 36; ++i) {
    // Six rows make an hour: i = 21 gives hour 8 + 3 = 11 and minute 3 * 10 = 30, and the last
    // row, i = 35, is 13:50. Both values fit the uint8_t casts below.
    const int hour = 8 + i / 6;
    const int minute = (i % 6) * 10;
    // Divided by 35, not 36, so that t is 0 in the first row and exactly 1 in the last: humidity
    // falls from 78 to 51, pressure from 1013 to 1009.
    const double t = i / 35.0;
    RecordRow row;
    row.first = static_cast<uint8_t>(hour);
    row.second = static_cast<uint8_t>(minute);
    // The air temperature follows half a sine wave, from 182 up to about 227 in the middle rows
    // and back to 182. The rain counter wraps at 250: i = 14 gives 238, i = 15 gives 255 % 250 =
    // 5, so it drops back twice within the 36 rows.
    row.values = {RawValue(static_cast<int>(std::lround(182 + 45 * std::sin(t * 3.1416)))),  // air, 0.1 °C
                  RawValue(static_cast<int>(std::lround(78 - 27 * t))),                         // humidity, %
                  RawValue(i * 17 % 250),                                                       // rain counter
                  RawValue(static_cast<int>(std::lround(1013 - 4 * t))),                        // pressure, hPa
                  RawValue(412),                                                                // soil moisture, stuck
                  RawValue(i < 21 ? static_cast<int>(std::lround(121 + 20 * t)) : 32767)};     // soil, 0.1 °C
    device.push_back(row);
  }
  std::vector<RecordRow> diagnosis;
  // One row per hour from 8:00 to 13:00. The supply sinks from 12040 to 11890, and the only line
  // error is in the row for 12:00 (i = 4).
  for (int i = 0; i < 6; ++i) {
    RecordRow row;
    row.first = static_cast<uint8_t>(8 + i);
    row.second = 0;
    // logger's own temperature 0.1 °C, supply voltage mV, line errors
    row.values = {RawValue(234 + 3 * i), RawValue(12040 - 30 * i), RawValue(i == 4 ? 1 : 0)};
    diagnosis.push_back(row);
  }
  return uZRControl::BuildDump({
      uZRControl::BuildRecord("orvi ZR 2 SN 04711 Messung 14.05.2024 08:00", RecordKind::kDevice, device),
      uZRControl::BuildRecord("orvi ZR 2 SN 04711 Diagnose 14.05.2024", RecordKind::kDiagnosis, diagnosis, false,
                              "D 6 Zeilen\n"),
      uZRControl::BuildUnknownRecord("orvi QX 1 SN 00815", 'Q', "Speicherabzug 01 02 03\r\n"),
  });
}

}  // namespace

int RunSimulate(const std::vector<std::string>& args, Console& console, const Platform&) {
  uint32_t baud = 9600;
  uint32_t delayMs = 0;
  uint32_t gapMs = 0;
  std::optional<uint32_t> stopAfter;
  bool sample = false;
  ArgParser parser(Say(kUsage));
  RunOptions options;
  AddLanguageOption(parser, options);
  parser.Value("--baud", [&](const std::string& v) {
    baud = static_cast<uint32_t>(NumberOption("--baud", v, 0, UINT32_MAX));
  });
  parser.Value("--delay-ms", [&](const std::string& v) {
    delayMs = static_cast<uint32_t>(NumberOption("--delay-ms", v, 0, UINT32_MAX));
  });
  parser.Value("--gap-ms", [&](const std::string& v) {
    gapMs = static_cast<uint32_t>(NumberOption("--gap-ms", v, 0, UINT32_MAX));
  });
  parser.Value("--stop-after", [&](const std::string& v) {
    stopAfter = static_cast<uint32_t>(NumberOption("--stop-after", v, 0, UINT32_MAX));
  });
  parser.Flag("--sample", &sample);
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  if (sample) {
    parser.ExpectPositionals(1, 1, "PORT");
  } else {
    parser.ExpectPositionals(2, 2, cli_words::kPortAndDump);
  }
  if (baud == 0) throw UsageError(Say(cli_words::kBaudMustBeAbove0));
  const std::string& portText = parser.Positionals()[0];
  const auto portName = uZRControl::ParsePortName(portText);
  if (!portName) {
    throw UsageError(Say(cli_words::kPortArgumentIs, {portText}));
  }
  const std::string name = portName->number > 0 ? uZRControl::PortDeviceName(portName->number) : portName->device;

  uZRControl::Bytes dump;
  if (sample) {
    dump = SampleDump();
  } else {
    uGlobal::InputFile file(parser.Positionals()[1]);
    dump.resize(static_cast<std::size_t>(file.Size()));
    dump.resize(file.Read(dump.data(), dump.size()));
    file.Close();
  }
  if (stopAfter && *stopAfter < dump.size()) dump.resize(*stopAfter);

  int osError = 0;
  auto port = uZRControl::OpenSerialDevice(name, &osError);
  if (!port) {
    console.err << "zuzazo simulate: " << PortOpenFailure(name, osError) << '\n';
    return kExitError;
  }
  port->Configure(baud);

  using Clock = std::chrono::steady_clock;
  std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  console.out << Say(cli_words::kSending, {std::to_string(dump.size()), std::to_string(baud), name}) << '\n'
              << std::flush;
  // Paced by a schedule rather than by sleeps per chunk, so rounding never adds up: byte i
  // is due at i * 10 bits / baud after the start, plus the gap once it has passed.
  const double secondsPerByte = 10.0 / baud;
  const std::size_t gapAt = gapMs > 0 ? dump.size() / 2 : dump.size() + 1;
  const std::size_t chunk = std::clamp<std::size_t>(baud / 10 / 100, 1, 256);  // about 10 ms of line time
  const auto start = Clock::now();
  std::size_t sent = 0;
  while (sent < dump.size()) {
    std::size_t n = std::min(chunk, dump.size() - sent);
    if (sent < gapAt && sent + n > gapAt) n = gapAt - sent;
    auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(sent * secondsPerByte));
    if (sent >= gapAt) due += std::chrono::milliseconds(gapMs);
    std::this_thread::sleep_until(due);
    const uint32_t done = port->Write(dump.data() + sent, static_cast<uint32_t>(n));
    if (done == 0) {
      console.err << "zuzazo simulate: " << Say(cli_words::kPortTakesNoMore, {std::to_string(sent)}) << '\n';
      return kExitError;
    }
    sent += done;
  }
  port->Drain();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Tenths of a second, with the decimal mark of the language: "2,5 s" in German and French.
  const int tenths = static_cast<int>(seconds * 10);
  const std::string shown = std::to_string(tenths / 10) + (SpokenLanguage() == 2 ? "." : ",") +
                            std::to_string(tenths % 10);
  console.out << Say(cli_words::kSent, {std::to_string(sent), shown}) << '\n';
  port->Close();
  return kExitOk;
}

}  // namespace zuzazo
