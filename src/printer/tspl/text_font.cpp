/*
 * Maps an optional font-size text to a TSPL font name, line step and multiplier. Sizes 1 to 5 have
 * their own entries, any other number, 0 included, gets font 3 with step 30, and a missing or
 * unreadable size gets font 2 with step 24.
 */
#include <cstdint>
#include <limits>
#include <optional>

#include "printer/tspl/element_tables.h"

namespace zumeli::tspl {

namespace {

// An optional "+" and ASCII digits only, within 32 bits; anything else is no number.
std::optional<std::uint32_t> parse_font_number(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    // The value is at most 2^32 - 1 before each step, so times 10 plus 9 fits in 64 bits and the
    // check below catches an overflow before anything wraps; "4294967296" returns nothing.
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > std::numeric_limits<std::uint32_t>::max()) {
      return std::nullopt;
    }
  }
  return static_cast<std::uint32_t>(value);
}

constexpr TextFont kDefaultFont{'2', 24, 1};
constexpr TextFont kOutOfRangeFont{'3', 30, 1};

}  // namespace

TextFont text_font(const std::optional<std::string>& font_size) {
  if (!font_size) {
    return kDefaultFont;
  }
  const std::optional<std::uint32_t> number = parse_font_number(*font_size);
  if (!number) {
    return kDefaultFont;
  }
  switch (*number) {
    case 1: return TextFont{'1', 16, 1};
    case 2: return TextFont{'2', 24, 1};
    case 3: return TextFont{'3', 30, 1};
    // Sizes 4 and 5 double the glyphs with multiplier 2, so their line steps grow to 76 and 104
    // dots.
    case 4: return TextFont{'3', 76, 2};
    case 5: return TextFont{'4', 104, 2};
    default: return kOutOfRangeFont;
  }
}

}  // namespace zumeli::tspl
