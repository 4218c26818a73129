// The dump's header directory, and the cutting of its records into record files and tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "dump_format.h"
#include "table_settings.h"
#include "uGlobal.h"

namespace uZRControl {

// The header check's integer overflow ("Integerüberlauf"): directory entry `Entry()` holds
// `Value()`, 1 to 1023, an end inside the header. Header() is the header as the check read it.
class EEntryInsideHeader : public uGlobal::EIntOverflow {
 public:
  EEntryInsideHeader(int entry, uint32_t value, const DumpHeader& header)
      : entry_(entry), value_(value), header_(header) {}
  int Entry() const { return entry_; }
  uint32_t Value() const { return value_; }
  const DumpHeader& Header() const { return header_; }

 private:
  int entry_;
  uint32_t value_;
  DumpHeader header_;
};

// The split's read past the end of the dump ("Versuch hinter dem Dateiende zu lesen"): the
// dump ends inside record `Record()` (0 for the record file ...000), whose record file holds
// the bytes that were there. Path() is the dump.
class EDumpCut : public uGlobal::EInOutError {
 public:
  EDumpCut(int record, const std::string& dumpPath) : EInOutError(kReadPastEnd, dumpPath), record_(record) {}
  int Record() const { return record_; }

 private:
  int record_;
};

// Reads and checks the header of the dump file dumpFile. Returns the header as the check takes
// it, with its directory (entries); its verdict is kAccepted when the dump may be split.
// kNoFile: there is no dump file and nothing was read; kTooShort: fewer than 1024 bytes; else
// the condition that fails. An entry of 1 to 1023 raises EEntryInsideHeader.
DumpHeader ReadDumpDirectory(const std::string& dumpFile);

// One record that a job met, and what became of it.
struct RecordResult {
  int number = 0;                         // 0 for the record file ...000
  RecordKind kind = RecordKind::kUnknown; // as its type byte says; kUnknown also before the
                                          // byte was read
  std::string recordFile;                 // full name of its record file, when one is on disk
                                          // (after an error: in the job folder kept); else empty
  std::string table;                      // full name of its table; empty when none was written
  std::string whyNoTable;                 // with no table: why not, in a few words of English
  std::string start;                      // its first and last row's moment in ISO 8601,
  std::string end;                        // "2024-05-14T08:00", when its start is known (its
                                          // heading's date or Datum/Beginn); else empty
  std::string cutTable;                   // the record the dump ends inside: the full name of
                                          // the table of its whole rows (CutTableFileName), or
                                          // of the workbook with their sheet (CutSheetName),
                                          // when it has any and it was written; else empty
};

// What a split made.
struct SplitResult {
  std::vector<std::string> recordFiles;  // full names of the record files, in the order made
                                         // (with RecordFileUse::kOnError: named, written
                                         // only after a failure)
  std::vector<std::string> tables;       // full names of the tables written, in order
  std::vector<RecordResult> records;     // every record met, in order, the one it stopped in too
};

// With RecordFileUse::kOnError the record files are written only when the split fails: a
// record up to kHeldRecordBytes is converted from memory, and an error or a cut writes the
// record files made up to it from the dump (best effort: the error on its way is the one that
// counts), so that they are on disk as after a split with kAlways. A job whose folder goes
// after a success asks for that: its record files would be deleted unseen.
enum class RecordFileUse { kAlways, kOnError };
constexpr std::size_t kHeldRecordBytes = std::size_t{1} << 20;

// A split that ended with an error: the error as it was raised (Raise() raises it again, and
// what() is its text), and what the split had made up to it (Made()).
class ESplitFailed : public std::exception {
 public:
  ESplitFailed(std::exception_ptr error, SplitResult made);
  const char* what() const noexcept override { return text_.c_str(); }
  const SplitResult& Made() const { return made_; }
  [[noreturn]] void Raise() const { std::rethrow_exception(error_); }

 private:
  std::exception_ptr error_;
  std::string text_;
  SplitResult made_;
};

// The split of the dump file dumpFile, whose header ReadDumpDirectory(dumpFile) accepted, into
// record files beside it and tables as tables asks: the records are cut at the header's ends
// into record files named as RecordFileName(tables.name, 0, 1, ...) less its folder, and each
// is converted right after it is written into the table
// TableFileName(RecordFileName(tables.name, n), filterIndex) in the user's folder. Returns what
// it made; an error, EDumpCut
// among them, passes on as ESplitFailed, whose Made() names the records met up to it, the one
// it stopped in last (with whyNoTable). Before EDumpCut passes on, the rows of the record it ends in whose end marker
// came go into a table of their own, CutTableFileName, with the heading and caption lines its
// table would have had (the record's cutTable); a record cut before its first whole row, of
// no rows (unknown kind), or with no table asked for makes none, and neither does one whose
// table cannot be written: the cut is what the user is told.
SplitResult SplitDump(const std::string& dumpFile, const DumpHeader& header, const TableRequest& tables,
                      RecordFileUse use);

}  // namespace uZRControl
