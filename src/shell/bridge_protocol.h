#pragma once

// The wire form of the script bridge, as pure functions from what the page
// sent to what it gets back, so it can be checked without a window.
//
// A request is a POST to the request scheme whose path is the percent-encoded
// command name; the body is the JSON text of the arguments (application/json)
// or a raw byte payload (application/octet-stream); headers carry the invoke
// key and the ids of the page's resolve and reject callbacks.

#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/request.h"
#include "shell/http_message.h"

namespace zumeli::shell {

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

// The most bytes a byte array among a call's arguments may hold: a print's
// `data`, which the transports are given time for. The page writes a byte as
// up to three digits and a comma, so a body four times as long, with room for
// the other arguments, holds any print of that size.
inline constexpr std::size_t kMostPrintBytes = std::size_t{16} * 1024 * 1024;
// A body beyond it is refused before it is read whole.
inline constexpr std::size_t kMostRequestBody = 4 * kMostPrintBytes + std::size_t{1024} * 1024;
// What a call whose body is beyond kMostRequestBody, or whose byte array is
// beyond kMostPrintBytes, is refused with, on either road.
std::string too_large_text();

// The body of the request, or nothing when it is longer than `limit` bytes.
using BodyReader = std::function<std::optional<std::vector<std::uint8_t>>(std::size_t limit)>;

// Who may call: requests from another origin than `origin`, or without this
// launch's key, are dropped unanswered and their body is never read.
struct BridgeCredentials {
  std::string_view invoke_key;
  std::string_view origin;
};

// A request let in by its head, with its body; its arguments are still to be read.
struct AdmittedRequest {
  Invocation invocation;  // no payload yet
  bool is_bytes = false;  // the body is the payload as it stands
  std::vector<std::uint8_t> body;
};
using Admission = std::variant<HttpResponse, Dropped, AdmittedRequest>;

// Answers what can be answered at once (OPTIONS, other methods, unreadable or
// oversized requests), drops what comes without credentials and lets the rest
// in. `head` carries no body; `read_body` is called at most once, after the
// caller has been admitted. Quick at any size: nothing of the body is parsed.
Admission admit_bridge_request(const HttpRequest& head, const BodyReader& read_body,
                               const BridgeCredentials& credentials);

// The arguments of an admitted request, read from its body: the invocation, or
// the answer that refuses the body. Any thread may read; once `stop` is asked
// the reading gives up, and its outcome is of no use.
using ArgumentsReading = std::variant<HttpResponse, Invocation>;
ArgumentsReading read_bridge_arguments(AdmittedRequest request, std::stop_token stop = {});

// JSON text of `value`; invalid UTF-8 inside it is replaced rather than refused.
std::string json_text(const nlohmann::json& value);

// Status 200 with the outcome header and the JSON text of the result or error.
HttpResponse bridge_answer(const Answer& answer);

// The same exchange through the script-message handler: the page posts the
// JSON text {"cmd","callback","error","key","body"}, where "body" is the very
// text a request would carry, or {"cmd","callback","error","key","bytes"}
// with a byte body as an array of numbers; it is answered by a script that
// settles a callback. A message's arguments are refused with the text a
// request with the same body gets.
//
// Longer than this, a message is refused as too large from its first members
// alone: the page writes a byte body of the most a request may carry in up to
// four characters a byte.
inline constexpr std::size_t kMostScriptMessage = 4 * kMostRequestBody + std::size_t{1024} * 1024;
// The most bytes of messages that may wait to be read at once: a message that
// would pass it is refused as too large when it comes.
inline constexpr std::size_t kMostWaitingMessages = kMostScriptMessage;
// A message without the callbacks to answer it, or whose members before its
// arguments are not all of them: it is not answered.
struct UnreadableMessage {
  std::string reason;
};
// A message with the right key and callbacks that is answered `reason` at once.
struct RefusedMessage {
  Invocation invocation;
  std::string reason;
};
using MessageDecision = std::variant<Invocation, Dropped, UnreadableMessage, RefusedMessage>;
// Any thread may read a message; `stop` as for read_bridge_arguments.
MessageDecision read_script_message(std::string_view message, std::string_view invoke_key, std::stop_token stop = {});
// The decision on a message that is refused as too large as soon as it comes,
// read from its first members only.
MessageDecision refuse_oversized_message(std::string_view message, std::string_view invoke_key);
std::string settle_script(const Invocation& invocation, const Answer& answer);

}  // namespace zumeli::shell
