#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <vector>

#include "base/result.h"
#include "printer/records.h"

namespace zumeli {

// How long a network printer may take no byte at all before sending gives up.
// Long enough for a printer that pauses while it prints (a long label job, a
// print head cooling down); only a peer that stopped reading runs into it.
inline constexpr std::chrono::milliseconds kTcpStallLimit{30000};

// How long a print waits, after its last byte, for the network printer to
// close its end: a reset there means it dropped part of the label; a printer
// that keeps the connection open past this wait has printed.
inline constexpr std::chrono::milliseconds kTcpTakeLimit{2000};

// How long one run of `lp` may take for every 16 MiB it is given (or part of
// them) before it is stopped. `lp` only hands the job to the scheduler and
// ends: a label in well under a second, the largest print_raw the bridge
// admits (16 MiB) in a few seconds locally and in well under a minute to a
// scheduler across a slow network (~1 MB/s). A document's TSPL may be longer
// than any print_raw, and gets its time in proportion.
inline constexpr std::chrono::milliseconds kLpRunLimit{60000};
inline constexpr std::size_t kLpRunLimitBytes = std::size_t{16} * 1024 * 1024;

struct TransportLimits {
  std::chrono::milliseconds tcp_stall = kTcpStallLimit;
  std::chrono::milliseconds lp_run = kLpRunLimit;  // for every kLpRunLimitBytes
};

// How long `lp` may run for `bytes` bytes.
std::chrono::milliseconds lp_run_limit(std::size_t bytes, std::chrono::milliseconds per_share = kLpRunLimit);

// Delivers the bytes over the target's transport (CUPS raw queue, TCP, serial).
// Asking `stop` ends the delivery at once: `lp` is killed, the socket or the
// port closed, and the transport's failure text names the stop.
Status send_to_target(const PrintTarget& target, std::vector<std::uint8_t> bytes, std::stop_token stop = {},
                      const TransportLimits& limits = {});

}  // namespace zumeli
