#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "base/result.h"
#include "printer/records.h"

namespace zumeli {

// How long a network printer may take no byte at all before sending gives up.
// Long enough for a printer that pauses while it prints (a long label job, a
// print head cooling down); only a peer that stopped reading runs into it.
inline constexpr std::chrono::milliseconds kTcpStallLimit{30000};

// Delivers the bytes over the target's transport (CUPS raw queue, TCP, serial).
Status send_to_target(const PrintTarget& target, std::vector<std::uint8_t> bytes,
                      std::chrono::milliseconds tcp_stall_limit = kTcpStallLimit);

}  // namespace zumeli
