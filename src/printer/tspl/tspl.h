#pragma once

// TSPL program writing: lines end in CR LF, coordinates in dots (8 per mm).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "printer/records.h"

namespace zumeli::tspl {

using Program = std::vector<std::uint8_t>;

std::uint32_t mm_to_dots(double millimetres);

void tspl_box(Program& out, std::uint32_t x, std::uint32_t y, std::uint32_t x_end, std::uint32_t y_end,
              std::uint32_t thickness);
void tspl_text_line(Program& out, std::uint32_t y, char font, std::string_view text);
void tspl_bar(Program& out, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
void tspl_barcode(Program& out, std::uint32_t x, std::uint32_t y, std::string_view code_type,
                  std::uint32_t height, std::uint32_t readable, std::uint32_t rotation, std::string_view data);
void tspl_qrcode(Program& out, std::uint32_t x, std::uint32_t y, std::string_view level, std::uint32_t cell,
                 std::uint32_t rotation, std::string_view data);

// The whole program for one document; never fails.
Program write_document_program(const LabelDocument& document, const std::optional<PrintOptions>& options);

// Writes the document's program and sends it to the target (print_document).
Status render_document(const PrintTarget& target, const LabelDocument& document,
                       const std::optional<PrintOptions>& options);

// How the test label names a target: "{ip}:{port}", the queue name or the whole port name.
std::string test_label_description(const PrintTarget& target);

// The fixed test label naming `target_description` (cut to 24 bytes inside).
Program build_test_label(std::string_view target_description);

// Writes the test label for the target and sends it there (test_print).
Status send_test_label(const PrintTarget& target);

// "FORMFEED" CR LF.
Program form_feed_program();

// Sends the form feed to the target (feed_label).
Status send_form_feed(const PrintTarget& target);

}  // namespace zumeli::tspl
