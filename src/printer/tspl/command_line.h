#pragma once

// Byte-level pieces shared by every TSPL command writer.

#include <cstdint>
#include <string_view>

#include "printer/tspl/tspl.h"

namespace zumeli::tspl {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kDefaultGapLine = "GAP 2 mm,0 mm";

void append_bytes(Program& out, std::string_view bytes);
void append_number(Program& out, std::uint32_t value);
// Encloses `content` in double quotes; an inner double quote becomes \["] so it cannot end the field.
void append_quoted(Program& out, std::string_view content);
void append_line(Program& out, std::string_view command);

// "SIZE {w} mm,{h} mm" with the millimetres in their shortest exact decimal form.
void append_size_line(Program& out, double width_mm, double height_mm);

void append_text_command(Program& out, std::uint32_t x, std::uint32_t y, char font, std::uint32_t rotation,
                         std::uint32_t multiplier, std::string_view text);

std::uint32_t saturating_add(std::uint32_t a, std::uint64_t b);

}  // namespace zumeli::tspl
