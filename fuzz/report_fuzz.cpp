// Fuzz target: the readout report of any dump, with any settings. The page is valid UTF-8,
// and nothing of the dump opens or ends a script element.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "report.h"

namespace {

// True when, read as a browser reads the page (tag names in any case), every "<script" is
// followed by its "</script" before any other of either: no text of the dump opens or ends a
// script element.
bool ScriptsAlternate(const std::string& page) {
  std::string lower = page;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  bool inside = false;
  for (std::size_t at = lower.find("<"); at != std::string::npos; at = lower.find("<", at + 1)) {
    if (lower.compare(at, 7, "<script") == 0) {
      if (inside) return false;
      inside = true;
    } else if (lower.compare(at, 8, "</script") == 0) {
      if (!inside) return false;
      inside = false;
    }
  }
  return !inside;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Setup();
  fuzz::ChooseSettings(data, size);
  uZRControl::ReportInput input;
  input.name = "Messung";
  input.dump = uZRControl::ReportDump::FromBytes(uZRControl::Bytes(data, data + size));
  input.origin.source = "COM3, 9600 Baud";
  input.settings = fuzz::Tables(input.name, 2).settings;
  input.language = uGlobal::MainFrm->Language;
  const std::string page = uZRControl::ReportHtml(input);
  if (!fuzz::IsUtf8(page)) {
    std::fprintf(stderr, "report: the page is no valid UTF-8\n");
    std::abort();
  }
  if (!ScriptsAlternate(page)) {
    std::fprintf(stderr, "report: a script element that is not the report's own\n");
    std::abort();
  }
  return 0;
}
