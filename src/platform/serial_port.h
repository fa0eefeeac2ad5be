#pragma once

// A serial port opened for exclusive use: 8 data bits, no parity, 1 stop bit,
// no flow control, a time-out for each single read or write wait.

#include <chrono>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string>

#include "base/result.h"

namespace zumeli::platform {

class SerialPort {
 public:
  // Fails when the port is missing, cannot be set up, or another process holds it.
  static Result<SerialPort> open(const std::string& path, std::uint32_t baud_rate,
                                 std::chrono::milliseconds io_timeout);

  SerialPort(SerialPort&& other) noexcept;
  SerialPort& operator=(SerialPort&&) = delete;
  SerialPort(const SerialPort&) = delete;
  ~SerialPort();

  Result<void> set_dtr(bool level);
  Result<void> set_rts(bool level);
  // Writes all bytes; each wait for the port to accept data is bounded by the time-out.
  // Asking `stop` ends the writing at once with "stopped".
  Result<void> write_all(std::span<const std::uint8_t> bytes, std::stop_token stop = {});
  // Waits until every written byte has left the port, at most `limit` in all,
  // and no longer once `stop` is asked ("stopped").
  Result<void> drain(std::chrono::milliseconds limit, std::stop_token stop = {});

 private:
  SerialPort(int fd, std::chrono::milliseconds io_timeout) : fd_(fd), io_timeout_(io_timeout) {}
  int fd_;
  std::chrono::milliseconds io_timeout_;
};

}  // namespace zumeli::platform
