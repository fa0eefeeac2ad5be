/*
 * Builds the fixed TSPL test label and the text that names its target. test_label_description
 * turns each kind of print target into one short text; build_test_label writes the setup commands,
 * clears the image with CLS, then draws a box, two bars, four text lines, a Code 128 barcode and a
 * QR code before ending with PRINT 1,1.
 */
#include <string>
#include <type_traits>
#include <variant>

#include "base/product.h"
#include "printer/tspl/command_line.h"
#include "printer/tspl/tspl.h"
#include "printer/tspl/utf8_prefix.h"
#include "text/unicode_text.h"

namespace zumeli::tspl {

namespace {

// A limit in bytes, not characters: utf8_prefix never splits a multi-byte character, so the kept
// text may be shorter than 24 bytes.
constexpr std::size_t kMaxDescriptionBytes = 24;

}  // namespace

std::string test_label_description(const PrintTarget& target) {
  return std::visit(
      [](const auto& kind) -> std::string {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, TcpTarget>) {
          return kind.ip + ":" + std::to_string(kind.port);
        } else if constexpr (std::is_same_v<Kind, SpoolerTarget>) {
          return kind.printer_name;
        } else {
          // Stops the build if PrintTarget gains a kind that the branches above do not handle.
          static_assert(std::is_same_v<Kind, SerialTarget>);
          return kind.port_name;
        }
      },
      target);
}

Program build_test_label(std::string_view target_description) {
  Program out;
  append_size_line(out, 58, 40);
  append_line(out, kDefaultGapLine);
  append_line(out, "DIRECTION 0,0");
  append_line(out, "REFERENCE 0,0");
  append_line(out, "DENSITY 10");
  append_line(out, "SPEED 3");
  append_line(out, "CLS");
  tspl_box(out, 16, 16, 448, 304, 3);
  tspl_text_line(out, 28, '3', "ZUMELI PRINT DESKTOP");
  tspl_bar(out, 32, 58, 400, 2);
  // A line break in a queue name or address would end the TEXT command early.
  const std::string description = line_ends_as_blanks(target_description);
  // Cut after line ends become blanks, so the 24-byte limit counts the text exactly as it is sent;
  // "Target: " adds 8 more bytes.
  tspl_text_line(out, 68, '2', "Target: " + std::string(utf8_prefix(description, kMaxDescriptionBytes)));
  tspl_text_line(out, 92, '2', "Status: CONNECTED / READY");
  tspl_barcode(out, 32, 124, "128", 50, 1, 0, "ZUMELI-OK");
  tspl_qrcode(out, 330, 120, "M", 4, 0, kProductWebAddress);
  tspl_bar(out, 32, 240, 400, 2);
  tspl_text_line(out, 252, '1', "Hardware verified via TSPL driver");
  append_line(out, "PRINT 1,1");
  return out;
}

}  // namespace zumeli::tspl
