#pragma once

// Raw TCP to a literal socket address; no name is ever looked up.

#include <chrono>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

#include "base/result.h"

namespace zumeli::platform {

class TcpConnection;

// The address text of a printer at `ip` and `port`: "[ip]:port" for an IPv6
// address written without its square brackets, as people type it; otherwise
// "ip:port" with `ip` as given.
std::string socket_address_text(std::string_view ip, std::uint16_t port);

// How the peer ended its side of a connection once ours stopped sending.
enum class PeerEnd {
  closed,     // a normal close: it took everything
  reset,      // a reset: it closed with data unread
  kept_open,  // neither within the wait
};

// "a.b.c.d:port" or "[v6]:port" only; error text "invalid socket address syntax".
class SocketAddress {
 public:
  static Result<SocketAddress> parse(std::string_view text);
  // Connects within `limit`; causes: "connection timed out", "stopped" when
  // `stop` is asked first, or os_error_text(...).
  Result<TcpConnection> connect(std::chrono::milliseconds limit, std::stop_token stop = {}) const;

 private:
  SocketAddress() = default;
  alignas(8) unsigned char storage_[128] = {};
  unsigned length_ = 0;
};

class TcpConnection {
 public:
  explicit TcpConnection(int fd) : fd_(fd) {}
  TcpConnection(TcpConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  TcpConnection& operator=(TcpConnection&&) = delete;
  TcpConnection(const TcpConnection&) = delete;
  ~TcpConnection();

  // Sends every byte, repeating partial and interrupted sends; a send that
  // accepts nothing fails with "failed to write whole buffer". Never SIGPIPE.
  // A peer that takes no byte for `stall_limit` fails with the system's
  // time-out text, os_error_text(ETIMEDOUT); slow progress is never cut off.
  // Asking `stop` ends the sending at once with "stopped".
  Result<void> send_all(std::span<const std::uint8_t> bytes, std::chrono::milliseconds stall_limit,
                        std::stop_token stop = {});

  // Shuts down the sending side, so the peer reads the end of the data, and
  // waits up to `limit` for the peer's end; what the peer sends meanwhile is
  // read and dropped. Causes: "stopped" when `stop` is asked, or os_error_text(...).
  Result<PeerEnd> finish_sending(std::chrono::milliseconds limit, std::stop_token stop = {});

 private:
  int fd_;
};

}  // namespace zumeli::platform
