// The kernel's termios2 interface (asm/termbits.h) sets any baud rate; it
// cannot be combined with the C library's <termios.h>, so this file uses the
// ioctl requests directly.
#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "platform/os_error.h"
#include "platform/serial_port.h"
#include "platform/stop_wake.h"

namespace zumeli::platform {
namespace {

constexpr const char* kTimedOut = "Operation timed out";

// The rates with a speed code of their own; any other rate is given as a number.
tcflag_t standard_speed_code(std::uint32_t baud_rate) {
  switch (baud_rate) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 576000: return B576000;
    case 921600: return B921600;
    case 1000000: return B1000000;
    case 1152000: return B1152000;
    case 1500000: return B1500000;
    case 2000000: return B2000000;
    case 2500000: return B2500000;
    case 3000000: return B3000000;
    case 3500000: return B3500000;
    case 4000000: return B4000000;
    default: return BOTHER;
  }
}

// Raw 8N1 without flow control; reads return at once with what is there.
Result<void> configure(int fd, std::uint32_t baud_rate) {
  termios2 settings{};
  if (::ioctl(fd, TCGETS2, &settings) != 0) return make_error(os_error_text(errno));
  settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                                             IXANY);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | CBAUD | CIBAUD);
  // A zero input speed code means: the same as the output speed.
  settings.c_cflag |= CS8 | CLOCAL | CREAD | standard_speed_code(baud_rate);
  settings.c_ispeed = baud_rate;
  settings.c_ospeed = baud_rate;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (::ioctl(fd, TCSETS2, &settings) != 0) return make_error(os_error_text(errno));
  return {};
}

Result<void> set_modem_line(int fd, int line, bool level) {
  if (::ioctl(fd, level ? TIOCMBIS : TIOCMBIC, &line) != 0) return make_error(os_error_text(errno));
  return {};
}

// Waits until `fd` accepts data; false when `limit` passes or the stop is asked first.
Result<bool> wait_writable(int fd, std::chrono::milliseconds limit, const StopWake& stop_wake) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (remaining.count() <= 0 || stop_wake.stopped()) return false;
    const int ready = stop_wake.poll_writable(fd, remaining);
    if (ready > 0) return true;  // an error state shows in the next write
    if (ready < 0 && errno != EINTR) return make_error(os_error_text(errno));
  }
}

}  // namespace

Result<SerialPort> SerialPort::open(const std::string& path, std::uint32_t baud_rate,
                                    std::chrono::milliseconds io_timeout) {
  if (baud_rate == 0) return make_error("invalid baud rate 0");
  // The system would read the name only up to a NUL and open another device.
  if (path.find('\0') != std::string::npos) return make_error(os_error_text(EINVAL));
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return make_error(os_error_text(errno));

  // Root gets past another holder's exclusive flag; the port is busy all the same, and
  // the flag is that holder's, so this descriptor closes without clearing it.
  int held_exclusively = 0;
  if (::ioctl(fd, TIOCGEXCL, &held_exclusively) == 0 && held_exclusively != 0) {
    ::close(fd);
    return make_error(os_error_text(EBUSY));
  }
  SerialPort port(fd, io_timeout);  // closes the port on every failure below

  // TIOCEXCL turns other opens away, but not those of root; the lock covers that.
  if (::ioctl(fd, TIOCEXCL) != 0) return make_error(os_error_text(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    return make_error(os_error_text(errno == EWOULDBLOCK ? EBUSY : errno));
  }
  if (Result<void> configured = configure(fd, baud_rate); !configured.ok()) return std::move(configured).take_error();
  return port;
}

SerialPort::SerialPort(SerialPort&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), io_timeout_(other.io_timeout_) {}

SerialPort::~SerialPort() {
  if (fd_ < 0) return;
  // The exclusive flag belongs to the terminal, which may outlive this descriptor.
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
}

Result<void> SerialPort::set_dtr(bool level) { return set_modem_line(fd_, TIOCM_DTR, level); }

Result<void> SerialPort::set_rts(bool level) { return set_modem_line(fd_, TIOCM_RTS, level); }

Result<void> SerialPort::write_all(std::span<const std::uint8_t> bytes, std::stop_token stop) {
  const StopWake stop_wake(std::move(stop));
  if (const int error_number = stop_wake.setup_error()) return make_error(os_error_text(error_number));
  while (!bytes.empty()) {
    if (stop_wake.stopped()) return make_error(kStoppedCause);
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(written));
    } else if (written == 0) {
      return make_error("failed to write whole buffer");
    } else if (errno == EAGAIN) {
      Result<bool> writable = wait_writable(fd_, io_timeout_, stop_wake);
      if (!writable.ok()) return std::move(writable).take_error();
      if (!*writable) return make_error(stop_wake.stopped() ? kStoppedCause : kTimedOut);
    } else if (errno != EINTR) {
      return make_error(os_error_text(errno));
    }
  }
  return {};
}

Result<void> SerialPort::drain(std::chrono::milliseconds limit, std::stop_token stop) {
  // tcdrain may block without end, so the driver's queue is watched until it
  // empties; the final tcdrain then only waits for the last bytes on the line.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  constexpr auto kLookInterval = std::chrono::milliseconds(5);
  while (true) {
    int queued = 0;
    if (::ioctl(fd_, TIOCOUTQ, &queued) != 0) {
      if (errno == EINTR) continue;
      if (errno == ENOTTY || errno == EINVAL) break;  // no queue to watch: tcdrain alone
      return make_error(os_error_text(errno));
    }
    if (queued == 0) break;
    if (stop.stop_requested()) return make_error(kStoppedCause);
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return make_error(kTimedOut);
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kLookInterval, deadline - now));
  }
  while (::ioctl(fd_, TCSBRK, 1) != 0) {  // tcdrain
    if (errno != EINTR) return make_error(os_error_text(errno));
    if (std::chrono::steady_clock::now() >= deadline) return make_error(kTimedOut);
  }
  return {};
}

}  // namespace zumeli::platform
