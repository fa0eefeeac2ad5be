/*
 * Implements StopWake with a non-blocking eventfd that the stop callback writes to. poll() then
 * watches that eventfd beside the caller's descriptor and wakes when a stop is asked. A token that
 * cannot be stopped leaves the slot at -1, which poll skips.
 */
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/stop_wake.h"

namespace zumeli::platform {

StopWake::StopWake(std::stop_token stop) : stop_(std::move(stop)) {
  if (!stop_.stop_possible()) return;
  descriptor_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (descriptor_ < 0) {
    setup_error_ = errno;
    return;
  }
  // Registered only after the eventfd exists, because a stop that was already asked runs Signal
  // during this call.
  callback_.emplace(stop_, Signal{descriptor_});
}

StopWake::~StopWake() {
  callback_.reset();  // waits for a signal running on another thread
  if (descriptor_ >= 0) ::close(descriptor_);
}

int StopWake::poll_writable(int fd, std::chrono::milliseconds limit) const { return poll_for(fd, POLLOUT, limit); }

int StopWake::poll_readable(int fd, std::chrono::milliseconds limit) const { return poll_for(fd, POLLIN, limit); }

int StopWake::poll_for(int fd, short events, std::chrono::milliseconds limit) const {
  pollfd watched[2] = {{fd, events, 0}, {descriptor_, POLLIN, 0}};
  // The eventfd's readiness only wakes poll; it is never read, so once it is signalled every later
  // poll returns at once.
  const int ready = ::poll(watched, 2, static_cast<int>(limit.count()));
  if (ready < 0) return -1;
  // Only events on `fd` count. A wake from the stop alone gives 0, and the caller tells a stop
  // from a time-out by asking stopped().
  return watched[0].revents != 0 ? 1 : 0;
}

void StopWake::Signal::operator()() const noexcept {
  const std::uint64_t one = 1;
  // A full counter is readable already, which is all a waiter needs.
  const ssize_t ignored = ::write(descriptor, &one, sizeof one);
  (void)ignored;
}

}  // namespace zumeli::platform
