// Fault tests on Windows: files that another program holds open, and a missing folder. Each
// shows the user's message and what stays on disk.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "cli.h"
#include "cli_run.h"
#include "dump_format.h"
#include "job_folders_left.h"
#include "process_routines.h"
#include "sandbox.h"
#include "uZRControl.h"
#include "win32_text.h"

namespace {

namespace fs = std::filesystem;
using uZRControl::Bytes;
using uZRControl::RecordKind;
using zrtest::ErrorOf;
using zrtest::ReadFileBytes;

// A file held open by "another program": no sharing at all, as an editor or a spreadsheet
// holding a table does.
class LockedFile {
 public:
  // Share mode 0 makes another open of the file fail with Windows error 32 (sharing violation),
  // the number in the messages expected below. OPEN_ALWAYS creates a file that is missing, so a
  // table's name can be blocked before any table exists.
  explicit LockedFile(const std::string& path)
      : handle_(CreateFileW(uGlobal::Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~LockedFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  // The constructor does not report a failed open, so a test asserts this first; without the lock
  // the conversion would meet no obstacle.
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

class WindowsFaults : public zrtest::Sandbox {
 protected:
  // Two records, so that a conversion makes two tables and the second can fail after the first is
  // written.
  WindowsFaults() {
    uGlobal::DecimalChar = ",";
    // One decimal for every channel: with the decimal comma, raw 123 becomes "12,3" and raw -200
    // becomes "-20,0" in the expected table.
    for (int k = 0; k < 21; ++k) uGlobal::DecimalsDevice[k] = uGlobal::DecimalsDiagnosis[k] = 1;
    std::vector<uZRControl::RecordRow> rows = {{12, 30, {123, uZRControl::RawValue(-200)}}};
    dump_ = uZRControl::BuildDump({uZRControl::BuildRecord("Halle 1", RecordKind::kDevice, rows),
                                   uZRControl::BuildRecord("Halle 2", RecordKind::kDevice, rows)});
    zrtest::WriteFileBytes(StoredDumpPath(), dump_);
  }

  // The bytes as first stored; each test compares the stored dump with them to show that a failure
  // left it unchanged.
  Bytes dump_;
};

TEST_F(WindowsFaults, TableHeldOpenByAnotherProgram) {
  // The record's number, counted from 000, goes into the name and the extension turns to upper
  // case: M.csv gives M000.CSV and M001.CSV.
  const std::string out = folder_.File("M.csv");
  zrtest::WriteFileBytes(folder_.File("M001.CSV"), std::string("older table\r\n"));
  std::string error;
  {
    LockedFile spreadsheet(folder_.File("M001.CSV"));
    ASSERT_TRUE(spreadsheet.Held());
    // The conversion must run inside this block, while the lock is held. The checks on M001.CSV
    // come after it, because the lock would refuse their reads too.
    error = ErrorOf([&] { uZRControl::ConvertStoredDump(0, 0, out, 2); });
  }
  // The table that cannot take the place of the older one is an error, not a success.
  EXPECT_EQ(error, "E/A-Fehler 32");
  EXPECT_EQ(uGlobal::ErrorBoxText(error), "E/A-Fehler 32.");
  EXPECT_EQ(ReadFileBytes(folder_.File("M001.CSV")), "older table\r\n");
  // The first table stays although the second failed: the job does not take back what it has
  // finished.
  EXPECT_EQ(ReadFileBytes(folder_.File("M000.CSV")), "Halle 1\r\nDatensatz: orvi ZR\r\n12:30;12,3;-20,0\r\n");
  EXPECT_EQ(ReadFileBytes(StoredDumpPath()), zrtest::AsString(dump_)) << "the dump stays";
  EXPECT_TRUE(uGlobal::FileExists(uZRControl::LastJob.jobFolder + "\\M001")) << "the record file stays";
  EXPECT_TRUE(frame_.lines.empty()) << "no success is reported";
  // Once the table is free again, the same dump converts.
  uZRControl::JobResult job;
  // ErrorOf hands back only the error text, empty on success, so the lambda stores the job's
  // result outside.
  EXPECT_EQ(ErrorOf([&] { job = uZRControl::ConvertStoredDump(0, 0, out, 2); }), "");
  EXPECT_EQ(job.outcome, uZRControl::JobOutcome::kDone);
  EXPECT_EQ(job.tables, (std::vector<std::string>{folder_.File("M000.CSV"), folder_.File("M001.CSV")}));
  EXPECT_EQ(frame_.LastLine(), "Übertragung beendet.");
}

TEST_F(WindowsFaults, DumpHeldOpenByAnotherProgram) {
  std::string error;
  {
    // Here the input is blocked, not an output, so the conversion fails before it writes the first
    // table.
    LockedFile other(StoredDumpPath());
    ASSERT_TRUE(other.Held());
    error = ErrorOf([&] { uZRControl::ConvertStoredDump(0, 0, folder_.File("M.txt"), 1); });
  }
  EXPECT_EQ(error, "E/A-Fehler 32");
  EXPECT_EQ(ReadFileBytes(StoredDumpPath()), zrtest::AsString(dump_));
  EXPECT_FALSE(uGlobal::FileExists(folder_.File("M000.TXT")));
}

TEST_F(WindowsFaults, OutputFolderMissing) {
  const std::string error =
      ErrorOf([&] { uZRControl::ConvertStoredDump(0, 0, folder_.File("fehlt\\M.txt"), 1); });
  EXPECT_EQ(error, "Ungültiger Dateiname");  // the Windows error "path not found" is number 3
  EXPECT_EQ(ReadFileBytes(StoredDumpPath()), zrtest::AsString(dump_));
}

TEST_F(WindowsFaults, CommandLineNamesTheTableHeldOpenAndWhereTheDumpAndTheJobsFilesAreKept) {
  const std::string out = folder_.File("M.csv");
  std::ostringstream stdoutText;
  std::ostringstream stderrText;
  zuzazo::Console console{stdoutText, stderrText};
  int status = 0;
  {
    LockedFile spreadsheet(folder_.File("M001.CSV"));
    ASSERT_TRUE(spreadsheet.Held());
    status = zuzazo::RunCommandLine({"convert", "--format", "csv", out}, console,
                                    zrtest::PlatformWith(folder_.Path(), archive_.Path(), settings_.Opener()));
  }
  EXPECT_EQ(status, zuzazo::kExitError);
  // Before: "E/A-Fehler 32." alone; then a record was blamed. The system's line names the table
  // held open, the next line says which table was written all the same.
  const std::string kept = zrtest::JobFolderLeft(uGlobal::ScratchFolder());
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(stderrText.str(), "zuzazo convert: " + folder_.File("M001.CSV") + ": E/A-Fehler 32.\n" +
                                  "zuzazo convert: The file " + folder_.File("M001.CSV") +
                                  " could not be written. Only the table " + folder_.File("M000.CSV") +
                                  " was written.\n" +
                                  "zuzazo convert: the dump is kept in " + StoredDumpPath() +
                                  "; 'zuzazo inspect' shows it, 'zuzazo convert --dump' takes it up again\n" +
                                  "zuzazo convert: the job's files stay in " + kept + "\n");
  EXPECT_EQ(ReadFileBytes(StoredDumpPath()), zrtest::AsString(dump_));
  EXPECT_TRUE(uGlobal::FileExists(folder_.File("M000.CSV")));
  // The job's files are the record files; the dump stays in the archive alone.
  EXPECT_FALSE(uGlobal::FileExists(kept + "\\LUPTEMP.DAT"));
  EXPECT_TRUE(uGlobal::FileExists(kept + "\\M001"));
}

}  // namespace
