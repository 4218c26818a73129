// The archive of received dumps: storing, listing, sidecars and removal.
#include "dump_archive.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <tuple>

#include "sha256.h"
#include "uGlobal.h"

namespace uZRControl {

namespace {

namespace fs = std::filesystem;

std::string& ArchiveOverride() {
  static std::string folder;
  return folder;
}

using uGlobal::PathOf;
using uGlobal::Utf8Of;

ArchiveEntry EntryNamed(const std::string& folder, const std::string& name) {
  const std::string base = folder + uGlobal::PathSeparator() + name;
  return ArchiveEntry{name, base + ".dat", base + ".json"};
}

// ---- JSON, as much of it as a sidecar uses ----------------------------------------------------

using uGlobal::AppendJsonString;

// Reads the JSON that SidecarJson writes: an object of strings, numbers, arrays of strings
// and one object of strings. Anything else ends the reading with what was read so far.
class SidecarReader {
 public:
  explicit SidecarReader(const std::string& text) : text_(text) {}

  bool Read(ArchiveSidecar& out) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      std::string key;
      if (!String(key) || !Take(':')) return false;
      if (!Value(key, out)) return false;
    } while (Take(','));
    return Take('}');
  }

 private:
  void Blanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool Take(char c) {
    Blanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      switch (e) {
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'u': {
          // Exactly four hexadecimal digits; anything else ends the reading (a sidecar edited
          // by hand must not stop the listing).
          unsigned code = 0;
          if (!Hex4(code)) return false;
          // A character beyond the first plane comes as two escapes; a half of one alone is
          // no character and stands as the replacement character.
          if (code >= 0xD800 && code <= 0xDBFF && text_.compare(pos_, 2, "\\u") == 0) {
            const std::size_t at = pos_;
            pos_ += 2;
            unsigned low = 0;
            if (Hex4(low) && low >= 0xDC00 && low <= 0xDFFF) {
              code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else {
              pos_ = at;
            }
          }
          if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
          AppendUtf8(out, code);
          break;
        }
        default: out.push_back(e);
      }
    }
    return false;
  }
  // Four hexadecimal digits at the reading position, taken.
  bool Hex4(unsigned& code) {
    if (pos_ + 4 > text_.size()) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[pos_++];
      const int digit = h >= '0' && h <= '9' ? h - '0'
                        : h >= 'a' && h <= 'f' ? h - 'a' + 10
                        : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                               : -1;
      if (digit < 0) return false;
      code = code * 16 + static_cast<unsigned>(digit);
    }
    return true;
  }
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  bool Number(uint64_t& out) {
    Blanks();
    const std::size_t start = pos_;
    out = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      out = out * 10 + static_cast<uint64_t>(text_[pos_++] - '0');
    }
    return pos_ > start;
  }
  bool Strings(std::vector<std::string>& out) {
    if (!Take('[')) return false;
    if (Take(']')) return true;
    do {
      std::string item;
      if (!String(item)) return false;
      out.push_back(std::move(item));
    } while (Take(','));
    return Take(']');
  }
  bool Pairs(std::vector<std::pair<std::string, std::string>>& out) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      std::string key;
      std::string value;
      if (!String(key) || !Take(':') || !String(value)) return false;
      out.emplace_back(std::move(key), std::move(value));
    } while (Take(','));
    return Take('}');
  }
  bool Value(const std::string& key, ArchiveSidecar& out) {
    uint64_t number = 0;
    if (key == "time") return String(out.time);
    if (key == "port") return String(out.port);
    if (key == "sha256") return String(out.sha256);
    if (key == "verdict") return String(out.verdict);
    if (key == "outcome") return String(out.outcome);
    if (key == "tables") return Strings(out.tables);
    if (key == "recordStarts") return Strings(out.recordStarts);
    if (key == "recordEnds") return Strings(out.recordEnds);
    if (key == "settings") return Pairs(out.settings);
    if (key == "size") {
      if (!Number(number)) return false;
      out.size = number;
      return true;
    }
    if (key == "sequence") return Number(out.sequence);
    if (key == "baud") {
      if (!Number(number)) return false;
      out.baud = static_cast<int32_t>(number);
      return true;
    }
    return false;
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

// Writes the sidecar of entry whole, on the disk, over an older one.
void WriteSidecar(const ArchiveEntry& entry, const ArchiveSidecar& sidecar) {
  const std::string json = SidecarJson(sidecar);
  uGlobal::WriteFileWhole(entry.sidecarFile, 65536, true, [&json](uGlobal::OutputFile& out) { out.Write(json); });
}

// The time of a sidecar ("2026-12-16T03:15:00Z") in the form of a name ("20261216-031500");
// empty for a text of another form.
std::string NameStampOf(const std::string& iso) {
  static const char kForm[] = "dddd-dd-ddTdd:dd:ddZ";
  if (iso.size() != sizeof kForm - 1) return {};
  std::string stamp;
  for (std::size_t i = 0; i < iso.size(); ++i) {
    if (kForm[i] == 'd') {
      if (iso[i] < '0' || iso[i] > '9') return {};
      stamp.push_back(iso[i]);
      if (stamp.size() == 8) stamp.push_back('-');
    } else if (iso[i] != kForm[i]) {
      return {};
    }
  }
  return stamp;
}

// The time now in UTC: the name's form ("20261216-031500") and the sidecar's
// ("2026-12-16T03:15:00Z").
std::pair<std::string, std::string> TimeTexts() {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{now - day};
  char name[32];
  char iso[32];
  std::snprintf(name, sizeof name, "%04d%02u%02u-%02ld%02ld%02ld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                static_cast<long>(time.seconds().count()));
  std::snprintf(iso, sizeof iso, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                static_cast<long>(time.seconds().count()));
  return {name, iso};
}

// The port as a part of a file name: its last part, letters and digits only ("\\.\COM3":
// "COM3", "/dev/ttyUSB0": "ttyUSB0"), at most 40 of them, so that an entry's name stays far
// below what a file system allows whatever the device is called.
std::string PortNamePart(const std::string& port) {
  std::string part;
  for (const char c : uGlobal::FileNamePart(port)) {
    if (std::isalnum(static_cast<unsigned char>(c)) && part.size() < 40) part.push_back(c);
  }
  return part.empty() ? std::string("port") : part;
}

// The number behind the port of a name that StoreInArchive made for a second dump of the
// same second and port ("20261216-031500-COM3-2": 2); 1 for the first.
unsigned long NumberInName(const std::string& name) {
  const std::size_t dash = name.find_last_of('-');
  if (dash == std::string::npos || dash < 16 || dash + 1 == name.size() || name.size() - dash > 10) return 1;
  unsigned long number = 0;
  for (std::size_t i = dash + 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 1;
    number = number * 10 + static_cast<unsigned long>(name[i] - '0');
  }
  return number;
}

// The file whose lock orders the runs that change the archive (store, cap, sidecar update,
// remove). Its name is no entry's: ListArchive lists only dumps.
std::string LockFile(const std::string& folder) { return folder + uGlobal::PathSeparator() + ".lock"; }
// The lock of the archive that holds the entry.
std::string LockFileOf(const ArchiveEntry& entry) {
  std::string folder = uGlobal::FolderPart(entry.dumpFile);
  if (!folder.empty()) folder.pop_back();
  return LockFile(folder.empty() ? ArchiveFolder() : folder);
}

// The numbers of the last list shown: one entry name a line, the first numbered 1. Its name is
// no entry's, as the lock's is not.
std::string ListedFile(const std::string& folder) { return folder + uGlobal::PathSeparator() + ".listed"; }

// The names of the last list shown, in its order; nullopt when none was noted or it cannot be read.
std::optional<std::vector<std::string>> ListedNames(const std::string& folder) {
  std::string text;
  try {
    uGlobal::InputFile in(ListedFile(folder));
    text.resize(static_cast<std::size_t>(std::min<int64_t>(in.Size(), 1 << 22)));
    text.resize(in.Read(reinterpret_cast<uint8_t*>(text.data()), text.size()));
  } catch (const uGlobal::Error&) {
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    names.push_back(text.substr(start, end - start));
  }
  return names;
}

// The report written beside an entry's dump (report --archive): its name less ".dat", ".html".
std::string ReportOf(const ArchiveEntry& entry) {
  return entry.dumpFile.substr(0, entry.dumpFile.size() - 4) + ".html";
}

// Deletes the entry's sidecar, its report and then its dump, so that an interruption between
// them leaves a dump (listed, removable), never a sidecar or a report alone. The caller holds
// the lock.
bool RemoveEntry(const ArchiveEntry& entry) {
  const bool sidecar = uGlobal::DeleteFileAt(entry.sidecarFile) || !uGlobal::FileExists(entry.sidecarFile);
  const std::string report = ReportOf(entry);
  const bool reportGone = uGlobal::DeleteFileAt(report) || !uGlobal::FileExists(report);
  const bool dump = uGlobal::DeleteFileAt(entry.dumpFile);
  return dump && sidecar && reportGone;
}

}  // namespace

void SetArchiveFolder(const std::string& folder) { ArchiveOverride() = folder; }

std::string ArchiveFolder() {
  if (!ArchiveOverride().empty()) return ArchiveOverride();
  const std::string folder = uGlobal::UserDataFolder() + uGlobal::PathSeparator() + "archive";
  uGlobal::MakeFolders(folder);
  return folder;
}

std::vector<ArchiveEntry> ListArchive(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(PathOf(folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code statError;
    if (!it->is_regular_file(statError)) continue;
    const std::string file = Utf8Of(it->path().filename());
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".dat") == 0) names.push_back(file.substr(0, file.size() - 4));
  }
  // Newest first: in the order of receipt that the sidecars count, whatever the clock said
  // meanwhile. Entries that count none (stored before the archive counted, or a dump whose
  // sidecar is missing) come after them: by the time in the name, then, within one second, by
  // the time the dump was written, and where that is the same (a file system that keeps whole
  // seconds) by the number that a second name of the same second and port carries.
  struct Keyed {
    uint64_t sequence;
    std::string stamp;
    fs::file_time_type written;
    unsigned long number;
    std::string name;
  };
  std::vector<Keyed> keyed;
  for (const std::string& name : names) {
    const ArchiveEntry entry = EntryNamed(folder, name);
    std::error_code timeError;
    const auto written = fs::last_write_time(PathOf(entry.dumpFile), timeError);
    keyed.push_back({LoadSidecar(entry).sequence, name.substr(0, 15), written, NumberInName(name), name});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return std::tie(a.sequence, a.stamp, a.written, a.number) > std::tie(b.sequence, b.stamp, b.written, b.number);
  });
  names.clear();
  for (const Keyed& k : keyed) names.push_back(k.name);
  std::vector<ArchiveEntry> entries;
  for (const std::string& name : names) entries.push_back(EntryNamed(folder, name));
  return entries;
}

std::optional<ArchiveEntry> FindArchiveEntry(const std::string& folder, const std::string& nameOrNumber) {
  const std::vector<ArchiveEntry> entries = ListArchive(folder);
  std::string name = nameOrNumber;
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0) name.resize(name.size() - 4);
  for (const ArchiveEntry& entry : entries) {
    if (entry.name == name) return entry;
  }
  if (name.empty() || name.size() > 6 || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const std::size_t number = std::stoul(name);
  if (number == 0) return std::nullopt;
  // The list the user saw names the entry; the archive as it is now must still hold it.
  if (const std::optional<std::vector<std::string>> listed = ListedNames(folder)) {
    if (number > listed->size()) return std::nullopt;
    for (const ArchiveEntry& entry : entries) {
      if (entry.name == (*listed)[number - 1]) return entry;
    }
    return std::nullopt;
  }
  if (number <= entries.size()) return entries[number - 1];
  return std::nullopt;
}

void RememberListed(const std::string& folder, const std::vector<ArchiveEntry>& entries) {
  std::string text;
  for (const ArchiveEntry& entry : entries) text += entry.name + "\n";
  try {
    uGlobal::WriteFileWhole(ListedFile(folder), 4096, false, [&text](uGlobal::OutputFile& out) { out.Write(text); });
  } catch (const uGlobal::Error&) {
    // Numbers then count as the archive lists its entries now.
  }
}

std::string SidecarJson(const ArchiveSidecar& s) {
  std::string out = "{\n  \"time\": ";
  AppendJsonString(out, s.time);
  out += ",\n  \"port\": ";
  AppendJsonString(out, s.port);
  out += ",\n  \"baud\": " + std::to_string(s.baud < 0 ? 0 : s.baud);
  out += ",\n  \"size\": " + std::to_string(s.size);
  out += ",\n  \"sha256\": ";
  AppendJsonString(out, s.sha256);
  out += ",\n  \"verdict\": ";
  AppendJsonString(out, s.verdict);
  out += ",\n  \"outcome\": ";
  AppendJsonString(out, s.outcome);
  out += ",\n  \"tables\": [";
  for (std::size_t i = 0; i < s.tables.size(); ++i) {
    out += i == 0 ? "\n    " : ",\n    ";
    AppendJsonString(out, s.tables[i]);
  }
  out += s.tables.empty() ? "]" : "\n  ]";
  // The records' periods, where any is known: one entry per record, "" for one without.
  const auto known = [](const std::vector<std::string>& texts) {
    return std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); });
  };
  if (known(s.recordStarts) || known(s.recordEnds)) {
    for (const auto& [key, texts] : {std::pair{"recordStarts", &s.recordStarts}, std::pair{"recordEnds", &s.recordEnds}}) {
      out += ",\n  \"";
      out += key;
      out += "\": [";
      for (std::size_t i = 0; i < texts->size(); ++i) {
        out += i == 0 ? "" : ", ";
        AppendJsonString(out, (*texts)[i]);
      }
      out += "]";
    }
  }
  out += ",\n  \"settings\": {";
  for (std::size_t i = 0; i < s.settings.size(); ++i) {
    out += i == 0 ? "\n    " : ",\n    ";
    AppendJsonString(out, s.settings[i].first);
    out += ": ";
    AppendJsonString(out, s.settings[i].second);
  }
  out += s.settings.empty() ? "}" : "\n  }";
  out += ",\n  \"sequence\": " + std::to_string(s.sequence);
  out += "\n}\n";
  return out;
}

ArchiveSidecar LoadSidecar(const ArchiveEntry& entry) {
  ArchiveSidecar sidecar;
  std::error_code ec;
  const auto size = fs::file_size(PathOf(entry.dumpFile), ec);
  if (!ec) sidecar.size = size;
  try {
    uGlobal::InputFile in(entry.sidecarFile);
    const int64_t length = std::min<int64_t>(in.Size(), 1 << 20);
    std::string text(static_cast<std::size_t>(length), '\0');
    text.resize(in.Read(reinterpret_cast<uint8_t*>(text.data()), text.size()));
    in.Close();
    ArchiveSidecar read;
    if (SidecarReader(text).Read(read)) sidecar = std::move(read);
  } catch (const uGlobal::EInOutError&) {
    // No sidecar: the dump alone still counts.
  }
  return sidecar;
}

StoredEntry StoreInArchive(const std::string& folder, const std::string& dumpFile, ArchiveSidecar sidecar,
                           int32_t keep, const std::function<void(uint64_t)>& onPiece) {
  auto [stamp, iso] = TimeTexts();
  // A dump received earlier (found after its run was killed) keeps the time it came.
  if (const std::string given = NameStampOf(sidecar.time); !given.empty()) {
    stamp = given;
    iso = sidecar.time;
  }
  const std::string base = stamp + "-" + PortNamePart(sidecar.port);
  // An archive removed meanwhile, or one named by a setting that was never used, is made.
  uGlobal::MakeFolders(folder);

  // The dump's copy and its digest in one pass; the copy gets its name only when whole.
  const std::string temp = uGlobal::UniqueName(EntryNamed(folder, base).dumpFile + ".~");
  std::optional<ArchiveEntry> entry;
  std::optional<uGlobal::FileLock> lock;
  try {
    // The lock is held while the copy is partial: a partial copy that no run holds the lock
    // for is a killed run's (RemovePartialCopies). The sidecar and the cap follow under it, so
    // that no other run's cap removes the dump before its sidecar stands beside it.
    lock.emplace(LockFile(folder));
    uGlobal::InputFile in(dumpFile);
    uGlobal::OutputFile out(temp, 65536, uGlobal::OsFile::Mode::kCreateNew);
    uGlobal::Sha256 digest;
    std::vector<uint8_t> chunk(65536);
    uint64_t size = 0;
    for (;;) {
      const std::size_t got = in.Read(chunk.data(), chunk.size());
      if (got == 0) break;
      out.Write(chunk.data(), got);
      digest.Update(chunk.data(), got);
      size += got;
      if (onPiece) onPiece(size);
    }
    out.Close(true);
    in.Close();
    // Two dumps of one second are ordered by this time (ListArchive): the precise clock's, as
    // the time a file system stamps by itself may be coarser than the time between them.
    std::error_code timeError;
    fs::last_write_time(PathOf(temp), fs::file_time_type::clock::now(), timeError);
    // What was received is the record: nobody's write changes it. Failing that, it is kept
    // all the same.
    uGlobal::MakeReadOnly(temp);
    sidecar.time = iso;
    sidecar.size = size;
    sidecar.sha256 = uGlobal::Sha256::Hex(digest.Final());
    // The next in the order of receipt: one more than any entry counts.
    sidecar.sequence = 1;
    for (const ArchiveEntry& other : ListArchive(folder)) {
      sidecar.sequence = std::max(sidecar.sequence, LoadSidecar(other).sequence + 1);
    }

    // The entry is the first free name of this second and port that the dump takes without
    // replacing anything: two runs at once, also on ports whose names reduce to the same part,
    // each get one of their own.
    for (int n = 1;; ++n) {
      const ArchiveEntry candidate = EntryNamed(folder, n == 1 ? base : base + "-" + std::to_string(n));
      int osError = 0;
      const uGlobal::NewName named = uGlobal::RenameFileNew(temp, candidate.dumpFile, &osError);
      if (named == uGlobal::NewName::kGiven) {
        entry = candidate;
        break;
      }
      if (named == uGlobal::NewName::kFailed) {
        throw uGlobal::EInOutError(uGlobal::InOutCodeFromOs(osError), candidate.dumpFile);
      }
    }
    // A sidecar of that name without its dump is no other entry's: it is replaced.
    WriteSidecar(*entry, sidecar);

    // Only now that the new dump is safe do the oldest beyond the cap go.
    if (keep > 0) {
      const std::vector<ArchiveEntry> entries = ListArchive(folder);
      for (std::size_t i = static_cast<std::size_t>(keep); i < entries.size(); ++i) {
        if (entries[i].name != entry->name) RemoveEntry(entries[i]);
      }
    }
  } catch (...) {
    uGlobal::DeleteFileAt(temp);
    if (entry) RemoveEntry(*entry);
    throw;
  }
  StoredEntry stored;
  static_cast<ArchiveEntry&>(stored) = *entry;
  stored.sidecar = std::move(sidecar);
  return stored;
}

void UpdateSidecar(const ArchiveEntry& entry, const ArchiveSidecar& sidecar) {
  const uGlobal::FileLock lock(LockFileOf(entry));
  // The entry may have gone meanwhile (another run's cap, a remove): no sidecar is left
  // without its dump.
  if (!uGlobal::FileExists(entry.dumpFile)) return;
  WriteSidecar(entry, sidecar);
}

bool RemoveFromArchive(const ArchiveEntry& entry) {
  const uGlobal::FileLock lock(LockFileOf(entry));
  return RemoveEntry(entry);
}

}  // namespace uZRControl

namespace uZRControl {

std::string DigestOfFile(const std::string& path) {
  try {
    uGlobal::InputFile in(path);
    uGlobal::Sha256 digest;
    std::vector<uint8_t> chunk(65536);
    for (std::size_t got; (got = in.Read(chunk.data(), chunk.size())) > 0;) digest.Update(chunk.data(), got);
    return uGlobal::Sha256::Hex(digest.Final());
  } catch (const uGlobal::Error&) {
    return {};
  }
}

std::optional<ArchiveEntry> ArchivedDumpWithDigest(const std::string& folder, const std::string& sha256) {
  if (sha256.empty()) return std::nullopt;
  for (const ArchiveEntry& entry : ListArchive(folder)) {
    if (LoadSidecar(entry).sha256 == sha256 && DigestOfFile(entry.dumpFile) == sha256) return entry;
  }
  return std::nullopt;
}

int RemovePartialCopies(const std::string& folder) {
  auto partial = [&folder] {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(PathOf(folder), ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code statError;
      if (!it->is_regular_file(statError)) continue;
      if (Utf8Of(it->path().filename()).find(".dat.~") != std::string::npos) found.push_back(Utf8Of(it->path()));
    }
    return found;
  };
  // An archive without any is left as it is, its lock file unmade.
  if (partial().empty()) return 0;
  const uGlobal::FileLock lock(LockFile(folder));
  int removed = 0;
  for (const std::string& file : partial()) removed += uGlobal::DeleteFileAt(file) ? 1 : 0;
  return removed;
}

}  // namespace uZRControl
