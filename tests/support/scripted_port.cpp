// The scripted logger of the reception tests.
#include "scripted_port.h"

#include <algorithm>

#include "fake_frame.h"
#include "main_frame.h"

namespace zrtest {

namespace {

// Forwards the port calls to the script and keeps only its own open flag, so the PortScript must
// outlive it. After Close, BytesWaiting and Read report 0 whatever the script still holds.
class ScriptedPort final : public uZRControl::SerialPort {
 public:
  explicit ScriptedPort(PortScript& script) : script_(script) {}
  ~ScriptedPort() override { Close(); }
  void Configure(uint32_t baud) override {
    // Throws away what has arrived by now; arrivals due later stay pending and can still be read.
    script_.configured = true;
    script_.configuredBaud = baud;
    script_.Purge();
  }
  uint32_t BytesWaiting() override { return open_ ? script_.Waiting() : 0; }
  uint32_t Read(uint8_t* buffer, uint32_t size) override { return open_ ? script_.Take(buffer, size) : 0; }
  bool WaitReadable(uint32_t timeoutMs) override { return script_.Wait(timeoutMs); }
  uint32_t Write(const uint8_t*, uint32_t) override { return 0; }
  void Drain() override {}
  // Bytes queued before the hang-up count first: the line is lost only once they have been taken.
  bool LineLost() override { return script_.HungUp() && script_.Waiting() == 0; }
  void Close() override {
    if (open_) script_.closed = true;
    open_ = false;
  }
  intptr_t NativeHandle() const override { return 1; }

 private:
  PortScript& script_;
  bool open_ = true;
};

}  // namespace

PortScript::PortScript(FakeClock& clock, std::vector<Arrival> arrivals)
    : clock_(clock), pending_(arrivals.begin(), arrivals.end()) {
  // Deliver and Wait look only at the front, so the earliest arrival must stand there; the stable
  // sort keeps arrivals of the same moment in the order given.
  std::stable_sort(pending_.begin(), pending_.end(), [](const Arrival& a, const Arrival& b) { return a.atMs < b.atMs; });
}

std::unique_ptr<uZRControl::SerialPort> PortScript::Open() {
  ++opens;
  return std::make_unique<ScriptedPort>(*this);
}

uZRControl::PortOpener PortScript::Opener() {
  return [this](int32_t portNr, uZRControl::PortOpenFailure& failure) -> std::unique_ptr<uZRControl::SerialPort> {
    openedPortNr = portNr;
    // Named as the program's own opener names a port by number.
    failure.port = "COM" + std::to_string(portNr);
    if (failOpen) {
      failure = openFailure;
      return nullptr;
    }
    return Open();
  };
}

void PortScript::InstallOpener() { uZRControl::SetPortOpener(Opener()); }

bool PortScript::HungUp() { return clock_.Elapsed() >= hangUpAtMs; }

void PortScript::Deliver() {
  // An arrival at the hang-up moment itself is not delivered: with hangUpAtMs 500, bytes due at
  // 499 reach the queue and those due at 500 stay in pending_.
  while (!pending_.empty() && pending_.front().atMs <= clock_.Elapsed() && pending_.front().atMs < hangUpAtMs) {
    queue_.insert(queue_.end(), pending_.front().bytes.begin(), pending_.front().bytes.end());
    pending_.pop_front();
  }
}

uint32_t PortScript::Waiting() {
  Deliver();
  return static_cast<uint32_t>(queue_.size());
}

uint32_t PortScript::Take(uint8_t* buffer, uint32_t size) {
  Deliver();
  if (failReads) {
    readSizes.push_back(0);
    return 0;
  }
  const uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(queue_.size()));
  std::copy_n(queue_.begin(), n, buffer);
  queue_.erase(queue_.begin(), queue_.begin() + n);
  readSizes.push_back(n);
  return n;
}

bool PortScript::Wait(uint32_t timeoutMs) {
  if (Waiting() > 0) return true;
  uint64_t until = clock_.Elapsed() + timeoutMs;
  if (!pending_.empty()) until = std::min(until, pending_.front().atMs);
  // A hung-up line is "ready" at once, as a real one is.
  if (clock_.Elapsed() < hangUpAtMs) until = std::min(until, hangUpAtMs);
  // Must come before the clock is moved: after a hang-up the front arrival may lie in the past,
  // and until - Elapsed() would wrap around to a huge step.
  if (HungUp()) return Waiting() > 0;
  // The Windows port's wait ends for a message of the window's thread too.
  if (const auto* frame = dynamic_cast<const FakeFrame*>(uGlobal::MainFrm)) {
    // An action already overdue counts as due now, so the step becomes 0 instead of a wrapped
    // negative.
    until = std::min(until, std::max(frame->NextActionAt(), clock_.Elapsed()));
  }
  clock_.Advance(until - clock_.Elapsed());
  return Waiting() > 0;
}

void PortScript::Purge() {
  Deliver();
  purged += static_cast<uint32_t>(queue_.size());
  queue_.clear();
}

}  // namespace zrtest
