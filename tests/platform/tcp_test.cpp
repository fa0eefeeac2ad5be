/*
 * Tests the TCP layer over loopback. SocketAddress::parse takes only literal addresses with a
 * port, and socket_address_text joins a host and a port. An address connects within a limit and an
 * optional stop token to give a TcpConnection. send_all sends a buffer under a stall limit, and
 * finish_sending closes the sending side and reports how the peer ended. Helper listeners accept
 * and collect, hold open, read short, refuse, drop handshakes or never read. The tests check the
 * bytes delivered, the system error texts, the timing of limits, and that a stop request ends any
 * wait at once.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/tcp.h"
#include "support/loopback_listener.h"

namespace zumeli::platform {
namespace {

using std::chrono::milliseconds;

// A view over the string's storage, valid only while the string lives.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Both IPv4 and bracketed IPv6 literals are accepted, and leading zeros are allowed in the port
// ("009100").
TEST(SocketAddressParse, AcceptsOnlyLiteralAddressesWithAPort) {
  const std::vector<std::string> readable = {"192.168.1.100:9100", "127.0.0.1:0",    "0.0.0.0:65535",
                                             "[::1]:9100",         "[fe80::1]:9100", "[::ffff:10.0.0.1]:80",
                                             "10.0.0.1:009100"};
  for (const std::string& text : readable) EXPECT_TRUE(SocketAddress::parse(text).ok()) << text;

  // Host names are refused, as are an IPv6 literal without brackets, a missing or out-of-range
  // port, signs or spaces, an IPv4 octet with a leading zero ("01") or above 255, a bracketed IPv4
  // address, trailing text and an embedded NUL. Every case gets the same message.
  const std::vector<std::string> unreadable = {"printer.local:9100",
                                               "localhost:9100",
                                               "::1:9100",
                                               "::1",
                                               "[::1]",
                                               "[::1]:",
                                               "[::1]9100",
                                               "192.168.1.100",
                                               "1.2.3.4:",
                                               "1.2.3.4:65536",
                                               "1.2.3.4:-1",
                                               "1.2.3.4:+80",
                                               "1.2.3.4: 80",
                                               " 1.2.3.4:80",
                                               "1.2.3:80",
                                               "1.2.3.256:80",
                                               "01.2.3.4:80",
                                               "[1.2.3.4]:80",
                                               "1.2.3.4:80x",
                                               "",
                                               std::string("1.2.3.4\0x:80", 11)};
  for (const std::string& text : unreadable) {
    const Result<SocketAddress> parsed = SocketAddress::parse(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_EQ(parsed.error(), "invalid socket address syntax") << text;
  }
}

TEST(SocketAddressText, BracketsOnlyAnIpv6AddressWrittenWithoutThem) {
  const std::pair<std::string, std::string> cases[] = {
      {"::1", "[::1]:9100"},
      {"fe80::1", "[fe80::1]:9100"},
      {"::ffff:10.0.0.1", "[::ffff:10.0.0.1]:9100"},
      {"[::1]", "[::1]:9100"},
      {"192.168.1.100", "192.168.1.100:9100"},
      {"printer.local", "printer.local:9100"},
      {"localhost", "localhost:9100"},
      {"::1 ", "::1 :9100"},
      {"1.2.3.4:80", "1.2.3.4:80:9100"},
      {"", ":9100"},
  };
  for (const auto& [ip, text] : cases) EXPECT_EQ(socket_address_text(ip, 9100), text) << ip;
  // The embedded NUL makes the text no IPv6 literal, so it is joined unbracketed with all five
  // bytes kept.
  EXPECT_EQ(socket_address_text(std::string("::1\0x", 5), 9100), std::string("::1\0x:9100", 10));
  // A bracketed result parses back as an address.
  EXPECT_TRUE(SocketAddress::parse(socket_address_text("::1", 9100)).ok());
}

TEST(TcpConnect, DeliversExactBytesOverIpv4AndIpv6) {
  std::string payload(1 << 20, '\0');
  // i % 256 puts every byte value in the 1 MiB payload, so any change to the bytes would show.
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i % 256);
  for (const test::LoopbackFamily family : {test::LoopbackFamily::ipv4, test::LoopbackFamily::ipv6}) {
    test::LoopbackListener listener(family);
    const std::string host = family == test::LoopbackFamily::ipv4 ? "127.0.0.1" : "[::1]";
    const Result<SocketAddress> address = SocketAddress::parse(host + ":" + std::to_string(listener.port()));
    ASSERT_TRUE(address.ok());
    {
      Result<TcpConnection> connection = address->connect(milliseconds(5000));
      ASSERT_TRUE(connection.ok()) << connection.error();
      ASSERT_TRUE(connection->send_all(bytes_of(payload), milliseconds(5000)).ok());
    }
    EXPECT_EQ(listener.next_connection(milliseconds(5000)), payload) << host;
  }
}

TEST(TcpConnect, RefusedConnectionGivesTheSystemText) {
  test::RefusingLoopbackPort port;
  const Result<SocketAddress> address = SocketAddress::parse("127.0.0.1:" + std::to_string(port.port()));
  ASSERT_TRUE(address.ok());
  const Result<TcpConnection> connection = address->connect(milliseconds(5000));
  ASSERT_FALSE(connection.ok());
  // ECONNREFUSED is reported in the system's words with its code, 111.
  EXPECT_EQ(connection.error(), "Connection refused (os error 111)");
}

TEST(TcpConnect, UnansweredConnectionTimesOut) {
  test::SynDroppingListener listener;
  const Result<SocketAddress> address = SocketAddress::parse("127.0.0.1:" + std::to_string(listener.port()));
  ASSERT_TRUE(address.ok());
  const Result<TcpConnection> connection = address->connect(milliseconds(300));
  ASSERT_FALSE(connection.ok());
  // The handshake is never answered, so the 300 ms limit ends the attempt with this text of the
  // layer's own, not a system text.
  EXPECT_EQ(connection.error(), "connection timed out");
}

TEST(TcpSend, PeerThatWentAwayGivesAnErrorNotASignal) {
  // The listener lives only inside the lambda, so the peer is closed by the time the connection is
  // returned. The loop waits up to 250 × 10 ms = 2.5 s for the accept to happen first.
  Result<TcpConnection> connection = [] {
    test::LoopbackListener listener;
    Result<TcpConnection> made =
        SocketAddress::parse("127.0.0.1:" + std::to_string(listener.port()))->connect(milliseconds(5000));
    // The listener accepts, and closes the connection when it goes away.
    for (int attempt = 0; attempt < 250 && listener.accepted() == 0; ++attempt) {
      std::this_thread::sleep_for(milliseconds(10));
    }
    return made;
  }();
  ASSERT_TRUE(connection.ok());
  const std::string chunk(1 << 16, 'x');
  Result<void> sent;
  // The first 64 KiB sends may still land in socket buffers, so up to 100 are tried (6.4 MiB)
  // until one fails.
  for (int attempt = 0; attempt < 100 && sent.ok(); ++attempt)
    sent = connection->send_all(bytes_of(chunk), milliseconds(5000));
  ASSERT_FALSE(sent.ok());
  // Which error comes depends on when the peer's reset arrives; both must be errors rather than a
  // process-ending signal.
  EXPECT_TRUE(sent.error() == "Broken pipe (os error 32)" || sent.error() == "Connection reset by peer (os error 104)")
      << sent.error();
}

Result<TcpConnection> connected_to(std::uint16_t port) {
  return SocketAddress::parse("127.0.0.1:" + std::to_string(port))->connect(milliseconds(5000));
}

// After the last byte: the peer's close, its reset (data left unread) and its
// silence are told apart; only the silence waits out the limit.
TEST(TcpFinishSending, TellsHowThePeerEndedItsSide) {
  // The listener that reads short takes 10 of these 452 bytes and closes with the rest unread,
  // which gives a reset.
  const std::string label(452, 'L');
  test::LoopbackListener taking_all;
  test::LoopbackListener holding_open(test::LoopbackFamily::ipv4, test::AtDataEnd::hold_open);
  test::ShortReadingListener taking_ten(10);
  struct Case {
    const char* name;
    std::uint16_t port;
    milliseconds limit;
    PeerEnd expected;
  };
  // The close and reset cases get 30 s limits so that they can pass only by ending early; only the
  // held-open case uses a short limit.
  const Case cases[] = {
      {"takes all and closes", taking_all.port(), milliseconds(30000), PeerEnd::closed},
      {"takes 10 bytes and closes", taking_ten.port(), milliseconds(30000), PeerEnd::reset},
      {"takes all and keeps the connection", holding_open.port(), milliseconds(300), PeerEnd::kept_open},
  };
  for (const Case& c : cases) {
    Result<TcpConnection> connection = connected_to(c.port);
    ASSERT_TRUE(connection.ok()) << c.name << ": " << connection.error();
    ASSERT_TRUE(connection->send_all(bytes_of(label), milliseconds(5000)).ok()) << c.name;
    const auto started = std::chrono::steady_clock::now();
    const Result<PeerEnd> end = connection->finish_sending(c.limit);
    const auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(end.ok()) << c.name << ": " << end.error();
    EXPECT_EQ(*end, c.expected) << c.name;
    // Only a peer that keeps its side open makes finish_sending wait out the whole limit.
    if (c.expected == PeerEnd::kept_open) {
      EXPECT_GE(waited, c.limit) << c.name;
    }
  }
  // Shutting the sending side is what ended the peers' reads.
  EXPECT_EQ(taking_all.received(), label);
  EXPECT_EQ(holding_open.received(), label);
  EXPECT_EQ(taking_ten.reset(), 1);
}

// A reader that takes its time, with pauses shorter than the limit, is waited for
// however long the whole send takes; one that stops reading is given up on.
TEST(TcpSend, TheStallLimitCountsFromTheLastByteThatMoved) {
  std::uint16_t port = 0;
  // Backlog 1 on loopback; the chosen port is written into port.
  const int listen_fd = test::listen_on_loopback(test::LoopbackFamily::ipv4, 1, port);
  ASSERT_GE(listen_fd, 0);
  const Result<SocketAddress> address = SocketAddress::parse("127.0.0.1:" + std::to_string(port));
  Result<TcpConnection> connection = address->connect(milliseconds(5000));
  ASSERT_TRUE(connection.ok()) << connection.error();

  // 24 MiB is far more than the socket buffers hold, so the send must wait on the reader many
  // times.
  constexpr std::size_t kPayload = 24u << 20;
  constexpr milliseconds kLimit{400};
  std::atomic<std::size_t> received{0};
  std::thread slow_reader([&] {
    const int peer = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    std::vector<char> buffer(1 << 20);
    // Each pause is under the limit; the whole read takes far longer than it.
    for (int round = 0; round < 2000 && received < kPayload; ++round) {
      // Each pause is kLimit / 4 = 100 ms, below the 400 ms stall limit, while bytes keep moving
      // between pauses.
      std::this_thread::sleep_for(milliseconds(kLimit.count() / 4));
      const ssize_t count = ::recv(peer, buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (count > 0) received += static_cast<std::size_t>(count);
      // recv returning 0 means the sender closed, so reading stops.
      if (count == 0) break;
    }
    ::close(peer);
  });
  const std::string payload(kPayload, 'x');
  const auto started = std::chrono::steady_clock::now();
  const Result<void> sent = connection->send_all(bytes_of(payload), kLimit);
  const auto waited = std::chrono::steady_clock::now() - started;
  slow_reader.join();
  ::close(listen_fd);
  EXPECT_TRUE(sent.ok()) << sent.error();
  // A total wait beyond 400 ms that still succeeds shows that the limit counts from the last byte
  // that moved, not from the start of the send.
  EXPECT_GT(waited, kLimit) << "the send outlasted the limit without being cut off";
}

// A connection attempt, a send or the wait for the peer's end that would wait out a long limit ends as soon
// as the stop is asked, whether the stop comes before or during the wait.
TEST(TcpStop, EndsAnUnansweredConnectAndAStalledSendAtOnce) {
  // 60 s limits against the 10 s wait below mean only the stop can end each case in time.
  constexpr milliseconds kLongLimit{60000};
  test::SynDroppingListener unanswering;
  test::NonReadingListener not_reading;
  test::LoopbackListener holding_open(test::LoopbackFamily::ipv4, test::AtDataEnd::hold_open);
  const std::string payload(24u << 20, 'x');  // far more than the socket buffers hold
  const auto connect_to = [](std::uint16_t port, std::stop_token stop) {
    return SocketAddress::parse("127.0.0.1:" + std::to_string(port))->connect(kLongLimit, std::move(stop));
  };
  struct Case {
    const char* name;
    std::function<Result<void>(std::stop_token)> wait;
  };
  const Case cases[] = {
      {"connect",
       [&](std::stop_token stop) -> Result<void> {
         Result<TcpConnection> connection = connect_to(unanswering.port(), std::move(stop));
         if (!connection) return std::move(connection).take_error();
         return {};
       }},
      {"send",
       [&](std::stop_token stop) -> Result<void> {
         // The connect takes no stop token, so the stop can only reach the send.
         Result<TcpConnection> connection = connect_to(not_reading.port(), {});
         if (!connection) return std::move(connection).take_error();
         return connection->send_all(bytes_of(payload), kLongLimit, std::move(stop));
       }},
      {"wait for the peer's end",
       [&](std::stop_token stop) -> Result<void> {
         // The peer holds its side open, so finish_sending would wait for the full limit.
         Result<TcpConnection> connection = connect_to(holding_open.port(), {});
         if (!connection) return std::move(connection).take_error();
         Result<PeerEnd> end = connection->finish_sending(kLongLimit, std::move(stop));
         if (!end) return std::move(end).take_error();
         return {};
       }},
  };
  for (const Case& c : cases) {
    std::stop_source stop;
    std::future<Result<void>> waiting = std::async(std::launch::async, c.wait, stop.get_token());
    // The stop is asked right after launch, so it may arrive before the wait begins or during it;
    // both must give "stopped".
    stop.request_stop();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.name;
    const Result<void> outcome = waiting.get();
    ASSERT_FALSE(outcome.ok()) << c.name;
    EXPECT_EQ(outcome.error(), "stopped") << c.name;
  }
}

}  // namespace
}  // namespace zumeli::platform
