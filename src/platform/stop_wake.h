#pragma once

// A descriptor that becomes readable once a stop is asked, so a call that
// waits in poll() wakes for the stop as it wakes for its own descriptors.

#include <chrono>
#include <optional>
#include <stop_token>

namespace zumeli::platform {

// The cause a wait gives when it ended because the stop was asked.
inline constexpr const char* kStoppedCause = "stopped";

class StopWake {
 public:
  // A token that can never be stopped needs no descriptor, and gets none.
  explicit StopWake(std::stop_token stop);
  StopWake(const StopWake&) = delete;
  StopWake& operator=(const StopWake&) = delete;
  ~StopWake();

  // The error number when the system gave no descriptor, 0 otherwise.
  int setup_error() const { return setup_error_; }
  // For poll(): -1, which poll skips, when there is nothing to wait for.
  int descriptor() const { return descriptor_; }
  bool stopped() const { return stop_.stop_requested(); }
  // One poll() for `fd` to take data, woken early by the stop: 1 when `fd` is
  // writable or in an error state (which the next write shows), 0 when `limit`
  // passed or the stop came first, -1 when poll failed (errno tells why).
  int poll_writable(int fd, std::chrono::milliseconds limit) const;
  // The same for `fd` to have data or an end to read.
  int poll_readable(int fd, std::chrono::milliseconds limit) const;

 private:
  int poll_for(int fd, short events, std::chrono::milliseconds limit) const;

  struct Signal {
    int descriptor;
    void operator()() const noexcept;
  };

  std::stop_token stop_;
  int descriptor_ = -1;
  int setup_error_ = 0;
  std::optional<std::stop_callback<Signal>> callback_;  // after the descriptor: it may fire at once
};

}  // namespace zumeli::platform
