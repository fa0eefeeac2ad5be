/*
 * Tests the walk that lists serial ports from a sysfs tree. The walk is given fixture trees under
 * tests/fixtures/sysfs for the listing and error cases, and it is also run through the walker for
 * the machine's own tree. Each entry carries a /dev path, a port class and optional USB vendor and
 * product names. A single unreadable entry fails the whole walk with a message that names the
 * step, the path and the system's text.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/serial_port_walk.h"

namespace zumeli::platform {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::filesystem::path fixture_tree(const char* name) {
  // Without ZUMELI_SOURCE_DIR the fixtures are looked up from the working directory, so the tests
  // must then run from the source root.
  const char* source = std::getenv("ZUMELI_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "tests" / "fixtures" / "sysfs" / name;
}

TEST(SysfsSerialPortWalk, ListsSerialPortsWithTheirClassAndUsbNames) {
  const Result<std::vector<SerialPortEntry>> ports = walk_sysfs_serial_ports(fixture_tree("mixed"));
  ASSERT_TRUE(ports.ok()) << ports.error();

  struct Expected {
    const char* path;
    SerialPortClass port_class;
    std::optional<std::string> vendor;
    std::optional<std::string> product;
  };
  // Families in name order, units in numeric order; the placeholder ttyS1 and
  // the consoles are left out.
  const std::vector<Expected> expected = {
      {"/dev/rfcomm0", SerialPortClass::bluetooth, std::nullopt, std::nullopt},
      {"/dev/ttyACM0", SerialPortClass::usb, std::nullopt, std::nullopt},
      {"/dev/ttyS2", SerialPortClass::plain, std::nullopt, std::nullopt},
      {"/dev/ttyS10", SerialPortClass::plain, std::nullopt, std::nullopt},
      {"/dev/ttyUSB0", SerialPortClass::usb, "FTDI", "USB Serial"},
      {"/dev/ttyUSB1", SerialPortClass::usb, "", "Thermal Receipt Printer"},
  };
  ASSERT_EQ(ports->size(), expected.size());
  for (std::size_t index = 0; index < expected.size(); ++index) {
    SCOPED_TRACE(expected[index].path);
    const SerialPortEntry& port = (*ports)[index];
    EXPECT_EQ(port.path, expected[index].path);
    EXPECT_EQ(port.port_class, expected[index].port_class);
    // An empty vendor name, as for ttyUSB1, is kept as a present but empty string, distinct from
    // std::nullopt.
    EXPECT_EQ(port.usb_vendor_name, expected[index].vendor);
    EXPECT_EQ(port.usb_product_name, expected[index].product);
  }
}

TEST(SysfsSerialPortWalk, AnyBrokenEntryFailsTheWholeWalkWithItsCause) {
  struct Case {
    const char* tree;
    const char* cause_start;
    const char* cause_part;
  };
  // Each cause begins with the step that failed, contains the path of the broken entry and ends
  // with the system's text for errno 2.
  const Case cases[] = {
      {"dangling-link", "cannot resolve ", "/class/tty/ttyUSB0: "},
      {"no-uart-type", "cannot read ", "/tty/ttyS0/type: "},
      {"no-such-tree", "cannot read ", "/no-such-tree/class/tty: "},
  };
  for (const Case& broken : cases) {
    SCOPED_TRACE(broken.tree);
    const Result<std::vector<SerialPortEntry>> ports = walk_sysfs_serial_ports(fixture_tree(broken.tree));
    ASSERT_FALSE(ports.ok());
    EXPECT_THAT(ports.error(), StartsWith(broken.cause_start));
    EXPECT_THAT(ports.error(), HasSubstr(broken.cause_part));
    EXPECT_THAT(ports.error(), EndsWith("No such file or directory (os error 2)"));
  }
}

TEST(SysfsSerialPortWalk, TheMachinesOwnTreeCanBeWalked) {
  // system_serial_port_walker() returns a callable; calling it walks this machine's tree. Its
  // contents vary, so only success and the /dev/ prefix are checked.
  const Result<std::vector<SerialPortEntry>> ports = system_serial_port_walker()();
  ASSERT_TRUE(ports.ok()) << ports.error();
  for (const SerialPortEntry& port : *ports) EXPECT_THAT(port.path, StartsWith("/dev/"));
}

}  // namespace
}  // namespace zumeli::platform
