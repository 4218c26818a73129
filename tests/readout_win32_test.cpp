// Tests of the Windows serial port and of the window's readout over a real COM port pair
// (COM5 and COM6 of the wine prefix, linked to the two ends of a socat cable).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "cli_run.h"
#include "console_frame.h"
#include "dump_archive.h"
#include "dump_format.h"
#include "job_folders_left.h"
#include "output_folder.h"
#include "port_reading.h"
#include "process_routines.h"
#include "sandbox.h"
#include "serial_port.h"
#include "serial_port_win32.h"
#include "uMainFrm.h"
#include "uZRControl.h"
#include "wait_until.h"
#include "win32_text.h"
#include "window_picture_win32.h"

namespace {

using uGlobal::Narrow;
using uGlobal::Widen;
using uZRControl::Bytes;
using uZRControl::OpenSerialDevice;
using uZRControl::SerialPort;
using zrtest::ReadFileBytes;
using zrtest::WaitUntil;
using zrtest::WriteFileBytes;

constexpr int32_t kProgramPort = 5;  // the reading program's end
const char* const kLoggerPort = "COM6";

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Waits until port reports at least n bytes waiting, or a generous while has passed.
uint32_t WaitForWaiting(SerialPort& port, uint32_t n) {
  for (int i = 0; i < 300 && port.BytesWaiting() < n; ++i) port.WaitReadable(10);
  return port.BytesWaiting();
}

// Both ends of the cable, or a skip that says how to get them. The settings are the
// registry's.
class ComPair : public zrtest::Sandbox {
 protected:
  ComPair() : Sandbox({.platformSettings = true}) {}
  void SetUp() override {
    program_ = OpenSerialDevice("COM" + std::to_string(kProgramPort));
    logger_ = OpenSerialDevice(kLoggerPort);
    if (!program_ || !logger_) {
      GTEST_SKIP() << "COM5 and COM6 are not linked to a serial pair: ./run test links them "
                      "(socat pty pair, dosdevices/com5 and com6 of the wine prefix)";
    }
    logger_->Configure(9600);
  }
  std::unique_ptr<SerialPort> program_;
  std::unique_ptr<SerialPort> logger_;
};

// DTR and RTS are left out here: wine reports them from the modem lines, which a pty lacks;
// LinkFields below shows what the port asks for.
TEST_F(ComPair, SettingsReadBack) {
  program_->Configure(19200);
  const HANDLE h = reinterpret_cast<HANDLE>(program_->NativeHandle());
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  ASSERT_TRUE(GetCommState(h, &dcb));
  const struct {
    const char* name;
    DWORD value;
    DWORD expected;
  } fields[] = {
      {"BaudRate", dcb.BaudRate, 19200},
      {"ByteSize", dcb.ByteSize, 8},
      {"Parity", dcb.Parity, NOPARITY},
      {"StopBits", dcb.StopBits, ONESTOPBIT},
      {"fBinary", dcb.fBinary, 1},
      {"fParity", dcb.fParity, 0},
      {"fOutxCtsFlow", dcb.fOutxCtsFlow, 0},
      {"fOutxDsrFlow", dcb.fOutxDsrFlow, 0},
      {"fOutX", dcb.fOutX, 0},
      {"fInX", dcb.fInX, 0},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.value, f.expected);
  }
  COMMTIMEOUTS timeouts{};
  ASSERT_TRUE(GetCommTimeouts(h, &timeouts));
  EXPECT_EQ(timeouts.ReadIntervalTimeout, 500u);
  EXPECT_EQ(timeouts.ReadTotalTimeoutMultiplier, 500u);
  EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, 1000u);
  EXPECT_EQ(timeouts.WriteTotalTimeoutMultiplier, 100u);
  EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, 100u);
}


TEST_F(ComPair, HeldForExclusiveUse) {
  if (UnderWine()) GTEST_SKIP() << "wine does not keep a serial device to one opener; Windows' drivers do";
  int error = 0;
  EXPECT_EQ(OpenSerialDevice("COM5", &error), nullptr);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  program_->Close();
  EXPECT_NE(OpenSerialDevice("\\\\.\\COM5"), nullptr);
}

TEST_F(ComPair, BytesBeforeTheConfigurationArePurgedAndEveryByteValueArrives) {
  const Bytes early = {'o', 'l', 'd', 0x00, 0x0D};
  ASSERT_EQ(logger_->Write(early.data(), static_cast<uint32_t>(early.size())), early.size());
  ASSERT_EQ(WaitForWaiting(*program_, 5), 5u);
  program_->Configure(9600);
  EXPECT_EQ(program_->BytesWaiting(), 0u);

  Bytes dump(256);
  std::iota(dump.begin(), dump.end(), 0);
  for (int i = 0; i < 8; ++i) dump.insert(dump.end(), {0x00, 0x0D, 0x0A, 0x1A, 0x11, 0x13, 0xFF});
  ASSERT_EQ(logger_->Write(dump.data(), static_cast<uint32_t>(dump.size())), dump.size());
  EXPECT_EQ(zrtest::ReceiveAll(*program_, dump.size()), dump);
}

TEST_F(ComPair, AComPortConvertedAsADumpEndsWhenTheLineFallsSilent) {
  // convert --dump \\.\COM5: the bytes that came, then 2 s without one end the dump, as they
  // end a reception; never a read that waits for ever.
  program_->Close();
  const Bytes dump = uZRControl::BuildDump({zrtest::SmallRecord(1)});
  ASSERT_EQ(logger_->Write(dump.data(), static_cast<uint32_t>(dump.size())), dump.size());
  logger_->Drain();
  const uZRControl::JobResult job = uZRControl::ConvertDumpFile("\\\\.\\COM5", folder_.File("M.txt"), 1);
  EXPECT_EQ(job.outcome, uZRControl::JobOutcome::kDone);
  EXPECT_EQ(job.dumpSize, dump.size()) << "every byte that came, and no wait for more";
  // The table's numbers follow the user's stored decimal places; its heading is the record's.
  EXPECT_EQ(zrtest::ReadFileBytes(folder_.File("M000.TXT")).rfind("R1\r\n", 0), 0u);
}

TEST_F(ComPair, PortThisProgramReadsIsRefusedByItsOwnGuardUnderEveryName) {
  // program_ holds COM5. On Windows the system refuses every second opener; wine does not,
  // and the guard of the program's own does.
  for (const char* name : {"COM5", "com5", "\\\\.\\COM5"}) {
    SCOPED_TRACE(name);
    int error = 0;
    uZRControl::PortFault fault = uZRControl::PortFault::kOther;
    EXPECT_EQ(OpenSerialDevice(name, &error, &fault), nullptr);
    EXPECT_EQ(fault, UnderWine() ? uZRControl::PortFault::kReadHere : uZRControl::PortFault::kInUse) << error;
  }
  // Another port is no matter of the guard's, and the port is free again once closed.
  EXPECT_NE(OpenSerialDevice("COM12"), nullptr);
  program_->Close();
  EXPECT_NE(OpenSerialDevice("COM5"), nullptr);
}

TEST(LinkFields, ReplaceExactlyTheirFieldsOfTheReportedSettings) {
  DCB reported;
  std::memset(&reported, 0xA5, sizeof reported);  // every field as some driver might report it
  DCB dcb = reported;
  uZRControl::SetLinkFields(dcb, 9600);
  uint32_t flags = 0;
  std::memcpy(&flags, reinterpret_cast<const uint8_t*>(&dcb) + offsetof(DCB, BaudRate) + sizeof(DWORD), sizeof flags);
  EXPECT_EQ(flags, 1u);  // fBinary alone: DTR and RTS disabled, no flow control of any kind
  EXPECT_EQ(dcb.BaudRate, 9600u);
  EXPECT_EQ(dcb.ByteSize, 8);
  EXPECT_EQ(dcb.Parity, NOPARITY);
  EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
  const struct {
    const char* name;
    long long value;
    long long reported;
  } kept[] = {
      {"DCBlength", dcb.DCBlength, reported.DCBlength},
      {"XonLim", dcb.XonLim, reported.XonLim},
      {"XoffLim", dcb.XoffLim, reported.XoffLim},
      {"XonChar", dcb.XonChar, reported.XonChar},
      {"XoffChar", dcb.XoffChar, reported.XoffChar},
      {"ErrorChar", dcb.ErrorChar, reported.ErrorChar},
      {"EofChar", dcb.EofChar, reported.EofChar},
      {"EvtChar", dcb.EvtChar, reported.EvtChar},
      {"wReserved", dcb.wReserved, reported.wReserved},
      {"wReserved1", dcb.wReserved1, reported.wReserved1},
  };
  for (const auto& k : kept) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(k.value, k.reported);
  }
  const COMMTIMEOUTS t = uZRControl::LinkTimeouts();
  EXPECT_EQ((std::vector<DWORD>{t.ReadIntervalTimeout, t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant,
                                t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant}),
            (std::vector<DWORD>{500, 500, 1000, 100, 100}));
}

TEST(PortNames, DeviceNamespaceSoThatHighNumbersOpen) {
  EXPECT_EQ(uZRControl::PortDeviceName(2), "\\\\.\\COM2");
  EXPECT_EQ(uZRControl::PortDeviceName(12), "\\\\.\\COM12");
}

// ---- the window's readout ----------------------------------------------------------------------

// Closes every message box that the thread opens, noting its text.
class BoxCloser {
 public:
  BoxCloser() {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CBT, &BoxCloser::Hook, nullptr, GetCurrentThreadId());
  }
  ~BoxCloser() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  std::vector<std::string> texts;

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && current_) {
      HWND box = reinterpret_cast<HWND>(wParam);
      wchar_t cls[32] = {};
      GetClassNameW(box, cls, 32);
      if (std::wstring(cls) == L"#32770") {
        wchar_t text[2048] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 2048);
        current_->texts.push_back(Narrow(text));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
      }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline BoxCloser* current_ = nullptr;
  HHOOK hook_ = nullptr;
};

bool Locked(TMainFrm& frame) {
  return (GetMenuState(GetMenu(frame.Handle()), 0, MF_BYPOSITION) & MF_GRAYED) != 0 &&
         !IsWindowEnabled(frame.ComboBox1) && !IsWindowEnabled(frame.ComboBox2);
}

std::string StatusText(HWND memo) {
  wchar_t buffer[2048] = {};
  // Asked from another thread: answered when the reception handles its messages.
  SendMessageTimeoutW(memo, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, 1000, nullptr);
  return Narrow(buffer);
}

class Readout : public ComPair {
 protected:
  void SetUp() override {
    ComPair::SetUp();
    if (IsSkipped()) return;
    program_.reset();  // the window's job opens it
    // The settings as on a first start: the tables' format is the default one.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU");
    window_ = std::make_unique<TMainFrm>(GetModuleHandleW(nullptr));
    window_->Show(SW_SHOWNOACTIVATE);
    window_->SettingsInUse.comPortNr = kProgramPort;
    window_->SettingsInUse.baudRate = 9600;
  }
  void TearDown() override {
    window_.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, L"LUP\\DUZORUZU");
  }
  std::string File(const std::string& name) const { return folder_.File(name); }

  std::unique_ptr<TMainFrm> window_;
};

TEST_F(Readout, AuslesenWritesTheTablesWithControlsLockedMeanwhile) {
  const Bytes dump = uZRControl::BuildDump({
      uZRControl::BuildRecord("orvi ZR Messung 1", uZRControl::RecordKind::kDevice,
                              {{12, 30, {215, 0xFFF6}}, {12, 40, {220, 7}}}),
      uZRControl::BuildUnknownRecord("orvi QX", 'Q', "roh 1.5"),
  });
  bool lockedInDialog = false;
  window_->SaveDialogHook = [&](const SaveDialogRequest&) {
    lockedInDialog = Locked(*window_);
    return SaveDialogAnswer{true, File("Messung.txt"), 1};
  };
  // The logger begins when the window shows that it is ready, as a user would start it.
  std::atomic<bool> lockedWhileReceiving{false};
  std::atomic<bool> sent{false};
  std::thread logger([&] {
    const std::string ready = "PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...";
    WaitUntil([&] { return StatusText(window_->Memo1) == ready; });
    lockedWhileReceiving = Locked(*window_);
    sent = logger_->Write(dump.data(), static_cast<uint32_t>(dump.size())) == dump.size();
  });
  window_->Auslesen1Click();
  logger.join();

  EXPECT_TRUE(lockedInDialog);
  EXPECT_TRUE(lockedWhileReceiving);
  EXPECT_TRUE(sent);
  EXPECT_FALSE(Locked(*window_));
  EXPECT_EQ(StatusText(window_->Memo1), "Übertragung beendet.");
  const std::string table = ReadFileBytes(std::filesystem::path(Widen(File("Messung000.TXT"))));
  EXPECT_EQ(table, "orvi ZR Messung 1\r\nDatensatz: orvi ZR\r\n12:30;21.5;-10\r\n12:40;22.0;7\r\n");
  EXPECT_TRUE(uGlobal::FileExists(File("Messung001.TXT")));
  // Only the tables reach the user's folder; the dump is kept in the archive.
  EXPECT_FALSE(uGlobal::FileExists(File("Messung000")));
  ASSERT_EQ(uZRControl::ListArchive(uZRControl::ArchiveFolder()).size(), 1u);
  EXPECT_EQ(uZRControl::LoadSidecar(uZRControl::ListArchive(uZRControl::ArchiveFolder())[0]).outcome, "converted");
}

// Notes, from the window's own thread, every text that the status box is given.
class StatusWatch {
 public:
  explicit StatusWatch(HWND memo) : memo_(memo) {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &StatusWatch::Hook, nullptr, GetCurrentThreadId());
  }
  ~StatusWatch() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  std::vector<std::string> texts;  // in order; the emptying before each line left out

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && current_ && call->hwnd == current_->memo_ && call->message == WM_SETTEXT &&
        call->lParam && *reinterpret_cast<const wchar_t*>(call->lParam)) {
      current_->texts.push_back(Narrow(reinterpret_cast<const wchar_t*>(call->lParam)));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline StatusWatch* current_ = nullptr;
  HWND memo_;
  HHOOK hook_ = nullptr;
};

TEST_F(Readout, CountMovesWithReadsOfAnySizeAndEndsOnTheFinalCount) {
  const Bytes dump = uZRControl::BuildDump({
      uZRControl::BuildRecord("orvi ZR Messung 1", uZRControl::RecordKind::kDevice,
                              {{12, 30, {215, 0xFFF6}}, {12, 40, {220, 7}}}),
      uZRControl::BuildUnknownRecord("orvi QX", 'Q', std::string(1000, 'r')),
  });
  // Pieces whose totals seldom land on a multiple of 10; each passes one. The logger sends
  // the next once the window has shown the count of those before, so that each is a read of
  // its own, well within the silence that ends a dump.
  std::vector<std::size_t> pieces = {7, 6, 25, 333, 999};
  const std::size_t sent = std::accumulate(pieces.begin(), pieces.end(), std::size_t{0});
  ASSERT_GT(dump.size(), sent + 10);
  pieces.push_back(dump.size() - sent);
  ASSERT_NE(dump.size() / 10, sent / 10);
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("Messung.txt"), 1}; };
  StatusWatch watch(window_->Memo1);
  std::thread logger([&] {
    const std::string ready = "PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...";
    WaitUntil([&] { return StatusText(window_->Memo1) == ready; });
    std::size_t at = 0;
    for (const std::size_t n : pieces) {
      logger_->Write(dump.data() + at, static_cast<uint32_t>(n));
      at += n;
      const std::string shown = uZRControl::ProgressLine(1, static_cast<uint32_t>(at));
      WaitUntil([&] { return StatusText(window_->Memo1) == shown; });
    }
  });
  window_->Auslesen1Click();
  logger.join();

  // The counts shown, in order, up to the end line.
  std::vector<uint32_t> counts;
  const std::string suffix = " Byte übertragen";
  for (const std::string& text : watch.texts) {
    if (text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0) {
      counts.push_back(static_cast<uint32_t>(std::stoul(text)));
    }
  }
  ASSERT_FALSE(counts.empty());
  ASSERT_FALSE(watch.texts.empty());
  EXPECT_EQ(watch.texts.back(), "Übertragung beendet.");
  // The count moved in every piece, and the last one shown is the whole dump.
  std::size_t total = 0;
  for (const std::size_t n : pieces) {
    SCOPED_TRACE(total + n);
    EXPECT_TRUE(std::any_of(counts.begin(), counts.end(), [&](uint32_t c) { return c > total && c <= total + n; }));
    total += n;
  }
  EXPECT_EQ(counts.back(), dump.size());
  // Each line passed a multiple of 10 since the one before, but the final count.
  for (std::size_t i = 1; i + 1 < counts.size(); ++i) {
    SCOPED_TRACE(counts[i]);
    EXPECT_GT(counts[i] / 10, counts[i - 1] / 10);
  }
  EXPECT_TRUE(uGlobal::FileExists(File("Messung000.TXT")));
}

// Save type 3: the readout writes the workbook beside the chosen name in place of the tables,
// the archive's sidecar lists it, and the type is kept for the next start.
TEST_F(Readout, SaveTypeThreeWritesTheWorkbook) {
  const Bytes dump = uZRControl::BuildDump({
      uZRControl::BuildRecord("orvi ZR Messung 1", uZRControl::RecordKind::kDevice,
                              {{23, 50, {215, 0xFFF6}}, {0, 10, {220, 7}}}),
      uZRControl::BuildRecord("orvi ZR Diagnose", uZRControl::RecordKind::kDiagnosis, {{12, 0, {120, 3}}}),
  });
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("Messung.txt"), 3}; };
  std::thread logger([&] {
    const std::string ready = "PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...";
    WaitUntil([&] { return StatusText(window_->Memo1) == ready; });
    logger_->Write(dump.data(), static_cast<uint32_t>(dump.size()));
  });
  window_->Auslesen1Click();
  logger.join();

  EXPECT_EQ(StatusText(window_->Memo1), "Übertragung beendet.");
  const std::string workbook = ReadFileBytes(std::filesystem::path(Widen(File("Messung.xlsx"))));
  ASSERT_GE(workbook.size(), 4u);
  EXPECT_EQ(workbook.substr(0, 4), std::string("PK\x03\x04", 4)) << "a zip package, as every workbook is";
  EXPECT_FALSE(uGlobal::FileExists(File("Messung000.TXT")));
  EXPECT_FALSE(uGlobal::FileExists(File("Messung000.CSV")));
  ASSERT_EQ(uZRControl::ListArchive(uZRControl::ArchiveFolder()).size(), 1u);
  const uZRControl::ArchiveSidecar sidecar = uZRControl::LoadSidecar(uZRControl::ListArchive(uZRControl::ArchiveFolder())[0]);
  EXPECT_EQ(sidecar.tables, std::vector<std::string>{File("Messung.xlsx")});
  EXPECT_EQ(window_->SaveDialog.FilterIndex, 3);
}

TEST_F(Readout, ControlsAreEnabledAgainAfterAnError) {
  window_->SettingsInUse.baudRate = -1;  // the port's speed field cannot hold it
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("Messung.txt"), 1}; };
  BoxCloser closer;
  // Through the menu command, whose handler hands errors to the standard error box.
  SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(kIdAuslesen1, 0), 0);
  EXPECT_EQ(closer.texts, (std::vector<std::string>{"Fehler bei Bereichsprüfung."}));
  EXPECT_FALSE(Locked(*window_));
  // The port was given back.
  EXPECT_NE(OpenSerialDevice("COM5"), nullptr);
}

TEST_F(Readout, EscInsideARecordTellsWhereTheDumpWasCutAndShowsNoErrorBox) {
  const Bytes first = uZRControl::BuildRecord("orvi ZR Messung 1", uZRControl::RecordKind::kDevice,
                                              {{12, 30, {215, 0xFFF6}}, {12, 40, {220, 7}}});
  const Bytes second = uZRControl::BuildUnknownRecord("orvi QX", 'Q', std::string(200, 'r'));
  const Bytes dump = uZRControl::BuildDump({first, second});
  // Into the second record, to a count that the progress line shows.
  const std::size_t partial = ((1024 + first.size()) / 10 + 1) * 10;
  ASSERT_LT(partial, dump.size());
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("Messung.txt"), 1}; };
  std::thread logger([&] {
    const std::string ready = "PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...";
    WaitUntil([&] { return StatusText(window_->Memo1) == ready; });
    logger_->Write(dump.data(), static_cast<uint32_t>(partial));
    // The user presses Esc once the window has shown that every byte sent came.
    const std::string got = std::to_string(partial) + " Byte übertragen";
    WaitUntil([&] { return StatusText(window_->Memo1) == got; });
    PostMessageW(window_->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  });
  BoxCloser closer;
  SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(kIdAuslesen1, 0), 0);
  logger.join();

  // Before: "Abbruch durch Benutzer." and the error box "Versuch hinter dem Dateiende zu lesen."
  EXPECT_EQ(closer.texts, std::vector<std::string>{});
  // The dump is kept in the archive, and the status names it.
  ASSERT_EQ(uZRControl::ListArchive(uZRControl::ArchiveFolder()).size(), 1u);
  const std::string archived = uZRControl::ListArchive(uZRControl::ArchiveFolder())[0].dumpFile;
  // Before: the cut alone, with nothing to say that the user had cancelled.
  EXPECT_TRUE(zrtest::SaveWindowPicture(window_->Handle(), "status-esc-inside-a-record"));
  EXPECT_EQ(StatusText(window_->Memo1),
            "Abbruch durch Benutzer. Der Abzug bricht in Datensatz 001 ab. Die Tabellen der ganzen Datensätze 000 "
            "bis 000 davor sind geschrieben. Der Abzug bleibt in " + archived + ".");
  EXPECT_FALSE(Locked(*window_));
  EXPECT_TRUE(uGlobal::FileExists(File("Messung000.TXT")));
  EXPECT_FALSE(uGlobal::FileExists(File("Messung001.TXT")));
  EXPECT_FALSE(uGlobal::FileExists(File("Messung000")));
  EXPECT_FALSE(uGlobal::FileExists(File("Messung001")));
  const std::string bytes = ReadFileBytes(std::filesystem::path(Widen(archived)));
  EXPECT_EQ(bytes, std::string(dump.begin(), dump.begin() + static_cast<std::ptrdiff_t>(partial)));
}

TEST_F(Readout, EveryReadoutEndsWithALineThatSaysWhatHappenedAndWhatWasKept) {
  const Bytes dump = uZRControl::BuildDump({
      uZRControl::BuildRecord("orvi ZR Messung 1", uZRControl::RecordKind::kDevice,
                              {{12, 30, {215, 0xFFF6}}, {12, 40, {220, 7}}}),
      uZRControl::BuildUnknownRecord("orvi QX", 'Q', std::string(200, 'r')),
  });
  Bytes twice = dump;
  twice.insert(twice.end(), dump.begin(), dump.end());
  // A header whose entry 7 points into the header: data that is no dump.
  std::array<uint32_t, uZRControl::kDirectoryEntries> entries{};
  entries[0] = 1500;
  entries[2] = 1500;
  entries[7] = 1000;
  Bytes noDump = uZRControl::BuildDumpHeader(entries);
  noDump.resize(1500, 0x41);
  const std::size_t firstRecordEnd = 1024 + uZRControl::BuildRecord("orvi ZR Messung 1", uZRControl::RecordKind::kDevice,
                                                                    {{12, 30, {215, 0xFFF6}}, {12, 40, {220, 7}}})
                                                 .size();
  const struct {
    const char* name;
    const char* picture;  // of the window at the end, for ./run screenshot status
    Bytes sent;
    bool esc;                                             // Esc once every byte sent is shown
    std::function<std::string(const std::string&)> line;  // of the archived dump ("" for none)
    std::vector<std::string> boxes;
    bool lineBegins = false;  // the status line begins with line (where the job's files stay may follow)
  } cases[] = {
      {"126 bytes, shorter than a header", "status-short-transfer", Bytes(126, 0x55), false,
       [](const std::string& kept) {
         return "Die empfangenen 126 Bytes sind kein Abzug des Datenloggers: kürzer als die 1024 Bytes des Kopfes. Es "
                "wurde keine Tabelle geschrieben; die Bytes bleiben in " + kept + ".";
       },
       {}},
      {"Esc before a byte", "status-esc-before-a-byte", {}, true,
       [](const std::string&) { return std::string("Abbruch durch Benutzer. Es kam kein Byte; es wurde nichts geschrieben."); },
       {}},
      {"a logger that stops inside a record", "status-stopped-logger", Bytes(dump.begin(), dump.begin() + static_cast<std::ptrdiff_t>(firstRecordEnd + 50)),
       false,
       [](const std::string& kept) {
         return "Der Logger sendete 2 s lang nichts mehr, mitten im Abzug. Der Abzug bricht in Datensatz 001 ab. Die "
                "Tabellen der ganzen Datensätze 000 bis 000 davor sind geschrieben. Der Abzug bleibt in " + kept + ".";
       },
       {}},
      {"two transmissions back to back", "status-two-transmissions", twice, false,
       [&](const std::string& kept) {
         return "Übertragung beendet. Es kamen " + std::to_string(twice.size()) + " Bytes, der Abzug kündigt " +
                std::to_string(dump.size()) + " an: die " + std::to_string(dump.size()) +
                " Bytes dahinter wurden nicht umgewandelt und bleiben im Abzug in " + kept + ".";
       },
       {}},
      {"data that is no dump", "status-no-dump", noDump, false,
       [](const std::string& kept) { return "Der Abzug bleibt in " + kept + "."; },
       {"Integerüberlauf.\n\nDie empfangenen 1500 Bytes sind kein Abzug des Datenloggers: Eintrag 7 des Kopfes ist 1000 "
        "und zeigt in den Kopf (1 bis 1023). Es wurde keine Tabelle geschrieben; die Bytes bleiben in %s."},
       true},
  };
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("Messung.txt"), 1}; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t archivedBefore = uZRControl::ListArchive(uZRControl::ArchiveFolder()).size();
    std::thread logger([&] {
      const std::string ready = "PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...";
      WaitUntil([&] { return StatusText(window_->Memo1) == ready; });
      if (!c.sent.empty()) logger_->Write(c.sent.data(), static_cast<uint32_t>(c.sent.size()));
      if (!c.esc) return;
      const std::string got = std::to_string(c.sent.size()) + " Byte übertragen";
      if (!c.sent.empty()) WaitUntil([&] { return StatusText(window_->Memo1) == got; });
      PostMessageW(window_->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    BoxCloser closer;
    SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(kIdAuslesen1, 0), 0);
    logger.join();
    const std::vector<uZRControl::ArchiveEntry> archive = uZRControl::ListArchive(uZRControl::ArchiveFolder());
    // Every transfer that brought a byte is kept, the one past the announced size whole.
    ASSERT_EQ(archive.size(), archivedBefore + (c.sent.empty() ? 0 : 1));
    const std::string kept = c.sent.empty() ? std::string() : archive.front().dumpFile;
    if (!kept.empty()) {
      EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(Widen(kept))), c.sent.size());
    }
    EXPECT_TRUE(zrtest::SaveWindowPicture(window_->Handle(), c.picture));
    const std::string status = StatusText(window_->Memo1);
    if (c.lineBegins) {
      EXPECT_EQ(status.substr(0, c.line(kept).size()), c.line(kept));
    } else {
      EXPECT_EQ(status, c.line(kept));
    }
    std::vector<std::string> boxes;
    for (const std::string& box : c.boxes) {
      const std::size_t at = box.find("%s");
      boxes.push_back(at == std::string::npos ? box : box.substr(0, at) + kept + box.substr(at + 2));
    }
    EXPECT_EQ(closer.texts, boxes);
  }
}

TEST_F(Readout, PortThisProgramAlreadyReadsIsToldAtOnce) {
  // Another window (or a zuzazo run) of the program reads COM5 meanwhile.
  const auto other = OpenSerialDevice("COM5");
  ASSERT_NE(other, nullptr);
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("Messung.txt"), 1}; };
  const struct {
    int language;
    const char* line;
  } cases[] = {
      {1, "COM5 lässt sich nicht öffnen: wird schon von Vazorevuviz OV gelesen (in einem anderen Fenster oder von "
          "zuzazo)."},
      {2, "COM5 cannot be opened: already being read by Datalogger ZR (in another window or by zuzazo)."},
      {3, "Impossible d'ouvrir COM5 : déjà lu par Datalogger ZR (dans une autre fenêtre ou par zuzazo)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    window_->Language = c.language;
    const auto start = std::chrono::steady_clock::now();
    window_->Auslesen1Click();
    const auto took = std::chrono::steady_clock::now() - start;
    // Windows refuses the second open itself; wine lets it in, and the program's guard speaks.
    if (UnderWine()) {
      EXPECT_EQ(StatusText(window_->Memo1), c.line);
    }
    EXPECT_LT(took, std::chrono::seconds(20));
    EXPECT_TRUE(uZRControl::ListArchive(uZRControl::ArchiveFolder()).empty());
  }
}

TEST_F(Readout, DumpWithoutRecordsSaysSoInTheWindowsLanguage) {
  const struct {
    int language;
    const char* line;
  } cases[] = {
      {1, "Der Abzug enthält keinen Datensatz; es wurde keine Tabelle geschrieben."},
      {2, "The dump holds no record; no table was written."},
      {3, "Le dump ne contient aucun enregistrement ; aucune table n'a été écrite."},
  };
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("Leer.txt"), 1}; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const Bytes dump = uZRControl::BuildDump({});
    WriteFileBytes(std::filesystem::path(Widen(StoredDumpPath())), dump);
    window_->Language = c.language;
    BoxCloser closer;
    SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(kIdBINDateiwandeln1, 0), 0);
    EXPECT_EQ(closer.texts, std::vector<std::string>{});
    EXPECT_EQ(StatusText(window_->Memo1), c.line);
    EXPECT_TRUE(uGlobal::FileExists(StoredDumpPath()));
    EXPECT_FALSE(uGlobal::FileExists(File("Leer000.TXT")));
  }
}

// Notes, from the window's own thread, when a menu loop begins and ends.
class MenuWatch {
 public:
  MenuWatch() {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &MenuWatch::Hook, nullptr, GetCurrentThreadId());
  }
  ~MenuWatch() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  std::atomic<bool> inMenu{false};
  std::atomic<int> menus{0};

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && current_ && call->message == WM_ENTERMENULOOP) {
      current_->inMenu = true;
      ++current_->menus;
    }
    if (code == HC_ACTION && current_ && call->message == WM_EXITMENULOOP) current_->inMenu = false;
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline MenuWatch* current_ = nullptr;
  HHOOK hook_ = nullptr;
};

// Notes every message box that the window's thread opens, and leaves it open.
class BoxWatch {
 public:
  BoxWatch() {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CBT, &BoxWatch::Hook, nullptr, GetCurrentThreadId());
  }
  ~BoxWatch() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  std::atomic<HWND> box{nullptr};

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && current_) {
      HWND window = reinterpret_cast<HWND>(wParam);
      wchar_t cls[32] = {};
      GetClassNameW(window, cls, 32);
      if (std::wstring(cls) == L"#32770") current_->box = window;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline BoxWatch* current_ = nullptr;
  HHOOK hook_ = nullptr;
};


TEST_F(Readout, MenuAndMessageBoxHeldOpenLoseNothing) {
  // A dump of 24 records whose bytes keep coming while the user holds the "Info" menu open,
  // and then the manual command's message box.
  std::vector<Bytes> records;
  for (int r = 0; r < 24; ++r) {
    std::vector<uZRControl::RecordRow> rows;
    for (int i = 0; i < 60; ++i) rows.push_back({static_cast<uint8_t>(i / 6), static_cast<uint8_t>(i % 6 * 10), {static_cast<uint16_t>(200 + r), static_cast<uint16_t>(i)}});
    records.push_back(uZRControl::BuildRecord("orvi ZR Messung " + std::to_string(r), uZRControl::RecordKind::kDevice, rows));
  }
  const Bytes dump = uZRControl::BuildDump(records);
  // The progress line shows totals that are multiples of 10: the logger sends pieces of 400
  // bytes, so that each total drained in the menu and the box is shown.
  const std::size_t partA = 4000;
  const std::size_t partB = 8000;
  const std::size_t partC = 8000 + (dump.size() - 8000) / 400 * 400;
  ASSERT_GT(partC, 12000u);
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("Messung.txt"), 1}; };

  MenuWatch menu;
  BoxWatch box;
  std::atomic<bool> menuOpened{false}, boxOpened{false}, sent{true};
  std::string progressInMenu, progressInBox;
  std::thread logger([&] {
    // Each piece once the window has shown the total before it, that is once it drained the
    // port where it is held; the rest at once.
    auto send = [&](std::size_t from, std::size_t to, std::size_t step, bool waitShown) {
      for (std::size_t at = from; at < to; at += step) {
        const uint32_t n = static_cast<uint32_t>(std::min(step, to - at));
        if (logger_->Write(dump.data() + at, n) != n) sent = false;
        const std::string shown = uZRControl::ProgressLine(1, static_cast<uint32_t>(at + n));
        if (waitShown) WaitUntil([&] { return StatusText(window_->Memo1) == shown; });
      }
    };
    const std::string ready = "PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...";
    WaitUntil([&] { return StatusText(window_->Memo1) == ready; });
    send(0, partA, partA, true);
    // The "Info" menu, opened by its access key, stays open while the logger goes on.
    PostMessageW(window_->Handle(), WM_SYSCOMMAND, SC_KEYMENU, 'i');
    menuOpened = WaitUntil([&] { return menu.inMenu.load(); });
    send(partA, partB, 400, true);
    progressInMenu = StatusText(window_->Memo1);
    SendMessageTimeoutW(window_->Handle(), WM_CANCELMODE, 0, 0, SMTO_NORMAL, 2000, nullptr);
    WaitUntil([&] { return !menu.inMenu.load(); });
    // The manual command's box (the test program has no manual beside it) stays open.
    PostMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(kIdBedienungsanleitung1, 0), 0);
    boxOpened = WaitUntil([&] { return box.box.load() != nullptr; });
    send(partB, partC, 400, true);
    progressInBox = StatusText(window_->Memo1);
    PostMessageW(box.box.load(), WM_COMMAND, IDOK, 0);
    send(partC, dump.size(), 400, false);
  });
  window_->Auslesen1Click();
  logger.join();

  EXPECT_TRUE(sent);
  EXPECT_TRUE(menuOpened);
  EXPECT_TRUE(boxOpened);
  // The port was drained inside the menu and the box: the count went on there.
  EXPECT_EQ(progressInMenu, std::to_string(partB) + " Byte übertragen") << progressInMenu;
  EXPECT_EQ(progressInBox, std::to_string(partC) + " Byte übertragen") << progressInBox;
  EXPECT_EQ(StatusText(window_->Memo1), "Übertragung beendet.");
  for (int r = 0; r < 24; ++r) {
    SCOPED_TRACE(r);
    char name[32];
    std::snprintf(name, sizeof name, "Messung%03d.TXT", r);
    const std::string text = ReadFileBytes(std::filesystem::path(Widen(File(name))));
    EXPECT_EQ(text.rfind("orvi ZR Messung " + std::to_string(r) + "\r\n", 0), 0u) << text.substr(0, 40);
    // The heading, the caption and 60 rows.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 62);
  }
}

TEST_F(Readout, PortThatCannotBeOpenedIsToldAtOnceAndMakesNoDump) {
  window_->SettingsInUse.comPortNr = 200;  // a COM number with no device behind it
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("Messung.txt"), 1}; };
  const auto start = std::chrono::steady_clock::now();
  window_->Auslesen1Click();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(StatusText(window_->Memo1), "COM200 lässt sich nicht öffnen: nicht vorhanden.");
  // No dump was made: nothing in the archive, no job folder left.
  EXPECT_TRUE(uZRControl::ListArchive(uZRControl::ArchiveFolder()).empty());
  EXPECT_EQ(zrtest::JobFoldersLeft(uGlobal::ScratchFolder()), std::vector<std::string>{});
  EXPECT_FALSE(uGlobal::FileExists(uGlobal::DumpFilePath()));
  EXPECT_FALSE(Locked(*window_));
  // Told at once, not after the 30 s of waiting for a logger.
  EXPECT_LT(took, std::chrono::seconds(20));
}

// A folder that cannot take the tables is told before the port is opened: the port here has
// no device, and the line tells of the folder, not of the port.
TEST_F(Readout, AFolderThatCannotTakeTheTablesIsToldBeforeThePortIsOpened) {
  window_->SettingsInUse.comPortNr = 200;
  const std::string chosen = File("fehlt\\Messung.txt");
  window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, chosen, 1}; };
  window_->Auslesen1Click();
  const uGlobal::FolderCheck check = uGlobal::CheckOutputFolder(chosen);
  ASSERT_EQ(check.problem, uGlobal::FolderProblem::kMissing);
  EXPECT_EQ(StatusText(window_->Memo1), uGlobal::FolderProblemText(1, check));
  EXPECT_TRUE(uZRControl::ListArchive(uZRControl::ArchiveFolder()).empty());
  EXPECT_EQ(zrtest::JobFoldersLeft(uGlobal::ScratchFolder()), std::vector<std::string>{});
  EXPECT_FALSE(Locked(*window_));
}

// The console window closed (or the user logging off, or the system shutting down) during a
// zuzazo readout: Windows ends the program once the console's handler returns. The reception
// ends as on Esc, and the handler returns only once what came is kept and converted.
TEST_F(ComPair, ConsoleClosedDuringAReadoutKeepsAndConvertsWhatCameFirst) {
  program_.reset();  // zuzazo opens it
  const Bytes first = uZRControl::BuildRecord("orvi ZR Messung 1", uZRControl::RecordKind::kDevice,
                                              {{12, 30, {215, 0xFFF6}}, {12, 40, {220, 7}}});
  const Bytes dump = uZRControl::BuildDump({first, uZRControl::BuildUnknownRecord("orvi QX", 'Q', std::string(400, 'r'))});
  const std::size_t wholeRecord = 1024 + first.size();
  // Far enough into the second record that the reception's buffered copy holds the first whole.
  const std::size_t partial = wholeRecord + 300;
  for (const unsigned long event : {CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
    SCOPED_TRACE(event);
    const std::size_t archivedBefore = uZRControl::ListArchive(uZRControl::ArchiveFolder()).size();
    const std::string output = folder_.File("Z" + std::to_string(event) + ".txt");
    zrtest::CliRun run{};
    std::thread readout([&] { run = zrtest::RunCli({"read", "--lang", "en", "--port", "COM5", output},
                                                          zrtest::PlatformWith(folder_.Path(), archive_.Path())); });
    // The size of the reception's copy of the dump (-1 before there is one).
    auto received = [&] {
      std::error_code ec;
      std::intmax_t size = -1;
      for (std::filesystem::recursive_directory_iterator it(std::filesystem::path(Widen(folder_.Path())), ec), end;
           it != end; it.increment(ec)) {
        if (it->path().filename() == L"LUPTEMP.DAT") size = std::max<std::intmax_t>(size, it->file_size(ec));
      }
      return size;
    };
    // The copy is made once the port is open and emptied of what came before: the logger
    // sends then, as a user starts it once the program is ready.
    WaitUntil([&] { return received() >= 0; }, 30000);
    ASSERT_EQ(logger_->Write(dump.data(), static_cast<uint32_t>(partial)), partial);
    WaitUntil([&] { return received() >= static_cast<std::intmax_t>(wholeRecord); }, 30000);
    ASSERT_GE(received(), static_cast<std::intmax_t>(wholeRecord));
    EXPECT_TRUE(zuzazo::OnConsoleControl(event));
    // Returned: Windows would end the program here. The dump and the table are there already.
    const std::vector<uZRControl::ArchiveEntry> archive = uZRControl::ListArchive(uZRControl::ArchiveFolder());
    ASSERT_EQ(archive.size(), archivedBefore + 1);
    const std::string kept = zrtest::ReadFileBytes(archive.front().dumpFile);
    EXPECT_GE(kept.size(), wholeRecord);
    EXPECT_EQ(kept, std::string(dump.begin(), dump.begin() + static_cast<std::ptrdiff_t>(kept.size())));
    EXPECT_TRUE(uGlobal::FileExists(folder_.File("Z" + std::to_string(event) + "000.TXT")));
    readout.join();
    EXPECT_EQ(run.status, 6) << run.err;  // stopped by the user
  }
}

TEST_F(ComPair, WhatCannotBeOpenedSaysWhy) {
  using uZRControl::PortFault;
  const std::string plain = folder_.File("plain.txt");
  std::ofstream(std::filesystem::path(Widen(plain))) << "no port";
  const struct {
    const char* name;
    std::string device;
    PortFault fault;
  } cases[] = {
      {"a COM number with no device", "COM200", PortFault::kNotPresent},
      {"a regular file", plain, PortFault::kNotSerial},
      {"a folder", folder_.Path(), PortFault::kNotSerial},
      {"NUL", "NUL", PortFault::kNotSerial},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int error = 0;
    PortFault fault = PortFault::kOther;
    EXPECT_EQ(OpenSerialDevice(c.device, &error, &fault), nullptr);
    EXPECT_EQ(fault, c.fault) << "error " << error;
  }
  if (UnderWine()) GTEST_SKIP() << "wine does not keep a serial device to one opener; Windows' drivers do";
  int error = 0;
  PortFault fault = PortFault::kOther;
  EXPECT_EQ(OpenSerialDevice("COM5", &error, &fault), nullptr);
  EXPECT_EQ(fault, PortFault::kInUse) << "error " << error;
}

// ---- the progress bar and closing during the wait ---------------------------------------------

// The ready line of the reception in language 1 to 3.
std::string ReadyLine(int32_t language) {
  const char* const lines[] = {"PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...",
                               "PC is ready to receive data... ESC to abort.",
                               "PC est prêt à recevoir des données... ESC pour abandonner."};
  return lines[language - 1];
}

// What another thread reads of a control while the reception handles its messages.
LRESULT AskControl(HWND control, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(control, msg, wParam, lParam, SMTO_NORMAL, 1000, &result);
  return static_cast<LRESULT>(result);
}

TEST_F(Readout, ProgressBarShowsTheShareOfTheAnnouncedSizeAndTheTimeLeftInEveryLanguage) {
  const Bytes dump = uZRControl::BuildDump({
      uZRControl::BuildRecord("orvi ZR Messung 1", uZRControl::RecordKind::kDevice,
                              {{12, 30, {215, 0xFFF6}}, {12, 40, {220, 7}}}),
      uZRControl::BuildUnknownRecord("orvi QX", 'Q', std::string(3000, 'r')),
  });
  const uint32_t announced = uZRControl::ReadDumpHeader(dump.data(), 1024).AnnouncedSize();
  ASSERT_EQ(announced, dump.size());
  const struct {
    int32_t language;
    const char* left;  // the words of the time left
  } cases[] = {{1, "noch"}, {2, "left"}, {3, "encore"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // The window in that language, as a user of it sees it (the cases go German first).
    window_->Language = c.language;
    window_->FormShow();
    window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("P" + std::to_string(c.language) + ".txt"), 1}; };
    struct Seen {
      LRESULT high = -1, low = -1, firstPosition = -1, laterPosition = -1;
      std::string firstText, laterText;
      bool visible = false;
    } seen;
    // Two pieces a logger's pause apart: the time left is known after the second.
    const std::size_t firstPiece = 1500, secondPiece = 1500;
    std::thread logger([&] {
      WaitUntil([&] { return StatusText(window_->Memo1) == ReadyLine(c.language); });
      logger_->Write(dump.data(), static_cast<uint32_t>(firstPiece));
      const std::string firstLine = uZRControl::ProgressLine(c.language, static_cast<uint32_t>(firstPiece));
      WaitUntil([&] { return StatusText(window_->Memo1) == firstLine; });
      seen.visible = IsWindowVisible(window_->Progress1) != 0;
      PBRANGE range{};
      AskControl(window_->Progress1, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
      seen.low = range.iLow;
      seen.high = range.iHigh;
      seen.firstPosition = AskControl(window_->Progress1, PBM_GETPOS);
      seen.firstText = StatusText(window_->Label6);
      Sleep(1200);  // the logger's pause, shorter than the silence that ends a dump
      logger_->Write(dump.data() + firstPiece, static_cast<uint32_t>(secondPiece));
      const std::string laterLine =
          uZRControl::ProgressLine(c.language, static_cast<uint32_t>(firstPiece + secondPiece));
      WaitUntil([&] { return StatusText(window_->Memo1) == laterLine; });
      seen.laterPosition = AskControl(window_->Progress1, PBM_GETPOS);
      seen.laterText = StatusText(window_->Label6);
      const std::vector<const char*> names = {"", "de", "en", "fr"};
      zrtest::SaveWindowPicture(window_->Handle(), std::string("status-progress-") + names[static_cast<std::size_t>(c.language)]);
      logger_->Write(dump.data() + firstPiece + secondPiece,
                     static_cast<uint32_t>(dump.size() - firstPiece - secondPiece));
    });
    window_->Auslesen1Click();
    logger.join();
    EXPECT_TRUE(seen.visible);
    EXPECT_EQ(seen.low, 0);
    EXPECT_EQ(seen.high, static_cast<LRESULT>(announced));
    EXPECT_EQ(seen.firstPosition, static_cast<LRESULT>(firstPiece));
    EXPECT_EQ(seen.laterPosition, static_cast<LRESULT>(firstPiece + secondPiece));
    EXPECT_EQ(seen.firstText, std::to_string(firstPiece * 100 / announced) + " %");
    const std::string laterShare = std::to_string((firstPiece + secondPiece) * 100 / announced) + " %";
    EXPECT_EQ(seen.laterText.substr(0, laterShare.size()), laterShare);
    EXPECT_NE(seen.laterText.find(c.left), std::string::npos) << seen.laterText;
    // The bar goes with the job, which ended well.
    EXPECT_FALSE(IsWindowVisible(window_->Progress1));
    EXPECT_TRUE(uGlobal::FileExists(File("P" + std::to_string(c.language) + "000.TXT")));
  }
}

TEST_F(Readout, ClosingBeforeAnyByteEndsTheWaitAtOnceAndAfterBytesFinishesTheReadout) {
  const Bytes dump = uZRControl::BuildDump({
      uZRControl::BuildRecord("orvi ZR Messung 1", uZRControl::RecordKind::kDevice,
                              {{12, 30, {215, 0xFFF6}}, {12, 40, {220, 7}}}),
  });
  struct Case {
    const char* name;
    std::size_t before;  // bytes the logger sends before the close box is clicked
  };
  for (const Case& c : {Case{"before any byte", 0}, Case{"after bytes came", 1100}}) {
    SCOPED_TRACE(c.name);
    const std::string name = c.before ? "Nach" : "Vor";
    auto window = std::make_unique<TMainFrm>(GetModuleHandleW(nullptr));
    window->Show(SW_SHOWNOACTIVATE);
    window->SettingsInUse.comPortNr = kProgramPort;
    window->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File(name + ".txt"), 1}; };
    const HWND hwnd = window->Handle();
    std::atomic<ULONGLONG> closedAt{0};
    std::thread logger([&] {
      WaitUntil([&] { return StatusText(window->Memo1) == ReadyLine(1); });
      if (c.before) {
        logger_->Write(dump.data(), static_cast<uint32_t>(c.before));
        const std::string shown = uZRControl::ProgressLine(1, static_cast<uint32_t>(c.before));
        WaitUntil([&] { return StatusText(window->Memo1).rfind(shown, 0) == 0; });
      }
      closedAt = GetTickCount64();
      PostMessageW(hwnd, WM_CLOSE, 0, 0);
      if (c.before) logger_->Write(dump.data() + c.before, static_cast<uint32_t>(dump.size() - c.before));
    });
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kIdAuslesen1, 0), 0);
    const ULONGLONG returnedAt = GetTickCount64();
    logger.join();
    EXPECT_FALSE(IsWindow(hwnd));
    if (!c.before) {
      // Not the 30 s of the time-out: the wait ends as soon as the close is handled.
      EXPECT_LT(returnedAt - closedAt, 5000u);
      EXPECT_FALSE(uGlobal::FileExists(File(name + "000.TXT")));
    } else {
      // The readout finished first: the table of the whole dump is there.
      EXPECT_TRUE(uGlobal::FileExists(File(name + "000.TXT")));
    }
  }
}

TEST_F(Readout, TheWindowTellsAFolderGoneAfterTheWaitAndEscInEveryLanguage) {
  const Bytes dump = uZRControl::BuildDump({
      uZRControl::BuildRecord("orvi ZR Messung 1", uZRControl::RecordKind::kDevice,
                              {{12, 30, {215, 0xFFF6}}, {12, 40, {220, 7}}}),
  });
  const char* const names[] = {"", "de", "en", "fr"};
  struct Case {
    int32_t language;
    const char* box;       // the error box after the system's text, FOLDER for the folder
    const char* status;    // the status afterwards: what failed, before where things stay
    const char* esc;       // the status after Esc before a byte
  };
  const Case cases[] = {
      {1, "Der Ordner FOLDER existiert nicht mehr. Es wurde keine Tabelle geschrieben. Der Abzug bleibt in ",
       "Der Ordner FOLDER existiert nicht mehr. Es wurde keine Tabelle geschrieben. Der Abzug bleibt in ",
       "Abbruch durch Benutzer. Es kam kein Byte; es wurde nichts geschrieben."},
      {2, "The folder FOLDER no longer exists. No table was written. The dump is kept in ",
       "The folder FOLDER no longer exists. No table was written. The dump is kept in ",
       "User break. No byte had come; nothing was written."},
      {3, "Le dossier FOLDER n'existe plus. Aucune table n'a été écrite. Le dump est conservé dans ",
       "Le dossier FOLDER n'existe plus. Aucune table n'a été écrite. Le dump est conservé dans ",
       "Interruption utilisateur. Aucun octet n'était venu ; rien n'a été écrit."},
  };
  auto replaced = [](std::string text, const std::string& folder) {
    const std::size_t at = text.find("FOLDER");
    if (at != std::string::npos) text.replace(at, 6, folder);
    return text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // The window in that language, as a user of it sees it (the cases go German first).
    window_->Language = c.language;
    window_->FormShow();
    const std::string picture = names[c.language];
    // Tables into a folder that is there when the readout begins and gone when the dump came.
    const std::string folder = File("Ausgabe" + picture);
    ASSERT_TRUE(CreateDirectoryW(Widen(folder).c_str(), nullptr));
    window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, folder + "\\Messung.txt", 1}; };
    std::thread logger([&] {
      WaitUntil([&] { return StatusText(window_->Memo1) == ReadyLine(c.language); });
      RemoveDirectoryW(Widen(folder).c_str());
      logger_->Write(dump.data(), static_cast<uint32_t>(dump.size()));
    });
    BoxCloser closer;
    SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(kIdAuslesen1, 0), 0);
    logger.join();
    const std::string shown = folder + "\\";
    ASSERT_EQ(closer.texts.size(), 1u);
    // The system's text first, then ours after an empty line.
    const std::string& box = closer.texts[0];
    const std::size_t gap = box.find("\n\n");
    ASSERT_NE(gap, std::string::npos) << box;
    EXPECT_GT(gap, 0u);
    EXPECT_EQ(box.substr(gap + 2, replaced(c.box, shown).size()), replaced(c.box, shown)) << box;
    const std::string status = StatusText(window_->Memo1);
    EXPECT_EQ(status.substr(0, replaced(c.status, shown).size()), replaced(c.status, shown)) << status;
    // Read from its start.
    EXPECT_EQ(AskControl(window_->Memo1, EM_GETFIRSTVISIBLELINE), 0);
    EXPECT_TRUE(zrtest::SaveWindowPicture(window_->Handle(), "status-folder-gone-" + picture));

    // Esc before a byte: what happened is the first line in view.
    std::thread user([&] {
      WaitUntil([&] { return StatusText(window_->Memo1) == ReadyLine(c.language); });
      PostMessageW(window_->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    window_->SaveDialogHook = [&](const SaveDialogRequest&) { return SaveDialogAnswer{true, File("Esc.txt"), 1}; };
    SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(kIdAuslesen1, 0), 0);
    user.join();
    EXPECT_EQ(StatusText(window_->Memo1), c.esc);
    EXPECT_EQ(AskControl(window_->Memo1, EM_GETFIRSTVISIBLELINE), 0);
    EXPECT_TRUE(zrtest::SaveWindowPicture(window_->Handle(), "status-esc-" + picture));
  }
}

}  // namespace
