// The console main frame: status lines, the live progress line of a reception.
#include "console_frame.h"

#include <algorithm>

#include "cli_texts.h"
#include "clock.h"
#include "uZRControl.h"

namespace zuzazo {

namespace {

constexpr uint32_t kRedrawMs = 200;

// The text in language; English for a language without texts, as zuzazo speaks it.
std::string In(int32_t language, const uGlobal::Texts& texts) {
  return uGlobal::Text(uGlobal::LanguageOr(language, 2), texts);
}

}  // namespace

void ConsoleFrame::SetStatusLine(const std::string& text) {
  if (quiet_) return;
  // The cursor still stands at the end of the live line, so that line must end before the text
  // goes out. The next turn then draws a new one below at once.
  ClearProgress();
  out_ << text << '\n' << std::flush;
}

void ConsoleFrame::SetProgress(uint32_t bytes, uint32_t announced) {
  total_ = bytes;
  announced_ = announced;
  // Every call counts as data arriving now, even with an unchanged byte count.
  lastDataTick_ = clock_.TickCount();
  anyData_ = true;
}

void ConsoleFrame::ProcessPendingMessages() {
  ReadKeys(0);
  if (live_ && !quiet_) DrawProgress();
}

void ConsoleFrame::WaitForMessages(uint32_t timeoutMs) { ReadKeys(timeoutMs); }

void ConsoleFrame::WaitForMessagesOrPort(uint32_t timeoutMs, intptr_t portWait) { ReadKeys(timeoutMs, portWait); }

void ConsoleFrame::ShowLiveProgress(bool onTerminal) {
  live_ = onTerminal;
  // Both ticks start equal, so until data comes the time since the last byte is the time since the
  // start.
  startTick_ = lastDataTick_ = clock_.TickCount();
  anyData_ = false;
  total_ = announced_ = 0;
}

std::string ConsoleFrame::ProgressText(int32_t language, uint32_t total, uint32_t receivingMs,
                                       uint32_t sinceLastByteMs, bool anyData, uint32_t announced) {
  std::string text = uGlobal::Filled(In(language, cli_words::kLiveBytes), {std::to_string(total)});
  if (anyData) {
    // 64 bits, since total * 1000 overflows 32 bits from 4294968 bytes on. 4800 bytes in 5000 ms
    // give 960.
    const uint64_t perSecond = receivingMs > 0 ? uint64_t{total} * 1000u / receivingMs : 0;
    text += uGlobal::Filled(In(language, cli_words::kRate),
                            {std::to_string(perSecond), SecondsText(language, sinceLastByteMs)});
  } else {
    text += uGlobal::Filled(In(language, cli_words::kWaiting), {std::to_string(sinceLastByteMs / 1000u)});
  }
  if (announced > 0) {
    // More bytes than announced can come in; the cap keeps the figure to three digits.
    const uint64_t percent = std::min<uint64_t>(uint64_t{total} * 100u / announced, 999);
    text += uGlobal::Filled(In(language, cli_words::kShare), {std::to_string(percent), std::to_string(announced)});
  }
  return text;
}

std::string ConsoleFrame::SecondsText(int32_t language, uint32_t ms) {
  // German and French write a decimal comma.
  const char point = language == 1 || language == 3 ? ',' : '.';
  // 1999 ms give 1 and 999 / 100 = 9, so "1.9".
  return std::to_string(ms / 1000u) + point + std::to_string(ms % 1000u / 100u);
}

void ConsoleFrame::DrawProgress(bool now) {
  const uint32_t tick = clock_.TickCount();
  // The unsigned difference stays right when the tick count wraps past zero.
  if (!now && progressShown_ && tick - lastDraw_ < kRedrawMs) return;
  lastDraw_ = tick;
  // The receiving time ends at the last data, so the rate holds still during a silence instead of
  // sinking.
  const std::string text =
      ProgressText(Language, total_, lastDataTick_ - startTick_, tick - lastDataTick_, anyData_, announced_);
  // Back to the first column and erase to the end, so a shorter text leaves no remains.
  out_ << "\r\x1b[K" << text << std::flush;
  progressShown_ = true;
}

void ConsoleFrame::ClearProgress() {
  if (!progressShown_) return;
  if (anyData_) {
    // The last figures stay: a whole dump ends at 100 % of the size its header announced.
    DrawProgress(true);
    out_ << '\n';
  } else {
    out_ << "\r\x1b[K";
  }
  // Must come last: DrawProgress sets the flag again.
  progressShown_ = false;
}

}  // namespace zuzazo
