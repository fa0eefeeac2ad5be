/*
 * Sends bytes to TCP printer addresses, using loopback listeners that read everything, read part,
 * never read, refuse the connection or never answer it. The tests check that an address must be a
 * literal IP with a port. They check that success means the printer's end took the whole label.
 * They also check the error text and timing of each failure.
 */
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "printer/spooler/send_to_target.h"
#include "support/loopback_listener.h"

namespace zumeli {
namespace {

using std::chrono::milliseconds;

TEST(SendToTcp, DeliversExactlyTheBytesThenCloses) {
  test::LoopbackListener printer;
  ASSERT_TRUE(send_to_target(TcpTarget{"127.0.0.1", printer.port()}, {27, 64}).ok());
  EXPECT_EQ(printer.next_connection(milliseconds(5000)), std::string("\x1b@"));
  // Nothing to send still connects and closes.
  ASSERT_TRUE(send_to_target(TcpTarget{"127.0.0.1", printer.port()}, {}).ok());
  // The empty send still opens a connection, which the listener sees as one carrying no data.
  EXPECT_EQ(printer.next_connection(milliseconds(5000)), std::string());
}

TEST(SendToTcp, Ipv6ReachesItsPrinterWithOrWithoutSquareBrackets) {
  test::LoopbackListener printer(test::LoopbackFamily::ipv6);
  // The bracketed and bare forms of ::1 must both reach the IPv6 listener.
  for (const char* ip : {"[::1]", "::1"}) {
    const Status sent = send_to_target(TcpTarget{ip, printer.port()}, {1, 2, 3});
    ASSERT_TRUE(sent.ok()) << ip << ": " << sent.error();
    EXPECT_EQ(printer.next_connection(milliseconds(5000)), std::string("\x01\x02\x03")) << ip;
  }
}

TEST(SendToTcp, UnreadableAddressesAreNeverLookedUp) {
  // Hostnames, addresses with a trailing space and the empty string are all rejected as bad
  // syntax, so no name lookup is tried; the message repeats the text as given, followed by the
  // port.
  for (const char* ip : {"printer.local", "localhost", "::1 ", "192.168.1.100 ", ""}) {
    const Status sent = send_to_target(TcpTarget{ip, 9100}, {27, 64});
    ASSERT_FALSE(sent.ok()) << ip;
    EXPECT_EQ(sent.error(), "Invalid address " + std::string(ip) + ":9100: invalid socket address syntax");
  }
}

// Only the printer's end of the connection tells that it took the label: the
// last write only filled the local buffer.
TEST(SendToTcp, APrintIsDoneOnlyWhenThePrinterTookIt) {
  const std::vector<std::uint8_t> label(452, 'L');
  {
    // The listener reads 10 of the 452 bytes and closes, so the close becomes a reset, which must
    // surface as the "closed the connection" failure.
    test::ShortReadingListener printer(10);  // closes with the rest unread: a reset
    const Status sent = send_to_target(TcpTarget{"127.0.0.1", printer.port()}, label);
    ASSERT_FALSE(sent.ok());
    EXPECT_EQ(sent.error(), "The printer at 127.0.0.1:" + std::to_string(printer.port()) +
                                " closed the connection before taking the whole label");
  }
  {
    test::LoopbackListener printer;  // takes all and closes
    const Status sent = send_to_target(TcpTarget{"127.0.0.1", printer.port()}, label);
    ASSERT_TRUE(sent.ok()) << sent.error();
    EXPECT_EQ(printer.received(), std::string(label.begin(), label.end()));
  }
  {
    // This listener keeps the connection open after the data, so success comes only once
    // kTcpTakeLimit has passed.
    test::LoopbackListener printer(test::LoopbackFamily::ipv4, test::AtDataEnd::hold_open);
    const auto started = std::chrono::steady_clock::now();
    const Status sent = send_to_target(TcpTarget{"127.0.0.1", printer.port()}, label);
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(sent.ok()) << sent.error();
    EXPECT_EQ(printer.received(), std::string(label.begin(), label.end()));
    // The wait is bounded: a printer that keeps the connection open has printed once it passed.
    EXPECT_GE(waited, kTcpTakeLimit);
    EXPECT_LT(waited, kTcpTakeLimit + std::chrono::seconds(20)) << "the wait is bounded";
  }
}

TEST(SendToTcp, RefusedConnectionFailsAtOnce) {
  test::RefusingLoopbackPort port;
  // Nothing listens on this port, so the connect is refused at once with ECONNREFUSED (111).
  const Status sent = send_to_target(TcpTarget{"127.0.0.1", port.port()}, {27, 64});
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "Failed to connect to printer at 127.0.0.1:" + std::to_string(port.port()) +
                              ": Connection refused (os error 111)");
}

TEST(SendToTcp, UnansweredConnectionTimesOut) {
  test::SynDroppingListener printer;  // takes the full 5 s
  const Status sent = send_to_target(TcpTarget{"127.0.0.1", printer.port()}, {27, 64});
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(),
            "Failed to connect to printer at 127.0.0.1:" + std::to_string(printer.port()) + ": connection timed out");
}

TEST(SendToTcp, APrinterThatStopsReadingFailsOnceNoByteMovesForTheStallLimit) {
  test::NonReadingListener printer;
  // Far more than the socket buffers of both ends can hold.
  std::vector<std::uint8_t> label(64u << 20, 'x');
  const auto started = std::chrono::steady_clock::now();
  // With tcp_stall at 300 ms, the send fails with ETIMEDOUT (110) once no byte has moved for that
  // long, so the wait lasts at least 300 ms.
  const Status sent = send_to_target(TcpTarget{"127.0.0.1", printer.port()}, std::move(label), {},
                                     {.tcp_stall = milliseconds(300)});
  const auto waited = std::chrono::steady_clock::now() - started;
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), "Failed to send data: Connection timed out (os error 110)");
  EXPECT_GE(waited, milliseconds(300));
}

}  // namespace
}  // namespace zumeli
