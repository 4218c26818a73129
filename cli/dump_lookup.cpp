// The dump that a command's DUMP argument names: a file, an archive entry, or the newest dump.
#include "dump_lookup.h"

#include <filesystem>
#include <system_error>

#include "arg_parser.h"
#include "dump_archive.h"
#include "say.h"
#include "uGlobal.h"

namespace zuzazo {

std::string DumpNamedBy(const std::optional<std::string>& given, const char* command, std::ostream& err) {
  if (!given) {
    const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive(uZRControl::ArchiveFolder());
    return entries.empty() ? std::string() : entries.front().dumpFile;
  }
  // "-" is the standard input, as for most tools that read a file.
  if (*given == "-") {
    const std::string input = uGlobal::StandardInputName();
    if (input.empty()) {
      throw UsageError(Say({"'-' (die Standardeingabe) nennt auf diesem System keinen Abzug; die Datei nennen",
                            "'-' (standard input) names no dump on this system; name the file",
                            "'-' (l'entrée standard) ne nomme aucun dump sur ce système ; nommer le fichier"}));
    }
    return input;
  }
  std::error_code ec;
  const bool file = std::filesystem::exists(uGlobal::PathOf(*given), ec);
  std::optional<uZRControl::ArchiveEntry> entry;
  try {
    entry = uZRControl::FindArchiveEntry(*given);
  } catch (const uGlobal::Error&) {
    // An archive that cannot be read holds no entry of that name.
  }
  if (file) {
    // The file in the way of an entry is no silent choice: the user may have meant the entry.
    if (entry) {
      err << "zuzazo " << command << ": "
          << Say({"'%s' nennt sowohl eine Datei hier als auch den Eintrag %s des Archivs; die Datei wird "
                  "genommen, der Abzug des Eintrags ist %s\n",
                  "'%s' names both a file here and the archive's entry %s; the file is taken, the entry's dump is "
                  "%s\n",
                  "'%s' nomme à la fois un fichier ici et l'entrée %s de l'archive ; le fichier est pris, le dump "
                  "de l'entrée est %s\n"},
                 {*given, entry->name, entry->dumpFile});
    }
    return *given;
  }
  if (entry) return entry->dumpFile;
  return *given;
}

}  // namespace zuzazo
