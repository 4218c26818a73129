// The console main frame: status lines, the live progress line of a reception.
#include "console_frame.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "clock.h"
#include "uZRControl.h"

namespace zuzazo {

namespace {
constexpr uint32_t kRedrawMs = 200;
}  // namespace

void ConsoleFrame::SetStatusLine(const std::string& text) {
  ClearProgress();
  out_ << text << '\n' << std::flush;
}

void ConsoleFrame::SetProgress(uint32_t bytes, uint32_t announced) {
  const std::string line = uZRControl::ProgressLine(Language, bytes);
  if (!line.empty()) SetStatusLine(line);
  total_ = bytes;
  announced_ = announced;
  lastDataTick_ = uZRControl::ActiveClock().TickCount();
  anyData_ = true;
}

void ConsoleFrame::ProcessPendingMessages() {
  ReadKeys(0);
  if (live_) DrawProgress();
}

void ConsoleFrame::WaitForMessages(uint32_t timeoutMs) { ReadKeys(timeoutMs); }

void ConsoleFrame::WaitForMessagesOrPort(uint32_t timeoutMs, intptr_t portWait) { ReadKeys(timeoutMs, portWait); }

void ConsoleFrame::ShowLiveProgress(bool onTerminal) {
  live_ = onTerminal;
  startTick_ = lastDataTick_ = uZRControl::ActiveClock().TickCount();
  anyData_ = false;
  total_ = announced_ = 0;
}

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
  const uint32_t now = uZRControl::ActiveClock().TickCount();
  if (progressShown_ && now - lastDraw_ < kRedrawMs) return;
  lastDraw_ = now;
  const std::string text = ProgressText(total_, lastDataTick_ - startTick_, now - lastDataTick_, anyData_, announced_);
  out_ << "\r\x1b[K" << text << std::flush;
  progressShown_ = true;
}

void ConsoleFrame::ClearProgress() {
  if (!progressShown_) return;
  out_ << "\r\x1b[K";
  progressShown_ = false;
}

}  // namespace zuzazo
