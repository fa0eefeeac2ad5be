#pragma once

// The whole JSON parser's reading of a page's text, which the bridge's own
// reading must agree with; for the tests, the fuzz targets and the benchmarks.

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/json_nesting.h"

namespace zumeli::test {

// The library's whole parser with the bridge's bound on nesting: arrays and
// objects more than `limit` levels deep are skipped, so no deep tree is built.
inline shell::BoundedJson parse_bounded_json(std::string_view text, std::size_t limit = shell::kMostJsonNesting) {
  shell::BoundedJson parsed;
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

}  // namespace zumeli::test
