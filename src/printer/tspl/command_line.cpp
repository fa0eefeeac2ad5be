/*
 * Appends TSPL command text to a Program byte buffer: raw bytes, unsigned decimals, quoted fields,
 * CRLF-ended lines, and the SIZE and TEXT commands built from them. Numbers go through
 * std::to_chars, so the output does not depend on the locale. Millimetres are written as the
 * shortest decimal that reads back as the same double, with no exponent. saturating_add caps
 * coordinate sums at the uint32 maximum instead of wrapping.
 */
#include "printer/tspl/command_line.h"

#include <array>
#include <charconv>
#include <limits>
#include <string>

namespace zumeli::tspl {

void append_bytes(Program& out, std::string_view bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

void append_number(Program& out, std::uint32_t value) {
  // Sixteen characters exceed the ten digits of the largest uint32, so to_chars cannot run out of
  // room and written.ptr marks the end of the digits.
  std::array<char, 16> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  append_bytes(out, std::string_view(digits.data(), static_cast<std::size_t>(written.ptr - digits.data())));
}

void append_quoted(Program& out, std::string_view content) {
  out.push_back('"');
  for (const char c : content) {
    if (c == '"') {
      // The quote is replaced by the four bytes \["]. Every other byte, including backslashes and
      // line breaks, passes through unchanged.
      append_bytes(out, "\\[\"]");
    } else {
      out.push_back(static_cast<std::uint8_t>(c));
    }
  }
  out.push_back('"');
}

void append_line(Program& out, std::string_view command) {
  append_bytes(out, command);
  append_bytes(out, kLineEnd);
}

namespace {

// The fewest significant digits that read back as the same double, written
// without exponent (58, 101.6, 0.5, 1e23 as 100000000000000000000000). Fixed
// notation alone would write every digit of a large value's exact binary form.
void append_millimetres(Program& out, double millimetres) {
  std::array<char, 32> shortest{};
  // Scientific format without a precision yields the shortest round-tripping digits, e.g. 101.6 as
  // 1.016e+02.
  const auto written = std::to_chars(shortest.data(), shortest.data() + shortest.size(), millimetres,
                                     std::chars_format::scientific);
  const std::string_view text(shortest.data(), static_cast<std::size_t>(written.ptr - shortest.data()));
  const std::size_t exponent_mark = text.find('e');
  if (exponent_mark == std::string_view::npos) {  // inf or nan: no digits to place
    append_bytes(out, text);
    return;
  }
  std::string_view mantissa = text.substr(0, exponent_mark);
  int exponent = 0;
  const std::string_view exponent_text = text.substr(exponent_mark + 1);
  // Skips a leading plus sign, which from_chars does not accept; a minus sign is parsed as part of
  // the number.
  std::from_chars(exponent_text.data() + (exponent_text.front() == '+' ? 1 : 0),
                  exponent_text.data() + exponent_text.size(), exponent);
  if (mantissa.starts_with('-')) {
    out.push_back('-');
    mantissa.remove_prefix(1);
  }
  // Drops the decimal point: 1.016e+02 leaves the digits 1016 with exponent 2.
  std::string digits(mantissa.substr(0, 1));
  if (mantissa.size() > 2) digits += mantissa.substr(2);  // the digits after "d."
  const auto digit_count = static_cast<int>(digits.size());
  // Whole number: 5.8e+01 gives digits 58 with exponent 1, so no zeros follow; 1e+23 gets 23
  // trailing zeros.
  if (exponent >= digit_count - 1) {
    append_bytes(out, digits);
    append_bytes(out, std::string(static_cast<std::size_t>(exponent - (digit_count - 1)), '0'));
  } else if (exponent >= 0) {
    const auto point = static_cast<std::size_t>(exponent + 1);
    append_bytes(out, std::string_view(digits).substr(0, point));
    out.push_back('.');
    append_bytes(out, std::string_view(digits).substr(point));
  } else {
    append_bytes(out, "0.");
    append_bytes(out, std::string(static_cast<std::size_t>(-exponent - 1), '0'));
    append_bytes(out, digits);
  }
}

}  // namespace

void append_size_line(Program& out, double width_mm, double height_mm) {
  append_bytes(out, "SIZE ");
  append_millimetres(out, width_mm);
  append_bytes(out, " mm,");
  append_millimetres(out, height_mm);
  append_line(out, " mm");
}

// The multiplier is written twice, as both the horizontal and vertical scale, and the font as a
// quoted one-character name.
void append_text_command(Program& out, std::uint32_t x, std::uint32_t y, char font, std::uint32_t rotation,
                         std::uint32_t multiplier, std::string_view text) {
  append_bytes(out, "TEXT ");
  append_number(out, x);
  out.push_back(',');
  append_number(out, y);
  append_bytes(out, ",\"");
  out.push_back(static_cast<std::uint8_t>(font));
  append_bytes(out, "\",");
  append_number(out, rotation);
  out.push_back(',');
  append_number(out, multiplier);
  out.push_back(',');
  append_number(out, multiplier);
  out.push_back(',');
  append_quoted(out, text);
  append_bytes(out, kLineEnd);
}

std::uint32_t saturating_add(std::uint32_t a, std::uint64_t b) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  // b is capped before the addition so the 64-bit sum cannot overflow; a = 4294967290 with b = 10
  // gives 4294967295.
  const std::uint64_t sum = static_cast<std::uint64_t>(a) + (b > kMax ? kMax : b);
  return static_cast<std::uint32_t>(sum > kMax ? kMax : sum);
}

}  // namespace zumeli::tspl
