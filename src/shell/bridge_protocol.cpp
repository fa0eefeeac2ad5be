#include "shell/bridge_protocol.h"

#include <cstdint>
#include <vector>

#include "shell/app_origin.h"
#include "shell/command_arguments.h"
#include "shell/command_router.h"
#include "shell/json_nesting.h"

namespace zumeli::shell {
namespace {

HeaderList cors_headers() {
  return {{"Access-Control-Allow-Origin", std::string(kAppOrigin)},
          {"Access-Control-Expose-Headers", std::string(kOutcomeHeader)}};
}

HttpResponse unreadable(std::string_view reason) { return plain_text_response(500, reason, cors_headers()); }

// The media type without parameters such as "; charset=utf-8"; media types
// compare without regard to case.
std::string_view media_type(std::string_view content_type) {
  const auto end = content_type.find(';');
  std::string_view type = content_type.substr(0, end);
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.remove_suffix(1);
  while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) type.remove_prefix(1);
  return type;
}

constexpr std::size_t kMebibyte = 1024 * 1024;

HttpResponse too_large() {
  return plain_text_response(413,
                             "the request is too large (over " + std::to_string(kMostRequestBody / kMebibyte) +
                                 " MiB): a print may carry at most " + std::to_string(kMostPrintBytes / kMebibyte) +
                                 " MiB",
                             cors_headers());
}

// A declared length beyond the limit is refused without reading anything; an
// unreadable one is left to the bounded read.
bool declares_too_long_body(const HeaderList& headers) {
  const auto declared = find_header(headers, "Content-Length");
  if (!declared || declared->empty()) return false;
  std::uint64_t length = 0;
  for (char c : *declared) {
    if (c < '0' || c > '9') return false;
    if (length > kMostRequestBody) return true;
    length = length * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return length > kMostRequestBody;
}

// Callback ids are whole numbers the page drew; anything else would be run as script.
bool is_callback_id(std::string_view id) {
  if (id.empty() || id.size() > 10) return false;
  for (char c : id) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

Admission admit_bridge_request(const HttpRequest& request, const BodyReader& read_body,
                               const BridgeCredentials& credentials) {
  if (find_header(request.headers, "Origin") != credentials.origin) return Dropped{};
  if (request.method == "OPTIONS") {
    HttpResponse response;
    response.headers = cors_headers();
    response.headers.emplace_back("Access-Control-Allow-Methods", "POST, OPTIONS");
    response.headers.emplace_back("Access-Control-Allow-Headers", "Content-Type, " + std::string(kInvokeKeyHeader) +
                                                                      ", " + std::string(kCallbackHeader) + ", " +
                                                                      std::string(kErrorCallbackHeader));
    return response;
  }
  if (request.method != "POST") {
    return plain_text_response(405, "only POST requests reach commands", cors_headers());
  }
  if (find_header(request.headers, kInvokeKeyHeader) != credentials.invoke_key) return Dropped{};

  AdmittedRequest admitted;
  Invocation& invocation = admitted.invocation;
  std::string_view path = request.path;
  if (path.starts_with('/')) path.remove_prefix(1);
  invocation.command = percent_decode(path);
  if (invocation.command.empty()) return unreadable("the request names no command");

  auto callback = find_header(request.headers, kCallbackHeader);
  auto error_callback = find_header(request.headers, kErrorCallbackHeader);
  if (!callback || !is_callback_id(*callback)) return unreadable("missing or malformed Zumeli-Callback header");
  if (!error_callback || !is_callback_id(*error_callback)) {
    return unreadable("missing or malformed Zumeli-Error header");
  }
  invocation.callback = *callback;
  invocation.error_callback = *error_callback;

  const std::string content_type = find_header(request.headers, "Content-Type").value_or("");
  const std::string_view type = media_type(content_type);
  admitted.is_bytes = equal_ignoring_case(type, "application/octet-stream");
  if (!admitted.is_bytes && !equal_ignoring_case(type, "application/json")) {
    return unreadable("unsupported Content-Type: " + content_type);
  }
  if (declares_too_long_body(request.headers)) return too_large();
  std::optional<std::vector<std::uint8_t>> body = read_body(kMostRequestBody);
  if (!body) return too_large();
  admitted.body = std::move(*body);
  return admitted;
}

ArgumentsReading read_bridge_arguments(AdmittedRequest request, std::stop_token stop) {
  Invocation& invocation = request.invocation;
  if (request.is_bytes) {
    invocation.payload = std::move(request.body);
    return std::move(invocation);
  }
  const std::string_view text(reinterpret_cast<const char*>(request.body.data()), request.body.size());
  BoundedJson arguments = parse_command_arguments(text, std::move(stop));
  if (arguments.too_deep) return unreadable(too_deep_text());
  if (arguments.value.is_discarded()) return unreadable("the request body is not valid JSON");
  // Plug-ins read their arguments as the page wrote them; the application's
  // commands take the page's byte arrays as bytes.
  if (parse_plugin_command(invocation.command)) restore_byte_arrays(arguments.value);
  invocation.payload = std::move(arguments.value);
  return std::move(invocation);
}

BridgeDecision read_bridge_request(const HttpRequest& request, const BridgeCredentials& credentials) {
  Admission admission = admit_bridge_request(
      request,
      [&](std::size_t limit) -> std::optional<std::vector<std::uint8_t>> {
        if (request.body.size() > limit) return std::nullopt;
        return request.body;
      },
      credentials);
  if (auto* response = std::get_if<HttpResponse>(&admission)) return std::move(*response);
  if (std::holds_alternative<Dropped>(admission)) return Dropped{};
  ArgumentsReading reading = read_bridge_arguments(std::get<AdmittedRequest>(std::move(admission)));
  if (auto* response = std::get_if<HttpResponse>(&reading)) return std::move(*response);
  return std::get<Invocation>(std::move(reading));
}

std::string json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

HttpResponse bridge_answer(const Answer& answer) {
  HttpResponse response;
  response.headers = cors_headers();
  response.headers.emplace_back("Content-Type", "application/json");
  response.headers.emplace_back(std::string(kOutcomeHeader), answer.ok ? "ok" : "error");
  const std::string body = answer.ok ? answer.body : json_text(answer.body);
  response.body.assign(body.begin(), body.end());
  return response;
}

MessageDecision read_script_message(std::string_view message, std::string_view invoke_key, std::stop_token stop) {
  BoundedJson parsed = parse_script_message(message, std::move(stop));
  nlohmann::json& value = parsed.value;
  if (value.is_discarded() || !value.is_object()) return UnreadableMessage{"the message is not a JSON object"};
  const auto text_member = [&](const char* key) -> const std::string* {
    auto found = value.find(key);
    return (found != value.end() && found->is_string()) ? found->get_ptr<const std::string*>() : nullptr;
  };
  const std::string* key = text_member("key");
  if (key == nullptr || *key != invoke_key) return Dropped{};

  const std::string* command = text_member("cmd");
  const std::string* callback = text_member("callback");
  const std::string* error_callback = text_member("error");
  if (command == nullptr || command->empty()) return UnreadableMessage{"the message names no command"};
  if (callback == nullptr || !is_callback_id(*callback) || error_callback == nullptr ||
      !is_callback_id(*error_callback)) {
    return UnreadableMessage{"the message has no callback ids"};
  }
  Invocation invocation{*command, nlohmann::json(), *callback, *error_callback};
  if (parsed.too_deep) return RefusedMessage{std::move(invocation), too_deep_text()};
  const auto payload = value.find("payload");
  nlohmann::json arguments = payload == value.end() ? nlohmann::json::object() : std::move(*payload);
  const auto bytes_flag = value.find("bytes");
  if (bytes_flag != value.end() && bytes_flag->is_boolean() && bytes_flag->get<bool>()) {
    if (arguments.is_binary()) {
      invocation.payload = std::vector<std::uint8_t>(std::move(arguments.get_binary()));
      return invocation;
    }
    std::vector<std::uint8_t> bytes;
    if (!arguments.is_array()) return UnreadableMessage{"a byte payload must be an array of numbers"};
    for (const nlohmann::json& element : arguments) {
      if (!element.is_number_unsigned() || element.get<std::uint64_t>() > 255) {
        return UnreadableMessage{"a byte payload must be an array of numbers 0 to 255"};
      }
      bytes.push_back(static_cast<std::uint8_t>(element.get<std::uint64_t>()));
    }
    invocation.payload = std::move(bytes);
  } else {
    if (parse_plugin_command(invocation.command)) restore_byte_arrays(arguments);
    invocation.payload = std::move(arguments);
  }
  return invocation;
}

std::string settle_script(const Invocation& invocation, const Answer& answer) {
  // JSON text is a valid script expression, so the result goes in as it is.
  const std::string value = answer.ok ? answer.body : json_text(answer.body);
  const std::string& callback = answer.ok ? invocation.callback : invocation.error_callback;
  return "window.__ZUMELI__ && window.__ZUMELI__.settle(" + callback + ", " + value + ");";
}

}  // namespace zumeli::shell
