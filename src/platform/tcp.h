#pragma once

// Raw TCP to a literal socket address; no name is ever looked up.

#include <chrono>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string_view>

#include "base/result.h"

namespace zumeli::platform {

class TcpConnection;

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

 private:
  int fd_;
};

}  // namespace zumeli::platform
