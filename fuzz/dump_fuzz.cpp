// Fuzz target: a whole dump through the header check, the split and the conversion.
#include <filesystem>

#include "fuzz_support.h"
#include "uZRControl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string& folder = fuzz::Setup();
  fuzz::ChooseSettings(data, size);
  fuzz::WriteBytes(uGlobal::DumpFilePath(), data, size);
  const std::string out = folder + "/out";
  std::filesystem::create_directories(out);
  try {
    if (uZRControl::ReadDumpDirectory().verdict == uZRControl::HeaderVerdict::kAccepted) {
      uZRControl::SplitDump(out + "/Messung.csv", 2);
    }
  } catch (const uGlobal::Error&) {
  }
  std::error_code ignored;
  std::filesystem::remove_all(out, ignored);
  return 0;
}
