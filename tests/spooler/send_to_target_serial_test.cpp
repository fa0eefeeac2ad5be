/*
 * Sends bytes to serial targets through a pseudo-terminal pair whose other end plays the printer
 * and reads back what arrived. The tests cover chunked delivery and how the port name and baud
 * rate are taken from the target. They also cover the error text when opening or writing fails.
 */
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/serial_port.h"
#include "printer/spooler/send_to_target.h"
#include "support/pty_pair.h"

namespace zumeli {
namespace {

using std::chrono::milliseconds;

// Multiplying by the odd number 31 gives 256 distinct values in each run of 256 bytes, so a
// dropped, repeated or reordered byte changes the result; for example, i=1 gives 31 and i=9 gives
// 279 % 256 = 23.
std::vector<std::uint8_t> numbered_bytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 % 256);
  return bytes;
}

TEST(SendToSerial, EveryChunkArrivesInOrderDespiteMissingModemLines) {
  // A pseudo-terminal has no DTR or RTS; those failures must not stop the print.
  for (const std::size_t count : {0u, 1u, 128u, 129u, 300u}) {
    test::PtyPair printer;
    const std::vector<std::uint8_t> bytes = numbered_bytes(count);
    const Status sent = send_to_target(SerialTarget{printer.path(), std::nullopt}, bytes);
    ASSERT_TRUE(sent.ok()) << count << ": " << sent.error();
    // Asking for one byte more than was sent makes any extra byte show up; otherwise the read
    // stops after 200 ms.
    EXPECT_EQ(printer.read_bytes(count + 1, milliseconds(200)), std::string(bytes.begin(), bytes.end())) << count;
  }
}

TEST(SendToSerial, PortNameEndsAtTheFirstBlankOnly) {
  test::PtyPair printer;
  // Everything after the first space is dropped, so only the pty path is opened.
  ASSERT_TRUE(send_to_target(SerialTarget{printer.path() + " Thermal Printer (Bluetooth)", 115200}, {27, 64}).ok());
  EXPECT_EQ(printer.read_bytes(2, milliseconds(5000)), "\x1b@");

  // A tab does not end the name, so the whole text including "\tx" is tried and is not found.
  const Status tab = send_to_target(SerialTarget{printer.path() + "\tx", 115200}, {27, 64});
  ASSERT_FALSE(tab.ok());
  EXPECT_EQ(tab.error(), "Failed to open port '" + printer.path() +
                             "\tx' at 115200 baud: No such file or directory (os error 2). "
                             "Make sure the printer is turned ON and within Bluetooth range.");
}

TEST(SendToSerial, OpenFailureNamesThePortAndTheBaudRate) {
  struct Case {
    std::string port_name;
    std::optional<std::uint32_t> baud_rate;
    std::string shown;
  };
  // A missing baud rate and a zero baud rate both become 9600, and a leading space leaves an empty
  // port name.
  const Case cases[] = {
      {"/dev/cu.PRINTER-1", std::nullopt, "'/dev/cu.PRINTER-1' at 9600 baud"},
      {"/dev/cu.PRINTER-1", 0, "'/dev/cu.PRINTER-1' at 9600 baud"},
      {"/dev/cu.PRINTER-1 extra", 19200, "'/dev/cu.PRINTER-1' at 19200 baud"},
      {" /dev/cu.PRINTER-1", std::nullopt, "'' at 9600 baud"},
  };
  for (const Case& c : cases) {
    const Status sent = send_to_target(SerialTarget{c.port_name, c.baud_rate}, {27, 64});
    ASSERT_FALSE(sent.ok()) << c.port_name;
    EXPECT_EQ(sent.error(), "Failed to open port " + c.shown +
                                ": No such file or directory (os error 2). "
                                "Make sure the printer is turned ON and within Bluetooth range.");
  }
}

TEST(SendToSerial, PortHeldByAnotherUserCannotBeOpened) {
  test::PtyPair printer;
  // holder keeps the port open for the whole test, so the second open is refused as busy.
  Result<platform::SerialPort> holder = platform::SerialPort::open(printer.path(), 9600, milliseconds(8000));
  ASSERT_TRUE(holder.ok());
  const Status sent = send_to_target(SerialTarget{printer.path(), std::nullopt}, {27, 64});
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "Failed to open port '" + printer.path() +
                              "' at 9600 baud: Device or resource busy (os error 16). "
                              "Make sure the printer is turned ON and within Bluetooth range.");
}

TEST(SendToSerial, PrinterThatGoesAwayStopsTheWriting) {
  test::PtyPair printer;
  // Takes the first chunk, then hangs up; a later chunk then fails.
  auto first_chunk = std::async(std::launch::async, [&] {
    std::string received = printer.read_bytes(128, milliseconds(5000));
    printer.close_controller();
    return received;
  });
  const std::vector<std::uint8_t> bytes = numbered_bytes(2000);
  const Status sent = send_to_target(SerialTarget{printer.path(), std::nullopt}, bytes);
  EXPECT_EQ(first_chunk.get(), std::string(bytes.begin(), bytes.begin() + 128));
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "Failed to send data to '" + printer.path() +
                              "': Input/output error (os error 5). Check printer power and Bluetooth connection.");
}

}  // namespace
}  // namespace zumeli
