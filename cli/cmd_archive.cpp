// zuzazo archive: the dumps that receptions stored, listed, shown, converted again and removed.
#include <algorithm>
#include <string>
#include <vector>

#include "cli.h"
#include "dump_archive.h"
#include "options.h"

namespace zuzazo {

namespace {

const char* const kUsage =
    "usage: zuzazo archive [list]\n"
    "       zuzazo archive show ENTRY\n"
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
    "ENTRY is an entry's name as the list shows it, or its number in the list.\n";

uZRControl::ArchiveEntry EntryOf(const std::string& given) {
  const auto entry = uZRControl::FindArchiveEntry(given);
  if (!entry) throw UsageError("the archive holds no entry '" + given + "'; 'zuzazo archive list' lists them");
  return *entry;
}

int List(Console& console) {
  const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive();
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
  const std::string action = args.empty() ? "list" : args[0];
  const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  if (action == "list") {
    if (!rest.empty()) throw UsageError("list takes no arguments");
    return List(console);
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
