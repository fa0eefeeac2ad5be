#include "shell/bridge_protocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/utf8_lossy.h"
#include "shell/app_origin.h"
#include "shell/command_arguments.h"
#include "shell/command_router.h"
#include "shell/json_nesting.h"
#include "shell/message_head.h"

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

HttpResponse too_large() { return plain_text_response(413, too_large_text(), cors_headers()); }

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

// Callback ids are the whole numbers the page drew, 1 to 2^53 - 1, in plain
// decimal: they go into a script as numbers, and one text per number lets the
// ids be compared as texts.
bool is_callback_id(std::string_view id) {
  constexpr std::string_view kMostId = "9007199254740991";
  if (id.empty() || id.size() > kMostId.size() || id.front() == '0') return false;
  for (char c : id) {
    if (c < '0' || c > '9') return false;
  }
  return id.size() < kMostId.size() || id <= kMostId;
}

// Whether a byte array among the arguments holds more than a print may carry.
bool carries_too_many_bytes(const nlohmann::json& arguments) {
  if (!arguments.is_object()) return false;
  for (const nlohmann::json& member : arguments) {
    if (member.is_binary() && member.get_binary().size() > kMostPrintBytes) return true;
  }
  return false;
}

// Reads the JSON text of `invocation`'s arguments into its payload; gives the
// text that refuses them, if any.
std::optional<std::string> read_arguments(Invocation& invocation, std::string_view text, std::stop_token stop) {
  BoundedJson arguments = parse_command_arguments(text, std::move(stop));
  if (arguments.too_deep) return too_deep_text();
  if (arguments.value.is_discarded()) return "the request body is not valid JSON";
  if (carries_too_many_bytes(arguments.value)) return too_large_text();
  // Plug-ins read their arguments as the page wrote them; the application's
  // commands take the page's byte arrays as bytes.
  if (parse_plugin_command(invocation.command)) restore_byte_arrays(arguments.value);
  invocation.payload = std::move(arguments.value);
  return std::nullopt;
}

// The arguments of a message whose head let it in: a byte body, or the text a
// request would carry.
MessageDecision read_message_arguments(Invocation invocation, std::string_view message, std::stop_token stop) {
  const auto refuse = [&](std::string reason) { return RefusedMessage{std::move(invocation), std::move(reason)}; };
  if (message.size() > kMostScriptMessage) return refuse(too_large_text());
  TopLevelMembers members;
  BoundedJson parsed = parse_command_arguments(message, members, stop);
  nlohmann::json& envelope = parsed.value;
  if (envelope.is_discarded()) return refuse("the message is not valid JSON");
  // The head was read from the members before the arguments: it holds only if
  // they are all there is and no member is named twice.
  const bool arguments_last = members.last == "body" || members.last == "bytes";
  if (members.repeated || !arguments_last || (envelope.contains("body") && envelope.contains("bytes"))) {
    return UnreadableMessage{"the message repeats a member or has members after its arguments"};
  }
  if (const auto bytes = envelope.find("bytes"); bytes != envelope.end()) {
    if (!bytes->is_binary()) return refuse("a byte body must be an array of numbers 0 to 255");
    if (bytes->get_binary().size() > kMostRequestBody) return refuse(too_large_text());
    invocation.payload = std::vector<std::uint8_t>(std::move(bytes->get_binary()));
    return invocation;
  }
  const auto body = envelope.find("body");
  if (body == envelope.end() || !body->is_string()) return refuse("the message carries no arguments");
  const auto& text = body->get_ref<const std::string&>();
  if (text.size() > kMostRequestBody) return refuse(too_large_text());
  if (auto refusal = read_arguments(invocation, text, std::move(stop))) return refuse(std::move(*refusal));
  return invocation;
}

// The invocation that the members before a message's arguments name, still
// without its payload, or the decision they make alone.
MessageDecision read_head(std::string_view message, std::string_view invoke_key) {
  MessageHead head = read_message_head(message);
  if (!head.is_object) return UnreadableMessage{"the message is not a JSON object"};
  if (head.repeats_member) return UnreadableMessage{"the message repeats a member"};
  if (head.key != invoke_key) return Dropped{};
  if (!head.callback || !is_callback_id(*head.callback) || !head.error_callback ||
      !is_callback_id(*head.error_callback)) {
    return UnreadableMessage{"the message has no callback ids"};
  }
  Invocation invocation{std::move(head.command).value_or(""), nlohmann::json(), std::move(*head.callback),
                        std::move(*head.error_callback)};
  if (invocation.command.empty()) return RefusedMessage{std::move(invocation), "the request names no command"};
  return invocation;
}

}  // namespace

std::string too_large_text() {
  constexpr std::size_t kMebibyte = 1024 * 1024;
  return "the request is too large: a print may carry at most " + std::to_string(kMostPrintBytes / kMebibyte) +
         " MiB, and a request at most " + std::to_string(kMostRequestBody / kMebibyte) + " MiB of text";
}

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
  invocation.command = platform::percent_decode(path);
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
  if (auto refusal = read_arguments(invocation, text, std::move(stop))) return unreadable(*refusal);
  return std::move(invocation);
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
  MessageDecision decision = read_head(message, invoke_key);
  if (auto* invocation = std::get_if<Invocation>(&decision)) {
    return read_message_arguments(std::move(*invocation), message, std::move(stop));
  }
  return decision;
}

MessageDecision refuse_oversized_message(std::string_view message, std::string_view invoke_key) {
  // The page writes its head first, in far less than this.
  constexpr std::size_t kMostHeadText = 64 * 1024;
  MessageDecision decision = read_head(message.substr(0, kMostHeadText), invoke_key);
  if (auto* invocation = std::get_if<Invocation>(&decision))
    return RefusedMessage{std::move(*invocation), too_large_text()};
  return decision;
}

std::string settle_script(const Invocation& invocation, const Answer& answer) {
  // JSON text is a valid script expression, so the result goes in as it is.
  const std::string value = answer.ok ? answer.body : json_text(answer.body);
  const std::string& callback = answer.ok ? invocation.callback : invocation.error_callback;
  return "window.__ZUMELI__ && window.__ZUMELI__.settle(" + callback + ", " + value + ");";
}

}  // namespace zumeli::shell
