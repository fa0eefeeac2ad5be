#pragma once

// TSPL program writing: records in, bytes out; lines end in CR LF,
// coordinates in dots (8 per mm). Nothing here knows how bytes reach a printer.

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
void tspl_barcode(Program& out, std::uint32_t x, std::uint32_t y, std::string_view code_type, std::uint32_t height,
                  std::uint32_t readable, std::uint32_t rotation, std::string_view data);
void tspl_qrcode(Program& out, std::uint32_t x, std::uint32_t y, std::string_view level, std::uint32_t cell,
                 std::uint32_t rotation, std::string_view data);

// The whole program for one document. TSPL has no escape for a line break
// inside BARCODE or QRCODE data, and a raw one would end the command on the
// printer: such content fails with "Barcode content must not contain line
// breaks" or "QR code content must not contain line breaks". A Code 128
// barcode (unknown symbologies print as one) whose content is not all ASCII
// would print other characters than it holds: it fails with "the Code 128
// barcode "{content}" cannot be encoded". Nothing else fails.
Result<Program> write_document_program(const LabelDocument& document, const std::optional<PrintOptions>& options);

// How the test label names a target: "{ip}:{port}", the queue name or the whole port name.
std::string test_label_description(const PrintTarget& target);

// The fixed test label naming `target_description` (cut to 24 bytes inside).
Program build_test_label(std::string_view target_description);

// "FORMFEED" CR LF.
Program form_feed_program();

}  // namespace zumeli::tspl
