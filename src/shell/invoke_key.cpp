/*
 * Makes the per-launch key: 16 bytes from getrandom, encoded as Z85 text into 20 characters.
 * z85_encode takes input whose length is a multiple of four.
 */
#include "shell/invoke_key.h"

#include <array>
#include <cassert>
#include <cerrno>

#include <sys/random.h>

#include "platform/os_error.h"

namespace zumeli::shell {
namespace {

constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

}  // namespace

// Each group of four bytes is read big-endian into one 32-bit value and written as five base-85
// digits, most significant first. Example: bytes 00 00 00 01 give alphabet indices 0,0,0,0,1.
std::string z85_encode(std::span<const std::uint8_t> bytes) {
  assert(bytes.size() % 4 == 0);
  std::string text;
  // Every four bytes become five characters, so 16 bytes reserve exactly 20.
  text.reserve(bytes.size() / 4 * 5);
  for (std::size_t group = 0; group + 4 <= bytes.size(); group += 4) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | bytes[group + i];
    std::array<char, 5> digits{};
    // Counts i from 4 down to 0. Five digits always suffice, because 85^5 exceeds 2^32.
    for (std::size_t i = 5; i-- > 0;) {
      digits[i] = kZ85Alphabet[value % 85];
      value /= 85;
    }
    text.append(digits.data(), digits.size());
  }
  return text;
}

Result<std::string> draw_invoke_key() {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t filled = 0;
  // Bounded: getrandom only falls short when a signal interrupts it.
  for (int attempt = 0; attempt < 100 && filled < bytes.size(); ++attempt) {
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return make_error("the random source gave no bytes: " + platform::os_error_text(errno));
    }
    filled += static_cast<std::size_t>(got);
  }
  // Running out of attempts with the buffer still short is an error, never a partially random key.
  if (filled < bytes.size()) return make_error("the random source gave too few bytes");
  return z85_encode(bytes);
}

}  // namespace zumeli::shell
