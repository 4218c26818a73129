// Tests of the POSIX serial port on a real pseudo-terminal pair.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "cli_run.h"
#include "port_reading.h"
#include "sandbox.h"
#include "serial_link.h"
#include "serial_port.h"
#include "serial_speed_posix.h"

namespace {

using uZRControl::OpenSerialDevice;
using uZRControl::SerialPort;
using Bytes = std::vector<uint8_t>;

// A pty pair: the test writes as the logger on the master; the port under test opens the
// slave by its name. The test keeps its own slave descriptor so the pair stays up.
class PtyPair : public zrtest::CliSandbox {
 protected:
  void SetUp() override {
    char name[256] = {};
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0) << errno;
    device_ = name;
  }
  void TearDown() override {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  void SendAsLogger(const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
      ASSERT_GT(n, 0) << errno;
      done += static_cast<std::size_t>(n);
    }
  }

  // Bytes that the tty holds for its readers, seen through the test's own descriptor.
  int WaitingOnSlave() const {
    int n = -1;
    ioctl(slave_, FIONREAD, &n);
    return n;
  }

  int master_ = -1;
  int slave_ = -1;
  std::string device_;
};

TEST_F(PtyPair, EveryByteValueArrivesUnchanged) {
  auto port = OpenSerialDevice(device_);
  ASSERT_NE(port, nullptr);
  port->Configure(115200);
  // Every value, then the ones a text mode would eat or change, several times over.
  Bytes dump(256);
  std::iota(dump.begin(), dump.end(), 0);
  for (int i = 0; i < 16; ++i) dump.insert(dump.end(), {0x00, 0x0D, 0x0A, 0x1A, 0x11, 0x13, 0x03, 0x7F, 0xFF});
  for (int i = 0; i < 8; ++i) dump.insert(dump.end(), dump.begin(), dump.begin() + 256);
  SendAsLogger(dump);
  EXPECT_EQ(zrtest::ReceiveAll(*port, dump.size(), 200), dump);
}

TEST_F(PtyPair, BytesSentBeforeTheOpenArePurged) {
  // Raw first, so that the early bytes wait as they are instead of as a half line.
  termios tio{};
  ASSERT_EQ(tcgetattr(slave_, &tio), 0);
  cfmakeraw(&tio);
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &tio), 0);
  SendAsLogger({'o', 'l', 'd', 0x00, 0x0D});
  // The pty hands bytes over asynchronously; wait until they are really in the tty's queue.
  for (int i = 0; i < 500 && WaitingOnSlave() < 5; ++i) poll(nullptr, 0, 2);
  ASSERT_EQ(WaitingOnSlave(), 5);

  auto port = OpenSerialDevice(device_);
  ASSERT_NE(port, nullptr);
  port->Configure(9600);
  EXPECT_EQ(port->BytesWaiting(), 0u);

  SendAsLogger({'n', 'e', 'w'});
  EXPECT_EQ(zrtest::ReceiveAll(*port, 3, 200), (Bytes{'n', 'e', 'w'}));
}

TEST_F(PtyPair, ConfiguresRaw8N1WithoutFlowControl) {
  auto port = OpenSerialDevice(device_);
  ASSERT_NE(port, nullptr);
  port->Configure(115200);
  termios tio{};
  ASSERT_EQ(tcgetattr(slave_, &tio), 0);
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  const struct {
    const char* name;
    tcflag_t flags;
    tcflag_t mask;
    tcflag_t expected;
  } fields[] = {
      {"no parity", tio.c_cflag, PARENB, 0},
      {"one stop bit", tio.c_cflag, CSTOPB, 0},
      {"no hardware flow control", tio.c_cflag, CRTSCTS, 0},
      {"modem lines ignored", tio.c_cflag, CLOCAL, CLOCAL},
      {"receiver on", tio.c_cflag, CREAD, CREAD},
      {"no XON/XOFF", tio.c_iflag, IXON | IXOFF | IXANY, 0},
      {"no CR/LF translation", tio.c_iflag, ICRNL | INLCR | IGNCR, 0},
      {"no line editing or echo", tio.c_lflag, ICANON | ECHO | ISIG | IEXTEN, 0},
      {"no output processing", tio.c_oflag, OPOST, 0},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.flags & f.mask, f.expected);
  }
  EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B115200));
  EXPECT_EQ(tio.c_cc[VMIN], 0);
  EXPECT_EQ(tio.c_cc[VTIME], 0);
}

TEST_F(PtyPair, SpeedThatTheDriverDoesNotOfferKeepsThePresentOne) {
  auto port = OpenSerialDevice(device_);
  ASSERT_NE(port, nullptr);
  port->Configure(19200);
  port->Configure(12345);
  termios tio{};
  ASSERT_EQ(tcgetattr(slave_, &tio), 0);
  EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B19200));
}

TEST_F(PtyPair, EveryOneOfTheLoggersSpeedsIsSet) {
  auto port = OpenSerialDevice(device_);
  ASSERT_NE(port, nullptr);
  for (const uint32_t baud : {9600u, 14400u, 19200u, 38400u, 115200u}) {
    SCOPED_TRACE(baud);
    port->Configure(baud);
    EXPECT_EQ(uZRControl::SpeedByNumber(slave_), baud);
  }
}

TEST_F(PtyPair, HeldForExclusiveUse) {
  auto port = OpenSerialDevice(device_);
  ASSERT_NE(port, nullptr);
  int error = 0;
  EXPECT_EQ(OpenSerialDevice(device_, &error), nullptr);
  EXPECT_NE(error, 0);
  port->Close();
  EXPECT_NE(OpenSerialDevice(device_), nullptr);
}

TEST_F(PtyPair, ClosedPortFailsQuietly) {
  auto port = OpenSerialDevice(device_);
  ASSERT_NE(port, nullptr);
  port->Configure(9600);
  SendAsLogger({1, 2, 3});
  port->Close();
  uint8_t buffer[4];
  EXPECT_EQ(port->BytesWaiting(), 0u);
  EXPECT_EQ(port->Read(buffer, sizeof buffer), 0u);
  EXPECT_FALSE(port->WaitReadable(0));
}

TEST_F(PtyPair, HungUpLineMakesWaitsSleepInsteadOfReturningAtOnce) {
  auto port = OpenSerialDevice(device_);
  ASSERT_NE(port, nullptr);
  port->Configure(9600);
  close(master_);  // the logger's end goes away: the tty is hung up
  master_ = -1;
  // Counted by waits, not timed: each wait must take its whole time, so 20 waits of 5 ms
  // add up to at least 100 ms of the monotonic clock.
  timespec before{}, after{};
  clock_gettime(CLOCK_MONOTONIC, &before);
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(port->WaitReadable(5));
  clock_gettime(CLOCK_MONOTONIC, &after);
  const double ms = (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6;
  EXPECT_GE(ms, 95.0);
}

TEST(SerialDevice, WhatCannotBeOpened) {
  const struct {
    const char* name;
    const char* device;
    int error;
  } cases[] = {
      {"missing device", "/dev/zr-no-such-port", ENOENT},
      {"no terminal", "/dev/null", ENOTTY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int error = 0;
    EXPECT_EQ(OpenSerialDevice(c.device, &error), nullptr);
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(PtyPair, WhatCannotBeOpenedSaysWhy) {
  using uZRControl::PortFault;
  std::ofstream(folder_.File("plain.txt")) << "no port";
  std::filesystem::create_directory(folder_.File("folder"));
  auto holder = OpenSerialDevice(device_);
  ASSERT_NE(holder, nullptr);
  const struct {
    const char* name;
    std::string device;
    PortFault fault;
  } cases[] = {
      {"missing device", "/dev/ttyNOPE", PortFault::kNotPresent},
      {"a regular file", folder_.File("plain.txt"), PortFault::kNotSerial},
      {"a folder", folder_.File("folder"), PortFault::kNotSerial},
      {"no terminal", "/dev/null", PortFault::kNotSerial},
      {"held by another opener", device_, PortFault::kInUse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int error = 0;
    PortFault fault = PortFault::kOther;
    EXPECT_EQ(OpenSerialDevice(c.device, &error, &fault), nullptr);
    EXPECT_NE(error, 0);
    EXPECT_EQ(fault, c.fault);
  }
}

// zuzazo read on a port that cannot be opened: told at once with the reason, exit 1, no dump.
TEST_F(PtyPair, ReadTellsAPortThatCannotBeOpened) {
  std::ofstream(folder_.File("plain.txt")) << "no port";
  std::filesystem::create_directory(folder_.File("folder"));
  auto holder = OpenSerialDevice(device_);
  ASSERT_NE(holder, nullptr);
  UseFakeClock();
  const struct {
    std::string port;
    const char* lang;
    std::string line;
  } cases[] = {
      {"/dev/ttyNOPE", "en", "/dev/ttyNOPE cannot be opened: not present."},
      // A number names a device of this system: the message says which one was tried.
      {"COM250", "de", "/dev/ttyS249 lässt sich nicht öffnen: nicht vorhanden."},
      {"251", "en", "/dev/ttyS250 cannot be opened: not present."},
      {folder_.File("plain.txt"), "en", folder_.File("plain.txt") + " cannot be opened: not a serial port."},
      {folder_.File("folder"), "fr", "Impossible d'ouvrir " + folder_.File("folder") + " : pas un port série."},
      {"/dev/null", "en", "/dev/null cannot be opened: not a serial port."},
      {device_, "en", device_ + " cannot be opened: in use by another program."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    clock_.Reset(1000);
    std::ostringstream out, err;
    zuzazo::Console console{out, err};
    EXPECT_EQ(
        zuzazo::RunCommandLine({"read", "--port", c.port, "--lang", c.lang, folder_.File("M.txt")}, console, platform_),
        zuzazo::kExitError);
    // Told once, on standard error; no result on standard output.
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), c.line + "\n");
    // At once, and nothing made.
    EXPECT_EQ(clock_.Elapsed(), 0u);
    EXPECT_FALSE(std::filesystem::exists(uGlobal::DumpFilePath()));
    EXPECT_FALSE(std::filesystem::exists(folder_.File("M000.TXT")));
  }
}

// zuzazo read into a folder that cannot take the tables: told before the wait, with what to do;
// the port is not even opened, and nothing is received or archived.
TEST_F(PtyPair, ReadTellsAFolderThatCannotTakeTheTablesBeforeTheWait) {
  std::ofstream(folder_.File("plain.txt")) << "a file";
  UseFakeClock();
  const struct {
    std::string output;
    const char* lang;
    std::string message;
  } cases[] = {
      {folder_.File("missing/M.txt"), "en",
       "The folder " + folder_.File("missing/") + " does not exist: create it or choose another before the readout."},
      {folder_.File("plain.txt/M.txt"), "de",
       folder_.File("plain.txt/") + " ist kein Ordner: wählen Sie einen Ordner für die Tabellen."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    clock_.Reset(1000);
    std::ostringstream out, err;
    zuzazo::Console console{out, err};
    EXPECT_EQ(zuzazo::RunCommandLine({"read", "--port", device_, "--lang", c.lang, c.output}, console, platform_),
              zuzazo::kExitError);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "zuzazo read: " + c.message + "\n");
    EXPECT_EQ(clock_.Elapsed(), 0u);
    // The port was never held.
    EXPECT_NE(OpenSerialDevice(device_), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(archive_.Path()));
  }
}

TEST(SerialDevice, PortNumbersNameTheLegacyTtys) {
  EXPECT_EQ(uZRControl::PortDeviceName(1), "/dev/ttyS0");
  EXPECT_EQ(uZRControl::PortDeviceName(12), "/dev/ttyS11");
  // Messages name the device, not a COM port that POSIX does not have.
  EXPECT_EQ(uZRControl::PortNumberName(3), "/dev/ttyS2");
}

// The group that a refused user has to join is the device's own.
TEST_F(PtyPair, DeviceGroupIsTheGroupThatOwnsTheDevice) {
  struct stat st {};
  ASSERT_EQ(::stat(device_.c_str(), &st), 0);
  const struct group* owner = ::getgrgid(st.st_gid);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(uZRControl::DeviceGroup(device_), owner->gr_name);
  EXPECT_EQ(uZRControl::DeviceGroup(folder_.File("missing")), "");
}

// A stable name under /dev/serial/by-id is a symlink to the tty: it opens as the tty does.
TEST_F(PtyPair, ALinkToTheDeviceOpensAsTheDevice) {
  const std::string link = folder_.File("usb-Maker_Adapter_0001-if00-port0");
  std::filesystem::create_symlink(device_, link);
  uZRControl::PortOpenFailure failure;
  auto port = uZRControl::OpenNamedPort(link, link, failure);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(failure.port, link);
  // Held: the tty itself is now in use.
  EXPECT_EQ(OpenSerialDevice(device_), nullptr);
}

}  // namespace
