#include "shell/json_nesting.h"

namespace zumeli::shell {

BoundedJson parse_bounded_json(std::string_view text, std::size_t limit) {
  BoundedJson parsed;
  // The parser itself keeps its place on a heap stack; only the tree it builds is deep.
  const nlohmann::json::parser_callback_t keep_shallow = [&](int depth, nlohmann::json::parse_event_t event,
                                                             nlohmann::json&) {
    const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                       event == nlohmann::json::parse_event_t::array_start;
    if (opens && static_cast<std::size_t>(depth) >= limit) {
      parsed.too_deep = true;
      return false;
    }
    return true;
  };
  parsed.value = nlohmann::json::parse(text, keep_shallow, false);
  return parsed;
}

std::string too_deep_text() {
  return "the JSON text nests deeper than " + std::to_string(kMostJsonNesting) + " levels";
}

}  // namespace zumeli::shell
