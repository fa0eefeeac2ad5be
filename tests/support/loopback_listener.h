#pragma once

// TCP listeners on loopback for transport tests:
// - LoopbackListener accepts connections and keeps what each one sent up to
//   its end, so a test can compare the bytes a printer would have received;
//   then it closes the connection, or holds it open while it lives.
// - ShortReadingListener takes only the first bytes of each connection and
//   closes it with the rest unread, so its side resets the connection.
// - NonReadingListener accepts connections and never reads from them, like a
//   printer that stopped taking data: once the buffers are full a send stalls.
// - SynDroppingListener has a full accept queue, so the kernel drops every
//   further connection request: a connect to it runs into its time-out.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace zumeli::test {

enum class LoopbackFamily { ipv4, ipv6 };

// What a LoopbackListener does once the sender's data ended.
enum class AtDataEnd { close, hold_open };

// Binds 127.0.0.1 (or ::1) on a free port and listens with `backlog`; -1 on failure.
inline int listen_on_loopback(LoopbackFamily family, int backlog, std::uint16_t& port) {
  const int domain = family == LoopbackFamily::ipv4 ? AF_INET : AF_INET6;
  const int fd = ::socket(domain, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_storage address{};
  socklen_t length = 0;
  if (family == LoopbackFamily::ipv4) {
    auto* ipv4 = reinterpret_cast<sockaddr_in*>(&address);
    ipv4->sin_family = AF_INET;
    ipv4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof(sockaddr_in);
  } else {
    auto* ipv6 = reinterpret_cast<sockaddr_in6*>(&address);
    ipv6->sin6_family = AF_INET6;
    ipv6->sin6_addr = in6addr_loopback;
    length = sizeof(sockaddr_in6);
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(family == LoopbackFamily::ipv4 ? reinterpret_cast<sockaddr_in*>(&address)->sin_port
                                              : reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  return fd;
}

// A port on 127.0.0.1 where nothing listens (bound, never listened on, while the object lives).
class RefusingLoopbackPort {
 public:
  RefusingLoopbackPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot reserve a loopback port";
    }
    port_ = ntohs(address.sin_port);
  }
  RefusingLoopbackPort(const RefusingLoopbackPort&) = delete;
  RefusingLoopbackPort& operator=(const RefusingLoopbackPort&) = delete;
  ~RefusingLoopbackPort() { ::close(fd_); }
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

class LoopbackListener {
 public:
  explicit LoopbackListener(LoopbackFamily family = LoopbackFamily::ipv4, AtDataEnd at_end = AtDataEnd::close)
      : at_end_(at_end) {
    listen_fd_ = listen_on_loopback(family, 16, port_);
    if (listen_fd_ < 0) {
      ADD_FAILURE() << "cannot listen on loopback";
      return;
    }
    worker_ = std::thread([this] { serve(); });
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;
  ~LoopbackListener() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    for (const int fd : held_) ::close(fd);
    if (listen_fd_ >= 0) ::close(listen_fd_);
  }

  std::uint16_t port() const { return port_; }

  // The bytes of the next connection that ended, in the order connections
  // were accepted; nothing when none ended within `limit`.
  std::optional<std::string> next_connection(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, limit, [this] { return !finished_.empty(); })) return std::nullopt;
    std::string bytes = std::move(finished_.front());
    finished_.pop_front();
    return bytes;
  }

  // The bytes of the next ended connection; a test failure and "" when none ends in time.
  std::string received(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::optional<std::string> bytes = next_connection(limit);
    if (!bytes) ADD_FAILURE() << "no connection ended on port " << port_;
    return bytes.value_or("");
  }

  // Connections accepted so far, ended or not.
  int accepted() const { return accepted_; }

 private:
  static constexpr int kPollStep = 20;  // ms between looks at the stop flag

  void serve() {
    while (!stop_) {
      pollfd watched{listen_fd_, POLLIN, 0};
      if (::poll(&watched, 1, kPollStep) <= 0) continue;
      const int connection = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      ++accepted_;
      std::string bytes;
      bool ended = false;
      while (!stop_ && !ended) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, kPollStep) <= 0) continue;
        char buffer[65536];
        const ssize_t count = ::read(connection, buffer, sizeof buffer);
        if (count > 0) {
          bytes.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
          ended = true;
        }
      }
      if (ended && at_end_ == AtDataEnd::hold_open) {
        held_.push_back(connection);  // read by the destructor only after the join
      } else {
        ::close(connection);
      }
      if (ended) {
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(bytes));
        changed_.notify_all();
      }
    }
  }

  AtDataEnd at_end_;
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::vector<int> held_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> finished_;
  std::thread worker_;
};

class NonReadingListener {
 public:
  NonReadingListener() {
    listen_fd_ = listen_on_loopback(LoopbackFamily::ipv4, 4, port_);
    if (listen_fd_ < 0) {
      ADD_FAILURE() << "cannot listen on loopback";
      return;
    }
    worker_ = std::thread([this] {
      while (!stop_) {
        pollfd watched{listen_fd_, POLLIN, 0};
        if (::poll(&watched, 1, 20) <= 0) continue;
        const int connection = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) held_.push_back(connection);  // read by the destructor only after the join
      }
    });
  }
  NonReadingListener(const NonReadingListener&) = delete;
  NonReadingListener& operator=(const NonReadingListener&) = delete;
  ~NonReadingListener() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    for (const int fd : held_) ::close(fd);
    if (listen_fd_ >= 0) ::close(listen_fd_);
  }

  std::uint16_t port() const { return port_; }

 private:
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<int> held_;
  std::thread worker_;
};

class ShortReadingListener {
 public:
  explicit ShortReadingListener(std::size_t take) : take_(take) {
    listen_fd_ = listen_on_loopback(LoopbackFamily::ipv4, 4, port_);
    if (listen_fd_ < 0) {
      ADD_FAILURE() << "cannot listen on loopback";
      return;
    }
    worker_ = std::thread([this] { serve(); });
  }
  ShortReadingListener(const ShortReadingListener&) = delete;
  ShortReadingListener& operator=(const ShortReadingListener&) = delete;
  ~ShortReadingListener() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    if (listen_fd_ >= 0) ::close(listen_fd_);
  }

  std::uint16_t port() const { return port_; }
  // Connections closed with bytes still unread, so far.
  int reset() const { return reset_; }

 private:
  static constexpr int kPollStep = 20;  // ms between looks at the stop flag

  // Waits for `fd` to be readable, looking at the stop flag between steps.
  bool readable(int fd) const {
    while (!stop_) {
      pollfd watched{fd, POLLIN, 0};
      if (::poll(&watched, 1, kPollStep) > 0) return true;
    }
    return false;
  }

  void serve() {
    while (readable(listen_fd_)) {
      const int connection = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      std::size_t taken = 0;
      while (taken < take_ && readable(connection)) {
        char buffer[64];
        const ssize_t count = ::read(connection, buffer, std::min(sizeof buffer, take_ - taken));
        if (count <= 0) break;
        taken += static_cast<std::size_t>(count);
      }
      // Closing while more bytes wait unread makes the kernel reset the connection.
      char next = 0;
      if (taken == take_ && readable(connection) && ::recv(connection, &next, 1, MSG_PEEK) == 1) ++reset_;
      ::close(connection);
    }
  }

  std::size_t take_;
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> reset_{0};
  std::thread worker_;
};

class SynDroppingListener {
 public:
  SynDroppingListener() {
    listen_fd_ = listen_on_loopback(LoopbackFamily::ipv4, 0, port_);
    if (listen_fd_ < 0) {
      ADD_FAILURE() << "cannot listen on loopback";
      return;
    }
    // Fill the accept queue (never accepted) until a connection request goes unanswered.
    for (int attempt = 0; attempt < 8 && !saturated_; ++attempt) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(port_);
      ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
      pollfd watched{fd, POLLOUT, 0};
      if (::poll(&watched, 1, 300) == 0) {
        saturated_ = true;
        ::close(fd);
      } else {
        queued_.push_back(fd);
      }
    }
    if (!saturated_) ADD_FAILURE() << "the accept queue did not fill up";
  }
  SynDroppingListener(const SynDroppingListener&) = delete;
  SynDroppingListener& operator=(const SynDroppingListener&) = delete;
  ~SynDroppingListener() {
    for (const int fd : queued_) ::close(fd);
    if (listen_fd_ >= 0) ::close(listen_fd_);
  }

  std::uint16_t port() const { return port_; }

 private:
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  bool saturated_ = false;
  std::vector<int> queued_;
};

}  // namespace zumeli::test
