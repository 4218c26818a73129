// Fuzz target: setting the decimal character in a text file of any bytes.
#include "fuzz_support.h"
#include "uGlobal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string& folder = fuzz::Setup();
  fuzz::ChooseSettings(data, size);
  const std::string text = folder + "/table.CSV";
  fuzz::WriteBytes(text, data, size);
  try {
    uGlobal::ApplyDecimalChar(text, fuzz::DecimalChar());
  } catch (const uGlobal::Error&) {
  }
  return 0;
}
