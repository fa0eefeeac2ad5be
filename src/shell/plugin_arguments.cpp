/*
 * Reads named members of a request's JSON payload in place, in three layers. optional_argument
 * finds the member, member_argument also requires it, and text_argument also requires it to be a
 * string, each passing on the fault of the layer below.
 */
#include "shell/plugin_arguments.h"

namespace zumeli::shell {
namespace {

Error argument_fault(const Request& request, std::string_view key, std::string_view detail) {
  return make_error("invalid args `" + std::string(key) + "` for command `" + request.command +
                    "`: " + std::string(detail));
}

}  // namespace

// A bytes payload is a fault even for an optional key. A JSON payload that is not an object, a
// missing member and a null member all give nullptr.
Result<const nlohmann::json*> optional_argument(const Request& request, std::string_view key) {
  const auto* arguments = std::get_if<nlohmann::json>(&request.payload);
  if (arguments == nullptr) {
    return argument_fault(request, key,
                          "command " + request.command + " expected a value for key " + std::string(key) +
                              " but the IPC call used a bytes payload");
  }
  if (!arguments->is_object()) return nullptr;
  const auto member = arguments->find(key);
  if (member == arguments->end() || member->is_null()) return nullptr;
  return &*member;
}

Result<const nlohmann::json*> member_argument(const Request& request, std::string_view key) {
  auto value = optional_argument(request, key);
  if (!value) return std::move(value).take_error();
  if (*value == nullptr) {
    return argument_fault(request, key, "command " + request.command + " missing required key " + std::string(key));
  }
  return *value;
}

// The fault names the type found, such as "expected a string, found number".
Result<std::string> text_argument(const Request& request, std::string_view key) {
  auto value = member_argument(request, key);
  if (!value) return std::move(value).take_error();
  const nlohmann::json& member = **value;
  if (!member.is_string())
    return argument_fault(request, key, "expected a string, found " + std::string(member.type_name()));
  return member.get<std::string>();
}

}  // namespace zumeli::shell
