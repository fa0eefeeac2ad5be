/*
 * Parses literal IPv4 and bracketed IPv6 socket addresses into a sockaddr kept inside
 * SocketAddress, with no name lookup. Connecting, sending and finishing all use one non-blocking
 * socket and wait in poll through StopWake, so a stop request interrupts every wait. connect waits
 * up to its limit and then reads SO_ERROR for the outcome. send_all restarts its deadline after
 * every byte of progress, so only a stall times out. finish_sending half-closes the socket, then
 * reads and drops data until the peer closes, resets, or the limit passes.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/os_error.h"
#include "platform/stop_wake.h"
#include "platform/tcp.h"

namespace zumeli::platform {
namespace {

constexpr const char* kSyntaxError = "invalid socket address syntax";

// Decimal digits only, no sign or blank, at most 65535.
std::optional<std::uint16_t> parse_port(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(digit - '0');
    // Checked after each digit, so the value never grows past 65535 plus one digit. "65536" fails
    // on its last digit; "0" and "00080" (as 80) pass.
    if (value > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::string socket_address_text(std::string_view ip, std::uint16_t port) {
  const std::string host(ip);
  in6_addr ipv6{};
  const bool bare_ipv6 = host.find('\0') == std::string::npos && ::inet_pton(AF_INET6, host.c_str(), &ipv6) == 1;
  return (bare_ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

Result<SocketAddress> SocketAddress::parse(std::string_view text) {
  static_assert(sizeof(storage_) >= sizeof(sockaddr_in6));
  SocketAddress address;
  std::string host;
  std::string_view port_text;
  // Brackets decide the family: bracketed text is parsed only as IPv6, and bare text only as IPv4.
  // So "::1:80" without brackets takes its last colon and then fails as IPv4.
  const bool bracketed = !text.empty() && text.front() == '[';
  if (bracketed) {
    const std::size_t close = text.find("]:");
    if (close == std::string_view::npos) return make_error(kSyntaxError);
    // With "[::1]:80", close is 4, the host is "::1" and the port text is "80".
    host = std::string(text.substr(1, close - 1));
    port_text = text.substr(close + 2);
  } else {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return make_error(kSyntaxError);
    host = std::string(text.substr(0, colon));
    port_text = text.substr(colon + 1);
  }
  const std::optional<std::uint16_t> port = parse_port(port_text);
  if (!port || host.find('\0') != std::string::npos) return make_error(kSyntaxError);

  if (bracketed) {
    sockaddr_in6 ipv6{};
    ipv6.sin6_family = AF_INET6;
    ipv6.sin6_port = htons(*port);
    if (::inet_pton(AF_INET6, host.c_str(), &ipv6.sin6_addr) != 1) return make_error(kSyntaxError);
    std::memcpy(address.storage_, &ipv6, sizeof ipv6);
    address.length_ = sizeof ipv6;
  } else {
    sockaddr_in ipv4{};
    ipv4.sin_family = AF_INET;
    ipv4.sin_port = htons(*port);
    if (::inet_pton(AF_INET, host.c_str(), &ipv4.sin_addr) != 1) return make_error(kSyntaxError);
    std::memcpy(address.storage_, &ipv4, sizeof ipv4);
    address.length_ = sizeof ipv4;
  }
  return address;
}

Result<TcpConnection> SocketAddress::connect(std::chrono::milliseconds limit, std::stop_token stop) const {
  const StopWake stop_wake(std::move(stop));
  if (const int error_number = stop_wake.setup_error()) return make_error(os_error_text(error_number));
  if (stop_wake.stopped()) return make_error(kStoppedCause);
  // storage_ begins with the family field that parse wrote, so the socket gets the address's own
  // family.
  const auto* target = reinterpret_cast<const sockaddr*>(storage_);
  const int fd = ::socket(target->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return make_error(os_error_text(errno));
  TcpConnection connection(fd);  // closes the socket on every failure below

  if (::connect(fd, target, length_) != 0) {
    // EINTR is handled like EINPROGRESS: the connect goes on in the background, and its outcome is
    // read through SO_ERROR after the wait.
    if (errno != EINPROGRESS && errno != EINTR) return make_error(os_error_text(errno));
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
      const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (remaining.count() <= 0) return make_error("connection timed out");
      const int ready = stop_wake.poll_writable(fd, remaining);
      // The stop is checked even when poll reported ready, so a stop asked during the wait always
      // wins over a finished connect.
      if (stop_wake.stopped()) return make_error(kStoppedCause);
      if (ready > 0) break;
      if (ready < 0 && errno != EINTR) return make_error(os_error_text(errno));
    }
    int error_number = 0;
    socklen_t error_length = sizeof error_number;
    // Writability only means the connect attempt ended; SO_ERROR holds whether it succeeded or why
    // it failed.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error_number, &error_length) != 0) {
      return make_error(os_error_text(errno));
    }
    if (error_number != 0) return make_error(os_error_text(error_number));
  }
  // The socket stays non-blocking: send_all waits in poll, so a stalled peer cannot hold it forever.
  return connection;
}

TcpConnection::~TcpConnection() {
  if (fd_ >= 0) ::close(fd_);
}

Result<void> TcpConnection::send_all(std::span<const std::uint8_t> bytes, std::chrono::milliseconds stall_limit,
                                     std::stop_token stop) {
  const StopWake stop_wake(std::move(stop));
  if (const int error_number = stop_wake.setup_error()) return make_error(os_error_text(error_number));
  auto deadline = std::chrono::steady_clock::now() + stall_limit;
  while (!bytes.empty()) {
    if (stop_wake.stopped()) return make_error(kStoppedCause);
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(sent));
      // The stall window restarts after each accepted chunk. A peer that takes one byte every
      // second never times out under a two-second limit.
      deadline = std::chrono::steady_clock::now() + stall_limit;
    } else if (sent == 0) {
      return make_error("failed to write whole buffer");
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (remaining.count() <= 0) return make_error(os_error_text(ETIMEDOUT));
      // A poll result of 0 (time-out or stop) just loops: the stop is checked at the top of the
      // loop and the deadline just above.
      if (stop_wake.poll_writable(fd_, remaining) < 0 && errno != EINTR) return make_error(os_error_text(errno));
    } else if (errno != EINTR) {
      return make_error(os_error_text(errno));
    }
  }
  return {};
}

Result<PeerEnd> TcpConnection::finish_sending(std::chrono::milliseconds limit, std::stop_token stop) {
  const StopWake stop_wake(std::move(stop));
  if (const int error_number = stop_wake.setup_error()) return make_error(os_error_text(error_number));
  // A peer that already reset leaves the socket unconnected; the read below tells the reset.
  if (::shutdown(fd_, SHUT_WR) != 0 && errno != ENOTCONN) return make_error(os_error_text(errno));
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    if (stop_wake.stopped()) return make_error(kStoppedCause);
    char dropped[4096];
    // The socket is non-blocking, so recv returns EAGAIN instead of waiting when nothing has
    // arrived.
    const ssize_t count = ::recv(fd_, dropped, sizeof dropped, 0);
    if (count == 0) return PeerEnd::closed;
    if (count < 0 && errno == ECONNRESET) return PeerEnd::reset;
    if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      return make_error(os_error_text(errno));
    }
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Checked after every read, so a peer that keeps sending until the limit ends as kept_open
    // instead of keeping the loop running.
    if (remaining.count() <= 0) return PeerEnd::kept_open;
    // poll is called only when nothing was read. After data arrives, recv is tried again at once
    // to drain what is queued.
    if (count < 0 && stop_wake.poll_readable(fd_, remaining) < 0 && errno != EINTR) {
      return make_error(os_error_text(errno));
    }
  }
}

}  // namespace zumeli::platform
