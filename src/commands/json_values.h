#pragma once

// Readers of single JSON values as the member types of request records. Each
// fills `out` or returns the detail text of the fault, worded like every other
// fault of the JSON reader.

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace zumeli::commands {

Status read_value(const nlohmann::json& value, std::string& out);    // a string
Status read_value(const nlohmann::json& value, double& out);         // any number
Status read_value(const nlohmann::json& value, std::uint32_t& out);  // u32
Status read_value(const nlohmann::json& value, std::uint16_t& out);  // u16
Status read_value(const nlohmann::json& value, std::uint8_t& out);   // u8
Status read_value(const nlohmann::json& value, bool& out);           // a boolean

// A JSON null is absence; anything else is read as a T.
template <class T>
Status read_value(const nlohmann::json& value, std::optional<T>& out) {
  if (value.is_null()) {
    out.reset();
    return {};
  }
  T read{};
  if (Status status = read_value(value, read); !status) return status;
  out = std::move(read);
  return {};
}

}  // namespace zumeli::commands
