/*
 * Checks how the web view bridge reads a request and answers it. read_bridge_request turns an HTTP
 * request into one of three decisions: an Invocation to run, a Dropped request that carries the
 * wrong key, or an HttpResponse sent back at once. bridge_answer wraps a command's Answer into a
 * response. read_script_message and settle_script do the same work for messages passed by script,
 * where the answer goes back as a script that settles a callback id.
 */
#include <gtest/gtest.h>

#include "platform/webview/bridge_protocol.h"

namespace zumeli {
namespace {

using webview::BridgeDecision;
using webview::find_header;
using webview::HttpRequest;
using webview::HttpResponse;
using webview::Invocation;

constexpr std::string_view kKey = "0123456789abcdefghij";

// Builds a POST whose body bytes are copied from `body`. The content type sits at index 0, the
// callback id "11" at index 1 and the error id "12" at index 2, and the tests below edit the
// headers by those positions. The key header goes last.
HttpRequest post(std::string path, std::string body, std::string content_type = "application/json",
                 std::string key = std::string(kKey)) {
  HttpRequest request{"POST", std::move(path), {}, {body.begin(), body.end()}};
  request.headers = {{"content-type", content_type}, {"Zumeli-Callback", "11"}, {"Zumeli-Error", "12"}};
  // An empty key leaves the key header out entirely, so the dropped test covers a missing header
  // as well as a wrong one.
  if (!key.empty()) request.headers.emplace_back("zumeli-invoke-key", key);
  return request;
}

std::string body_text(const HttpResponse& response) { return {response.body.begin(), response.body.end()}; }

TEST(BridgeRequest, HandsOnAReadableRequestWithItsDecodedName) {
  // The path is percent-encoded: %3A decodes to ':' and %7C to '|'. The leading slash is dropped,
  // so the command must read "plugin:window|title".
  BridgeDecision decision = webview::read_bridge_request(post("/plugin%3Awindow%7Ctitle", R"({"a":[1,2]})"), kKey);
  auto* invocation = std::get_if<Invocation>(&decision);
  ASSERT_NE(invocation, nullptr);
  EXPECT_EQ(invocation->command, "plugin:window|title");
  EXPECT_EQ(std::get<nlohmann::json>(invocation->payload), nlohmann::json::parse(R"({"a":[1,2]})"));
  EXPECT_EQ(invocation->callback, "11");
  EXPECT_EQ(invocation->error_callback, "12");

  // With an octet-stream content type the body is kept as raw bytes and not parsed: "\x01\x02"
  // becomes {1, 2}.
  decision = webview::read_bridge_request(post("/feed_label", "\x01\x02", "application/octet-stream"), kKey);
  invocation = std::get_if<Invocation>(&decision);
  ASSERT_NE(invocation, nullptr);
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(invocation->payload), (std::vector<std::uint8_t>{1, 2}));
}

TEST(BridgeRequest, DropsRequestsWithoutThisLaunchsKey) {
  // Checks three keys: none at all, another value, and the right key with one character added. The
  // last one passes only if the key must match exactly, not merely start with the right text.
  for (const std::string& key : {std::string(), std::string("wrong"), std::string(kKey) + "x"}) {
    EXPECT_TRUE(std::holds_alternative<webview::Dropped>(webview::read_bridge_request(post("/x", "{}", "application/json", key), kKey)))
        << key;
  }
}

TEST(BridgeRequest, AnswersAtOnceWhatReachesNoCommand) {
  struct Case {
    HttpRequest request;
    int status;
    std::string body;
  };
  HttpRequest no_callback = post("/print_raw", "{}");
  // Index 1 is the callback header, so this request has an error id but no callback id.
  no_callback.headers.erase(no_callback.headers.begin() + 1);
  HttpRequest script_callback = post("/print_raw", "{}");
  // A callback id that is not a plain number is refused with the same text as a missing one.
  script_callback.headers[1].second = "alert(1)";
  // Any method but POST gets 405. Faults in the body, content type, command name or callback
  // header get 500, each with its reason as plain text.
  const std::vector<Case> cases = {
      {{"GET", "/print_raw", {}, {}}, 405, "only POST requests reach commands"},
      {{"PUT", "/print_raw", {}, {}}, 405, "only POST requests reach commands"},
      {post("/print_raw", "{not json"), 500, "the request body is not valid JSON"},
      {post("/print_raw", "{}", "text/plain"), 500, "unsupported Content-Type: text/plain"},
      {post("/", "{}"), 500, "the request names no command"},
      {no_callback, 500, "missing or malformed Zumeli-Callback header"},
      {script_callback, 500, "missing or malformed Zumeli-Callback header"},
  };
  for (const Case& c : cases) {
    BridgeDecision decision = webview::read_bridge_request(c.request, kKey);
    auto* response = std::get_if<HttpResponse>(&decision);
    ASSERT_NE(response, nullptr) << c.body;
    EXPECT_EQ(response->status, c.status) << c.body;
    EXPECT_EQ(find_header(response->headers, "Content-Type"), "text/plain");
    EXPECT_EQ(body_text(*response), c.body);
  }

  // A preflight needs no key and gets 200. Its allowed headers must list the invoke key, or the
  // page could not send that header across origins.
  BridgeDecision preflight = webview::read_bridge_request({"OPTIONS", "/print_raw", {}, {}}, kKey);
  auto* response = std::get_if<HttpResponse>(&preflight);
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(find_header(response->headers, "Access-Control-Allow-Methods"), "POST, OPTIONS");
  EXPECT_NE(find_header(response->headers, "Access-Control-Allow-Headers")->find("Zumeli-Invoke-Key"), std::string::npos);
}

// Success and failure both come back with status 200; only the outcome header tells them apart,
// and it is exposed so script can read it.
TEST(BridgeAnswer, NamesTheOutcomeInAnExposedHeader) {
  const HttpResponse ok = webview::bridge_answer(Answer::success(R"({"reachable":true})"));
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(find_header(ok.headers, "Zumeli-Outcome"), "ok");
  EXPECT_EQ(find_header(ok.headers, "Access-Control-Expose-Headers"), "Zumeli-Outcome");
  EXPECT_EQ(find_header(ok.headers, "Content-Type"), "application/json");
  EXPECT_EQ(body_text(ok), R"({"reachable":true})");

  // A failure message is sent as a JSON string, with its inner quotes escaped.
  const HttpResponse failed = webview::bridge_answer(Answer::failure("Command \"x\" not found"));
  EXPECT_EQ(failed.status, 200);
  EXPECT_EQ(find_header(failed.headers, "Zumeli-Outcome"), "error");
  EXPECT_EQ(body_text(failed), R"("Command \"x\" not found")");
  // The byte 0xFF is not valid UTF-8, so it is replaced by U+FFFD (EF BF BD) to keep the body
  // valid JSON.
  EXPECT_EQ(body_text(webview::bridge_answer(Answer::failure("lp: \xFF"))), "\"lp: \xEF\xBF\xBD\"");
}

TEST(ScriptMessage, ReadsTheSameRequestAndSettlesItByScript) {
  // One JSON object carries the command, both callback ids, the key and the payload.
  const std::string message = R"({"cmd":"print_raw","callback":"5","error":"6","key":")" + std::string(kKey) +
                              R"(","payload":{"data":[1]}})";
  auto decision = webview::read_script_message(message, kKey);
  auto* invocation = std::get_if<Invocation>(&decision);
  ASSERT_NE(invocation, nullptr);
  EXPECT_EQ(invocation->command, "print_raw");
  EXPECT_EQ(std::get<nlohmann::json>(invocation->payload), nlohmann::json::parse(R"({"data":[1]})"));
  // settle_script uses callback id 5 for a success and error id 6 for a failure. The call only
  // runs if the global object exists.
  EXPECT_EQ(webview::settle_script(*invocation, Answer::success("null")),
            "window.__ZUMELI__ && window.__ZUMELI__.settle(5, null);");
  EXPECT_EQ(webview::settle_script(*invocation, Answer::failure("bad \"x\"")),
            R"(window.__ZUMELI__ && window.__ZUMELI__.settle(6, "bad \"x\"");)");

  // Setting "bytes" to true turns the JSON array [0,255] into a byte vector.
  const std::string bytes = R"({"cmd":"c","callback":"5","error":"6","key":")" + std::string(kKey) +
                            R"(","payload":[0,255],"bytes":true})";
  decision = webview::read_script_message(bytes, kKey);
  ASSERT_NE(std::get_if<Invocation>(&decision), nullptr);
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(std::get<Invocation>(decision).payload),
            (std::vector<std::uint8_t>{0, 255}));

  EXPECT_TRUE(std::holds_alternative<webview::Dropped>(
      webview::read_script_message(R"({"cmd":"c","callback":"5","error":"6","key":"wrong"})", kKey)));
  // Valid JSON that is not an object gives UnreadableMessage, which is kept apart from Dropped.
  EXPECT_TRUE(std::holds_alternative<webview::UnreadableMessage>(webview::read_script_message("[1]", kKey)));
}

}  // namespace
}  // namespace zumeli
