// Writes the seed inputs of the fuzz targets, built from the same fixtures as the tests:
// make_seeds FOLDER makes FOLDER/TARGET/NAME for every target.
#include <filesystem>
#include <fstream>
#include <string>

#include "dump_format.h"

namespace {

using uZRControl::Bytes;
using uZRControl::RecordKind;

// settingsChoice is dropped for the two targets that read no settings byte; their input starts
// with the first of bytes.
void Write(const std::filesystem::path& folder, const std::string& target, const std::string& name,
           const Bytes& bytes, uint8_t settingsChoice = 0) {
  std::filesystem::create_directories(folder / target);
  // Opening truncates, so a second run replaces a seed of the same name.
  std::ofstream out(folder / target / name, std::ios::binary);
  // The first byte of a conversion input chooses the settings (see fuzz_support.h).
  if (target != "settings_file_fuzz" && target != "sidecar_fuzz") out.put(static_cast<char>(settingsChoice));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = argv[1];

  // The device record of the worked example: Test 1.5, rows 12:30 (123, -200, 0) and 13:05 (300).
  const Bytes device = {0x54, 0x65, 0x73, 0x74, 0x20, 0x31, 0x2E, 0x35, 0x0A,  // heading
                        0x00, 0x07, 0x1E, 0x0C, 0x00, 0x7B, 0xFF, 0x38, 0x80, 0x00, 0xFF, 0xFF,
                        0x00, 0x00, 0x05, 0x0D, 0x01, 0x2C};
  // The diagnosis record of the worked example.
  const Bytes diagnosis = {0x54, 0x65, 0x73, 0x74, 0x0A, 0x44, 0x31, 0x0A, 0x00, 0x00, 0x1E, 0x0C,
                           0x00, 0x0A, 0xFF, 0xFF, 0x00, 0x00, 0x1F, 0x0C, 0x00, 0x14};
  const Bytes unknown = uZRControl::BuildUnknownRecord("Test", 0x58, "a.b\r\nc\rd\n\x00e.f");
  // Three rows with all 21 columns filled; the values run from -10000 (k = 0) through 0 (k = 10)
  // to 10000 (k = 20).
  std::vector<uZRControl::RecordRow> fullRows(3);
  for (auto& row : fullRows) {
    row.first = 23;
    row.second = 59;
    for (int k = 0; k < 21; ++k) row.values.push_back(uZRControl::RawValue(k * 1000 - 10000));
  }
  const Bytes wide = uZRControl::BuildRecord("Messung 21 Werte\r", RecordKind::kDevice, fullRows, true);

  // The first element spells out std::pair so that the list's type can be deduced; the bare braces
  // after it convert to that type.
  for (const auto& [name, record] : {std::pair{"device", device}, {"diagnosis", diagnosis},
                                     {"unknown", unknown}, {"wide", wide}}) {
    Write(folder, "record_fuzz", name, record, 1);
  }
  Write(folder, "dump_fuzz", "three-kinds", uZRControl::BuildDump({device, diagnosis, unknown}), 6);
  // Choice 31 gives language 1, the separator "\r" and the decimal character ".", together with a
  // record of no bytes between two filled ones.
  Write(folder, "dump_fuzz", "empty-records", uZRControl::BuildDump({device, Bytes{}, diagnosis}), 31);
  Write(folder, "dump_fuzz", "no-records", uZRControl::BuildDump({}));
  Bytes cut = uZRControl::BuildDump({device, wide});
  // wide is the last record put in, so the missing 40 bytes come off the end of the dump. The
  // shortened dump also serves as a report seed below.
  cut.resize(cut.size() - 40);
  Write(folder, "dump_fuzz", "cut", cut, 2);

  Write(folder, "report_fuzz", "three-kinds", uZRControl::BuildDump({device, diagnosis, unknown, wide}), 7);
  // Choice 12 makes "." both the separator and the decimal character.
  Write(folder, "report_fuzz", "cut", cut, 12);

  Write(folder, "sidecar_fuzz", "typical",
        FromText("{\n  \"time\": \"2026-12-16T03:15:00Z\",\n  \"port\": \"/dev/ttyUSB0\",\n  \"baud\": 9600,\n"
                 "  \"size\": 2048,\n  \"sha256\": \"00ff\",\n  \"verdict\": \"header accepted\",\n"
                 "  \"outcome\": \"line lost, error: \\\"x\\\"\\u00e4\\uD83D\\uDE00\",\n"
                 "  \"tables\": [\n    \"/d/M000.TXT\",\n    \"/d/M001.TXT\"\n  ],\n"
                 "  \"settings\": {\n    \"Format/Trennzeichen\": \"\\t\",\n    \"COMPort/Nr\": \"3\"\n  }\n}\n"));

  Write(folder, "apply_decimal_char_fuzz", "table",
        FromText("Test 1.5\nDatensatz: orvi ZR\r\n12:30;12.3;-200;0\r\n13:05;30.0\r\n"), 30);
  // The explicit length 12 keeps the NUL and what follows it; built from the pointer alone, the
  // string would end before the NUL. Choice 60 sets "," as decimal character, so the points in the
  // text differ from it.
  Write(folder, "apply_decimal_char_fuzz", "line-ends", FromText(std::string("a.\r\r\n\n\rb.\0c.", 12)), 60);

  // The three \x01 bytes part subkey, name, new value and file, so this seed sets Nr to 7 over the
  // file's 3. "7" stands in a literal of its own because \x017 would be read as one hex escape.
  Write(folder, "settings_file_fuzz", "typical",
        FromText(std::string("COMPort\x01Nr\x01") + "7\x01" +
                 "[COMPort]\nNr=3\nBaudrate=9600\n[SaveDialog]\nLastFile=C:\\Daten\\Messung.txt\n"
                 "[Format]\nTrennzeichen=\"; \"\nDezimalzeichen=,\n; note\n"));
  // The new value is tab, CR and LF, set over a quoted value whose escapes are literal backslashes
  // in the file.
  Write(folder, "settings_file_fuzz", "quoted",
        FromText(std::string("Format\x01Trennzeichen\x01\t\r\n\x01[Format]\nTrennzeichen=\"\\t\\x01\"\n")));
  return 0;
}
