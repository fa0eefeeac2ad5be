#pragma once

#include <string>
#include <string_view>

namespace zumeli {

// Appends `text` as a JSON string: quotes, backslashes and control characters
// escaped, other characters as UTF-8, invalid bytes as U+FFFD.
void append_json_string(std::string& out, std::string_view text);

}  // namespace zumeli
