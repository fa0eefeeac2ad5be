#pragma once

// The per-launch key every bridge request must carry.

#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"

namespace zumeli::shell {

// Z85 text (RFC 32) of `bytes`, whose length must be a multiple of four.
std::string z85_encode(std::span<const std::uint8_t> bytes);

// 20 Z85 characters of 16 bytes from the operating system's random source.
Result<std::string> draw_invoke_key();

}  // namespace zumeli::shell
