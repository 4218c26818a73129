// Test helpers for dumps and records on disk: a folder per test, and the records themselves
// (whole files: file_bytes.h).
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "dump_format.h"
#include "file_bytes.h"

namespace zrtest {

// A fresh folder, removed with all it holds when it goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The path of name inside the folder.
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

// Rows of a record: row i has the label labels[i] (first, second) and the stored values
// values[i].
std::vector<uZRControl::RecordRow> Rows(std::initializer_list<std::pair<int, int>> labels,
                                        std::vector<std::vector<int>> values);

// The rows of a record of a few kilobytes: 200 rows, labelled 00:00 to 03:19 a minute apart,
// of 8 values each (row r, value v: r * 10 - v * 321).
std::vector<uZRControl::RecordRow> ManyRows();

// A device record of one row, byte by byte: heading "Run 7", one row 08:05 with the value 42.
uZRControl::Bytes RunSevenRecord();

// A small device record: heading "R<n>", one row 01:02 with the value n.
uZRControl::Bytes SmallRecord(int n);
// Its table with a separator of ";", no decimal places and German captions.
std::string SmallTable(int n);

// The text of the program's error that job raised, or "" when it raised none.
std::string ErrorOf(const std::function<void()>& job);

// The bytes of a byte vector as a string, for comparing with ReadFileBytes.
inline std::string AsString(const uZRControl::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace zrtest
