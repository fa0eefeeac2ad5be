// Arbitrary bytes as a request body and as a script message: the bridge's
// quick reading of byte arrays must refuse what the whole parser refuses and,
// with its bytes turned back into arrays, give the very value that parser gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/command_arguments.h"

namespace {

using nlohmann::json;
using zumeli::shell::BoundedJson;

void expect_same(BoundedJson quick, const BoundedJson& whole, bool restore_payload) {
  if (quick.value.is_discarded() != whole.value.is_discarded() || quick.too_deep != whole.too_deep) std::abort();
  if (whole.value.is_discarded()) return;
  zumeli::shell::restore_byte_arrays(quick.value);
  if (restore_payload && quick.value.is_object()) {
    if (auto payload = quick.value.find("payload"); payload != quick.value.end()) {
      zumeli::shell::restore_byte_arrays(*payload);
    }
  }
  if (quick.value != whole.value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  expect_same(zumeli::shell::parse_command_arguments(text), zumeli::shell::parse_bounded_json(text), false);
  const std::string message = R"({"cmd":"print_raw","payload":)" + std::string(text) + "}";
  expect_same(zumeli::shell::parse_script_message(message),
              zumeli::shell::parse_bounded_json(message, zumeli::shell::kMostJsonNesting + 1), true);
  return 0;
}
