// Arbitrary bytes as a request body (a script message carries the same text
// and is read by the same reader): the bridge's reading must refuse what the
// whole parser refuses and, with its bytes turned back into arrays, give the
// very value that parser gives, type for type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/command_arguments.h"
#include "support/strict_json.h"
#include "support/whole_json.h"

namespace {

using nlohmann::json;
using zumeli::shell::BoundedJson;

// A text nested too deeply is refused either way; of its value only the
// top-level texts are read.
bool same_top_level_texts(const json& a, const json& b) {
  if (a.is_object() != b.is_object()) return false;
  if (!a.is_object()) return true;
  const auto texts_of_a_in_b = [](const json& from, const json& in) {
    for (auto member = from.begin(); member != from.end(); ++member) {
      if (!member->is_string()) continue;
      const auto found = in.find(member.key());
      if (found == in.end() || *found != *member) return false;
    }
    return true;
  };
  return texts_of_a_in_b(a, b) && texts_of_a_in_b(b, a);
}

void expect_same(BoundedJson read, const BoundedJson& whole) {
  if (read.value.is_discarded() != whole.value.is_discarded() || read.too_deep != whole.too_deep) std::abort();
  if (whole.value.is_discarded()) return;
  if (whole.too_deep) {
    if (!same_top_level_texts(read.value, whole.value)) std::abort();
    return;
  }
  zumeli::shell::restore_byte_arrays(read.value);
  if (!zumeli::test::strictly_equal(read.value, whole.value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  expect_same(zumeli::shell::parse_command_arguments(text), zumeli::test::parse_bounded_json(text));
  return 0;
}
