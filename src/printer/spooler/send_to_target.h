#pragma once

#include <cstdint>
#include <vector>

#include "base/result.h"
#include "printer/records.h"

namespace zumeli {

// Delivers the bytes over the target's transport (CUPS raw queue, TCP, serial).
Status send_to_target(const PrintTarget& target, std::vector<std::uint8_t> bytes);

}  // namespace zumeli
