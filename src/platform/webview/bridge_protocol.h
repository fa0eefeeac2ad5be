#pragma once

// The wire form of the script bridge, as pure functions from what the page
// sent to what it gets back, so it can be checked without a window.
//
// A request is a POST to the request scheme whose path is the percent-encoded
// command name; the body is the JSON text of the arguments (application/json)
// or a raw byte payload (application/octet-stream); headers carry the invoke
// key and the ids of the page's resolve and reject callbacks.

#include <string>
#include <string_view>
#include <variant>

#include "base/request.h"
#include "platform/webview/http_message.h"

namespace zumeli::webview {

inline constexpr std::string_view kAssetScheme = "zumeli";
inline constexpr std::string_view kRequestScheme = "zumeli-ipc";
inline constexpr std::string_view kScriptMessageHandler = "zumeliIpc";
inline constexpr std::string_view kInvokeKeyHeader = "Zumeli-Invoke-Key";
inline constexpr std::string_view kCallbackHeader = "Zumeli-Callback";
inline constexpr std::string_view kErrorCallbackHeader = "Zumeli-Error";
inline constexpr std::string_view kOutcomeHeader = "Zumeli-Outcome";

// A readable request with the right key, ready to be routed.
struct Invocation {
  std::string command;
  RequestPayload payload;
  std::string callback;
  std::string error_callback;
};

// A request whose key is missing or wrong: it gets no answer at all.
struct Dropped {};

using BridgeDecision = std::variant<HttpResponse, Dropped, Invocation>;

// Answers what can be answered at once (OPTIONS, other methods, unreadable
// requests) and hands on the rest.
BridgeDecision read_bridge_request(const HttpRequest& request, std::string_view invoke_key);

// JSON text of `value`; invalid UTF-8 inside it is replaced rather than refused.
std::string json_text(const nlohmann::json& value);

// Status 200 with the outcome header and the JSON text of the result or error.
HttpResponse bridge_answer(const Answer& answer);

// The same exchange through the script-message handler: the page posts the
// JSON text {"cmd","callback","error","key","payload"[,"bytes":true]} and is
// answered by a script that settles the callback.
struct UnreadableMessage {
  std::string reason;
};
using MessageDecision = std::variant<Invocation, Dropped, UnreadableMessage>;
MessageDecision read_script_message(std::string_view message, std::string_view invoke_key);
std::string settle_script(const Invocation& invocation, const Answer& answer);

}  // namespace zumeli::webview
