// Test helpers for dumps and records on disk.
#include "dump_builder.h"

#include <atomic>
#include <chrono>
#include <filesystem>

#include "uGlobal.h"

namespace zrtest {

// Labels and value lists are paired by position, so values needs at least as many entries as
// labels; further lists are ignored. Labels are cut to their low 8 bits, and each number passes
// through RawValue to become a stored value.
std::vector<uZRControl::RecordRow> Rows(std::initializer_list<std::pair<int, int>> labels,
                                        std::vector<std::vector<int>> values) {
  std::vector<uZRControl::RecordRow> rows;
  std::size_t i = 0;
  for (const auto& [first, second] : labels) {
    uZRControl::RecordRow row;
    row.first = static_cast<uint8_t>(first);
    row.second = static_cast<uint8_t>(second);
    for (const int v : values[i++]) row.values.push_back(uZRControl::RawValue(v));
    rows.push_back(row);
  }
  return rows;
}

std::vector<uZRControl::RecordRow> ManyRows() {
  std::vector<uZRControl::RecordRow> rows;
  for (int r = 0; r < 200; ++r) {
    // The row number counts minutes: row 199 gives 199 / 60 = 3 and 199 % 60 = 19, the label
    // 03:19.
    uZRControl::RecordRow row{static_cast<uint8_t>(r / 60), static_cast<uint8_t>(r % 60), {}};
    for (int v = 0; v < 8; ++v) row.values.push_back(uZRControl::RawValue(r * 10 - v * 321));
    rows.push_back(row);
  }
  return rows;
}

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // The counter separates folders made within one clock tick of the same process, since
  // create_directories accepts a folder that already exists without complaint.
  const fs::path path = fs::temp_directory_path() /
                        ("zr-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  fs::create_directories(path);
  path_ = path.string();
}

TempFolder::~TempFolder() {
  // Error codes instead of exceptions, because a throw from a destructor would end the test
  // program. Failures on a single file go into codes of their own, so they do not end the walk,
  // which stops only on ignored.
  std::error_code ignored;
  // A read-only file (an archived dump) goes as well: Windows deletes none.
  for (fs::recursive_directory_iterator it(uGlobal::PathOf(path_), ignored), end; !ignored && it != end;
       it.increment(ignored)) {
    std::error_code statError;
    if (it->is_regular_file(statError)) {
      std::error_code permsError;
      fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, permsError);
    }
  }
  ignored.clear();
  // Removal is tried even when the walk above stopped early.
  fs::remove_all(path_, ignored);
}

std::string TempFolder::File(const std::string& name) const { return path_ + uGlobal::PathSeparator() + name; }

// Spelled out without BuildRecord, so the expected bytes do not depend on the code that builds
// records. The value is stored high byte first: 0x00, 0x2A is 42.
uZRControl::Bytes RunSevenRecord() {
  return {
      'R', 'u', 'n', ' ', '7', 0x0A,  // heading line "Run 7"
      0x00,                           // type byte: device; also row byte 0
      0x00, 0x05, 0x08,               // row bytes 1 to 3: label 08:05
      0x00, 0x2A,                     // value 0: 42
  };
}

uZRControl::Bytes SmallRecord(int n) {
  return uZRControl::BuildRecord("R" + std::to_string(n), uZRControl::RecordKind::kDevice,
                                 {{1, 2, {uZRControl::RawValue(n)}}});
}

// Must stay in step with SmallRecord: for n = 7 both have the heading "R7" and one row 01:02 with
// the value 7.
std::string SmallTable(int n) {
  return "R" + std::to_string(n) + "\r\nDatensatz: orvi ZR\r\n01:02;" + std::to_string(n) + "\r\n";
}

// Only uGlobal::Error is turned into text; an exception of another type passes through to the
// caller.
std::string ErrorOf(const std::function<void()>& job) {
  try {
    job();
  } catch (const uGlobal::Error& e) {
    return e.what();
  }
  return {};
}

}  // namespace zrtest
