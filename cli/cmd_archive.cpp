// zuzazo archive: the dumps that receptions stored, listed, shown, converted again and removed.
#include <algorithm>
#include <string>
#include <vector>

#include "cli.h"
#include "dump_archive.h"
#include "options.h"
#include "text.h"

namespace zuzazo {

namespace {

const char* const kUsage =
    "usage: zuzazo archive [list] [--json]\n"
    "       zuzazo archive show ENTRY [--json]\n"
    "       zuzazo archive convert ENTRY [--format txt|csv] [OPTIONS] OUTPUT\n"
    "       zuzazo archive remove ENTRY\n"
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
    "\"name\", \"dump\", \"sidecar\"}, the sidecar as it lies beside the dump.\n";

uZRControl::ArchiveEntry EntryOf(const std::string& given) {
  const auto entry = uZRControl::FindArchiveEntry(given);
  if (!entry) throw UsageError("the archive holds no entry '" + given + "'; 'zuzazo archive list' lists them");
  return *entry;
}

// One entry as JSON: its number in the list (0 when not known), name, dump and sidecar.
std::string EntryJson(const uZRControl::ArchiveEntry& entry, std::size_t number) {
  std::string sidecar = uZRControl::SidecarJson(uZRControl::LoadSidecar(entry));
  while (!sidecar.empty() && (sidecar.back() == '\n' || sidecar.back() == ' ')) sidecar.pop_back();
  std::string json = "{\"number\": " + std::to_string(number) + ", \"name\": ";
  uGlobal::AppendJsonString(json, entry.name);
  json += ", \"dump\": ";
  uGlobal::AppendJsonString(json, entry.dumpFile);
  return json + ", \"sidecar\": " + sidecar + "}";
}

int ListJson(Console& console) {
  const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive();
  std::string json = "{\"folder\": ";
  uGlobal::AppendJsonString(json, uZRControl::ArchiveFolder());
  json += ", \"entries\": [";
  for (std::size_t i = 0; i < entries.size(); ++i) json += (i ? ",\n  " : "\n  ") + EntryJson(entries[i], i + 1);
  console.out << json << (entries.empty() ? "]}\n" : "\n]}\n");
  return kExitOk;
}

// The number of an entry in the list, counted from 1.
std::size_t NumberOf(const uZRControl::ArchiveEntry& entry) {
  const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name == entry.name) return i + 1;
  }
  return 0;
}

int List(Console& console) {
  const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive();
  // The numbers shown are the ones that ENTRY means from now on, whatever other runs store.
  uZRControl::RememberListed(entries);
  console.out << "archive " << uZRControl::ArchiveFolder() << ": " << entries.size() << " dump"
              << (entries.size() == 1 ? "" : "s") << '\n';
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const uZRControl::ArchiveSidecar s = uZRControl::LoadSidecar(entries[i]);
    console.out << (i + 1) << "  " << entries[i].name << "  " << s.size << " bytes  "
                << (s.verdict.empty() ? std::string("not checked") : s.verdict) << "  " << s.outcome << "  "
                << s.tables.size() << (s.tables.size() == 1 ? " table" : " tables") << '\n';
    for (const std::string& table : s.tables) console.out << "     " << table << '\n';
  }
  return kExitOk;
}

}  // namespace

int RunArchive(const std::vector<std::string>& args, Console& console) {
  // --help wins over anything else on the line.
  if (std::find_if(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; }) !=
      args.end()) {
    console.out << FitHelp(kUsage);
    return kExitOk;
  }
  const bool json = !args.empty() && args[0] != "convert" && std::find(args.begin(), args.end(), "--json") != args.end();
  std::vector<std::string> words;
  for (const std::string& arg : args) {
    if (!json || arg != "--json") words.push_back(arg);
  }
  const std::string action = words.empty() || words[0] == "--json" ? "list" : words[0];
  const std::vector<std::string> rest(words.begin() + (words.empty() ? 0 : 1), words.end());
  if (action == "list") {
    if (!rest.empty()) throw UsageError("list takes no arguments but --json");
    return json ? ListJson(console) : List(console);
  }
  if (action == "show" || action == "remove") {
    if (rest.size() != 1) throw UsageError(action + " takes one ENTRY");
    const uZRControl::ArchiveEntry entry = EntryOf(rest[0]);
    if (action == "remove") {
      if (!uZRControl::RemoveFromArchive(entry)) {
        console.err << "zuzazo archive: cannot remove " << entry.dumpFile << '\n';
        return kExitError;
      }
      console.out << "removed " << entry.name << '\n';
      return kExitOk;
    }
    if (json) {
      console.out << EntryJson(entry, NumberOf(entry)) << '\n';
      return kExitOk;
    }
    console.out << "dump: " << entry.dumpFile << '\n' << uZRControl::SidecarJson(uZRControl::LoadSidecar(entry));
    return kExitOk;
  }
  if (action == "convert") {
    if (rest.empty()) throw UsageError("convert takes an ENTRY and an OUTPUT");
    std::vector<std::string> convertArgs = {"--dump", EntryOf(rest[0]).dumpFile};
    convertArgs.insert(convertArgs.end(), rest.begin() + 1, rest.end());
    return RunConvert(convertArgs, console);
  }
  throw UsageError("unknown action '" + action + "'; list, show, convert or remove");
}

}  // namespace zuzazo
