// Reception of the logger's dump into the dump file.
#include <algorithm>
#include <array>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>

#include "clock.h"
#include "progress_throttle.h"
#include "serial_port.h"
#include "reception.h"
#include "reception_texts.h"
#include "serial_link.h"

namespace uZRControl {

namespace {

using uGlobal::Texts;
using namespace reception_words;

constexpr uint32_t kFirstBytesLimitMs = 30000;  // for the logger to begin
constexpr uint32_t kSilenceLimitMs = 2000;      // of silence that ends the dump
constexpr uint32_t kEndPauseMs = 1000;          // the last line stays readable before the job goes on
constexpr uint32_t kReadBufferSize = 1000;
constexpr std::size_t kWriteBufferSize = 128;
constexpr uint16_t kEscape = 27;
// How often the port is drained while the window is held by a menu, a box, a move or a
// resize: the input queue (8 KiB) holds 0.7 s at 115200 baud, so this leaves a wide margin.
constexpr uint32_t kBackgroundDrainMs = 50;
// The longest single wait of a turn that found nothing. The wait ends early for port data, a
// key or a window message where the platform can wait on them, and never outlasts the time
// limit. A port that cannot signal its data (the Windows port) is looked at again only after
// this bound, and each look is a call into the driver, which under wine is most of what
// waiting costs: so the bound is as long as the line takes to bring half of the input queue
// (8 KiB), within 100 ms and 1 s, and nothing is lost while the program sleeps.
constexpr uint32_t kQueueBytesWithinWait = 4096;
constexpr uint32_t kShortestIdleWaitMs = 100;
constexpr uint32_t kLongestIdleWaitMs = 1000;

uint32_t IdleWaitMs(int32_t baud) {
  if (baud <= 0) return kShortestIdleWaitMs;
  // 10 bits a byte on the line: start bit, 8 data bits, stop bit.
  const uint64_t ms = uint64_t{kQueueBytesWithinWait} * 10 * 1000 / static_cast<uint64_t>(baud);
  return static_cast<uint32_t>(std::clamp<uint64_t>(ms, kShortestIdleWaitMs, kLongestIdleWaitMs));
}

int32_t Language(const uGlobal::MainFrame* frame) { return frame ? frame->Language : 0; }
uint16_t LastKey(const uGlobal::MainFrame* frame) { return frame ? frame->LastKey : 0; }

void ShowLine(uGlobal::MainFrame* frame, const Texts& texts) {
  const std::string text = uGlobal::Text(Language(frame), texts);
  if (!text.empty()) frame->SetStatusLine(text);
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

// One reception after the port and the dump file are open: what came so far, and when bytes
// were last found waiting. The loop and the frame's background task both take bytes through
// Take, on the one thread, so the dump file, the total and the status lines stay in step.
class Receiver {
 public:
  Receiver(uGlobal::OutputFile& dump, SerialPort& port, uGlobal::MainFrame* frame, Clock& clock)
      : dump_(dump), port_(port), frame_(frame), clock_(clock), reference_(clock.TickCount()), progress_(clock) {}

  // One read of what waits, at most 1000 bytes and never beyond kLargestDump, stored and
  // shown. Returns whether bytes were found waiting. Bytes waiting with the dump already at
  // its largest size mark it full instead.
  bool Take() {
    const uint32_t waiting = port_.BytesWaiting();
    if (waiting == 0) return false;
    if (total_ >= kLargestDump) {
      full_ = true;
      return true;
    }
    reference_ = clock_.TickCount();
    const uint32_t want = std::min({port_.BytesWaiting(), kReadBufferSize, kLargestDump - total_});
    const uint32_t got = std::min(port_.Read(buffer_.data(), want), want);
    limit_ = kSilenceLimitMs;
    for (uint32_t i = 0; i < got; ++i) dump_.WriteByte(buffer_[i]);
    total_ = uGlobal::CheckedAdd(total_, got);
    header_.Take(buffer_.data(), got);
    if (progress_.Count(total_)) ShowProgress();
    lastGot_ = got;
    return true;
  }

  // The frame's background task: drains the port while a handled message holds the thread.
  // An error is kept for the loop, which raises it once the handling has returned; no more is
  // read after it.
  void Drain() {
    if (error_ || full_) return;
    try {
      while (!full_ && Take() && lastGot_ > 0) {
      }
      ShowDueProgress();
    } catch (...) {
      error_ = std::current_exception();
    }
  }
  void RaiseKeptError() const {
    if (error_) std::rethrow_exception(error_);
  }

  // True when more than the limit has passed since bytes were last found waiting and none
  // wait now. Unsigned difference: right across the counter's wrap to 0.
  bool TimedOut() { return clock_.TickCount() - reference_ > limit_ && port_.BytesWaiting() == 0; }
  // Milliseconds until the limit passes; at least 1.
  uint32_t UntilLimit() {
    const uint32_t elapsed = clock_.TickCount() - reference_;
    return elapsed >= limit_ ? 1 : limit_ - elapsed + 1;
  }

  // The progress line that waited for its time, once that has come.
  void ShowDueProgress() {
    if (progress_.Due()) ShowProgress();
  }
  // The count at the end, unless its line was shown last.
  void ShowFinalProgress() {
    if (progress_.Final()) ShowProgress();
  }
  // Milliseconds until a waiting progress line is due; UINT32_MAX when none waits.
  uint32_t UntilProgressDue() { return progress_.UntilDue(); }

  uint32_t Total() const { return total_; }
  bool Full() const { return full_; }
  uint32_t LastGot() const { return lastGot_; }
  void ForgetLastGot() { lastGot_ = 0; }

 private:
  uGlobal::OutputFile& dump_;
  SerialPort& port_;
  uGlobal::MainFrame* frame_;
  Clock& clock_;
  uint32_t reference_;
  uint32_t limit_ = kFirstBytesLimitMs;
  uint32_t total_ = 0;
  uint32_t lastGot_ = 0;
  bool full_ = false;
  std::exception_ptr error_;
  uGlobal::CheckedArray<uint8_t, kReadBufferSize> buffer_;
  HeaderWatch header_;
  ProgressThrottle progress_;

  void ShowProgress() {
    if (frame_) frame_->SetProgress(progress_.Bytes(), header_.Announced());
  }
};

// The frame's background task for the time of one reception; taken away however it ends.
class BackgroundDrain {
 public:
  BackgroundDrain(uGlobal::MainFrame* frame, Receiver& receiver) : frame_(frame) {
    if (frame_) frame_->SetBackgroundTask([&receiver] { receiver.Drain(); }, kBackgroundDrainMs);
  }
  ~BackgroundDrain() {
    if (frame_) frame_->SetBackgroundTask({}, 0);
  }
  BackgroundDrain(const BackgroundDrain&) = delete;
  BackgroundDrain& operator=(const BackgroundDrain&) = delete;

 private:
  uGlobal::MainFrame* frame_;
};

// A turn that stored nothing sleeps until port data, a key, a window message or the limit,
// but no longer than idleWaitMs: on the frame's wait together with the port's wait handle
// when the port offers one, else on the port's own wait. A port that reports bytes waiting
// but gives none (its reads fail) would end a wait for its data at once; then only messages
// are waited for.
void WaitForPortOrMessages(SerialPort& port, uGlobal::MainFrame* frame, Clock& clock, uint32_t untilLimitMs,
                           uint32_t idleWaitMs, bool portHasData) {
  const uint32_t wait = std::min(untilLimitMs, idleWaitMs);
  const intptr_t portWait = !portHasData ? port.WaitHandle() : -1;
  if (frame && portWait != -1) {
    frame->WaitForMessagesOrPort(wait, portWait);
  } else if (!portHasData) {
    port.WaitReadable(wait);
  } else if (frame) {
    frame->WaitForMessages(wait);
  } else {
    clock.Sleep(wait);
  }
}

// The loop of one reception on port, after the port and the dump file are open.
ReceptionResult ReceiveInto(uGlobal::OutputFile& dump, SerialPort& port, uGlobal::MainFrame* frame, Clock& clock,
                            int32_t baud) {
  Receiver receiver(dump, port, frame, clock);
  const uint32_t idleWaitMs = IdleWaitMs(baud);
  ShowLine(frame, kReadyLine);
  if (frame) frame->LastKey = 0;

  bool timedOut = false;
  bool lineLost = false;
  {
    BackgroundDrain drain(frame, receiver);
    for (;;) {
      receiver.ForgetLastGot();
      const bool found = receiver.Take();
      if (frame) frame->ProcessPendingMessages();
      receiver.RaiseKeptError();
      receiver.ShowDueProgress();
      if (receiver.Full()) break;
      timedOut = receiver.TimedOut();
      if (timedOut || LastKey(frame) == kEscape) break;
      // A hung-up line brings nothing more: waiting out the limit would only spin on it.
      if (!found && port.LineLost()) {
        lineLost = true;
        break;
      }
      // The background task may have read meanwhile; then the next turn looks at once.
      // A progress line that waits for its time ends the wait, so that it is seen on time.
      if (receiver.LastGot() == 0) {
        const uint32_t until = std::max<uint32_t>(std::min(receiver.UntilLimit(), receiver.UntilProgressDue()), 1);
        WaitForPortOrMessages(port, frame, clock, until, idleWaitMs, found);
      }
    }
  }
  // The count that came last is seen, whatever it is, before the lines of the end.
  receiver.ShowFinalProgress();

  ReceptionResult result;
  result.bytes = receiver.Total();
  result.timedOut = timedOut;
  result.userBreak = LastKey(frame) == kEscape;
  result.full = receiver.Full();
  result.lineLost = lineLost;
  if (result.full) {
    ShowLine(frame, kFullLine);
  } else if (lineLost) {
    ShowLine(frame, kLineLostLine);
    if (result.userBreak) ShowLine(frame, kUserBreakLine);
  } else {
    if (!timedOut) ShowLine(frame, kEndOfTransferLine);
    if (timedOut && result.bytes == 0) ShowLine(frame, kTimeoutLine);
    if (result.userBreak) ShowLine(frame, kUserBreakLine);
  }
  clock.Sleep(kEndPauseMs);
  return result;
}

}  // namespace

std::string ProgressLine(int32_t language, uint32_t bytes) {
  const std::string suffix = uGlobal::Text(language, kProgressSuffix);
  return suffix.empty() ? std::string() : std::to_string(bytes) + suffix;
}

std::string PortNotOpenedLine(int32_t language, const PortOpenFailure& failure) {
  const std::string pattern = uGlobal::Text(language, kPortNotOpened);
  if (pattern.empty()) return {};
  const Texts* reason = nullptr;
  switch (failure.fault) {
    case PortFault::kNotPresent: reason = &kNotPresent; break;
    case PortFault::kInUse: reason = &kInUse; break;
    case PortFault::kReadHere: reason = &kReadHere; break;
    case PortFault::kNotSerial: reason = &kNotSerial; break;
    case PortFault::kAccessDenied: reason = &kAccessDenied; break;
    case PortFault::kOther: break;
  }
  if (failure.fault == PortFault::kAccessDenied && !failure.group.empty()) {
    const std::string why =
        uGlobal::Filled(uGlobal::Text(language, kAccessDeniedGroup), {failure.group, failure.group});
    return uGlobal::Filled(pattern, {failure.port, why});
  }
  const std::string why = reason ? uGlobal::Text(language, *reason)
                                 : uGlobal::Filled(uGlobal::Text(language, kSystemError), {std::to_string(failure.osError)});
  return uGlobal::Filled(pattern, {failure.port, why});
}

ReceptionResult ReceiveDump(const JobContext& link, int32_t port, int32_t baud, const std::string& dumpFile,
                            std::string* portOpened) {
  ReceptionResult result;
  // The port is this reception's own, closed when it ends, whatever ends it. A port that cannot
  // be opened is told at once; the dump of an earlier run stays as it is.
  const std::unique_ptr<SerialPort> serial = OpenLoggerPort(link.openPort, port, baud, &result.portFailure);
  if (!serial) {
    result.portOpened = false;
    const std::string line = PortNotOpenedLine(Language(link.frame), result.portFailure);
    if (!line.empty()) link.frame->SetStatusLine(line);
    return result;
  }
  std::unique_ptr<uGlobal::OutputFile> dump;
  try {
    const std::string opened = result.portFailure.port;
    if (portOpened) *portOpened = opened;
    dump = std::make_unique<uGlobal::OutputFile>(dumpFile, kWriteBufferSize);
    result = ReceiveInto(*dump, *serial, link.frame, link.ClockInUse(), baud);
    result.port = opened;
  } catch (...) {
    // The error that ended the reception is the one that goes on; the file is closed as
    // well as it can be and the port is closed in any case.
    if (dump) {
      try {
        dump->Close();
      } catch (...) {
      }
    }
    serial->Close();
    throw;
  }
  try {
    dump->Close();
  } catch (...) {
    serial->Close();
    throw;
  }
  serial->Close();
  return result;
}

}  // namespace uZRControl
