// Shared set-up of the fuzz targets.
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "uGlobal.h"

namespace fuzz {
namespace {

// Empty until Setup has run; a non-empty value is what marks the set-up as done.
std::string g_folder;
uGlobal::Settings g_settings;  // the conversion settings of the input at hand

// Runs at exit, where an escaping exception would end in std::terminate, so errors go to an
// error_code instead.
void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
}

}  // namespace

const std::string& Setup() {
  if (!g_folder.empty()) return g_folder;
  // Static because MainFrm keeps pointing at it after Setup returns.
  static uGlobal::SilentFrame frame;
  frame.Language = 1;
  uGlobal::MainFrm = &frame;
  const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
  g_folder = std::string(base) + "/zr-fuzz-" + std::to_string(::getpid());
  std::filesystem::create_directories(g_folder);
  std::atexit(RemoveFolder);
  uGlobal::SetScratchFolder(g_folder);
  g_settings.fieldSeparator = ";";
  g_settings.decimalChar = ".";
  return g_folder;
}

bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    uint32_t cp = b0;
    if (b0 >= 0x80) {
      if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
      } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
      } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
      } else {
        return false;
      }
      // Checked before the loop below, which would otherwise read past the end of text.
      if (i + len > text.size()) return false;
      for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
      }
      // Smallest code point for each sequence length, indexed by len: C0 80 decodes to 0, below
      // 0x80, and is refused as overlong.
      static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
      if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    }
    i += len;
  }
  return true;
}

void WriteBytes(const std::string& path, const uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// The byte is read as mixed digits, 5 languages by 9 separators by 5 decimal characters: 60 gives
// language 0, a tab (12 % 9 = 3) and "," (60 / 45 = 1). From 225 on these three repeat from the
// start. Empty input keeps the settings of the call before. Setup must have run, since MainFrm is
// dereferenced.
void ChooseSettings(const uint8_t*& data, std::size_t& size) {
  if (size == 0) return;
  const uint8_t choice = data[0];
  ++data;
  --size;
  // Line ends in a separator make the decimal-character pass's line rules meet the rows.
  static const char* const kSeparators[] = {";", "", ".", "\t", "; ", "§", "\r", "\n\r", "a\r\n."};
  static const char* const kDecimalChars[] = {".", ",", "", ",;", "ä"};
  uGlobal::MainFrm->Language = choice % 5;
  g_settings.fieldSeparator = kSeparators[(choice / 5) % 9];
  g_settings.decimalChar = kDecimalChars[(choice / 45) % 5];
  for (int k = 0; k < 21; ++k) {
    g_settings.decimalsDevice[k] = static_cast<uint8_t>((choice + k) % 10);
    // The factor 3 makes the two digit tables differ for most choices: 1 starts them at 1 and 3.
    g_settings.decimalsDiagnosis[k] = static_cast<uint8_t>((choice * 3 + k) % 10);
  }
}

// Uses the settings and language as they stand now, so ChooseSettings comes first.
uZRControl::TableRequest Tables(const std::string& name, uint8_t filterIndex) {
  return uZRControl::TableRequest{name, uZRControl::TableSettingsOf(g_settings, filterIndex),
                                  uGlobal::MainFrm->Language};
}

// A reference into g_settings: the next ChooseSettings changes what it reads.
const std::string& DecimalChar() { return g_settings.decimalChar; }

}  // namespace fuzz
