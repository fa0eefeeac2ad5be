#pragma once

// One bridge request as the web-view shell hands it to the command handler:
// the types both share, below both of them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace zumeli {

// The single answer of a request: on success `body` is compact JSON text,
// on failure it is the plain error text (the shell encodes it as a JSON string).
struct Answer {
  bool ok = false;
  std::string body;

  static Answer success(std::string json) { return {true, std::move(json)}; }
  static Answer failure(std::string text) { return {false, std::move(text)}; }
};

using Responder = std::function<void(Answer)>;

// Arguments arrive either as a parsed JSON value or as a raw byte body.
using RequestPayload = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

// The shell's services that a command may use.
class AppHandle {
 public:
  virtual ~AppHandle() = default;
  // Full path of a file in the application's resource directory.
  virtual Result<std::filesystem::path> resource_path(std::string_view relative) const = 0;
};

struct Request {
  std::string command;
  RequestPayload payload;
  Responder respond;
  const AppHandle* app = nullptr;
  // Asked when the application closes: a command waiting on a tool, a socket
  // or a port gives up at once, and nothing is left running behind it.
  std::stop_token stop = {};
};

}  // namespace zumeli
