#pragma once

// A TCP listener on 127.0.0.1 that takes one connection and keeps what it receives until
// the sender closes; every wait is bounded.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <future>
#include <string>

namespace zumeli::tspl::testing {

class LoopbackListener {
 public:
  LoopbackListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 1) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    received_ = std::async(std::launch::async, [fd = fd_] { return receive_one(fd); });
  }
  ~LoopbackListener() {
    if (fd_ >= 0) {
      ::shutdown(fd_, SHUT_RDWR);  // wakes a wait for a connection that never came
    }
    if (received_.valid()) {
      received_.wait();
    }
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  std::uint16_t port() const { return port_; }
  // What the one connection carried; empty when nobody connected within the limit.
  std::string received() { return received_.valid() ? received_.get() : std::string(); }

 private:
  static constexpr int kWaitMilliseconds = 10000;

  static bool readable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, kWaitMilliseconds) == 1;
  }

  static std::string receive_one(int listener) {
    if (!readable(listener)) {
      return {};
    }
    const int connection = ::accept(listener, nullptr, nullptr);
    if (connection < 0) {
      return {};
    }
    std::string bytes;
    char chunk[4096];
    for (int reads = 0; reads < 10000 && readable(connection); ++reads) {
      const ssize_t count = ::read(connection, chunk, sizeof chunk);
      if (count <= 0) {
        break;
      }
      bytes.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(connection);
    return bytes;
  }

  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::future<std::string> received_;
};

}  // namespace zumeli::tspl::testing
