#pragma once

#include <cstddef>
#include <string_view>

namespace zumeli::tspl {

// The longest beginning of `text` of at most `max_bytes` bytes that splits no character.
// Bytes that are not valid UTF-8 are kept together with the lead byte they follow, so a
// damaged sequence is never split either.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

}  // namespace zumeli::tspl
