/*
 * Reads single JSON values into the member types of request records, checking the JSON kind first
 * and, for the unsigned types, the range second. A wrong kind is reported through invalid_type and
 * an out-of-range whole number through invalid_value. The three unsigned readers share one
 * template that accepts both of nlohmann::json's integer kinds, since the library stores a
 * non-negative integer as unsigned and a negative one as signed.
 */
#include "commands/json_values.h"

#include <limits>
#include <string_view>

#include "commands/json_found.h"

namespace zumeli::commands {

namespace {

// Whole numbers written without fraction or exponent, 0 to the type's maximum.
template <class Unsigned>
Status read_unsigned(const nlohmann::json& value, Unsigned& out, std::string_view type_name) {
  // For u8, u16 and u32 this is 255, 65535 and 4294967295; the 64-bit number read below is
  // compared against it before any narrowing.
  constexpr auto max = std::numeric_limits<Unsigned>::max();
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > max) return make_error(invalid_value(value, type_name));
    out = static_cast<Unsigned>(number);
    return {};
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    // The negative test comes first so the cast to unsigned cannot wrap; e.g. -1 and 300 read as
    // u8 both fail as invalid values.
    if (number < 0 || static_cast<std::uint64_t>(number) > max) return make_error(invalid_value(value, type_name));
    out = static_cast<Unsigned>(number);
    return {};
  }
  // Floats, even 90.0, fail as the wrong type rather than the wrong value, as do strings and every
  // other kind.
  return make_error(invalid_type(value, type_name));
}

}  // namespace

Status read_value(const nlohmann::json& value, std::string& out) {
  if (!value.is_string()) return make_error(invalid_type(value, "a string"));
  out = value.get_ref<const std::string&>();
  return {};
}

// Every number kind is widened to double, so integers beyond 2^53 may round in the cast.
Status read_value(const nlohmann::json& value, double& out) {
  if (value.is_number_unsigned()) {
    out = static_cast<double>(value.get<std::uint64_t>());
  } else if (value.is_number_integer()) {
    out = static_cast<double>(value.get<std::int64_t>());
  } else if (value.is_number_float()) {
    out = value.get<double>();
  } else {
    return make_error(invalid_type(value, "f64"));
  }
  return {};
}

Status read_value(const nlohmann::json& value, std::uint32_t& out) { return read_unsigned(value, out, "u32"); }

Status read_value(const nlohmann::json& value, std::uint16_t& out) { return read_unsigned(value, out, "u16"); }

Status read_value(const nlohmann::json& value, std::uint8_t& out) { return read_unsigned(value, out, "u8"); }

Status read_value(const nlohmann::json& value, bool& out) {
  if (!value.is_boolean()) return make_error(invalid_type(value, "a boolean"));
  out = value.get<bool>();
  return {};
}

}  // namespace zumeli::commands
