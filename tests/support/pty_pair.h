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
  std::string read_bytes(std::size_t count, std::chrono::milliseconds limit) const {
    std::string bytes;
    while (bytes.size() < count) {
      pollfd watched{controller_, POLLIN, 0};
      if (::poll(&watched, 1, static_cast<int>(limit.count())) <= 0 || (watched.revents & POLLIN) == 0) break;
      char buffer[4096];
      const ssize_t got = ::read(controller_, buffer, std::min(sizeof buffer, count - bytes.size()));
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
  }

 private:
  int controller_ = -1;
  std::string path_;
};

}  // namespace zumeli::test
