#pragma once

// Runs of the CUPS tools `lp`, `lpstat` and `cancel`. The tools translate what
// they print into the user's language ("Drucker Q ist im Leerlauf." for
// "printer Q is idle."), and the host reads their output by its English words,
// so every run is in the C locale: LC_ALL=C, LANGUAGE left out. The rest of the
// environment, CUPS_SERVER included, is inherited. Queue names outside ASCII
// pass through the C locale byte for byte.

#include <chrono>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"

namespace zumeli {

platform::RunOutcome run_cups_tool(std::string_view tool, const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds time_limit, const std::stop_token& stop);

// The same, with `input` on the tool's standard input.
platform::RunOutcome run_cups_tool(std::string_view tool, const std::vector<std::string>& arguments,
                                   std::span<const std::uint8_t> input, std::chrono::milliseconds time_limit,
                                   const std::stop_token& stop);

}  // namespace zumeli
