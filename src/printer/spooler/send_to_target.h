#pragma once

#include <chrono>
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

// How long one run of `lp` may take before it is stopped. `lp` only hands
// the job to the scheduler and ends: a label in well under a second, the
// largest print the bridge admits (16 MiB) in a few seconds locally and in
// well under a minute to a scheduler across a slow network (~1 MB/s).
inline constexpr std::chrono::milliseconds kLpRunLimit{60000};

struct TransportLimits {
  std::chrono::milliseconds tcp_stall = kTcpStallLimit;
  std::chrono::milliseconds lp_run = kLpRunLimit;
};

// Delivers the bytes over the target's transport (CUPS raw queue, TCP, serial).
// Asking `stop` ends the delivery at once: `lp` is killed, the socket or the
// port closed, and the transport's failure text names the stop.
Status send_to_target(const PrintTarget& target, std::vector<std::uint8_t> bytes, std::stop_token stop = {},
                      const TransportLimits& limits = {});

}  // namespace zumeli
