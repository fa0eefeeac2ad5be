#pragma once

// Child processes: started by bare name through the search path, never through
// a shell, each argument a separate item, with the inherited environment
// (changed only as a run asks).

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace zumeli::platform {

struct ProcessResult {
  bool exited_with_success = false;  // ended by itself with status 0
  std::string standard_output;       // raw bytes
  std::string standard_error;        // raw bytes
};

// Why a run stopped before the child's verdict was known.
enum class RunStage { start, write_input, wait };

struct RunFailure {
  RunStage stage;
  std::string cause;  // os_error_text(...) or "failed to write whole buffer"
};

// How one child's environment differs from the application's: each of `set`
// (name, value) is given that value, each of `removed` is left out.
struct EnvironmentChanges {
  std::vector<std::pair<std::string, std::string>> set;
  std::vector<std::string> removed;
};

// Either the child's verdict, or the stage at which the run stopped.
struct RunOutcome {
  std::optional<RunFailure> failure;
  ProcessResult result;  // meaningful only without a failure
  bool ok() const { return !failure.has_value(); }
};

// Starts `program` with `arguments`, writes `input` to its standard input
// (an empty span still gives a pipe that is closed at once), then reads its
// standard output and error together to their ends and waits for it.
// A failed write closes the pipes and returns without waiting for the child.
// A reader that went away gives a write failure, never SIGPIPE.
// A child still running after `time_limit`, or when `stop` is asked, is
// killed with everything it started, collected, and the run fails at the
// wait stage ("{program} did not end within {limit} and was stopped", or
// "{program} was stopped before it ended"). With `stop` already asked no
// child starts: the run fails at the start stage with the second text.
RunOutcome run_process(std::string_view program, const std::vector<std::string>& arguments,
                       std::span<const std::uint8_t> input, std::chrono::milliseconds time_limit,
                       std::stop_token stop = {}, const EnvironmentChanges& environment = {});

// The same with standard input from the null device.
RunOutcome run_process(std::string_view program, const std::vector<std::string>& arguments,
                       std::chrono::milliseconds time_limit, std::stop_token stop = {},
                       const EnvironmentChanges& environment = {});

// Starts `program` and does not wait for it; its exit status is never read and
// it leaves no zombie behind. Standard streams are the application's own.
// The error is os_error_text(...) of the failed start.
Result<void> start_detached(std::string_view program, const std::vector<std::string>& arguments);

}  // namespace zumeli::platform
