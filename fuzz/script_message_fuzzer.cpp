// The whole message road against the whole JSON parser: a message that the
// bridge answers must be a JSON object whose members, read whole, name the
// command, callbacks and key the bridge's head read, each once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "shell/bridge_protocol.h"
#include "shell/message_head.h"

namespace {

constexpr std::string_view kKey = "0123456789abcdefghij";

void expect(bool holds) {
  if (!holds) std::abort();
}

void expect_whole_parse_names(std::string_view message, const zumeli::shell::Invocation& invocation) {
  const nlohmann::json whole = nlohmann::json::parse(message, nullptr, false);
  expect(whole.is_object());
  expect(whole.value("key", "") == kKey);
  expect(whole.value("callback", "") == invocation.callback);
  expect(whole.value("error", "") == invocation.error_callback);
  expect(whole.value("cmd", "") == invocation.command);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  // The head alone never fails, whatever the text.
  (void)zumeli::shell::read_message_head(message);
  const zumeli::shell::MessageDecision decision = zumeli::shell::read_script_message(message, kKey);
  if (const auto* invocation = std::get_if<zumeli::shell::Invocation>(&decision)) {
    expect_whole_parse_names(message, *invocation);
  }
  return 0;
}
