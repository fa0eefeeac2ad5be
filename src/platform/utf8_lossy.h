#pragma once

// Text that tools and the kernel hand over as bytes, made valid UTF-8.

#include <string>
#include <string_view>

namespace zumeli::platform {

// Copies valid UTF-8 unchanged and replaces each invalid sequence (each
// maximal ill-formed part, as Unicode recommends) with U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// Percent-decodes `text` (a URL path, a CUPS job id); a "%" not followed by
// two hex digits stays as it is. Byte sequences that are not UTF-8 become U+FFFD.
std::string percent_decode(std::string_view text);

}  // namespace zumeli::platform
