/*
 * Describes a JSON value for argument error details, for example "invalid type: string \"abc\",
 * expected a sequence". describe_found names the value's type and shows scalar values.
 * Floating-point numbers go through float_text and strings through quoted_text.
 */
#include "commands/json_found.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace zumeli::commands {

namespace {

// The shortest digits that read back as `value`, laid out with a decimal point
// or an exponent so the text never looks like an integer.
std::string float_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  // The sign is taken before the magnitude, so negative zero comes out as "-0.0".
  std::string out = std::signbit(value) ? "-" : "";
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return out + "0.0";

  char buffer[32];
  // Scientific format without a precision gives the shortest digits that read back as the same
  // double.
  const auto [end, ec] = std::to_chars(std::begin(buffer), std::end(buffer), magnitude, std::chars_format::scientific);
  if (ec != std::errc{}) return out + "0.0";  // 32 bytes always hold a double
  const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));

  // "d[.ddd]e±XX" -> digits and the exponent of the first digit.
  const std::size_t e_at = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e_at)) {
    if (c != '.') digits += c;
  }
  int first_exponent = 0;
  std::string_view exponent_text = scientific.substr(e_at + 1);
  if (!exponent_text.empty() && exponent_text.front() == '+') exponent_text.remove_prefix(1);
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), first_exponent);

  const int length = static_cast<int>(digits.size());
  // For example, 1234.5 gives "1.2345e+03", so digits is "12345", length 5, first exponent 3, k =
  // -1 and kk = 4, and the second branch writes "1234.5". For 100, digits is "1", k = 2 and kk =
  // 3, and the first branch writes "100.0".
  const int k = first_exponent - (length - 1);  // value = digits * 10^k
  const int kk = length + k;                    // position of the decimal point

  if (k >= 0 && kk <= 16) {
    out += digits;
    out.append(static_cast<std::size_t>(k), '0');
    out += ".0";
  } else if (kk > 0 && kk <= 16) {
    out += digits.substr(0, static_cast<std::size_t>(kk));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(kk));
  } else if (kk > -5 && kk <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-kk), '0');
    out += digits;
  } else if (length == 1) {
    out += digits;
    out += 'e';
    out += std::to_string(kk - 1);
  } else {
    out += digits.front();
    out += '.';
    out += digits.substr(1);
    out += 'e';
    out += std::to_string(kk - 1);
  }
  return out;
}

void append_hex_escape(std::string& out, unsigned code_point) {
  char buffer[8];
  const auto [end, ec] = std::to_chars(std::begin(buffer), std::end(buffer), code_point, 16);
  out += "\\u{";
  if (ec == std::errc{}) out.append(buffer, end);
  out += '}';
}

// The text in double quotes, with quotes, backslashes and control characters
// escaped so the message stays on one readable line.
std::string quoted_text(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    switch (byte) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\0': out += "\\0"; continue;
      default: break;
    }
    // Control characters without a short escape, and DEL, get the hex form.
    if (byte < 0x20 || byte == 0x7f) {
      append_hex_escape(out, byte);
    } else if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // U+0080 to U+009F, the second block of control characters.
      append_hex_escape(out, static_cast<unsigned char>(text[i + 1]));
      ++i;
    } else {
      out += text[i];
    }
  }
  out += '"';
  return out;
}

}  // namespace

std::string describe_found(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::boolean: return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Type::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Type::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Type::number_float: return "floating point `" + float_text(value.get<double>()) + "`";
    case Type::string: return "string " + quoted_text(value.get_ref<const std::string&>());
    case Type::array: return "sequence";
    case Type::object: return "map";
    case Type::binary: return "byte array";
    // Null and discarded values fall through to the text "null".
    case Type::null:
    case Type::discarded: break;
  }
  return "null";
}

std::string invalid_type(const nlohmann::json& found, std::string_view expected) {
  return "invalid type: " + describe_found(found) + ", expected " + std::string(expected);
}

std::string invalid_value(const nlohmann::json& found, std::string_view expected) {
  return "invalid value: " + describe_found(found) + ", expected " + std::string(expected);
}

}  // namespace zumeli::commands
