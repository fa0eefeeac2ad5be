#include "printer/tspl/command_line.h"

#include <array>
#include <charconv>
#include <limits>

namespace zumeli::tspl {

void append_bytes(Program& out, std::string_view bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

void append_number(Program& out, std::uint32_t value) {
  std::array<char, 16> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  append_bytes(out, std::string_view(digits.data(), static_cast<std::size_t>(written.ptr - digits.data())));
}

void append_quoted(Program& out, std::string_view content) {
  out.push_back('"');
  for (const char c : content) {
    if (c == '"') {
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

// Fixed notation with the fewest digits that read back as the same double (58, 101.6, 0.5).
void append_millimetres(Program& out, double millimetres) {
  // The longest fixed form of a double is a sign, 309 integer digits, or "0." and 1074 fraction digits.
  std::array<char, 1100> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), millimetres, std::chars_format::fixed);
  append_bytes(out, std::string_view(text.data(), static_cast<std::size_t>(written.ptr - text.data())));
}

}  // namespace

void append_size_line(Program& out, double width_mm, double height_mm) {
  append_bytes(out, "SIZE ");
  append_millimetres(out, width_mm);
  append_bytes(out, " mm,");
  append_millimetres(out, height_mm);
  append_line(out, " mm");
}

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
  const std::uint64_t sum = static_cast<std::uint64_t>(a) + (b > kMax ? kMax : b);
  return static_cast<std::uint32_t>(sum > kMax ? kMax : sum);
}

}  // namespace zumeli::tspl
