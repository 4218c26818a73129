// The console main frame: status lines, the live progress line of a reception.
#include "console_frame.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "clock.h"
#include "serial_port.h"

namespace zuzazo {

namespace {
constexpr uint32_t kRedrawMs = 200;
constexpr std::size_t kHeaderSize = 1024;
}  // namespace

void ConsoleFrame::SetStatusLine(const std::string& text) {
  ClearProgress();
  out_ << text << '\n' << std::flush;
}

void ConsoleFrame::ProcessPendingMessages() {
  ReadKeys(0);
  if (live_) DrawProgress();
}

void ConsoleFrame::WaitForMessages(uint32_t timeoutMs) { ReadKeys(timeoutMs); }

void ConsoleFrame::ShowLiveProgress(bool onTerminal) { live_ = onTerminal; }

std::string ConsoleFrame::ProgressText(uint32_t total, uint32_t receivingMs, uint32_t sinceLastByteMs, bool anyData,
                                       uint32_t announced) {
  std::ostringstream text;
  text << total << " bytes";
  if (anyData) {
    const uint64_t perSecond = receivingMs > 0 ? uint64_t{total} * 1000u / receivingMs : 0;
    text << ", " << perSecond << " B/s";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", sinceLastByteMs / 1000.0);
    text << ", last byte " << seconds << " s ago";
  } else {
    text << ", waiting for the logger " << sinceLastByteMs / 1000u << " s";
  }
  if (announced > 0) {
    const uint64_t percent = std::min<uint64_t>(uint64_t{total} * 100u / announced, 999);
    text << ", " << percent << " % of " << announced;
  }
  return text.str();
}

void ConsoleFrame::DrawProgress() {
  const uZRControl::ReceptionProgress& r = uZRControl::CurrentReception;
  if (!r.active) {
    announced_ = 0;
    return;
  }
  const uint32_t now = uZRControl::ActiveClock().TickCount();
  if (progressShown_ && now - lastDraw_ < kRedrawMs) return;
  lastDraw_ = now;
  // The dump file is written through a small buffer: the header is surely on disk once a
  // buffer's worth more has come.
  if (announced_ == 0 && r.total >= kHeaderSize + 128) announced_ = AnnouncedDumpSize(uGlobal::DumpFilePath());
  const std::string text = ProgressText(r.total, r.lastDataTick - r.startTick,
                                        now - (r.anyData ? r.lastDataTick : r.startTick), r.anyData, announced_);
  out_ << "\r\x1b[K" << text << std::flush;
  progressShown_ = true;
}

void ConsoleFrame::ClearProgress() {
  if (!progressShown_) return;
  out_ << "\r\x1b[K";
  progressShown_ = false;
}

uint32_t AnnouncedDumpSize(const std::string& dumpPath) {
  try {
    uGlobal::InputFile dump(dumpPath);
    uint8_t header[kHeaderSize];
    if (dump.Read(header, sizeof header) < sizeof header) return 0;
    uint32_t largest = 0;
    for (std::size_t at = 1; at + 2 < 901; at += 3) {
      const uint32_t entry = uint32_t{header[at]} << 16 | uint32_t{header[at + 1]} << 8 | header[at + 2];
      largest = std::max(largest, entry);
    }
    return largest;
  } catch (const uGlobal::Error&) {
    return 0;
  }
}

}  // namespace zuzazo
