// zuzazo read: the readout job of the window's "Auslesen" from the command line.
#include <cstdint>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "cli_texts.h"
#include "console_frame.h"
#include "job_outcome.h"
#include "options.h"
#include "output_folder.h"
#include "say.h"
#include "serial_port.h"
#include "uZRControl.h"

namespace zuzazo {

namespace {

// Holds only what is particular to this command, --port and --baud; RunRead joins the help of the
// shared options to its end. The waiting times and sizes named here are plain text, so they have
// to be changed by hand in all three languages when the reception changes.
const uGlobal::Texts kUsage = {
    "Aufruf: zuzazo read [--port N|COMn|DEVICE] [--baud B] [--format txt|csv] [OPTIONS] OUTPUT\n"
    "\n"
    "Liest den orvi-ZR-Logger aus, wie „Auslesen“ im Fenster: wartet bis zu 30 s, bis der\n"
    "Logger zu senden beginnt, nimmt den Abzug, bis 2 s ohne ein Byte vergehen, und schreibt\n"
    "dann eine Tabelle je Datensatz, benannt nach OUTPUT ohne seine Endung, mit der Nummer des\n"
    "Datensatzes und .TXT oder .CSV. Esc oder Strg-C beendet den Empfang; was bis dahin kam,\n"
    "wird umgewandelt.\n"
    "Die Standardausgabe trägt nur die Ergebnisse: die geschriebenen Tabellen, eine je Zeile,\n"
    "und eine Zeile mit der Summe (Bytes, Datensätze, Tabellen, Sekunden). Die Meldungen\n"
    "(bereit, Ende der Übertragung, Fehler) gehen auf die Standardfehlerausgabe, und ist sie\n"
    "ein Terminal, zeigt dort eine laufende Zeile die Bytes, die Bytes je Sekunde, die Sekunden\n"
    "seit dem letzten Byte und den Anteil an der Größe des Abzugs.\n"
    "Ein Port, der sich nicht öffnen lässt, wird sofort mit dem Grund gemeldet, und nichts wird\n"
    "empfangen. Ein Abzug wird bis zu seiner größten Größe gespeichert, 16 MiB und dem Kopf von\n"
    "1024 Bytes.\n"
    "Jeder Abzug, der ein Byte brachte, bleibt im Archiv ('zuzazo archive'); die Tabellen sind\n"
    "die einzigen Dateien, die neben OUTPUT geschrieben werden. Nach einem Fehler bleiben die\n"
    "Dateien des Auftrags in einem eigenen Ordner; die Meldungen sagen, wo.\n"
    "Exit-Status: 'zuzazo --help'.\n"
    "\n"
    "  --port P                  der Port des Loggers: eine COM-Portnummer oder COMn (unter\n"
    "                            Linux ist Nummer n /dev/ttyS(n-1)) oder ein Gerät wie\n"
    "                            /dev/ttyUSB0; 'zuzazo ports' listet sie auf. Ohne: der\n"
    "                            gespeicherte COMPort/Pfad, wenn er ein Gerät nennt, sonst die\n"
    "                            gespeicherte COMPort/Nr\n"
    "  --baud B                  Geschwindigkeit der Leitung (ohne: die gespeicherte, anfangs\n"
    "                            9600)\n",
    "usage: zuzazo read [--port N|COMn|DEVICE] [--baud B] [--format txt|csv] [OPTIONS] OUTPUT\n"
    "\n"
    "Reads out the orvi ZR logger, as the window's \"Readout\" does: waits up to 30 s for the\n"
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
    "  --baud B                  line speed (the stored one when not given, at first 9600)\n",
    "usage : zuzazo read [--port N|COMn|DEVICE] [--baud B] [--format txt|csv] [OPTIONS] OUTPUT\n"
    "\n"
    "Lit l'enregistreur orvi ZR, comme « Lecture » dans la fenêtre : attend jusqu'à 30 s que\n"
    "l'enregistreur commence à envoyer, prend le dump jusqu'à ce que 2 s passent sans un octet,\n"
    "puis écrit une table par enregistrement, nommée d'après OUTPUT sans son extension, plus le\n"
    "numéro de l'enregistrement et .TXT ou .CSV. Échap ou Ctrl-C arrête la réception ;\n"
    "ce qui est venu jusque-là est converti.\n"
    "La sortie standard ne porte que les résultats : les tables écrites, une par ligne, et une\n"
    "ligne de bilan (octets, enregistrements, tables, secondes). Les messages (prêt, fin du\n"
    "transfert, erreurs) vont sur la sortie d'erreur et, quand c'est un terminal, une ligne\n"
    "vivante y montre les octets, les octets par seconde, les secondes depuis le dernier octet\n"
    "et la part de la taille du dump.\n"
    "Un port qui ne peut pas être ouvert est signalé aussitôt, avec la raison, et rien n'est\n"
    "reçu. Un dump est gardé jusqu'à sa plus grande taille, de 16 Mio plus un en-tête de 1024 octets.\n"
    "Chaque dump qui a apporté un octet est gardé dans l'archive ('zuzazo archive') ; les\n"
    "tables sont les seuls fichiers écrits à côté d'OUTPUT. Après une erreur, les fichiers de la\n"
    "tâche restent dans un dossier à part ; les messages disent où.\n"
    "Codes de sortie : 'zuzazo --help'.\n"
    "\n"
    "  --port P                  le port de l'enregistreur : un numéro de port COM ou COMn\n"
    "                            (sous Linux, le numéro n est /dev/ttyS(n-1)), ou un\n"
    "                            périphérique comme /dev/ttyUSB0 ; 'zuzazo ports' les énumère.\n"
    "                            Sans : le COMPort/Pfad enregistré s'il nomme un\n"
    "                            périphérique, sinon le COMPort/Nr enregistré\n"
    "  --baud B                  vitesse de la ligne (sans : celle enregistrée, au début 9600)\n"};

}  // namespace

// Everything that can fail without the logger comes first: arguments, settings, then the output
// folder. Only after that are the keys watched and the port opened by the job. Malformed --port
// values leave by an exception, later refusals through RefuseJob, and a job that ran through
// RunJobAndReport.
int RunRead(const std::vector<std::string>& args, Console& console, const Platform& platform) {
  RunOptions options;
  std::optional<std::string> port;
  // Kept as text until parsing is over; BaudOption then turns it into a number.
  std::optional<std::string> baudText;
  ArgParser parser(Say(kUsage) + RunOptionsHelp() + ResultOptionsHelp());
  AddRunOptions(parser, options);
  AddResultOptions(parser, options);
  parser.Value("--port", &port);
  parser.Value("--baud", &baudText);
  // A request for help ends here with success, before the values of --port and --baud are
  // examined.
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  const std::string output = parser.Output();
  // Stays empty when --baud is missing, which is different from any speed and lets the stored one
  // apply.
  std::optional<int32_t> baud;
  if (baudText) baud = BaudOption(*baudText);
  std::optional<uZRControl::PortName> portName;
  if (port) {
    // An empty result means that the text is not a port name. It is caught here, before any
    // settings are read, and the error quotes what the user typed.
    portName = uZRControl::ParsePortName(*port);
    if (!portName) {
      throw UsageError(Say(cli_words::kPortOptionTakes, {*port}));
    }
  }

  // Before the frame is set up, because the frame takes its language by copy.
  TakeRunLanguage(options);
  // News and progress go to standard error: standard output carries only results.
  ConsoleFrame frame(console.err, platform.ClockInUse());
  frame.Language = options.language;
  frame.SetQuiet(options.quiet);

  // This and the port and speed below have to be filled in before SettingsForRun, which gets the
  // options and returns the values the job will use.
  options.usesPort = true;
  if (portName) {
    // The device is always taken over, the number only when it is above 0. A name that brings no
    // number thus leaves options.portNumber unset instead of putting 0 in it.
    options.portDevice = portName->device;
    if (portName->number > 0) options.portNumber = portName->number;
  }
  options.baud = baud;
  // What the settings' check says is the reason of a refusal as well.
  std::ostringstream said;
  const std::optional<uGlobal::Settings> settings = SettingsForRun(options, "read", platform, said);
  // Printed even when the settings are accepted, so that remarks which do not stop the run are
  // seen too.
  console.err << said.str();
  // The source is the logger, so the name of a dump stays empty. It is made before the first
  // refusal because RefuseJob needs it to report on the command.
  const JobCommand command{"read", DumpSource::kLogger, {}, options.quiet, options.json};
  if (!settings) return RefuseJob(command, kExitError, SaidReason(said.str()), console);
  const uZRControl::TableSettings tableSettings = TableSettingsForRun(options, *settings);

  // The job's collaborators: this run's frame and the platform's clock, opener and folders,
  // and the port of the run's settings (--port, else the stored device COMPort/Pfad, else the
  // stored number): a device by an opener of that device.
  uZRControl::JobContext context = platform.JobContextFor(frame);
  context.archiveKeep = settings->archiveSize;
  const int32_t portNr = settings->comPortNr;
  const std::string device = settings->portDevice;
  // With a device the platform's opener is replaced; without one it stays in place and works with
  // the port number set below.
  if (!device.empty()) {
    // The device is captured by value, so the opener stored in the context owns its copy. The port
    // number it is called with is ignored, since the device alone decides what is opened.
    context.openPort = [device](int32_t, uZRControl::PortOpenFailure& failure) {
      // Set before the attempt, so a failed opening can be reported under the device's name and
      // not under a number that was not used.
      failure.port = device;
      return uZRControl::OpenSerialDevice(device, &failure.osError, &failure.fault);
    };
  }
  context.tables = uZRControl::TableRequest{output, tableSettings, frame.Language};
  // Set in both cases; with a device it no longer chooses what is opened.
  context.port = portNr;
  context.baud = settings->baudRate;

  // A folder that cannot take the tables is told before the wait for the logger, not after a
  // transfer that may take half an hour.
  const uGlobal::FolderCheck folder = uGlobal::CheckOutputFolder(output);
  // Any problem ends the run here, with the port still closed and no keys watched. The same
  // sentence goes to standard error and into the refusal.
  if (folder.problem != uGlobal::FolderProblem::kNone) {
    const std::string reason = uGlobal::FolderProblemText(frame.Language, folder);
    console.err << "zuzazo read: " << reason << '\n';
    return RefuseJob(command, kExitError, reason, console);
  }

  // Left until the last refusal is behind, so the keyboard is touched only by a run that really
  // starts the job.
  frame.WatchKeys();
  // Both conditions are needed. StderrIsTerminal asks about the process's standard error, which
  // says nothing about console.err when that is another stream, so the addresses are compared
  // first. A caller that collects the messages in a stream of its own gets no live line, even when
  // the program runs in a terminal.
  frame.ShowLiveProgress(&console.err == &std::cerr && StderrIsTerminal());
  // The job is handed over as a function, so RunJobAndReport decides when it starts and reports on
  // its outcome. The lambda refers to the local context, which has to be final by now and outlives
  // the call.
  const int status = RunJobAndReport(
      command,
      [&] { return uZRControl::ReadOutLogger(context); }, frame, context.ClockInUse(), console);
  // Skipped after a failed job, where a remark on the tables would only distract from the error.
  // It follows the results and goes to standard error, so it does not mix with the list of tables.
  if (status == kExitOk) TellSpreadsheetPreset(tableSettings, options, console.err);
  return status;
}

}  // namespace zuzazo
