/*
 * Tests SerialPort against a pseudo-terminal pair from the test support code. The port is opened
 * by the pair's path with a baud rate and a stall limit, and what it writes is read back or
 * inspected through the controlling side. The tests cover raw byte transfer, the terminal settings
 * the open applies, holding the port for exclusive use, and error texts that carry the system's
 * words and "(os error N)". They also cover writes that stall until the limit or a stop request
 * ends them, and modem-line calls that fail while the port stays usable.
 */
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <stop_token>
#include <string>

#include <gtest/gtest.h>

#include "platform/serial_port.h"
#include "support/pty_pair.h"

namespace zumeli::platform {
namespace {

using std::chrono::milliseconds;

// Gives a view over the string's own storage, so the string must outlive the span.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(SerialPort, WritesRawBytesBeyondTheTerminalBuffer) {
  test::PtyPair pty;
  std::string payload(200000, '\0');
  // 13 is odd, so i * 13 % 256 runs through all 256 byte values in every 256 positions; for
  // example, i = 1 gives 13, a carriage return.
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 13 % 256);
  Result<SerialPort> port = SerialPort::open(pty.path(), 115200, milliseconds(8000));
  ASSERT_TRUE(port.ok()) << port.error();
  // The reader runs alongside: the terminal buffer holds far fewer bytes.
  auto received = std::async(std::launch::async, [&] { return pty.read_bytes(payload.size(), milliseconds(5000)); });
  ASSERT_TRUE(port->write_all(bytes_of(payload)).ok());
  // drain waits until the output has gone out before the received bytes are compared.
  ASSERT_TRUE(port->drain(milliseconds(8000)).ok());
  EXPECT_EQ(received.get(), payload);  // CR, LF, XON/XOFF and NUL all pass unchanged
}

TEST(SerialPort, SetsRaw8N1WithoutFlowControlAtStandardAndOtherRates) {
  test::PtyPair pty;
  // For 250000 the test checks only that the port opens and that the raw flags are set; its speed
  // is not compared.
  for (const std::uint32_t baud_rate : {9600u, 115200u, 250000u}) {
    Result<SerialPort> port = SerialPort::open(pty.path(), baud_rate, milliseconds(8000));
    ASSERT_TRUE(port.ok()) << baud_rate << ": " << port.error();
    termios settings{};
    ASSERT_EQ(::tcgetattr(pty.controller(), &settings), 0);
    // Masking size, parity, stop-bit and RTS/CTS bits must leave only CS8: eight data bits, no
    // parity, one stop bit, no hardware flow control.
    EXPECT_EQ(settings.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), static_cast<tcflag_t>(CS8));
    // No XON/XOFF flow control and no carriage-return translation on input.
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    // Non-canonical input with no echo, so bytes are not held back for a line or sent back.
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u);
    if (baud_rate == 9600) {
      EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B9600));
    } else if (baud_rate == 115200) {
      EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B115200));
    }
  }
}

// The inner scope destroys the holder, which closes the port, so the open after it must succeed.
TEST(SerialPort, HeldPortCannotBeOpenedAgainUntilClosed) {
  test::PtyPair pty;
  {
    Result<SerialPort> holder = SerialPort::open(pty.path(), 9600, milliseconds(8000));
    ASSERT_TRUE(holder.ok()) << holder.error();
    const Result<SerialPort> second = SerialPort::open(pty.path(), 9600, milliseconds(8000));
    ASSERT_FALSE(second.ok());
    // EBUSY, errno 16, is reported in the system's words with the code appended.
    EXPECT_EQ(second.error(), "Device or resource busy (os error 16)");
  }
  EXPECT_TRUE(SerialPort::open(pty.path(), 9600, milliseconds(8000)).ok());
}

// Whether the terminal at `path` is still held for exclusive use; a process that may
// not pass the flag by sees that as a refused open.
bool held_exclusively(const std::string& path) {
  // O_NONBLOCK keeps the probe's own open from waiting on the terminal.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == EBUSY;
  int state = 0;
  // TIOCGEXCL stores the exclusive flag in state; if the call fails, the port is reported as not
  // held.
  const bool known = ::ioctl(fd, TIOCGEXCL, &state) == 0;
  ::close(fd);
  return known && state != 0;
}

// The flag another holder set stays set when a second open is turned away, even for
// root, whom the flag alone does not stop.
TEST(SerialPort, RefusedOpenLeavesTheHoldersExclusiveUseInPlace) {
  struct Holder {
    const char* name;
    bool bare_descriptor;  // a descriptor with the exclusive flag only, no lock
  };
  // Each holder gets a fresh pseudo-terminal, so the first round's flag cannot leak into the
  // second.
  for (const Holder& holder : {Holder{"serial port", false}, Holder{"bare descriptor", true}}) {
    test::PtyPair pty;
    std::optional<Result<SerialPort>> port;
    int bare = -1;
    if (holder.bare_descriptor) {
      bare = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
      ASSERT_GE(bare, 0);
      ASSERT_EQ(::ioctl(bare, TIOCEXCL), 0);
    } else {
      // The optional keeps the SerialPort alive until the end of this iteration, and its
      // destructor then closes it.
      port.emplace(SerialPort::open(pty.path(), 9600, milliseconds(8000)));
      ASSERT_TRUE(port->ok()) << port->error();
    }
    const Result<SerialPort> second = SerialPort::open(pty.path(), 9600, milliseconds(8000));
    ASSERT_FALSE(second.ok()) << holder.name;
    EXPECT_EQ(second.error(), "Device or resource busy (os error 16)") << holder.name;
    EXPECT_TRUE(held_exclusively(pty.path())) << holder.name;
    // The bare descriptor is cleared and closed by hand, because nothing else owns it.
    if (bare >= 0) {
      ::ioctl(bare, TIOCNXCL);
      ::close(bare);
    }
  }
}

TEST(SerialPort, OpenFailuresGiveTheSystemText) {
  test::PtyPair pty;
  struct Case {
    std::string path;
    std::string error;
  };
  // An empty path fails like a missing file. /dev/null opens but is not a terminal, so the
  // terminal calls fail with errno 25.
  const Case cases[] = {
      {"/dev/zumeli-no-such-port", "No such file or directory (os error 2)"},
      {"", "No such file or directory (os error 2)"},
      {"/dev/null", "Inappropriate ioctl for device (os error 25)"},
      // Cut at the NUL, the name would open the pseudo-terminal.
      {pty.path() + std::string("\0x", 2), "Invalid argument (os error 22)"},
  };
  for (const Case& c : cases) {
    const Result<SerialPort> port = SerialPort::open(c.path, 9600, milliseconds(8000));
    ASSERT_FALSE(port.ok()) << c.path;
    EXPECT_EQ(port.error(), c.error) << c.path;
  }
}

// The 200 ms limit ends the 1 MiB write once the unread buffer stops taking bytes; this text has
// no "(os error N)" suffix.
TEST(SerialPort, WriteThatIsNeverAcceptedTimesOut) {
  test::PtyPair pty;  // nobody reads the controlling side, so the buffer fills up
  Result<SerialPort> port = SerialPort::open(pty.path(), 9600, milliseconds(200));
  ASSERT_TRUE(port.ok());
  const std::string payload(1 << 20, 'x');
  const Result<void> written = port->write_all(bytes_of(payload));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "Operation timed out");
}

TEST(SerialPort, AskedStopEndsAWriteThatIsNeverAccepted) {
  test::PtyPair pty;  // nobody reads the controlling side, so the buffer fills up
  // The 60 s limit is far beyond the 10 s wait below, so only the stop can end the write in time.
  Result<SerialPort> port = SerialPort::open(pty.path(), 9600, milliseconds(60000));
  ASSERT_TRUE(port.ok());
  const std::string payload(1 << 20, 'x');
  std::stop_source stop;
  std::future<Result<void>> writing = std::async(std::launch::async,
                                                 [&] { return port->write_all(bytes_of(payload), stop.get_token()); });
  // The stop may come before write_all begins or while it waits; either way it must end with
  // "stopped".
  stop.request_stop();
  ASSERT_EQ(writing.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the stop did not end the write";
  const Result<void> written = writing.get();
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error(), "stopped");
}

TEST(SerialPort, ModemLinesOnAPseudoTerminalFailWithoutHarm) {
  test::PtyPair pty;
  Result<SerialPort> port = SerialPort::open(pty.path(), 9600, milliseconds(8000));
  ASSERT_TRUE(port.ok());
  // A pseudo-terminal has no modem lines, so the ioctl fails with errno 25.
  const Result<void> dtr = port->set_dtr(true);
  ASSERT_FALSE(dtr.ok());
  EXPECT_EQ(dtr.error(), "Inappropriate ioctl for device (os error 25)");
  EXPECT_FALSE(port->set_rts(true).ok());
  // After the failed line calls, writing still works and the bytes arrive.
  ASSERT_TRUE(port->write_all(bytes_of("after")).ok());
  EXPECT_EQ(pty.read_bytes(5, milliseconds(5000)), "after");
}

}  // namespace
}  // namespace zumeli::platform
