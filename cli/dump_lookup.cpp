// The dump that a command's DUMP argument names: a file, an archive entry, or the newest dump.
#include "dump_lookup.h"

#include <filesystem>
#include <system_error>

#include "arg_parser.h"
#include "cli_texts.h"
#include "dump_archive.h"
#include "say.h"
#include "uGlobal.h"

namespace zuzazo {

std::string DumpNamedBy(const std::optional<std::string>& given, const char* command, const Platform& platform,
                        std::ostream& err) {
  if (!given) {
    const std::vector<uZRControl::ArchiveEntry> entries = uZRControl::ListArchive(platform.ArchiveFolder());
    return entries.empty() ? std::string() : entries.front().dumpFile;
  }
  // "-" is the standard input, as for most tools that read a file.
  if (*given == "-") {
    const std::string input = uGlobal::StandardInputName();
    if (input.empty()) {
      throw UsageError(Say(cli_words::kStandardInputNoDump));
    }
    return input;
  }
  std::error_code ec;
  const bool file = std::filesystem::exists(uGlobal::PathOf(*given), ec);
  std::optional<uZRControl::ArchiveEntry> entry;
  try {
    entry = uZRControl::FindArchiveEntry(platform.ArchiveFolder(), *given);
  } catch (const uGlobal::Error&) {
    // An archive that cannot be read holds no entry of that name.
  }
  if (file) {
    // The file in the way of an entry is no silent choice: the user may have meant the entry.
    if (entry) {
      err << "zuzazo " << command << ": " << Say(cli_words::kFileAndEntryBoth, {*given, entry->name, entry->dumpFile});
    }
    return *given;
  }
  if (entry) return entry->dumpFile;
  return *given;
}

}  // namespace zuzazo
