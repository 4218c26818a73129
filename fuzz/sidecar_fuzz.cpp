// Fuzz target: any bytes as an archive entry's sidecar. Reading never fails the listing; what
// was read, written again, is a document of valid UTF-8 that reads back as itself.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dump_archive.h"
#include "fuzz_support.h"

namespace {

using uZRControl::ArchiveEntry;
using uZRControl::ArchiveSidecar;

bool Same(const ArchiveSidecar& a, const ArchiveSidecar& b) {
  return a.time == b.time && a.port == b.port && a.baud == b.baud && a.size == b.size && a.sha256 == b.sha256 &&
         a.verdict == b.verdict && a.outcome == b.outcome && a.tables == b.tables && a.settings == b.settings &&
         a.sequence == b.sequence;
}

// Stops the run with what went wrong.
void Fail(const char* what, const std::string& json) {
  std::fprintf(stderr, "sidecar: %s\n%s\n", what, json.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string& folder = fuzz::Setup();
  const std::string archive = folder + "/archive";
  std::filesystem::create_directories(archive);
  const ArchiveEntry entry{"20260101-000000-COM1", archive + "/20260101-000000-COM1.dat",
                           archive + "/20260101-000000-COM1.json"};
  fuzz::WriteBytes(entry.dumpFile, data, 0);
  fuzz::WriteBytes(entry.sidecarFile, data, size);
  const ArchiveSidecar first = uZRControl::LoadSidecar(entry);

  // Written again, any text read becomes valid UTF-8 without raw controls (bytes that are no
  // UTF-8 become U+FFFD); after that one step, writing and reading change nothing more.
  const std::string json = uZRControl::SidecarJson(first);
  if (!fuzz::IsUtf8(json)) Fail("the document is no valid UTF-8", json);
  for (const char c : json) {
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') Fail("a raw control character", json);
  }
  fuzz::WriteBytes(entry.sidecarFile, reinterpret_cast<const uint8_t*>(json.data()), json.size());
  const ArchiveSidecar second = uZRControl::LoadSidecar(entry);
  const std::string again = uZRControl::SidecarJson(second);
  fuzz::WriteBytes(entry.sidecarFile, reinterpret_cast<const uint8_t*>(again.data()), again.size());
  const ArchiveSidecar third = uZRControl::LoadSidecar(entry);
  if (!Same(second, third) || again != uZRControl::SidecarJson(third)) Fail("a second round changes it", again);
  return 0;
}
