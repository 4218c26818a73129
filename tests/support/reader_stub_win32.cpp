// The stand-in reader for the tests of commands that start a program through the shell.
#include "reader_stub_win32.h"

#include "file_bytes.h"
#include "this_program_win32.h"

namespace zrtest {

StubReader::~StubReader() {
  SetEnvironmentVariableW(L"ZR_READER_RECORD", nullptr);
  SetEnvironmentVariableW(L"ZR_READER_DONE", nullptr);
  if (done_ != nullptr) CloseHandle(done_);
}

std::filesystem::path StubReader::Original() { return ThisProgram().parent_path() / L"zr_reader_stub.exe"; }

bool StubReader::Place(const std::filesystem::path& program, const std::filesystem::path& record) {
  if (!CopyFileW(Original().c_str(), program.c_str(), FALSE)) return false;
  record_ = record;
  // The process id keeps test programs running at the same time from sharing an event.
  const std::wstring eventName = L"ZrReaderStubDone" + std::to_wstring(GetCurrentProcessId());
  // The old handle goes first: while it is open, CreateEventW with the same name would return the
  // existing event, perhaps still set from an earlier run.
  if (done_ != nullptr) CloseHandle(done_);
  // Manual reset: once set, the event stays set, so it can be waited for repeatedly.
  done_ = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
  // A started program inherits the environment as it is at that moment, so Place must come before
  // the start.
  SetEnvironmentVariableW(L"ZR_READER_RECORD", record_.c_str());
  SetEnvironmentVariableW(L"ZR_READER_DONE", eventName.c_str());
  return true;
}

std::string StubReader::WaitForRecord() const {
  if (WaitForSingleObject(done_, 60000) != WAIT_OBJECT_0) return {};
  return ReadFileBytes(record_);
}

}  // namespace zrtest
