/*
 * Reads named arguments out of a request's JSON payload. Each reader builds on the one before:
 * optional, then required, then required text. Every failure uses one message form that names the
 * key and the command.
 */
#include "platform/webview/plugin_arguments.h"

namespace zumeli::webview {
namespace {

Error argument_fault(const Request& request, std::string_view key, std::string_view detail) {
  return make_error("invalid args `" + std::string(key) + "` for command `" + request.command +
                    "`: " + std::string(detail));
}

}  // namespace

// A bytes payload is an error. A JSON payload that is not an object gives no value, as does a
// missing key or a null one, so {"path": null} reads as absent.
Result<std::optional<nlohmann::json>> optional_argument(const Request& request, std::string_view key) {
  const auto* arguments = std::get_if<nlohmann::json>(&request.payload);
  if (arguments == nullptr) {
    return argument_fault(request, key,
                          "command " + request.command + " expected a value for key " + std::string(key) +
                              " but the IPC call used a bytes payload");
  }
  if (!arguments->is_object()) return std::optional<nlohmann::json>();
  const auto member = arguments->find(key);
  if (member == arguments->end() || member->is_null()) return std::optional<nlohmann::json>();
  return std::optional<nlohmann::json>(*member);
}

Result<nlohmann::json> member_argument(const Request& request, std::string_view key) {
  auto value = optional_argument(request, key);
  if (!value) return std::move(value).take_error();
  if (!value->has_value()) {
    return argument_fault(request, key,
                          "command " + request.command + " missing required key " + std::string(key));
  }
  return **value;
}

// A value that is present but not a string is an error naming its JSON type; 5 gives `expected a
// string, found number`.
Result<std::string> text_argument(const Request& request, std::string_view key) {
  auto value = member_argument(request, key);
  if (!value) return std::move(value).take_error();
  if (!value->is_string()) return argument_fault(request, key, "expected a string, found " + std::string(value->type_name()));
  return value->get<std::string>();
}

}  // namespace zumeli::webview
