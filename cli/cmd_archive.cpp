// zuzazo archive: the dumps that receptions stored, listed, shown, converted again and removed.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli.h"
#include "cli_texts.h"
#include "dump_archive.h"
#include "dump_format.h"
#include "job_outcome.h"
#include "options.h"
#include "say.h"
#include "text.h"

namespace zuzazo {

namespace {

const uGlobal::Texts kUsage = {
    "Aufruf: zuzazo archive [list] [--json] [--lang de|en|fr]\n"
    "        zuzazo archive show ENTRY [--json] [--lang de|en|fr]\n"
    "        zuzazo archive convert ENTRY [--format txt|csv] [OPTIONS] OUTPUT\n"
    "        zuzazo archive remove ENTRY [--lang de|en|fr]\n"
    "\n"
    "Jeder Empfang, der ein Byte erhielt, behält seinen Abzug im Archiv, mit einer\n"
    "Begleitdatei, die die Zeit, den Port und die Geschwindigkeit, die Größe und SHA-256, das\n"
    "Urteil über den Kopf, die geschriebenen Tabellen und die benutzten Einstellungen nennt;\n"
    "angenommene, abgelehnte und abgebrochene Abzüge gleichermaßen. Das Archiv behält die\n"
    "neuesten Archiv/Anzahl Abzüge (100, wenn nicht gesetzt; 0 behält alle); kein Auftrag\n"
    "löscht einen.\n"
    "\n"
    "  list      die Abzüge, der neueste zuerst, von 1 an nummeriert, mit Urteil und Tabellen\n"
    "  show      die Begleitdatei eines Eintrags und der Pfad seines Abzugs\n"
    "  convert   wandelt den Abzug des Eintrags erneut um, wie 'zuzazo convert --dump'\n"
    "  remove    löscht Abzug und Begleitdatei des Eintrags\n"
    "\n"
    "ENTRY ist der Name eines Eintrags, wie die Liste ihn zeigt, oder seine Nummer in der\n"
    "zuletzt gezeigten Liste; eine Nummer bleibt bei ihrem Eintrag, während andere\n"
    "Auslesungen Abzüge ablegen und entfernen. Mit --json geben list und show ein JSON-Dokument\n"
    "aus und nichts davor: die Liste als {\"folder\", \"entries\": [{\"number\", \"name\",\n"
    "\"dump\", \"sidecar\"}]}, ein Eintrag als {\"number\", \"name\", \"dump\", \"sidecar\"},\n"
    "die Begleitdatei so, wie sie neben dem Abzug liegt.\n",
    "usage: zuzazo archive [list] [--json] [--lang de|en|fr]\n"
    "       zuzazo archive show ENTRY [--json] [--lang de|en|fr]\n"
    "       zuzazo archive convert ENTRY [--format txt|csv] [OPTIONS] OUTPUT\n"
    "       zuzazo archive remove ENTRY [--lang de|en|fr]\n"
    "\n"
    "Every reception that received a byte keeps its dump in the archive, with a sidecar that\n"
    "tells the time, the port and speed, the size and SHA-256, the header's verdict, the tables\n"
    "written and the settings used; accepted, rejected and cut dumps alike. The archive keeps\n"
    "the newest Archiv/Anzahl dumps (100 unless set; 0 keeps all); no job deletes one.\n"
    "\n"
    "  list      the dumps, newest first, numbered from 1, with verdict and tables\n"
    "  show      one entry's sidecar and the path of its dump\n"
    "  convert   converts the entry's dump again, as 'zuzazo convert --dump' does\n"
    "  remove    deletes the entry's dump and sidecar\n"
    "\n"
    "ENTRY is an entry's name as the list shows it, or its number in the last list shown; a\n"
    "number stays with its entry while other readouts store and remove dumps. With --json,\n"
    "list and show print one JSON document and nothing before it: the list as {\"folder\",\n"
    "\"entries\": [{\"number\", \"name\", \"dump\", \"sidecar\"}]}, one entry as {\"number\",\n"
    "\"name\", \"dump\", \"sidecar\"}, the sidecar as it lies beside the dump.\n",
    "usage : zuzazo archive [list] [--json] [--lang de|en|fr]\n"
    "        zuzazo archive show ENTRY [--json] [--lang de|en|fr]\n"
    "        zuzazo archive convert ENTRY [--format txt|csv] [OPTIONS] OUTPUT\n"
    "        zuzazo archive remove ENTRY [--lang de|en|fr]\n"
    "\n"
    "Chaque réception qui a reçu un octet garde son dump dans l'archive, avec un fichier\n"
    "d'accompagnement qui donne l'heure, le port et la vitesse, la taille et le SHA-256, le\n"
    "verdict sur l'en-tête, les tables écrites et les paramètres utilisés ; dumps acceptés,\n"
    "refusés et coupés de même. L'archive garde les Archiv/Anzahl dumps les plus récents (100\n"
    "s'il n'est pas défini ; 0 les garde tous) ; aucune tâche n'en supprime.\n"
    "\n"
    "  list      les dumps, le plus récent d'abord, numérotés à partir de 1, avec verdict et\n"
    "            tables\n"
    "  show      le fichier d'accompagnement d'une entrée et le chemin de son dump\n"
    "  convert   convertit de nouveau le dump de l'entrée, comme 'zuzazo convert --dump'\n"
    "  remove    supprime le dump et le fichier d'accompagnement de l'entrée\n"
    "\n"
    "ENTRY est le nom d'une entrée tel que la liste le montre, ou son numéro dans la dernière\n"
    "liste montrée ; un numéro reste à son entrée pendant que d'autres lectures ajoutent et\n"
    "retirent des dumps. Avec --json, list et show écrivent un seul document JSON et rien\n"
    "avant : la liste comme {\"folder\", \"entries\": [{\"number\", \"name\", \"dump\",\n"
    "\"sidecar\"}]}, une entrée comme {\"number\", \"name\", \"dump\", \"sidecar\"}, le fichier\n"
    "d'accompagnement tel qu'il se trouve à côté du dump.\n"};

uZRControl::ArchiveEntry EntryOf(const std::string& given, const Platform& platform) {
  const auto entry = uZRControl::FindArchiveEntry(platform.ArchiveFolder(), given);
  if (!entry) {
    throw UsageError(Say(cli_words::kArchiveHoldsNoEntry, {given}));
  }
  return *entry;
}

// One entry as JSON: its number in the list (0 when not known), name, dump and sidecar.
std::string EntryJson(const uZRControl::ArchiveEntry& entry, std::size_t number) {
  // Line ends and spaces behind the sidecar's text are cut off, so that the closing brace of the
  // surrounding object follows it directly.
  std::string sidecar = uZRControl::SidecarJson(uZRControl::LoadSidecar(entry));
  while (!sidecar.empty() && (sidecar.back() == '\n' || sidecar.back() == ' ')) sidecar.pop_back();
  // The name and the path are added as JSON strings through AppendJsonString, while the sidecar is
  // JSON already and goes in unquoted as a nested object.
  std::string json = "{\"number\": " + std::to_string(number) + ", \"name\": ";
  uGlobal::AppendJsonString(json, entry.name);
  json += ", \"dump\": ";
  uGlobal::AppendJsonString(json, entry.dumpFile);
  return json + ", \"sidecar\": " + sidecar + "}";
}

int ListJson(Console& console, const Platform& platform) {
  const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive(platform.ArchiveFolder());
  std::string json = "{\"folder\": ";
  uGlobal::AppendJsonString(json, platform.ArchiveFolder());
  json += ", \"entries\": [";
  for (std::size_t i = 0; i < entries.size(); ++i) json += (i ? ",\n  " : "\n  ") + EntryJson(entries[i], i + 1);
  console.out << json << (entries.empty() ? "]}\n" : "\n]}\n");
  return kExitOk;
}

// The number of an entry in the list, counted from 1.
std::size_t NumberOf(const uZRControl::ArchiveEntry& entry, const Platform& platform) {
  const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive(platform.ArchiveFolder());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name == entry.name) return i + 1;
  }
  return 0;
}

// The header's verdict that a sidecar stores, in the words of the run: the dump's header is read
// again, and when its verdict is the one stored it is said anew; any other text (the dump
// gone or changed) is shown as it is stored.
std::string VerdictShown(const std::string& stored, const std::string& dumpFile) {
  if (stored.empty()) return Say(cli_words::kNotChecked);
  if (SpokenLanguage() == 2) return stored;
  std::ifstream in(uGlobal::PathOf(dumpFile), std::ios::binary);
  std::vector<char> bytes(uZRControl::kDumpHeaderSize);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const uZRControl::DumpHeader header = uZRControl::ReadDumpHeader(
      reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  if (uZRControl::VerdictText(header) != stored) return stored;
  if (header.verdict == uZRControl::HeaderVerdict::kAccepted) {
    return Say(cli_words::kHeaderAccepted);
  }
  return SaidVerdict(header);
}

// How a readout ended, as its sidecar stores it ("line lost, cut in record 001", "error: TEXT"),
// in the words of the run; a text of another form is shown as it is stored.
std::string OutcomeShown(const std::string& stored) {
  if (SpokenLanguage() == 2) return stored;
  std::string before;
  std::string rest = stored;
  for (const uGlobal::Texts& end : cli_words::kStoredEnds) {
    if (rest == end.en) return Say(end);
    if (rest.rfind(std::string(end.en) + ", ", 0) == 0) {
      before = Say(end) + ", ";
      rest = rest.substr(std::string(end.en).size() + 2);
      break;
    }
  }
  for (const uGlobal::Texts& word : cli_words::kStoredOutcomes) {
    if (rest == word.en) return before + Say(word);
  }
  for (const uGlobal::Texts& head : cli_words::kStoredHeads) {
    if (rest.rfind(head.en, 0) == 0) return before + Say(head) + rest.substr(std::string(head.en).size());
  }
  return stored;
}

int List(Console& console, const Platform& platform) {
  const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive(platform.ArchiveFolder());
  // The numbers shown are the ones that ENTRY means from now on, whatever other runs store.
  uZRControl::RememberListed(platform.ArchiveFolder(), entries);
  const std::string count = std::to_string(entries.size());
  console.out << (entries.size() == 1 ? Say(cli_words::kArchiveDump, {platform.ArchiveFolder(), count})
                                      : Say(cli_words::kArchiveDumps, {platform.ArchiveFolder(), count}))
              << '\n';
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const uZRControl::ArchiveSidecar s = uZRControl::LoadSidecar(entries[i]);
    const std::string tables = std::to_string(s.tables.size());
    // The size is the dump's as it lies on the disk; a sidecar that says otherwise is told.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(uGlobal::PathOf(entries[i].dumpFile), ec);
    std::string sizeShown = Say(cli_words::kBytes, {std::to_string(ec ? s.size : size)});
    if (!ec && size != s.size) {
      sizeShown += Say(cli_words::kSidecarSays, {std::to_string(s.size)});
    }
    // What a sidecar or a file name holds is shown as text, never as the terminal's commands.
    console.out << (i + 1) << "  " << Printable(entries[i].name) << "  " << sizeShown << "  "
                << Printable(VerdictShown(s.verdict, entries[i].dumpFile)) << "  " << Printable(OutcomeShown(s.outcome))
                << "  " << (s.tables.size() == 1 ? Say(cli_words::kTable, {tables}) : Say(cli_words::kTables, {tables}))
                << '\n';
    for (const std::string& table : s.tables) console.out << "     " << Printable(table) << '\n';
  }
  return kExitOk;
}

}  // namespace

int RunArchive(const std::vector<std::string>& args, Console& console, const Platform& platform) {
  // --help wins over anything else on the line.
  if (std::find_if(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; }) !=
      args.end()) {
    console.out << FitHelp(Say(kUsage));
    return kExitOk;
  }
  // convert takes its options as 'zuzazo convert' does; the other actions know --json and
  // --lang, whose language the run speaks already.
  const bool convert = !args.empty() && args[0] == "convert";
  bool json = false;
  std::vector<std::string> words = args;
  if (!convert) {
    RunOptions options;
    ArgParser parser("");
    AddLanguageOption(parser, options);
    parser.Flag("--json", &json);
    parser.Parse(args);
    words = parser.Positionals();
  }
  const std::string action = words.empty() ? "list" : words[0];
  const std::vector<std::string> rest(words.begin() + (words.empty() ? 0 : 1), words.end());
  if (action == "list") {
    if (!rest.empty()) {
      throw UsageError(Say(cli_words::kListTakesNoArguments));
    }
    // A readout that never ended belongs in the list: it is archived first, and told. The list
    // loads no settings, and its cap is that of a value not loaded (0: every entry kept): a
    // list never removes an archived dump; the next job's cap (Archiv/Anzahl) does.
    try {
      const int32_t keep = uGlobal::Settings().archiveSize;
      const std::string found = uZRControl::InterruptedReadoutsLine(
          SpokenLanguage(), uZRControl::TidyJobFolders(platform.JobFolders(), platform.ArchiveFolder(), keep));
      if (!found.empty()) console.err << "zuzazo archive: " << found << '\n';
    } catch (const uGlobal::Error&) {
      // A scratch folder that cannot be had holds no job folder to look at.
    }
    return json ? ListJson(console, platform) : List(console, platform);
  }
  if (action == "show" || action == "remove") {
    if (rest.size() != 1) {
      throw UsageError(Say(cli_words::kTakesOneEntry, {action}));
    }
    const uZRControl::ArchiveEntry entry = EntryOf(rest[0], platform);
    if (action == "remove") {
      if (!uZRControl::RemoveFromArchive(entry)) {
        console.err << "zuzazo archive: " << Say(cli_words::kCannotRemove, {entry.dumpFile}) << '\n';
        return kExitError;
      }
      console.out << Say(cli_words::kRemoved, {Printable(entry.name)}) << '\n';
      return kExitOk;
    }
    if (json) {
      console.out << EntryJson(entry, NumberOf(entry, platform)) << '\n';
      return kExitOk;
    }
    console.out << Say(cli_words::kDumpOfEntry, {Printable(entry.dumpFile)}) << '\n'
                << uZRControl::SidecarJson(uZRControl::LoadSidecar(entry));
    return kExitOk;
  }
  if (action == "convert") {
    if (rest.empty()) {
      throw UsageError(Say(cli_words::kConvertTakesEntryAndOutput));
    }
    std::vector<std::string> convertArgs = {"--dump", EntryOf(rest[0], platform).dumpFile};
    convertArgs.insert(convertArgs.end(), rest.begin() + 1, rest.end());
    return RunConvert(convertArgs, console, platform);
  }
  throw UsageError(Say(cli_words::kUnknownArchiveAction, {action}));
}

}  // namespace zuzazo
