/*
 * Turns a LabelDocument into a TSPL program. The program has a header of SIZE, media, direction,
 * reference and optional SPEED and DENSITY lines, then CLS, one command per element, PRINT, and an
 * optional CUT. Content is checked first: a barcode or QR code that would break its command line,
 * or non-ASCII Code 128 data, refuses the whole document before any byte is written. Each element
 * variant has its own writer. Each writer converts millimetres to dots with mm_to_dots and holds
 * barcode height, line thickness and QR cell size to fixed bounds.
 */
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

#include "printer/tspl/command_line.h"
#include "printer/tspl/element_tables.h"
#include "printer/tspl/tspl.h"
#include "text/unicode_text.h"

namespace zumeli::tspl {

namespace {

// Barcode heights that convert to fewer dots than this are raised to it.
constexpr std::uint32_t kLowestBarcodeDots = 20;

std::uint32_t clamped(std::uint32_t value, std::uint32_t lowest, std::uint32_t highest) {
  return value < lowest ? lowest : (value > highest ? highest : value);
}

// Thickness counts quarter millimetres, 2 dots each.
std::uint32_t thickness_dots(const std::optional<std::uint32_t>& thickness) {
  if (!thickness) {
    return 4;
  }
  const std::uint32_t dots = saturating_add(*thickness, *thickness);
  // A thickness of 0 would give 0 dots, so it is raised to 2. Three quarter-millimetres give 6
  // dots.
  return dots < 2 ? 2 : dots;
}

// One cell dot per 20 mm of the designed size, halves away from zero.
std::uint32_t qr_cell(double size_mm) {
  const double cells = std::round(size_mm / 20.0);
  // Written as !(cells > 2) so that NaN also falls to the smallest cell. A 50 mm size rounds 2.5
  // up to 3.
  if (!(cells > 2.0)) {
    return 2;
  }
  // Any size from 210 mm up rounds to 11 or more and is capped at 10.
  return cells > 10.0 ? 10 : static_cast<std::uint32_t>(cells);
}

void write_text(Program& out, const LabelElement& element, const TextElement& text) {
  const std::uint32_t x = mm_to_dots(element.x);
  const std::uint32_t y = mm_to_dots(element.y);
  const std::uint32_t rotation = element.rotation.value_or(0);
  const TextFont font = text_font(text.font_size);

  std::uint64_t line_number = 0;
  // Each piece that split_lines yields gets its own TEXT command, stepped down by the font's
  // line_step. With y = 80 and a step of 30, the second line lands at 110.
  for (const std::string_view line : split_lines(text.content)) {
    const std::uint32_t line_y = saturating_add(y, line_number * font.line_step);
    append_text_command(out, x, line_y, font.name, rotation, font.multiplier, line);
    ++line_number;
  }
}

void write_barcode(Program& out, const LabelElement& element, const BarcodeElement& barcode) {
  const std::uint32_t height = mm_to_dots(barcode.height);
  // Text under the barcode defaults to shown, written as flag 1.
  tspl_barcode(out, mm_to_dots(element.x), mm_to_dots(element.y), barcode_code_type(barcode.barcode_type),
               height < kLowestBarcodeDots ? kLowestBarcodeDots : height, barcode.show_text.value_or(true) ? 1 : 0,
               element.rotation.value_or(0), barcode.content);
}

void write_qr_code(Program& out, const LabelElement& element, const QrCodeElement& qr_code) {
  // Error correction defaults to "M" when the element gives none.
  tspl_qrcode(out, mm_to_dots(element.x), mm_to_dots(element.y), qr_code.error_correction.value_or("M"),
              qr_cell(qr_code.size), element.rotation.value_or(0), qr_code.content);
}

void write_line(Program& out, const LabelElement& element, const LineElement& line) {
  // The line's width becomes the bar's length and its thickness becomes the bar's height.
  tspl_bar(out, mm_to_dots(element.x), mm_to_dots(element.y), mm_to_dots(line.width), thickness_dots(line.thickness));
}

void write_box(Program& out, const LabelElement& element, const BoxElement& box) {
  const std::uint32_t x = mm_to_dots(element.x);
  const std::uint32_t y = mm_to_dots(element.y);
  // The far corner is the origin plus the size, capped at the uint32 maximum rather than wrapping.
  tspl_box(out, x, y, saturating_add(x, mm_to_dots(box.width)), saturating_add(y, mm_to_dots(box.height)),
           thickness_dots(box.thickness));
}

void write_element(Program& out, const LabelElement& element) {
  std::visit(
      [&](const auto& kind) {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, TextElement>) {
          write_text(out, element, kind);
        } else if constexpr (std::is_same_v<Kind, BarcodeElement>) {
          write_barcode(out, element, kind);
        } else if constexpr (std::is_same_v<Kind, QrCodeElement>) {
          write_qr_code(out, element, kind);
        } else if constexpr (std::is_same_v<Kind, LineElement>) {
          write_line(out, element, kind);
        } else {
          // Compilation fails if a new element kind is added without a branch here.
          static_assert(std::is_same_v<Kind, BoxElement>);
          write_box(out, element, kind);
        }
      },
      element.kind);
}

bool holds_line_break(std::string_view content) { return content.find_first_of("\r\n") != std::string_view::npos; }

// The first element whose data would end its command early, or that the
// printer would encode as something else, as the refusal's text.
std::optional<std::string> unprintable_content(const std::vector<LabelElement>& elements) {
  for (const LabelElement& element : elements) {
    if (const auto* barcode = std::get_if<BarcodeElement>(&element.kind)) {
      // Every command ends with CRLF, so a line break in the content would end the command early
      // and turn the rest of the content into separate lines.
      if (holds_line_break(barcode->content)) return "Barcode content must not contain line breaks";
      // The printer's Code 128 carries ASCII only; other bytes would print as other characters.
      if (barcode_code_type(barcode->barcode_type) == "128" && !is_ascii(barcode->content)) {
        return "the Code 128 barcode \"" + barcode->content + "\" cannot be encoded";
      }
    }
    if (const auto* qr_code = std::get_if<QrCodeElement>(&element.kind);
        qr_code && holds_line_break(qr_code->content)) {
      return "QR code content must not contain line breaks";
    }
  }
  return std::nullopt;
}

void write_number_line(Program& out, std::string_view keyword, std::uint32_t value) {
  append_bytes(out, keyword);
  out.push_back(' ');
  append_number(out, value);
  append_bytes(out, kLineEnd);
}

}  // namespace

Result<Program> write_document_program(const LabelDocument& document, const std::optional<PrintOptions>& options) {
  // A refused document produces no program at all, not even a partial one.
  if (std::optional<std::string> refusal = unprintable_content(document.elements))
    return make_error(std::move(*refusal));
  Program out;
  append_size_line(out, document.size.width, document.size.height);
  append_line(out, media_line(options));
  append_line(out, "DIRECTION 0,0");
  append_line(out, "REFERENCE 0,0");
  if (options && options->speed) {
    // Out-of-range values are clamped, not refused: a speed of 9 becomes 6 and a density of 0
    // becomes 1.
    write_number_line(out, "SPEED", clamped(*options->speed, 1, 6));
  }
  if (options && options->density) {
    write_number_line(out, "DENSITY", clamped(*options->density, 1, 15));
  }
  append_line(out, "CLS");
  for (const LabelElement& element : document.elements) {
    write_element(out, element);
  }
  const std::uint32_t copies = options ? options->copies.value_or(1) : 1;
  // One label set is printed, repeated `copies` times.
  append_bytes(out, "PRINT 1,");
  // A copies value of 0 is written as 1, the same as when no options or no copies are given.
  append_number(out, copies == 0 ? 1 : copies);
  append_bytes(out, kLineEnd);
  // CUT is written after PRINT, and only when auto_cut is present and true.
  if (options && options->auto_cut.value_or(false)) {
    append_line(out, "CUT");
  }
  return out;
}

}  // namespace zumeli::tspl
