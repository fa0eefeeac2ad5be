/*
 * Starts the CUPS tools through the platform's process runner, with the same environment change on
 * every run, with or without standard input.
 */
#include "printer/spooler/cups_tool.h"

namespace zumeli {

namespace {

// Sets LC_ALL to C and removes LANGUAGE from the inherited environment.
platform::EnvironmentChanges c_locale() { return {{{"LC_ALL", "C"}}, {"LANGUAGE"}}; }

}  // namespace

platform::RunOutcome run_cups_tool(std::string_view tool, const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds time_limit, const std::stop_token& stop) {
  return platform::run_process(tool, arguments, time_limit, stop, c_locale());
}

platform::RunOutcome run_cups_tool(std::string_view tool, const std::vector<std::string>& arguments,
                                   std::span<const std::uint8_t> input, std::chrono::milliseconds time_limit,
                                   const std::stop_token& stop) {
  return platform::run_process(tool, arguments, input, time_limit, stop, c_locale());
}

}  // namespace zumeli
