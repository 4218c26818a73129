// Tests of the one reading of a port name that the window and every command share.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "serial_port.h"

namespace uZRControl {
namespace {

TEST(PortName, NumberComNameOrDevice) {
  const struct {
    std::string text;
    std::optional<int32_t> number;  // nullopt: names no port at all
    std::string device;             // the device when it names no number
  } cases[] = {
      {"7", 7, ""},
      {"COM7", 7, ""},
      {"com12", 12, ""},               // any case, and above 9
      {"Com007", 7, ""},
      {"2147483647", 2147483647, ""},  // the largest port number
      {"COM2147483647", 2147483647, ""},
      {"/dev/ttyUSB0", 0, "/dev/ttyUSB0"},
      {"\\\\.\\CNCA0", 0, "\\\\.\\CNCA0"},
      {"COM", 0, "COM"},               // no digits: a device of that name
      {"COM 3", 0, "COM 3"},           // a blank makes it no port number
      {" 3", 0, " 3"},
      {"3a", 0, "3a"},
      {"-1", 0, "-1"},
      {"+1", 0, "+1"},
      {"COM-1", 0, "COM-1"},
      {"0x10", 0, "0x10"},             // decimal digits only
      {"", std::nullopt, ""},
      {"0", std::nullopt, ""},         // there is no port 0
      {"COM0", std::nullopt, ""},
      {"2147483648", std::nullopt, ""},
      {"99999999999", std::nullopt, ""},
      {"COM99999999999999999999", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    const auto name = ParsePortName(c.text);
    ASSERT_EQ(name.has_value(), c.number.has_value());
    if (!name) continue;
    EXPECT_EQ(name->number, *c.number);
    EXPECT_EQ(name->device, c.device);
  }
}

}  // namespace
}  // namespace uZRControl
