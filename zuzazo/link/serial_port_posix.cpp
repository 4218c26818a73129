// The POSIX serial port: a tty in raw 8N1, CLOCAL and CREAD, no flow control, DTR and RTS
// cleared, held exclusively, flushed on configuration; FIONREAD for the bytes waiting.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "files.h"
#include "serial_port.h"
#include "serial_speed_posix.h"

namespace uZRControl {

namespace {

speed_t SpeedFor(uint32_t baud, bool* known) {
  *known = true;
  switch (baud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
#ifdef B14400
    case 14400: return B14400;
#endif
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
#ifdef B460800
    case 460800: return B460800;
#endif
#ifdef B921600
    case 921600: return B921600;
#endif
    default: *known = false; return B0;
  }
}

class PosixSerialPort final : public SerialPort {
 public:
  explicit PosixSerialPort(int fd) : fd_(fd) {}
  ~PosixSerialPort() override { Close(); }

  void Configure(uint32_t baud) override {
    if (fd_ < 0) return;
    termios tio{};
    if (tcgetattr(fd_, &tio) == 0) {
      cfmakeraw(&tio);
      tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
      tio.c_cflag |= CS8 | CLOCAL | CREAD;
      tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNBRK | BRKINT | PARMRK);
      // Reads never block: the link asks only for what FIONREAD has reported.
      tio.c_cc[VMIN] = 0;
      tio.c_cc[VTIME] = 0;
      bool known = false;
      const speed_t speed = SpeedFor(baud, &known);
      // A speed the driver does not offer keeps the port's present speed, as a refused
      // setting does on Windows.
      if (known) {
        cfsetispeed(&tio, speed);
        cfsetospeed(&tio, speed);
      }
      tcsetattr(fd_, TCSANOW, &tio);
      // 14400, one of the logger's speeds, has no termios constant on Linux: it is set by
      // number. Other speeds without a constant keep the present one, as said above.
      if (!known && baud == 14400) SetSpeedByNumber(fd_, baud);
    }
    // Not every tty has modem lines (a pty has none); their absence is no error here.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd_, TIOCMBIC, &lines);
    tcflush(fd_, TCIOFLUSH);
  }

  uint32_t BytesWaiting() override {
    if (fd_ < 0) return 0;
    int n = 0;
    if (ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<uint32_t>(n);
  }

  uint32_t Read(uint8_t* buffer, uint32_t size) override {
    if (fd_ < 0 || size == 0) return 0;
    const std::size_t want = std::min<std::size_t>(size, SSIZE_MAX);
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, want);
      if (n >= 0) return static_cast<uint32_t>(n);
      if (errno != EINTR) return 0;
    }
  }

  bool WaitReadable(uint32_t timeoutMs) override {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    const int timeout = static_cast<int>(std::min<uint32_t>(timeoutMs, INT_MAX));
    // EINTR (Ctrl-C) simply ends the wait early; the caller looks at its key state next.
    if (poll(&p, 1, timeout) <= 0) return false;
    if (BytesWaiting() > 0) return true;
    // A hung-up line (an adapter pulled out, the other end of a pty gone) stays "ready" for
    // good; sleeping out the wait keeps the caller from spinning until its time limit.
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) poll(nullptr, 0, timeout);
    return false;
  }

  uint32_t Write(const uint8_t* data, uint32_t size) override {
    uint32_t done = 0;
    while (fd_ >= 0 && done < size) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n > 0) {
        done += static_cast<uint32_t>(n);
      } else if (n < 0 && errno == EAGAIN) {
        pollfd p{fd_, POLLOUT, 0};
        poll(&p, 1, 100);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
    return done;
  }

  void Drain() override {
    if (fd_ >= 0) tcdrain(fd_);
  }

  void Close() override {
    if (fd_ < 0) return;
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
  }

  intptr_t NativeHandle() const override { return fd_; }
  intptr_t WaitHandle() override { return fd_; }

  bool LineLost() override {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    // A device that has gone fails FIONREAD as well: hang-up and nothing left to read.
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && BytesWaiting() == 0;
  }

 private:
  int fd_;
};

}  // namespace

std::string PortDeviceName(int32_t portNr) { return "/dev/ttyS" + std::to_string(static_cast<int64_t>(portNr) - 1); }

std::string PortNumberName(int32_t portNr) { return PortDeviceName(portNr); }

std::string DeviceGroup(const std::string& device) {
  struct stat st {};
  if (::stat(device.c_str(), &st) != 0) return {};
  std::vector<char> buffer(16384);
  struct group entry {};
  struct group* found = nullptr;
  if (getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    return std::to_string(st.st_gid);
  }
  return found->gr_name;
}

namespace {

PortFault FaultOf(int osError) {
  switch (osError) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR:
      return PortFault::kNotPresent;
    case EBUSY:
    case EWOULDBLOCK:
      return PortFault::kInUse;
    case ENOTTY:
    case EISDIR:
      return PortFault::kNotSerial;
    case EACCES:
    case EPERM:
    case EROFS:
      return PortFault::kAccessDenied;
    default:
      return PortFault::kOther;
  }
}

// Leaves the OS error of the failing call and its meaning for the caller; nullptr to return.
std::unique_ptr<SerialPort> Failed(int error, int* osError, PortFault* fault) {
  if (osError) *osError = error;
  if (fault) *fault = FaultOf(error);
  return nullptr;
}

}  // namespace

std::unique_ptr<SerialPort> OpenSerialDevice(const std::string& device, int* osError, PortFault* fault) {
  // O_NONBLOCK: the open must not wait for a carrier, and reads return at once.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failed(errno, osError, fault);
  // A file, a pipe or /dev/null opens like a port but is none.
  if (!isatty(fd)) {
    ::close(fd);
    return Failed(ENOTTY, osError, fault);
  }
  // TIOCEXCL keeps other programs from opening the tty, but not root; the advisory lock
  // also keeps out every program that takes it, as other serial tools do.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    return Failed(error, osError, fault);
  }
  if (ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL) {
    const int error = errno;
    ::close(fd);
    return Failed(error, osError, fault);
  }
  return std::make_unique<PosixSerialPort>(fd);
}

namespace {

std::string ReadLink(const std::string& path) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string ReadFirstLine(const std::string& path) {
  std::string line;
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    char buffer[64] = {};
    if (std::fgets(buffer, sizeof buffer, f)) line = buffer;
    std::fclose(f);
  }
  return line;
}

std::vector<std::string> DirectoryEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<PortInfo> ListSerialPorts() {
  std::vector<PortInfo> ports;
  // Linux: every tty that sits on a device. The legacy 8250 ports exist whether or not a UART
  // answers; only those for which the serial core found a UART type are listed.
  for (const std::string& name : DirectoryEntries("/sys/class/tty")) {
    const std::string sys = "/sys/class/tty/" + name;
    std::string driver = uGlobal::FileNamePart(ReadLink(sys + "/device/driver"));
    if (driver.empty()) continue;
    // Newer kernels put the serial core's "port" device between the tty and the UART's
    // driver; two levels up is the driver that the user knows (serial8250, a USB driver).
    if (driver == "port") driver = uGlobal::FileNamePart(ReadLink(sys + "/device/../../driver"));
    const std::string type = ReadFirstLine(sys + "/type");
    if (!type.empty() && std::atoi(type.c_str()) == 0) continue;
    ports.push_back({"/dev/" + name, driver});
  }
  // The stable names of USB adapters: /dev/serial/by-id/usb-Maker_Adapter_SERIAL-if00-port0.
  const std::string byId = "/dev/serial/by-id";
  for (const std::string& alias : DirectoryEntries(byId)) {
    const std::string target = uGlobal::FileNamePart(ReadLink(byId + "/" + alias));
    for (PortInfo& port : ports) {
      if (uGlobal::FileNamePart(port.device) == target) port.description = byId + "/" + alias;
    }
  }
  // macOS: the call-out devices.
  for (const std::string& name : DirectoryEntries("/dev")) {
    if (name.rfind("cu.", 0) == 0) ports.push_back({"/dev/" + name, ""});
  }
  return ports;
}

}  // namespace uZRControl
