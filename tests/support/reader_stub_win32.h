// The stand-in reader (zr_reader_stub.exe, built beside the test programs) for the tests of
// commands that start a program through the shell: the manual's PDF reader, the report's
// browser.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace zrtest {

// The stand-in copied to a program file of the test's choosing and pointed, through
// ZR_READER_RECORD and ZR_READER_DONE, at a record file and an event of this process. Started,
// it writes its working folder and its arguments to the record ("folder=…", then one "arg=…"
// a line), then sets the event. The variables are unset and the event closed when it goes.
class StubReader {
 public:
  StubReader() = default;
  ~StubReader();
  StubReader(const StubReader&) = delete;
  StubReader& operator=(const StubReader&) = delete;

  // zr_reader_stub.exe beside this test program.
  static std::filesystem::path Original();

  // Copies the stand-in to program (a full file name) and has it record into record; false
  // when it cannot be copied there.
  bool Place(const std::filesystem::path& program, const std::filesystem::path& record);
  // The record once the stand-in has finished; empty when it did not run. A started one
  // finishes at once; the minute it waits is only a bound for one that never comes.
  std::string WaitForRecord() const;
  // Set once the stand-in has finished.
  HANDLE Done() const { return done_; }

 private:
  std::filesystem::path record_;
  HANDLE done_ = nullptr;
};

}  // namespace zrtest
