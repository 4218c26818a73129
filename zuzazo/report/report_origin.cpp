// The readout report's inputs: the dump read once with its fingerprint and description, and
// where it came from and when, as the dump archive's sidecar says.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "dump_archive.h"
#include "report_origin.h"
#include "sha256.h"

namespace uZRControl {

// ---- Inputs ----------------------------------------------------------------------------------

ReportDump ReportDump::FromFile(const std::string& path) {
  ReportDump dump;
  uGlobal::InputFile in(path);
  uGlobal::Sha256 sha;
  constexpr std::size_t kKept = std::size_t{kMaxDumpOffset} + 1;
  dump.bytes.reserve(static_cast<std::size_t>(std::clamp<int64_t>(in.Size(), 0, kKept)));
  std::vector<uint8_t> chunk(1 << 16);
  for (;;) {
    const std::size_t n = in.Read(chunk.data(), chunk.size());
    if (n == 0) break;
    sha.Update(chunk.data(), n);
    dump.size += n;
    if (dump.bytes.size() < kKept) {
      const std::size_t keep = std::min(n, kKept - dump.bytes.size());
      dump.bytes.insert(dump.bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(keep));
    }
  }
  in.Close();
  dump.sha256 = uGlobal::Sha256::Hex(sha.Final());
  dump.description = DescribeDumpBytes(dump.bytes);
  dump.description.fileSize = dump.size;
  return dump;
}

ReportDump ReportDump::FromBytes(Bytes bytes) {
  ReportDump dump;
  dump.size = bytes.size();
  dump.sha256 = uGlobal::Sha256::HexOf(bytes.data(), bytes.size());
  if (bytes.size() > std::size_t{kMaxDumpOffset} + 1) bytes.resize(std::size_t{kMaxDumpOffset} + 1);
  dump.bytes = std::move(bytes);
  dump.description = DescribeDumpBytes(dump.bytes);
  dump.description.fileSize = dump.size;
  return dump;
}

std::string ReportPathBesideTables(const std::string& tablesName) {
  return uGlobal::StripExtension(tablesName) + ".html";
}

std::string LocalTimeText(std::time_t moment) {
  // One thread: the shared result of localtime is read before anything else can call it.
  const std::tm* local = std::localtime(&moment);
  if (local == nullptr) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  return text;
}

std::string UtcOffsetText(std::time_t moment) {
  // The same moment's calendar fields as local time and in UTC, each counted in seconds: their
  // difference is the offset. (A "%z" of strftime gives a zone's name on Windows.)
  const auto seconds = [](const std::tm& t) {
    using namespace std::chrono;
    const sys_days date{year{t.tm_year + 1900} / month{static_cast<unsigned>(t.tm_mon + 1)} / day{static_cast<unsigned>(t.tm_mday)}};
    return static_cast<long long>(date.time_since_epoch().count()) * 86400 + t.tm_hour * 3600LL + t.tm_min * 60LL + t.tm_sec;
  };
  // One thread: each shared result is copied before the next call.
  const std::tm* local = std::localtime(&moment);
  if (local == nullptr) return {};
  const std::tm localFields = *local;
  const std::tm* utc = std::gmtime(&moment);
  if (utc == nullptr) return {};
  const long long minutes = (seconds(localFields) - seconds(*utc)) / 60;
  const long long away = minutes < 0 ? -minutes : minutes;
  char text[24];
  std::snprintf(text, sizeof text, "UTC%c%02lld:%02lld", minutes < 0 ? '-' : '+', away / 60, away % 60);
  return text;
}

namespace {

// The moment of a text in UTC as the archive's sidecars write it, "2026-12-16T03:15:00Z".
std::optional<std::time_t> MomentOfUtcText(const std::string& utc) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
  char zone = 0;
  int length = 0;
  if (std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &y, &mo, &d, &h, &mi, &se, &zone, &length) != 7 ||
      zone != 'Z' || static_cast<std::size_t>(length) != utc.size()) {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 60) return std::nullopt;
  const sys_seconds moment = sys_days{date} + hours{h} + minutes{mi} + seconds{se};
  return system_clock::to_time_t(moment);
}

}  // namespace

std::optional<std::string> LocalTimeOfUtcText(const std::string& utc) {
  const std::optional<std::time_t> moment = MomentOfUtcText(utc);
  if (!moment) return std::nullopt;
  std::string text = LocalTimeText(*moment);
  if (text.empty()) return std::nullopt;
  return text;
}

DumpOrigin OriginOfSidecar(const ArchiveSidecar& sidecar, const std::string& dumpFile) {
  DumpOrigin origin;
  origin.source = dumpFile;
  origin.receivedAt = LocalTimeOfUtcText(sidecar.time);
  if (origin.receivedAt) origin.zone = UtcOffsetText(*MomentOfUtcText(sidecar.time));
  if (!sidecar.port.empty()) {
    // Windows' device name "\\.\COM3" is the port COM3 to a reader.
    std::string port = sidecar.port;
    if (port.rfind("\\\\.\\", 0) == 0) port.erase(0, 4);
    origin.source = sidecar.baud > 0 ? port + ", " + std::to_string(sidecar.baud) + " Baud" : port;
  }
  return origin;
}

DumpOrigin OriginOfDump(const std::string& dumpFile) {
  try {
    const auto entry = FindArchiveEntry(ArchiveFolder(), uGlobal::FileNamePart(dumpFile));
    std::error_code ec;
    // A name of the archive's form, or a number, may stand for an entry of another file.
    if (entry && std::filesystem::equivalent(uGlobal::PathOf(entry->dumpFile), uGlobal::PathOf(dumpFile), ec)) {
      return OriginOfSidecar(LoadSidecar(*entry), dumpFile);
    }
  } catch (const std::exception&) {
    // The archive cannot be read: the dump's path says where it lies.
  }
  DumpOrigin origin;
  origin.source = dumpFile;
  return origin;
}

}  // namespace uZRControl
