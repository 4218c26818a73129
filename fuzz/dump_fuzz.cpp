// Fuzz target: a whole dump through the header check, the split and the conversion; the split
// must make exactly the records that the description lists, each of the bytes it locates.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "dump_format.h"
#include "fuzz_support.h"
#include "uZRControl.h"

namespace {

// Stops the run with what disagrees.
void Disagree(const char* what, std::size_t record) {
  std::fprintf(stderr, "split and description disagree: %s (record %zu)\n", what, record);
  std::abort();
}

// The whole file at path, or "-" when there is none.
std::string FileBytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "-";
  std::string bytes;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
  std::fclose(f);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string& folder = fuzz::Setup();
  fuzz::ChooseSettings(data, size);
  const std::string dumpFile = folder + "/dump.dat";
  fuzz::WriteBytes(dumpFile, data, size);
  const std::string out = folder + "/out";
  std::filesystem::create_directories(out);
  try {
    const uZRControl::DumpHeader header = uZRControl::ReadDumpDirectory(dumpFile);
    if (header.verdict == uZRControl::HeaderVerdict::kAccepted) {
      const uZRControl::DumpDescription described =
          uZRControl::DescribeDumpBytes(uZRControl::Bytes(data, data + size));
      // The split stops at the first record that is cut or that the conversion fails on.
      std::size_t stop = described.records.size();
      for (std::size_t n = 0; n < described.records.size(); ++n) {
        if (described.records[n].cut || !described.records[n].problem.empty()) {
          stop = n;
          break;
        }
      }
      bool failed = false;
      bool cutError = false;
      std::vector<std::string> recordFiles;
      try {
        recordFiles = uZRControl::SplitDump(dumpFile, header, fuzz::Tables(out + "/Messung.csv", 2),
                                            uZRControl::RecordFileUse::kAlways)
                          .recordFiles;
      } catch (const uZRControl::ESplitFailed& split) {
        recordFiles = split.Made().recordFiles;
        try {
          split.Raise();
        } catch (const uZRControl::EDumpCut& e) {
          failed = cutError = true;
          if (static_cast<std::size_t>(e.Record()) != stop) Disagree("the dump ends in another record", stop);
        } catch (const uGlobal::Error&) {
          failed = true;
        }
      }
      if (failed != (stop < described.records.size())) Disagree("whether the split fails", stop);
      if (failed && cutError != described.records[stop].cut) Disagree("whether the dump is cut", stop);
      const std::size_t made = failed ? stop + 1 : stop;
      if (recordFiles.size() != made) Disagree("the number of record files", made);
      for (std::size_t n = 0; n < made; ++n) {
        const uZRControl::RecordDescription& r = described.records[n];
        if (FileBytes(recordFiles[n]) != std::string(data + r.start, data + r.end)) {
          Disagree("a record file's bytes", n);
        }
      }
    }
  } catch (const uGlobal::Error&) {
  }
  std::error_code ignored;
  std::filesystem::remove_all(out, ignored);
  return 0;
}
