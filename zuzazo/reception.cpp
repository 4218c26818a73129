// Reception of the logger's dump into the dump file.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "clock.h"
#include "serial_port.h"
#include "uZRControl.h"

namespace uZRControl {

namespace {

using uGlobal::Texts;

constexpr Texts kReadyLine{"PC ist jetzt empfangsbereit... Abbruch über ESC-Taste...",
                           "PC is ready to receive data... ESC to abort.",
                           "PC est prêt à recevoir des données... ESC pour abandonner."};
constexpr Texts kProgressSuffix{" Byte übertragen", " bytes transfered", " bytes transférés"};
constexpr Texts kEndLine{"Übertragung beendet.", "Transfer finished.", "Transfert terminé"};
constexpr Texts kTimeoutLine{"Timeaus-Fehler", "Timeout error", "Erreur timeout"};
constexpr Texts kUserBreakLine{"Abbruch durch Benutzer.", "User break.", "Interruption utilisateur"};

constexpr uint32_t kFirstBytesLimitMs = 30000;  // for the logger to begin
constexpr uint32_t kSilenceLimitMs = 2000;      // of silence that ends the dump
constexpr uint32_t kEndPauseMs = 1000;          // the last line stays readable before the job goes on
constexpr uint32_t kReadBufferSize = 1000;
constexpr std::size_t kWriteBufferSize = 128;
constexpr uint16_t kEscape = 27;
// A turn that found nothing sleeps this long at most, waking early for port data, so that
// waiting for the logger costs next to no processor time. Short enough that neither data nor
// Esc is noticed noticeably later, and far below both limits.
constexpr uint32_t kIdleWaitMs = 5;

int32_t Language() { return uGlobal::MainFrm ? uGlobal::MainFrm->Language : 0; }
uint16_t LastKey() { return uGlobal::MainFrm ? uGlobal::MainFrm->LastKey : 0; }

void ShowLine(const Texts& texts) {
  if (const char* text = uGlobal::ByLanguage(Language(), texts)) uGlobal::ShowStatus(text);
}

// A turn that stored nothing waits: for port data when the port has none, otherwise (a port
// whose reads fail while it reports bytes waiting) for messages, which sleeps just as well.
void WaitForPortOrMessages(bool found) {
  if (ComHandle && !found) {
    ComHandle->WaitReadable(kIdleWaitMs);
  } else if (uGlobal::MainFrm) {
    uGlobal::MainFrm->WaitForMessages(kIdleWaitMs);
  }
}

// The first bytes of the dump as they come, until its header is whole: the size that the
// header announces goes with the progress.
class HeaderWatch {
 public:
  void Take(const uint8_t* bytes, uint32_t count) {
    const std::size_t n = std::min<std::size_t>(count, kDumpHeaderSize - have_);
    std::copy_n(bytes, n, header_.begin() + have_);
    have_ += n;
    if (n > 0 && have_ == kDumpHeaderSize) announced_ = ReadDumpHeader(header_.data(), have_).AnnouncedSize();
  }
  uint32_t Announced() const { return announced_; }

 private:
  std::array<uint8_t, kDumpHeaderSize> header_{};
  std::size_t have_ = 0;
  uint32_t announced_ = 0;
};

// The loop of one reception, after the port and the dump file are open.
ReceptionResult ReceiveInto(uGlobal::OutputFile& dump, Clock& clock) {
  uint32_t reference = clock.TickCount();
  ShowLine(kReadyLine);
  uint32_t total = 0;
  uint32_t limit = kFirstBytesLimitMs;
  if (uGlobal::MainFrm) uGlobal::MainFrm->LastKey = 0;

  uGlobal::CheckedArray<uint8_t, kReadBufferSize> buffer;
  HeaderWatch header;
  bool timedOut = false;
  for (;;) {
    const bool found = BytesWaiting() > 0;
    uint32_t got = 0;
    if (found) {
      reference = clock.TickCount();
      const uint32_t want = std::min(BytesWaiting(), kReadBufferSize);
      got = std::min(ComHandle ? ComHandle->Read(buffer.data(), want) : 0, want);
      limit = kSilenceLimitMs;
      for (uint32_t i = 0; i < got; ++i) dump.WriteByte(buffer[i]);
      total = uGlobal::CheckedAdd(total, got);
      header.Take(buffer.data(), got);
      uGlobal::ShowProgress(total, header.Announced());
    }
    if (uGlobal::MainFrm) uGlobal::MainFrm->ProcessPendingMessages();
    // Unsigned difference: right across the counter's wrap to 0.
    timedOut = clock.TickCount() - reference > limit;
    if (timedOut || LastKey() == kEscape) break;
    if (got == 0) WaitForPortOrMessages(found);
  }

  const ReceptionResult result{total, timedOut, LastKey() == kEscape};
  if (!timedOut) ShowLine(kEndLine);
  if (timedOut && total == 0) ShowLine(kTimeoutLine);
  if (result.userBreak) ShowLine(kUserBreakLine);
  clock.Sleep(kEndPauseMs);
  return result;
}

}  // namespace

std::string ProgressLine(int32_t language, uint32_t bytes) {
  if (bytes % 10 != 0) return {};
  const char* suffix = uGlobal::ByLanguage(language, kProgressSuffix);
  return suffix ? std::to_string(bytes) + suffix : std::string();
}

ReceptionResult ReceiveDump(int32_t port, int32_t baud) {
  Clock& clock = ActiveClock();
  std::unique_ptr<uGlobal::OutputFile> dump;
  ReceptionResult result;
  try {
    OpenComPort(port, baud);
    dump = std::make_unique<uGlobal::OutputFile>(uGlobal::DumpFilePath(), kWriteBufferSize);
    result = ReceiveInto(*dump, clock);
  } catch (...) {
    // The error that ended the reception is the one that goes on; the file is closed as
    // well as it can be and the port is closed in any case.
    if (dump) {
      try {
        dump->Close();
      } catch (...) {
      }
    }
    ClosePort();
    throw;
  }
  try {
    dump->Close();
  } catch (...) {
    ClosePort();
    throw;
  }
  ClosePort();
  return result;
}

}  // namespace uZRControl
