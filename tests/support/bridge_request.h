#pragma once

// A request read by the bridge in one step, its body already in hand: the
// shell admits it on the main thread and reads its arguments on another.

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "shell/bridge_protocol.h"

namespace zumeli::test {

using BridgeDecision = std::variant<shell::HttpResponse, shell::Dropped, shell::Invocation>;

inline BridgeDecision read_bridge_request(const shell::HttpRequest& request,
                                          const shell::BridgeCredentials& credentials) {
  shell::Admission admission = shell::admit_bridge_request(
      request,
      [&](std::size_t limit) -> std::optional<std::vector<std::uint8_t>> {
        if (request.body.size() > limit) return std::nullopt;
        return request.body;
      },
      credentials);
  if (auto* response = std::get_if<shell::HttpResponse>(&admission)) return std::move(*response);
  if (std::holds_alternative<shell::Dropped>(admission)) return shell::Dropped{};
  shell::ArgumentsReading reading = shell::read_bridge_arguments(
      std::get<shell::AdmittedRequest>(std::move(admission)));
  if (auto* response = std::get_if<shell::HttpResponse>(&reading)) return std::move(*response);
  return std::get<shell::Invocation>(std::move(reading));
}

}  // namespace zumeli::test
