#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "printer/tspl/element_tables.h"

namespace zumeli::tspl {

namespace {

// Full Unicode upper-casing, so "upc-a" and even "ıtf" (dotless i) find their symbology.
std::string upper_cased(std::string_view text) {
  icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  unicode.toUpper(icu::Locale::getRoot());
  std::string result;
  unicode.toUTF8String(result);
  return result;
}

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
  const std::string upper = upper_cased(barcode_type);
  for (const auto& [name, code_type] : kCodeTypes) {
    if (upper == name) {
      return code_type;
    }
  }
  return "128";
}

}  // namespace zumeli::tspl
