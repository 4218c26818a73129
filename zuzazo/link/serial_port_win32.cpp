// The Windows serial port: a COM port opened exclusively as \\.\COMn, with the link's DCB,
// time limits, queue sizes and purge; ClearCommError for the bytes waiting.
#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "comm_state_win32.h"
#include "serial_port.h"
#include "serial_port_win32.h"
#include "text.h"
#include "win32_text.h"

namespace uZRControl {

void SetLinkFields(DCB& dcb, uint32_t baud) {
  dcb.BaudRate = baud;
  uGlobal::SetRawEightNoneOne(dcb);
}

COMMTIMEOUTS LinkTimeouts() {
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = 500;
  timeouts.ReadTotalTimeoutMultiplier = 500;
  timeouts.ReadTotalTimeoutConstant = 1000;
  timeouts.WriteTotalTimeoutMultiplier = 100;
  timeouts.WriteTotalTimeoutConstant = 100;
  return timeouts;
}

namespace {

class Win32SerialPort final : public SerialPort {
 public:
  // claim: the port's guard (PortClaim), held as long as the port is open.
  Win32SerialPort(HANDLE h, HANDLE claim) : h_(h), claim_(claim) {}
  ~Win32SerialPort() override { Close(); }

  // No result below is tested: a setting the driver refuses leaves the one it had, and
  // the reception goes on with the port as it is.
  void Configure(uint32_t baud) override {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    GetCommState(h_, &dcb);
    SetLinkFields(dcb, baud);
    COMMTIMEOUTS timeouts = LinkTimeouts();
    SetCommTimeouts(h_, &timeouts);
    SetCommState(h_, &dcb);
    SetupComm(h_, kInputQueueSize, kOutputQueueSize);
    PurgeComm(h_, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
  }

  uint32_t BytesWaiting() override {
    if (h_ == INVALID_HANDLE_VALUE) return 0;
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(h_, &errors, &status)) return 0;
    return status.cbInQue;
  }

  uint32_t Read(uint8_t* buffer, uint32_t size) override {
    if (h_ == INVALID_HANDLE_VALUE || size == 0) return 0;
    DWORD got = 0;
    if (!ReadFile(h_, buffer, size, &got, nullptr)) return 0;
    return got;
  }

  // A port opened for synchronous I/O offers nothing to wait on with a time limit
  // (WaitCommEvent would block for good), so the wait looks at the queue and sleeps out the
  // time, waking early for a new message of the thread so that a window stays responsive.
  // Asking the driver every millisecond instead costs several per cent of a core under
  // wine; the input queue holds far more than the reception's longest wait at any line speed.
  bool WaitReadable(uint32_t timeoutMs) override {
    if (BytesWaiting() > 0) return true;
    MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, 0);
    return BytesWaiting() > 0;
  }

  uint32_t Write(const uint8_t* data, uint32_t size) override {
    uint32_t done = 0;
    while (h_ != INVALID_HANDLE_VALUE && done < size) {
      DWORD n = 0;
      if (!WriteFile(h_, data + done, size - done, &n, nullptr)) break;
      // The write limit of the link is short; a port that takes nothing within it is waited for.
      if (n == 0) Sleep(1);
      done += n;
    }
    return done;
  }

  void Drain() override {
    if (h_ != INVALID_HANDLE_VALUE) FlushFileBuffers(h_);
  }

  void Close() override {
    if (h_ == INVALID_HANDLE_VALUE) return;
    CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
    if (claim_) CloseHandle(claim_);
    claim_ = nullptr;
  }

  intptr_t NativeHandle() const override { return reinterpret_cast<intptr_t>(h_); }

 private:
  HANDLE h_;
  HANDLE claim_ = nullptr;
};

}  // namespace

// Without the \\.\ prefix only COM1 to COM9 are found: higher numbers, common for USB
// adapters, exist only in the device namespace.
std::string PortDeviceName(int32_t portNr) { return "\\\\.\\COM" + std::to_string(portNr); }

std::string PortNumberName(int32_t portNr) { return "COM" + std::to_string(portNr); }

// A COM port's rights are no group's.
std::string DeviceGroup(const std::string&) { return {}; }

namespace {

PortFault FaultOf(DWORD error, const std::wstring& path) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_DEV_NOT_EXIST:
      return PortFault::kNotPresent;
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
      return PortFault::kInUse;
    case ERROR_ACCESS_DENIED: {
      // A COM port that another program holds answers "access denied"; so does a folder.
      const DWORD attributes = GetFileAttributesW(path.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return PortFault::kNotSerial;
      return PortFault::kInUse;
    }
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_HANDLE:
      return PortFault::kNotSerial;
    default:
      return PortFault::kOther;
  }
}

// The program's own guard on a port it reads: a named object per port, in the session's
// namespace, that every window and every zuzazo run of the session makes while it holds the
// port. Windows refuses a second open of a COM port by itself; wine lets a second opener in,
// and two readers then split the logger's bytes between them. nullptr with *error set when
// another holder has it, or it cannot be made.
HANDLE PortClaim(const std::wstring& path, DWORD* error) {
  // Named by the device, the same for "COM5", "com5" and "\\.\COM5"; a backslash is no
  // part of an object's name.
  std::wstring name = L"Local\\VazorevuvizOV.Port.";
  for (const wchar_t c : path) name += c == L'\\' ? L'/' : static_cast<wchar_t>(std::towupper(c));
  HANDLE claim = CreateMutexW(nullptr, FALSE, name.c_str());
  if (!claim) {
    *error = GetLastError();
    return nullptr;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(claim);
    *error = ERROR_ALREADY_EXISTS;
    return nullptr;
  }
  return claim;
}

}  // namespace

std::unique_ptr<SerialPort> OpenSerialDevice(const std::string& device, int* osError, PortFault* fault) {
  const auto name = ParsePortName(device);
  const std::wstring path = uGlobal::Widen(name && name->number > 0 ? PortDeviceName(name->number) : device);
  auto failed = [&](DWORD error) -> std::unique_ptr<SerialPort> {
    if (osError) *osError = static_cast<int>(error);
    if (fault) *fault = FaultOf(error, path);
    return nullptr;
  };
  // Share mode 0: no other program may open the port while the link holds it.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failed(GetLastError());
  // A file or another device opens like a port, but has no line settings to report.
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(h, &dcb)) {
    DWORD error = GetLastError();
    CloseHandle(h);
    // Whatever the driver answered, the handle is no serial port.
    if (FaultOf(error, path) != PortFault::kNotSerial) error = ERROR_NOT_SUPPORTED;
    return failed(error);
  }
  // Only a serial port that opened is claimed: the system's own refusal, where it gives one,
  // is the answer that counts.
  DWORD claimError = ERROR_SUCCESS;
  HANDLE claim = PortClaim(path, &claimError);
  if (!claim) {
    CloseHandle(h);
    if (osError) *osError = static_cast<int>(claimError);
    if (fault) *fault = claimError == ERROR_ALREADY_EXISTS ? PortFault::kReadHere : FaultOf(claimError, path);
    return nullptr;
  }
  return std::make_unique<Win32SerialPort>(h, claim);
}

std::vector<PortInfo> ListSerialPorts() {
  std::vector<PortInfo> ports;
  // Every COM port that the system names, with the device behind it. The full list of names
  // can miss ports (wine lists only those it found at start-up), so each number is asked too.
  std::wstring names(65536, L'\0');
  const DWORD length = QueryDosDeviceW(nullptr, names.data(), static_cast<DWORD>(names.size()));
  std::vector<int> numbers;
  for (std::size_t at = 0; at < length && names[at] != L'\0';) {
    const std::wstring name(names.c_str() + at);
    at += name.size() + 1;
    const std::string text = uGlobal::Narrow(name);
    // Only the COMn names: the others are drives and devices of every kind.
    if (text.size() < 4 || uGlobal::UpperAsciiLetters(text.substr(0, 3)) != "COM") continue;
    if (const auto port = ParsePortName(text); port && port->number > 0) numbers.push_back(port->number);
  }
  for (int n = 1; n <= 256; ++n) numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  for (const int n : numbers) {
    const std::wstring name = L"COM" + std::to_wstring(n);
    wchar_t target[1024] = {};
    if (QueryDosDeviceW(name.c_str(), target, 1024) > 0) {
      ports.push_back({uGlobal::Narrow(name), uGlobal::Narrow(target)});
      continue;
    }
    // Not named, but perhaps there all the same: asked without read or write access, which
    // takes nothing from a program that holds the port.
    HANDLE h = CreateFileW((L"\\\\.\\" + name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    const DWORD error = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (error == ERROR_SUCCESS) {
      ports.push_back({uGlobal::Narrow(name), ""});
    } else if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
      ports.push_back({uGlobal::Narrow(name), "in use"});
    }
  }
  return ports;
}

}  // namespace uZRControl
