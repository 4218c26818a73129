// The names of a job's record files and tables, made from the output file name the user chose.
#include "uZRControl.h"

namespace uZRControl {

std::string RecordNumberText(int number) {
  std::string digits = std::to_string(number);
  // The size test also guards the subtraction: sizes are unsigned, so four digits would wrap 3 - 4
  // to a huge count. 7 becomes "007", 42 "042", and 1000 stays "1000".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

std::string RecordFileName(const std::string& fileName, int number) {
  return uGlobal::StripExtension(fileName) + RecordNumberText(number);
}

// Filter index 1 or 2 picks the ending; another index gives an empty name, which callers must test
// before they use it as a path.
std::string TableFileName(const std::string& recordFileName, uint8_t filterIndex) {
  if (filterIndex == 1) return recordFileName + ".TXT";
  if (filterIndex == 2) return recordFileName + ".CSV";
  return {};
}

}  // namespace uZRControl
