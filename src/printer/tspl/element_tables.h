#pragma once

// The lookup tables that turn a document's free-form texts into fixed TSPL names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "printer/records.h"

namespace zumeli::tspl {

struct TextFont {
  char name;
  std::uint32_t line_step;  // dots between the tops of consecutive lines
  std::uint32_t multiplier;
};

TextFont text_font(const std::optional<std::string>& font_size);

// Unknown symbologies print as Code 128.
std::string_view barcode_code_type(std::string_view barcode_type);

std::string_view media_line(const std::optional<PrintOptions>& options);

}  // namespace zumeli::tspl
