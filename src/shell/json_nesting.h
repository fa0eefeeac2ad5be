#pragma once

// A bound on how deeply a page's JSON may nest, enforced while the text is
// parsed: copying, writing out or comparing a tree recurses once per level.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zumeli::shell {

// Far deeper than any label document or plug-in argument.
inline constexpr std::size_t kMostJsonNesting = 512;

// A page's JSON text as the bridge reads it (see command_arguments.h).
struct BoundedJson {
  nlohmann::json value;   // discarded when the text is not JSON
  bool too_deep = false;  // arrays or objects nested beyond the bound were left out of `value`
};

// "the JSON text nests deeper than 512 levels"
std::string too_deep_text();

}  // namespace zumeli::shell
