#pragma once

// A pseudo-terminal pair standing in for a serial printer: the product opens
// the subordinate side by its path, the test reads what arrives at the
// controlling side.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace zumeli::test {

class PtyPair {
 public:
  PtyPair() {
    int subordinate = -1;
    char name[256] = {};
    if (::openpty(&controller_, &subordinate, name, nullptr, nullptr) != 0) {
      ADD_FAILURE() << "openpty failed";
      return;
    }
    path_ = name;
    // Only the product's own descriptor stays open on the subordinate side.
    ::close(subordinate);
    ::fcntl(controller_, F_SETFD, FD_CLOEXEC);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;
  ~PtyPair() {
    if (controller_ >= 0) ::close(controller_);
  }

  const std::string& path() const { return path_; }
  // Like a printer that goes away: writes on the other side fail from now on.
  void close_controller() {
    if (controller_ >= 0) ::close(controller_);
    controller_ = -1;
  }
  int controller() const { return controller_; }

  // Reads until `count` bytes have come or `limit` passes without new bytes.
  // While no one holds the subordinate side open (the product has not opened
  // it yet, or closed it) the controller only reports a hang-up: keep waiting.
  std::string read_bytes(std::size_t count, std::chrono::milliseconds limit) const {
    std::string bytes;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (bytes.size() < count) {
      const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (remaining.count() <= 0) break;
      pollfd watched{controller_, POLLIN, 0};
      if (::poll(&watched, 1, static_cast<int>(remaining.count())) <= 0) break;
      if ((watched.revents & POLLIN) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      char buffer[4096];
      const ssize_t got = ::read(controller_, buffer, std::min(sizeof buffer, count - bytes.size()));
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
      deadline = std::chrono::steady_clock::now() + limit;
    }
    return bytes;
  }

 private:
  int controller_ = -1;
  std::string path_;
};

}  // namespace zumeli::test
