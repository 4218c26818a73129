// Fuzz target: one record file through the conversion into its table.
#include "fuzz_support.h"
#include "uZRControl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string& folder = fuzz::Setup();
  fuzz::ChooseSettings(data, size);
  const std::string record = folder + "/rec000";
  fuzz::WriteBytes(record, data, size);
  try {
    uZRControl::ConvertRecordFile(record, 2);
  } catch (const uGlobal::Error&) {
    // The program's own errors are expected answers to a broken record.
  }
  return 0;
}
