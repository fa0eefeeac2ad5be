// Arbitrary bytes as the JSON arguments of print_document and print_raw: the
// readers must answer every input with records or one error text, and never
// crash, leak or reach a printer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "commands/argument_takers.h"

namespace {

using nlohmann::json;

template <class T>
void check(const zumeli::Result<T>& result) {
  if (!result && result.error().empty()) std::abort();  // a fault always has a text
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
  return 0;
}
