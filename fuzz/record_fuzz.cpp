// Fuzz target: one record file through the conversion into its table, which must be the
// text without a table through the decimal-character pass, byte for byte.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "fuzz_support.h"
#include "uZRControl.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string& folder = fuzz::Setup();
  fuzz::ChooseSettings(data, size);
  const std::string record = folder + "/rec000";
  fuzz::WriteBytes(record, data, size);
  const std::string textFile = uGlobal::TextFilePath();
  const uZRControl::TableRequest csv = fuzz::Tables(record, 2);
  const uZRControl::TableRequest none = fuzz::Tables(record, 0);
  std::string table;
  try {
    table = ReadAll(uZRControl::ConvertRecordFile(record, {record, csv.settings, csv.language, textFile}));
  } catch (const uGlobal::Error&) {
    // The program's own errors are expected answers to a broken record.
    return 0;
  }
  // The table is written in one go; the scratch text is the conversion's text as it is.
  uZRControl::ConvertRecordFile(record, {record, none.settings, none.language, textFile});
  const std::string text = ReadAll(textFile);
  if (table != uGlobal::ApplyDecimalCharToText(text, fuzz::DecimalChar())) std::abort();
  return 0;
}
