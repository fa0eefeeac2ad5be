#pragma once

// The answer of a connection probe.

#include <cstdint>
#include <optional>
#include <string>

namespace zumeli::commands {

struct ProbeResult {
  bool reachable = false;
  std::uint32_t job_count = 0;
  std::string status_text;
  std::optional<std::string> error;
};

}  // namespace zumeli::commands
