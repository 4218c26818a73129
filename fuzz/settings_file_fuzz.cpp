// Fuzz target: the settings file's reader and writer. Any text must parse; a value set must
// read back the same, also after the file is written and read again; what was there before
// and is not touched must survive.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings_file.h"
#include "uGlobal.h"

namespace {

// Aborts, naming the broken property, so that libFuzzer keeps the input.
void CheckAt(bool condition, int line) {
  if (!condition) {
    std::fprintf(stderr, "settings file property broken at line %d\n", line);
    std::abort();
  }
}
#define Check(condition) CheckAt((condition), __LINE__)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The input is "subkey \x01 name \x01 text \x01 file"; missing parts are empty.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view parts[4];
  std::size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    const std::size_t end = input.find('\x01', start);
    if (end == std::string_view::npos) {
      parts[k] = input.substr(std::min(start, input.size()));
      start = input.size();
      break;
    }
    parts[k] = input.substr(start, end - start);
    start = end + 1;
  }
  parts[3] = input.substr(std::min(start, input.size()));
  const std::string subkey(parts[0]), name(parts[1]), text(parts[2]);

  uGlobal::SettingsFile file = uGlobal::SettingsFile::Parse(parts[3]);
  const std::string before = file.Text();
  // Reading the text written is stable: nothing is lost or changed by a second round.
  Check(uGlobal::SettingsFile::Parse(before).Text() == before);

  const auto other = file.Find("COMPort", "Nr");
  try {
    file.Set(subkey, name, text);
  } catch (const uGlobal::ERegistryError&) {
    Check(file.Text() == before);  // a refused name changes nothing
    return 0;
  }
  const std::string expected = text.substr(0, text.find('\0'));
  Check(file.Find(subkey, name) == expected);
  const uGlobal::SettingsFile again = uGlobal::SettingsFile::Parse(file.Text());
  Check(again.Find(subkey, name) == expected);
  Check(again.Text() == file.Text());
  // Another value keeps its text unless it is the one that was set.
  const bool same = uGlobal::SettingsFile::Parse("[" + subkey + "]\n" + name + "=x\n").Find("COMPort", "Nr").has_value();
  if (!same) Check(again.Find("COMPort", "Nr") == other);
  return 0;
}
