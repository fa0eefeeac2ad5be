/*
 * Writes single TSPL drawing commands into a Program byte buffer: each appends its keyword,
 * comma-separated numbers and, where needed, quoted text, then kLineEnd. QR settings out of range
 * are replaced before writing rather than refused.
 */
#include "printer/tspl/command_line.h"
#include "printer/tspl/tspl.h"

#include <initializer_list>

namespace zumeli::tspl {

namespace {

// Commas go only between values: {58, 40} gives "58,40", and an empty list writes nothing.
void append_numbers(Program& out, std::initializer_list<std::uint32_t> values) {
  bool first = true;
  for (const std::uint32_t value : values) {
    if (!first) {
      out.push_back(',');
    }
    first = false;
    append_number(out, value);
  }
}

std::string_view qr_level(std::string_view level) {
  // Exact, case-sensitive match: "m" or an empty level falls back to "M".
  if (level == "H" || level == "L" || level == "M" || level == "Q") {
    return level;
  }
  return "M";
}

std::uint32_t qr_cell(std::uint32_t cell) {
  // Clamps into 1 to 10: 0 becomes 1 and 12 becomes 10.
  if (cell < 1) {
    return 1;
  }
  return cell > 10 ? 10 : cell;
}

}  // namespace

void tspl_box(Program& out, std::uint32_t x, std::uint32_t y, std::uint32_t x_end, std::uint32_t y_end,
              std::uint32_t thickness) {
  append_bytes(out, "BOX ");
  append_numbers(out, {x, y, x_end, y_end, thickness});
  append_bytes(out, kLineEnd);
}

void tspl_text_line(Program& out, std::uint32_t y, char font, std::string_view text) {
  // Every text line starts at x = 32 dots; only the height, font and text vary between calls.
  append_text_command(out, 32, y, font, 0, 1, text);
}

void tspl_bar(Program& out, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
  append_bytes(out, "BAR ");
  append_numbers(out, {x, y, width, height});
  append_bytes(out, kLineEnd);
}

void tspl_barcode(Program& out, std::uint32_t x, std::uint32_t y, std::string_view code_type, std::uint32_t height,
                  std::uint32_t readable, std::uint32_t rotation, std::string_view data) {
  append_bytes(out, "BARCODE ");
  append_numbers(out, {x, y});
  append_bytes(out, ",\"");
  append_bytes(out, code_type);
  append_bytes(out, "\",");
  // The fixed 2 and 4 always follow the rotation, so callers choose only height, readable and
  // rotation.
  append_numbers(out, {height, readable, rotation, 2, 4});
  out.push_back(',');
  append_quoted(out, data);
  append_bytes(out, kLineEnd);
}

void tspl_qrcode(Program& out, std::uint32_t x, std::uint32_t y, std::string_view level, std::uint32_t cell,
                 std::uint32_t rotation, std::string_view data) {
  append_bytes(out, "QRCODE ");
  append_numbers(out, {x, y});
  out.push_back(',');
  append_bytes(out, qr_level(level));
  out.push_back(',');
  append_number(out, qr_cell(cell));
  // The A stays fixed; unlike the barcode's code type, the QR level is written unquoted.
  append_bytes(out, ",A,");
  append_number(out, rotation);
  out.push_back(',');
  append_quoted(out, data);
  append_bytes(out, kLineEnd);
}

}  // namespace zumeli::tspl
