#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "printer/tspl/element_tables.h"
#include "text/unicode_text.h"

namespace zumeli::tspl {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kCodeTypes{{
    {"CODE128", "128"},
    {"128", "128"},
    {"CODE39", "39"},
    {"39", "39"},
    {"EAN13", "EAN13"},
    {"EAN8", "EAN8"},
    {"UPC-A", "UPCA"},
    {"UPCA", "UPCA"},
    {"ITF", "ITF25"},
    {"ITF25", "ITF25"},
    {"CODABAR", "CODABAR"},
}};

}  // namespace

std::string_view barcode_code_type(std::string_view barcode_type) {
  // Every character upper-cases to at least one, so a text of more characters than the
  // longest name (7, at most 4 bytes each) can match nothing.
  constexpr std::size_t kLongestMatchableBytes = 7 * 4;
  if (barcode_type.size() > kLongestMatchableBytes) {
    return "128";
  }
  const std::string upper = upper_case(barcode_type);
  for (const auto& [name, code_type] : kCodeTypes) {
    if (upper == name) {
      return code_type;
    }
  }
  return "128";
}

}  // namespace zumeli::tspl
