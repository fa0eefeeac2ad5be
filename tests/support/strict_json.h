#pragma once

// Whether two JSON values are the same value of the same type all the way
// down. The library's own == counts 1, -1 and 1.0 alike across the three
// number types, and 0.0 like -0.0; a reader that must give the parser's very
// value is held to this instead.

#include <cmath>

#include <nlohmann/json.hpp>

namespace zumeli::test {

inline bool strictly_equal(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case nlohmann::json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
        if (left.key() != right.key() || !strictly_equal(left.value(), right.value())) return false;
      }
      return true;
    }
    case nlohmann::json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!strictly_equal(a[i], b[i])) return false;
      }
      return true;
    }
    case nlohmann::json::value_t::number_float: {
      const double x = a.get<double>();
      const double y = b.get<double>();
      return x == y && std::signbit(x) == std::signbit(y);
    }
    default: return a == b;
  }
}

}  // namespace zumeli::test
