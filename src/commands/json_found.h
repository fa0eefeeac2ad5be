#pragma once

// How a fault names the JSON value it met: "null", "boolean `true`",
// "integer `-1`", "floating point `90.0`", "string \"a\"", "sequence", "map".

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zumeli::commands {

std::string describe_found(const nlohmann::json& value);

// "invalid type: {found}, expected {expected}"
std::string invalid_type(const nlohmann::json& found, std::string_view expected);

// "invalid value: {found}, expected {expected}"
std::string invalid_value(const nlohmann::json& found, std::string_view expected);

}  // namespace zumeli::commands
