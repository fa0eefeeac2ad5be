#pragma once

// Text that tools and the kernel hand over as bytes, made valid UTF-8.

#include <string>
#include <string_view>

namespace zumeli::platform {

// Copies valid UTF-8 unchanged and replaces each invalid sequence (each
// maximal ill-formed part, as Unicode recommends) with U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

}  // namespace zumeli::platform
