#include "printer/tspl/utf8_prefix.h"

#include <cstdint>

namespace zumeli::tspl {

namespace {

bool is_continuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Bytes the lead byte announces, itself included; 1 for ASCII and for bytes that lead nothing.
std::size_t announced_length(std::uint8_t lead) {
  if (lead >= 0xC0 && lead <= 0xDF) {
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF7) {
    return 4;
  }
  return 1;
}

// A lead byte and the continuation bytes that follow it, up to the number it announces.
std::size_t unit_length(std::string_view text, std::size_t start) {
  const std::size_t announced = announced_length(static_cast<std::uint8_t>(text[start]));
  std::size_t length = 1;
  while (length < announced && start + length < text.size() &&
         is_continuation(static_cast<std::uint8_t>(text[start + length]))) {
    ++length;
  }
  return length;
}

}  // namespace

std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + unit_length(text, end);
    if (next > max_bytes) {
      break;
    }
    end = next;
  }
  return text.substr(0, end);
}

}  // namespace zumeli::tspl
