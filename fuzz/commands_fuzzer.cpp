// Arbitrary bytes as the JSON arguments of print_document and print_raw: the
// readers must answer every input with records or one error text, and never
// crash, leak or reach a printer. The arguments as the bridge reads them (its
// byte arrays as bytes) must be answered as the whole parser's value is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "commands/argument_takers.h"
#include "shell/command_arguments.h"

namespace {

using nlohmann::json;

template <class T>
void check(const zumeli::Result<T>& result) {
  if (!result && result.error().empty()) std::abort();  // a fault always has a text
}

// The same answer: the same fault, or records alike (for print_raw, the same bytes).
void expect_same_answer(const json& read, const json& whole) {
  const zumeli::RequestPayload read_payload = read;
  const zumeli::RequestPayload whole_payload = whole;
  const auto raw = zumeli::commands::read_print_raw_arguments(read_payload);
  const auto raw_whole = zumeli::commands::read_print_raw_arguments(whole_payload);
  if (bool(raw) != bool(raw_whole)) std::abort();
  if (raw ? raw->data != raw_whole->data : raw.error() != raw_whole.error()) std::abort();
  const auto document = zumeli::commands::read_print_document_arguments(read_payload);
  const auto document_whole = zumeli::commands::read_print_document_arguments(whole_payload);
  if (bool(document) != bool(document_whole)) std::abort();
  if (!document && document.error() != document_whole.error()) std::abort();
}

void read_arguments(const json& arguments) {
  const zumeli::RequestPayload payload = arguments;
  check(zumeli::commands::read_print_document_arguments(payload));
  check(zumeli::commands::read_print_raw_arguments(payload));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const json parsed = json::parse(data, data + size, nullptr, false);
  if (parsed.is_discarded()) return 0;
  read_arguments(parsed);
  // The same value under every key reaches each record reader even without a fitting corpus.
  read_arguments(json{{"target", parsed}, {"document", parsed}, {"options", parsed}, {"data", parsed}});
  const zumeli::shell::BoundedJson read = zumeli::shell::parse_command_arguments(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.too_deep && !read.value.is_discarded()) expect_same_answer(read.value, parsed);
  return 0;
}
