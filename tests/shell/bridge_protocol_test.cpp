/*
 * Tests the two ways a page reaches host commands, and checks that they agree. An HTTP request
 * first passes admit_bridge_request, which checks origin, key, method and size before any body is
 * read; its arguments are then read into an Invocation. A script message passes
 * read_script_message. test::read_bridge_request gives the HTTP outcome as a BridgeDecision
 * holding an Invocation, a Dropped value or an HttpResponse. Script messages end as an Invocation,
 * a RefusedMessage, a Dropped value or an UnreadableMessage. Answers go back either as an
 * HttpResponse built by bridge_answer or as script text from settle_script, and every size, print
 * and nesting limit is tested on both sides of its bound.
 */
#include <gtest/gtest.h>

#include "shell/app_origin.h"
#include "shell/bridge_protocol.h"
#include "shell/command_arguments.h"
#include "shell/json_nesting.h"
#include "support/bridge_request.h"
#include "support/strict_json.h"
#include "support/whole_json.h"

namespace zumeli {
namespace {

using shell::find_header;
using shell::HttpRequest;
using shell::HttpResponse;
using shell::Invocation;
using test::BridgeDecision;

// The invoke key the tests treat as this launch's; requests must carry exactly this text, so a
// prefix or an extension of it is dropped.
constexpr std::string_view kKey = "0123456789abcdefghij";
// Credentials pair the key with the one origin the bridge admits; every reading below is checked
// against them.
constexpr shell::BridgeCredentials kCredentials{kKey, shell::kAppOrigin};

// Builds an admissible POST by default: JSON body, callback 11, error callback 12, the app origin
// and the right key. Tests that change one header reach it by index, so the order content-type,
// callback, error, Origin must stay as written.
HttpRequest post(std::string path, std::string body, std::string content_type = "application/json",
                 std::string key = std::string(kKey)) {
  // The body text is copied byte for byte, so "\x01\x02" becomes the bytes 1 and 2; headers are
  // filled in afterwards.
  HttpRequest request{"POST", std::move(path), {}, {body.begin(), body.end()}};
  request.headers = {{"content-type", content_type},
                     {"Zumeli-Callback", "11"},
                     {"Zumeli-Error", "12"},
                     {"Origin", std::string(shell::kAppOrigin)}};
  // An empty key leaves the key header out entirely, which is how the missing-key case is made.
  if (!key.empty()) request.headers.emplace_back("zumeli-invoke-key", key);
  return request;
}

// Hand-built requests (GET, PUT, OPTIONS) carry no headers, so without this Origin they would be
// dropped before their method was ever judged.
HttpRequest with_origin(HttpRequest request) {
  request.headers.emplace_back("Origin", std::string(shell::kAppOrigin));
  return request;
}

// Response bodies are byte vectors; the tests compare them as text.
std::string body_text(const HttpResponse& response) { return {response.body.begin(), response.body.end()}; }

// A script message from the page for `command`, with its callbacks 5 and 6:
// `arguments` is the body text a request would carry, or a byte body's JSON
// array of numbers when `bytes`.
std::string message_of(std::string_view command, std::string_view arguments, bool bytes = false) {
  // Builds the head members first: command, callbacks 5 and 6, and the key. The arguments member
  // then always follows them, which the head-first readers below depend on.
  nlohmann::json head = {{"cmd", command}, {"callback", "5"}, {"error", "6"}, {"key", kKey}};
  std::string message = head.dump();
  // Drops the closing brace of the dumped head so that one more member can be appended inside the
  // same object.
  message.pop_back();
  // A JSON body is embedded as an escaped JSON string under "body", while byte numbers go in
  // verbatim under "bytes"; message_of("c", "[0,255]", true) ends with ,"bytes":[0,255]}.
  message += bytes ? R"(,"bytes":)" + std::string(arguments) : R"(,"body":)" + nlohmann::json(arguments).dump();
  return message + "}";
}

// `levels` nested arrays around a number.
std::string nested_arrays(std::size_t levels) { return std::string(levels, '[') + "1" + std::string(levels, ']'); }

// The path is percent-decoded into the command name: %3A becomes ':' and %7C becomes '|'. The
// callback ids come from the Zumeli-Callback and Zumeli-Error headers that post sets.
TEST(BridgeRequest, HandsOnAReadableRequestWithItsDecodedName) {
  BridgeDecision decision = test::read_bridge_request(post("/plugin%3Awindow%7Ctitle", R"({"a":[1,2]})"), kCredentials);
  auto* invocation = std::get_if<Invocation>(&decision);
  ASSERT_NE(invocation, nullptr);
  EXPECT_EQ(invocation->command, "plugin:window|title");
  EXPECT_EQ(std::get<nlohmann::json>(invocation->payload), nlohmann::json::parse(R"({"a":[1,2]})"));
  EXPECT_EQ(invocation->callback, "11");
  EXPECT_EQ(invocation->error_callback, "12");

  // An octet-stream body is not parsed; its raw bytes become the payload unchanged.
  decision = test::read_bridge_request(post("/feed_label", "\x01\x02", "application/octet-stream"), kCredentials);
  invocation = std::get_if<Invocation>(&decision);
  ASSERT_NE(invocation, nullptr);
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(invocation->payload), (std::vector<std::uint8_t>{1, 2}));
}

// Covers three failures: no key header at all, a different key, and the right key with one extra
// character, so the comparison must be exact rather than a prefix match.
TEST(BridgeRequest, DropsRequestsWithoutThisLaunchsKey) {
  for (const std::string& key : {std::string(), std::string("wrong"), std::string(kKey) + "x"}) {
    EXPECT_TRUE(std::holds_alternative<shell::Dropped>(
        test::read_bridge_request(post("/x", "{}", "application/json", key), kCredentials)))
        << key;
  }
}

// Only the exact app origin passes. The cases cover a missing header, "null", another scheme, host
// or port, a lookalike host and an upper-case spelling.
TEST(BridgeRequest, DropsRequestsFromAnyOtherOriginWithoutReadingTheirBody) {
  const std::vector<std::optional<std::string>> origins = {std::nullopt,
                                                           "null",
                                                           "http://127.0.0.1:8080",
                                                           "zumeli://localhost.example",
                                                           "zumeli://localhost:1",
                                                           "zumeli-ipc://localhost",
                                                           "ZUMELI://LOCALHOST"};
  for (const auto& origin : origins) {
    // A preflight OPTIONS from a foreign origin is dropped as well, so it gets no CORS answer
    // either.
    for (const char* method : {"POST", "OPTIONS"}) {
      HttpRequest request = post("/print_raw", "{}");
      request.method = method;
      // post always adds the app origin, so that header is removed before the case's origin, if
      // any, is put in.
      std::erase_if(request.headers, [](const auto& header) { return header.first == "Origin"; });
      if (origin) request.headers.emplace_back("Origin", *origin);
      // The reader records whether it ran: origin must be judged from the headers alone, before
      // the body is read.
      bool body_read = false;
      const shell::Admission admission = shell::admit_bridge_request(
          request,
          [&](std::size_t) {
            body_read = true;
            return std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'{', '}'});
          },
          kCredentials);
      EXPECT_TRUE(std::holds_alternative<shell::Dropped>(admission)) << origin.value_or("(none)") << method;
      EXPECT_FALSE(body_read);
    }
  }
}

// Type and subtype are matched without regard to case, and a charset parameter is ignored even
// with a blank before the ';'.
TEST(BridgeRequest, MediaTypesCompareWithoutRegardToCase) {
  for (const char* type : {"Application/JSON", "APPLICATION/JSON; charset=UTF-8", "application/json ;charset=utf-8"}) {
    const BridgeDecision decision = test::read_bridge_request(post("/c", R"({"a":1})", type), kCredentials);
    ASSERT_TRUE(std::holds_alternative<Invocation>(decision)) << type;
    EXPECT_EQ(std::get<nlohmann::json>(std::get<Invocation>(decision).payload), nlohmann::json({{"a", 1}}));
  }
  const BridgeDecision bytes = test::read_bridge_request(post("/c", "ab", "Application/Octet-Stream"), kCredentials);
  ASSERT_TRUE(std::holds_alternative<Invocation>(bytes));
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(std::get<Invocation>(bytes).payload),
            (std::vector<std::uint8_t>{'a', 'b'}));
}

// The declared length and the reader's own limit are two separate guards, and either one alone
// must yield 413 with the same text.
TEST(BridgeRequest, RefusesBodiesOverTheLimitWithoutReadingThemWholeAndSaysHowLargeAPrintMayBe) {
  const std::string too_large =
      "the request is too large: a print may carry at most 16 MiB, and a request at most 65 MiB of text";
  const std::string just_over = std::to_string(shell::kMostRequestBody + 1);
  struct Case {
    // When empty, no Content-Length header is added, so only the reader can notice the overflow.
    std::string declared_length;  // empty: no Content-Length header
    bool reader_overflows;
    bool reader_called;
  };
  // A declared length one past the limit, or one too long for any integer, is refused without
  // calling the reader. Without a header, or with a header of "12" that understates the body, the
  // reader is called and reports overflow by returning nullopt.
  const std::vector<Case> cases = {
      {just_over, false, false},
      {"99999999999999999999999999", false, false},
      {"", true, true},
      {"12", true, true},  // a declared length that lies does not let the body through
  };
  for (const Case& c : cases) {
    HttpRequest request = post("/print_raw", "");
    if (!c.declared_length.empty()) request.headers.emplace_back("Content-Length", c.declared_length);
    bool reader_called = false;
    std::size_t limit_given = 0;
    const shell::Admission admission = shell::admit_bridge_request(
        request,
        [&](std::size_t limit) {
          reader_called = true;
          limit_given = limit;
          return c.reader_overflows ? std::nullopt
                                    : std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{});
        },
        kCredentials);
    const auto* response = std::get_if<HttpResponse>(&admission);
    ASSERT_NE(response, nullptr) << c.declared_length;
    EXPECT_EQ(response->status, 413);
    EXPECT_EQ(body_text(*response), too_large);
    EXPECT_EQ(reader_called, c.reader_called) << c.declared_length;
    if (reader_called) {
      // The reader must be capped at kMostRequestBody, not at the declared length, so a low
      // Content-Length gives no bigger allowance.
      EXPECT_EQ(limit_given, shell::kMostRequestBody);
    }
  }

  // The largest print it names fits, whatever its bytes: every one written as 255.
  std::string longest = R"({"target":{"type":"tcp","ip":"255.255.255.255","port":65535},"data":[255)";
  longest.reserve(4 * shell::kMostPrintBytes + 100);
  for (std::size_t i = 1; i < shell::kMostPrintBytes; ++i) longest += ",255";
  longest += "]}";
  const shell::Admission admission = shell::admit_bridge_request(
      post("/print_raw", ""),
      [&](std::size_t limit) -> std::optional<std::vector<std::uint8_t>> {
        // Stands in for a reader that reads up to the limit and reports overflow, so admission
        // fails if the widest print ever outgrows kMostRequestBody.
        if (longest.size() > limit) return std::nullopt;
        return std::vector<std::uint8_t>(longest.begin(), longest.end());
      },
      kCredentials);
  EXPECT_TRUE(std::holds_alternative<shell::AdmittedRequest>(admission));
}

// The text's two limits are what is held: a byte array of one byte more than
// a print may carry is refused, however few characters its numbers take.
TEST(BridgeRequest, RefusesAByteArrayOverThePrintLimitOnBothRoads) {
  const std::string too_large =
      "the request is too large: a print may carry at most 16 MiB, and a request at most 65 MiB of text";
  for (const std::size_t count : {shell::kMostPrintBytes, shell::kMostPrintBytes + 1}) {
    SCOPED_TRACE(count);
    std::string body = R"({"target":{"type":"tcp","ip":"127.0.0.1","port":9},"data":[0)";
    // Each byte after the first adds ",0": two characters, which keeps the text far below the
    // request limit.
    body.reserve(2 * count + 100);
    for (std::size_t i = 1; i < count; ++i) body += ",0";
    body += "]}";
    const BridgeDecision request = test::read_bridge_request(post("/print_raw", body), kCredentials);
    const shell::MessageDecision message = shell::read_script_message(message_of("print_raw", body), kKey);
    if (count == shell::kMostPrintBytes) {
      EXPECT_TRUE(std::holds_alternative<Invocation>(request));
      EXPECT_TRUE(std::holds_alternative<Invocation>(message));
    } else {
      const auto* response = std::get_if<HttpResponse>(&request);
      ASSERT_NE(response, nullptr);
      EXPECT_EQ(body_text(*response), too_large);
      const auto* refused = std::get_if<shell::RefusedMessage>(&message);
      ASSERT_NE(refused, nullptr);
      EXPECT_EQ(refused->reason, too_large);
    }
  }
}

// Nesting is bounded at kMostJsonNesting: that depth passes and one level more is refused. Only
// brackets outside strings count.
TEST(BridgeRequest, RefusesArgumentsNestedBeyondTheBound) {
  struct Case {
    std::string body;
    bool refused;
  };
  const std::vector<Case> cases = {
      {nested_arrays(shell::kMostJsonNesting), false},
      {nested_arrays(shell::kMostJsonNesting + 1), true},
      {R"({"url":)" + nested_arrays(200'000) + "}", true},
      {std::string(200'000, '['), true},                              // never closed
      {R"({"text":")" + std::string(100'000, '[') + R"("})", false},  // brackets inside a string
      {R"({"text":"\"[[[[", "n":[[1]]})", false},
  };
  for (const Case& c : cases) {
    const BridgeDecision decision = test::read_bridge_request(post("/plugin%3Aopener%7Copen_url", c.body),
                                                              kCredentials);
    if (c.refused) {
      const auto* response = std::get_if<HttpResponse>(&decision);
      ASSERT_NE(response, nullptr) << c.body.substr(0, 40);
      EXPECT_EQ(body_text(*response), "the JSON text nests deeper than 512 levels");
    } else {
      EXPECT_TRUE(std::holds_alternative<Invocation>(decision)) << c.body.substr(0, 40);
    }
  }
}

// Requests that can reach no command are answered on the spot in plain text: 405 for a method
// other than POST and 500 for everything else. The preflight gets 200 with CORS headers.
TEST(BridgeRequest, AnswersAtOnceWhatReachesNoCommand) {
  struct Case {
    HttpRequest request;
    int status;
    std::string body;
  };
  HttpRequest no_callback = post("/print_raw", "{}");
  // Index 1 is Zumeli-Callback in post's header order, so this request has no callback header.
  no_callback.headers.erase(no_callback.headers.begin() + 1);
  HttpRequest script_callback = post("/print_raw", "{}");
  script_callback.headers[1].second = "alert(1)";
  // Ids other than the plain decimal of a whole number 1 to 2^53 - 1.
  const auto with_callback = [](std::string id) {
    HttpRequest request = post("/print_raw", "{}");
    request.headers[1].second = std::move(id);
    return request;
  };
  const auto with_error_callback = [](std::string id) {
    HttpRequest request = post("/print_raw", "{}");
    // Index 2 is Zumeli-Error; the error id follows the same rules as the callback id.
    request.headers[2].second = std::move(id);
    return request;
  };
  const std::vector<Case> cases = {
      {with_origin({"GET", "/print_raw", {}, {}}), 405, "only POST requests reach commands"},
      {with_origin({"PUT", "/print_raw", {}, {}}), 405, "only POST requests reach commands"},
      {post("/print_raw", "{not json"), 500, "the request body is not valid JSON"},
      {post("/print_raw", "{}", "text/plain"), 500, "unsupported Content-Type: text/plain"},
      {post("/", "{}"), 500, "the request names no command"},
      {no_callback, 500, "missing or malformed Zumeli-Callback header"},
      {script_callback, 500, "missing or malformed Zumeli-Callback header"},
      {with_callback("010"), 500, "missing or malformed Zumeli-Callback header"},
      {with_callback("08"), 500, "missing or malformed Zumeli-Callback header"},
      {with_callback("0"), 500, "missing or malformed Zumeli-Callback header"},
      {with_callback("9007199254740992"), 500, "missing or malformed Zumeli-Callback header"},
      {with_callback("+5"), 500, "missing or malformed Zumeli-Callback header"},
      {with_error_callback("012"), 500, "missing or malformed Zumeli-Error header"},
      {with_error_callback("1e3"), 500, "missing or malformed Zumeli-Error header"},
  };
  for (const Case& c : cases) {
    BridgeDecision decision = test::read_bridge_request(c.request, kCredentials);
    auto* response = std::get_if<HttpResponse>(&decision);
    ASSERT_NE(response, nullptr) << c.body;
    EXPECT_EQ(response->status, c.status) << c.body;
    EXPECT_EQ(find_header(response->headers, "Content-Type"), "text/plain");
    EXPECT_EQ(body_text(*response), c.body);
  }

  // These are accepted and passed on unchanged: 1, 10, the largest allowed id 2^53 - 1, and
  // 4294967295, which is above any 32-bit signed integer.
  for (const char* id : {"1", "10", "9007199254740991", "4294967295"}) {
    const BridgeDecision decision = test::read_bridge_request(with_callback(id), kCredentials);
    ASSERT_TRUE(std::holds_alternative<Invocation>(decision)) << id;
    EXPECT_EQ(std::get<Invocation>(decision).callback, id);
  }

  BridgeDecision preflight = test::read_bridge_request(with_origin({"OPTIONS", "/print_raw", {}, {}}), kCredentials);
  auto* response = std::get_if<HttpResponse>(&preflight);
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(find_header(response->headers, "Access-Control-Allow-Origin"), "zumeli://localhost");
  EXPECT_EQ(find_header(response->headers, "Access-Control-Allow-Methods"), "POST, OPTIONS");
  // The preflight must allow the key header, or a cross-origin POST that carries it would be
  // blocked before it was sent.
  EXPECT_NE(find_header(response->headers, "Access-Control-Allow-Headers")->find("Zumeli-Invoke-Key"),
            std::string::npos);
}

// A body of the page's, as the bridge reads it, beside the whole parser's
// reading: both refuse it, or the bridge gives the parser's very value, type
// for type, once its byte arrays are numbers again. Each body is read as a
// request body and as the text a script message carries.
TEST(BridgeRequest, ReadsEveryBodyAsTheWholeParserDoes) {
  // A UTF-8 byte order mark. The whole parser accepts it only at the very start of the text, so in
  // every other position it makes the body invalid.
  const std::string bom = "\xEF\xBB\xBF";
  const std::string target = R"("target":{"type":"tcp","ip":"127.0.0.1","port":9100})";
  struct Case {
    std::string name;
    std::string body;
    bool body_valid;
  };
  const std::vector<Case> cases = {
      {"bytes and a target", "{" + target + R"(,"data":[0,1,27,255]})", true},
      {"a byte order mark before a member value", "{\"data\":" + bom + "[1,2]}", false},
      {"a byte order mark before the target's object", "{\"target\":" + bom + R"({"type":"tcp"},"data":[1]})", false},
      {"a byte order mark before a text member", "{\"s\":" + bom + "\"x\",\"data\":[1]}", false},
      {"a byte order mark inside a byte array", "{\"data\":[1," + bom + "2]}", false},
      {"a byte order mark after the object", R"({"data":[1]})" + bom, false},
      // The parser takes one at the very start of its text, so only the body holds it there.
      {"a byte order mark before the text", bom + R"({"data":[1,2]})", true},
      {"a byte order mark inside a text", "{\"s\":\"" + bom + "\",\"data\":[1]}", true},
      {"numbers of every type",
       R"({"data":[1],"u":1,"i":-1,"f":1.0,"e":1e2,"z":-0,"zf":-0.0,"big":18446744073709551616})", true},
      {"arrays that hold no bytes",
       R"({"neg":[1,-1],"over":[1,256],"frac":[1.0],"exp":[1e0],"zero":[-0],"text":["1"]})", true},
      {"a leading zero", R"({"data":[01]})", false},
      {"a trailing comma", R"({"data":[1,]})", false},
      {"a missing element", R"({"data":[1,,2]})", false},
      {"an unclosed array", R"({"data":[1,2})", false},
      {"blanks everywhere", " {\n\"data\" :\t[ 0 ,\r\n1 ] , \"e\" : [ ] } ", true},
      {"a repeated member keeps its last value", R"({"data":[1],"data":[2,3],"t":[4],"t":[-4]})", true},
      {"an escaped member name", R"({"d\u0061ta":[7],"p\u0061yload":{"a":[8]}})", true},
      {"brackets and quotes inside texts", R"({"s":"[1,2]","t":"\"],[","u":"\\","data":[3]})", true},
      {"byte arrays deeper down", R"({"a":{"b":[1,2],"c":{"d":[3]}},"e":[[4]],"f":[{"g":[5]}]})", true},
      {"a NUL byte after the object, where the parser's text ends",
       std::string(R"({"data":[1]})") + '\0' + R"({"x":[2]})", true},
      {"a NUL byte inside a byte array", std::string(R"({"data":[1)") + '\0' + "]}", false},
      {"arguments that are no object", "[1,2,3]", true},
      {"a colon outside any object", R"(:[1])", false},
      {"nothing", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const shell::BoundedJson whole = test::parse_bounded_json(c.body);
    // Checks the table itself: each case's expected validity must match the whole parser, so an
    // entry that drifts fails here first.
    ASSERT_EQ(!whole.value.is_discarded(), c.body_valid);
    BridgeDecision decision = test::read_bridge_request(post("/print_raw", c.body), kCredentials);
    if (c.body_valid) {
      auto* invocation = std::get_if<Invocation>(&decision);
      ASSERT_NE(invocation, nullptr);
      nlohmann::json read = std::get<nlohmann::json>(std::move(invocation->payload));
      // The bridge turns byte arrays into binary values; turning them back into numbers is what
      // makes a strict comparison with the parser's reading possible.
      shell::restore_byte_arrays(read);
      EXPECT_TRUE(test::strictly_equal(read, whole.value)) << read.dump() << " read as " << whole.value.dump();
    } else {
      const auto* response = std::get_if<HttpResponse>(&decision);
      ASSERT_NE(response, nullptr);
      EXPECT_EQ(body_text(*response), "the request body is not valid JSON");
    }

    // The same body is wrapped as a message string and must give the same value or the same
    // refusal text as the request did.
    auto message_decision = shell::read_script_message(message_of("print_raw", c.body), kKey);
    if (c.body_valid) {
      auto* invocation = std::get_if<Invocation>(&message_decision);
      ASSERT_NE(invocation, nullptr);
      nlohmann::json read = std::get<nlohmann::json>(std::move(invocation->payload));
      shell::restore_byte_arrays(read);
      EXPECT_TRUE(test::strictly_equal(read, whole.value)) << read.dump() << " read as " << whole.value.dump();
    } else {
      const auto* refused = std::get_if<shell::RefusedMessage>(&message_decision);
      ASSERT_NE(refused, nullptr);
      EXPECT_EQ(refused->reason, "the request body is not valid JSON");
    }
  }
}

// At the program's end a reading still under way gives up, whatever it reads.
TEST(BridgeRequest, AReadingAskedToStopGivesUp) {
  // A stop requested before the reading begins; both readers must notice it.
  std::stop_source stop;
  stop.request_stop();
  for (const std::string body : {R"({"data":[1,2,3]})", R"({"data":[1,2,-1]})", R"({"a":"b"})"}) {
    SCOPED_TRACE(body);
    // An admitted request is built directly, so only the argument reading is tested, once with the
    // stopped token and once without.
    shell::AdmittedRequest admitted{Invocation{"print_raw", {}, "5", "6"}, false, {body.begin(), body.end()}};
    // With the stop token the reading ends in a response; the same admitted request read without a
    // token still gives its Invocation, so the refusal comes only from the stop.
    EXPECT_TRUE(std::holds_alternative<HttpResponse>(shell::read_bridge_arguments(admitted, stop.get_token())));
    EXPECT_TRUE(std::holds_alternative<Invocation>(shell::read_bridge_arguments(admitted)));
    EXPECT_FALSE(std::holds_alternative<Invocation>(
        shell::read_script_message(message_of("print_raw", body), kKey, stop.get_token())));
  }
}

// Success and failure are both sent with status 200; the outcome is carried in Zumeli-Outcome
// instead, and that header is exposed so that page script can read it across origins.
TEST(BridgeAnswer, NamesTheOutcomeInAnExposedHeader) {
  const HttpResponse ok = shell::bridge_answer(Answer::success(R"({"reachable":true})"));
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(find_header(ok.headers, "Zumeli-Outcome"), "ok");
  EXPECT_EQ(find_header(ok.headers, "Access-Control-Expose-Headers"), "Zumeli-Outcome");
  EXPECT_EQ(find_header(ok.headers, "Content-Type"), "application/json");
  EXPECT_EQ(body_text(ok), R"({"reachable":true})");

  const HttpResponse failed = shell::bridge_answer(Answer::failure("Command \"x\" not found"));
  EXPECT_EQ(failed.status, 200);
  EXPECT_EQ(find_header(failed.headers, "Zumeli-Outcome"), "error");
  // A failure body is its message as a JSON string, with inner quotes escaped.
  EXPECT_EQ(body_text(failed), R"("Command \"x\" not found")");
  // An invalid UTF-8 byte 0xFF in the message becomes U+FFFD, encoded as EF BF BD, so the JSON
  // text is always valid UTF-8.
  EXPECT_EQ(body_text(shell::bridge_answer(Answer::failure("lp: \xFF"))), "\"lp: \xEF\xBF\xBD\"");
}

TEST(ScriptMessage, ReadsTheSameRequestAndSettlesItByScript) {
  auto decision = shell::read_script_message(message_of("print_raw", R"({"data":[1]})"), kKey);
  auto* invocation = std::get_if<Invocation>(&decision);
  ASSERT_NE(invocation, nullptr);
  EXPECT_EQ(invocation->command, "print_raw");
  const nlohmann::json& arguments = std::get<nlohmann::json>(invocation->payload);
  // For print_raw, the data array of byte numbers arrives as a JSON binary value rather than as an
  // array of numbers.
  ASSERT_TRUE(arguments["data"].is_binary());
  EXPECT_EQ(static_cast<const std::vector<std::uint8_t>&>(arguments["data"].get_binary()),
            std::vector<std::uint8_t>{1});
  // Success calls settle with the callback id (5) and the raw JSON result; failure uses the error
  // id (6) and passes the message as a JSON string.
  EXPECT_EQ(shell::settle_script(*invocation, Answer::success("null")),
            "window.__ZUMELI__ && window.__ZUMELI__.settle(5, null);");
  EXPECT_EQ(shell::settle_script(*invocation, Answer::failure("bad \"x\"")),
            R"(window.__ZUMELI__ && window.__ZUMELI__.settle(6, "bad \"x\"");)");

  // A message with a bytes member gives a raw byte payload, as an octet-stream request does.
  decision = shell::read_script_message(message_of("c", "[0,255]", true), kKey);
  ASSERT_NE(std::get_if<Invocation>(&decision), nullptr);
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(std::get<Invocation>(decision).payload),
            (std::vector<std::uint8_t>{0, 255}));

  // A plug-in reads its arguments as the page wrote them, byte arrays too.
  decision = shell::read_script_message(message_of("plugin:window|title", R"({"a":[1,2],"b":{"c":[3]}})"), kKey);
  ASSERT_NE(std::get_if<Invocation>(&decision), nullptr);
  EXPECT_EQ(std::get<nlohmann::json>(std::get<Invocation>(decision).payload),
            nlohmann::json::parse(R"({"a":[1,2],"b":{"c":[3]}})"));
}

// A body the host cannot read, sent as a request and as a message with the
// same text: the message is refused at once, with the request's very text.
TEST(ScriptMessage, RefusesWhatARequestRefusesWithTheSameText) {
  const std::string not_json = "the request body is not valid JSON";
  const std::string too_large =
      "the request is too large: a print may carry at most 16 MiB, and a request at most 65 MiB of text";
  // One byte over the request limit, sent as a raw octet-stream body on the HTTP road and as a
  // number array in the message.
  const std::string zeros(shell::kMostRequestBody + 1, '\0');
  std::string zeros_as_numbers = "[0";
  for (std::size_t i = 1; i < zeros.size(); ++i) zeros_as_numbers += ",0";
  zeros_as_numbers += "]";
  struct Case {
    std::string name;
    std::string command;
    std::string body;           // as a request carries it
    std::string message_bytes;  // a byte body's numbers in the message; empty for a JSON body
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {"a lone high surrogate escape", "print_raw", R"({"text":"\ud800"})", "", not_json},
      {"a lone low surrogate escape", "plugin:event|emit", R"({"event":"e","payload":"a\udfffb"})", "", not_json},
      {"a text that is no JSON", "print_raw", "{not json", "", not_json},
      {"nothing", "print_raw", "", "", not_json},
      {"nesting too deep", "plugin:opener|open_url", R"({"url":)" + nested_arrays(600) + "}", "",
       "the JSON text nests deeper than 512 levels"},
      {"a text body over the limit", "print_raw", R"({"text":")" + std::string(shell::kMostRequestBody, 'a') + R"("})",
       "", too_large},
      {"a byte body over the limit", "print_raw", zeros, zeros_as_numbers, too_large},
      {"no command", "", "{}", "", "the request names no command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool bytes = !c.message_bytes.empty();
    // The command becomes the path, so the empty command gives "/", which names none.
    const BridgeDecision request = test::read_bridge_request(
        post("/" + c.command, c.body, bytes ? "application/octet-stream" : "application/json"), kCredentials);
    const auto* response = std::get_if<HttpResponse>(&request);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(body_text(*response), c.refusal);

    const shell::MessageDecision message = shell::read_script_message(
        message_of(c.command, bytes ? c.message_bytes : c.body, bytes), kKey);
    const auto* refused = std::get_if<shell::RefusedMessage>(&message);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->reason, c.refusal);
    EXPECT_EQ(refused->invocation.callback, "5");
    EXPECT_EQ(refused->invocation.error_callback, "6");
  }
}

// Beyond the most a message may hold, what follows its first members is never
// read: text that is no JSON at all is refused as too large.
TEST(ScriptMessage, RefusesAnOversizedMessageFromItsFirstMembers) {
  // The head stays whole, while the padding turns the bytes member into text that is no JSON at
  // all. The reason must still be "too large" and name error id 6, so the size is judged before
  // the arguments are parsed.
  std::string message = message_of("print_raw", "[", true);
  message.resize(shell::kMostScriptMessage + 1, 'x');
  const shell::MessageDecision decision = shell::read_script_message(message, kKey);
  const auto* refused = std::get_if<shell::RefusedMessage>(&decision);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->reason,
            "the request is too large: a print may carry at most 16 MiB, and a request at most 65 MiB of text");
  EXPECT_EQ(refused->invocation.error_callback, "6");
}

// A message that arrives while too much waits to be read is refused from its
// first members, whatever follows them.
TEST(ScriptMessage, RefusesAMessageAtOnceFromItsHead) {
  const std::string message = message_of("print_raw", "[1,2", true);
  // The message is cut off after "[1,2", yet the head before it is enough to name the error
  // callback.
  const shell::MessageDecision refused = shell::refuse_oversized_message(message, kKey);
  ASSERT_TRUE(std::holds_alternative<shell::RefusedMessage>(refused));
  EXPECT_EQ(std::get<shell::RefusedMessage>(refused).reason,
            "the request is too large: a print may carry at most 16 MiB, and a request at most 65 MiB of text");
  EXPECT_EQ(std::get<shell::RefusedMessage>(refused).invocation.error_callback, "6");
  // With a wrong key the head gives nothing to answer, so the message is dropped rather than
  // refused.
  EXPECT_TRUE(std::holds_alternative<shell::Dropped>(
      shell::refuse_oversized_message(R"({"cmd":"c","callback":"5","error":"6","key":"wrong","body":")", kKey)));
  // A head beyond what the page ever writes is not looked for.
  const std::string late_head = R"({"pad":")" + std::string(100'000, 'x') +
                                R"(","cmd":"c","callback":"5","error":"6","key":")" + std::string(kKey) +
                                R"(","body":"{}"})";
  EXPECT_FALSE(std::holds_alternative<shell::RefusedMessage>(shell::refuse_oversized_message(late_head, kKey)));
}

// What cannot be answered is only noted; without the key, not even that.
TEST(ScriptMessage, LeavesUnansweredWhatHasNoKeyOrCallbacks) {
  const std::string key(kKey);
  struct Case {
    std::string message;
    bool dropped;  // else unreadable
  };
  // Dropped means no key or a wrong one, judged only from members before the arguments. Unreadable
  // means the head cannot be trusted: no object, a missing or malformed id, a repeated member, or
  // any member after the arguments.
  const std::vector<Case> cases = {
      {R"({"cmd":"c","callback":"5","error":"6","key":"wrong","body":"{}"})", true},
      {R"({"cmd":"c","callback":"5","error":"6","body":"{}"})", true},
      // The key after the arguments is never read.
      {R"({"cmd":"c","callback":"5","error":"6","body":"{}","key":")" + key + R"("})", true},
      {"[1]", false},
      {"", false},
      {R"({"cmd":"c","callback":"5","key":")" + key + R"(","body":"{}"})", false},
      {R"({"cmd":"c","callback":"5","error":"6;x","key":")" + key + R"(","body":"{}"})", false},
      {R"({"cmd":"c","callback":"010","error":"6","key":")" + key + R"(","body":"{}"})", false},
      // A member named twice, or one after the arguments: the head is not what a whole parse reads.
      {R"({"cmd":"a","callback":"5","error":"6","key":")" + key + R"(","body":"{}","cmd":"b"})", false},
      {R"({"cmd":"c","callback":"5","error":"6","key":")" + key + R"(","body":"{}","key":"WRONG"})", false},
      {R"({"cmd":"c","callback":"5","error":"6","key":")" + key + R"(","key":null,"body":"{}"})", false},
      {R"({"cmd":"c","callback":"1","callback":{},"error":"6","key":")" + key + R"(","body":"{}"})", false},
      {R"({"cmd":"c","callback":"5","error":"6","key":")" + key + R"(","body":"{}","extra":1})", false},
      {R"({"cmd":"c","callback":"5","error":"6","key":")" + key + R"(","body":"{}","body":"{}"})", false},
      {R"({"cmd":"c","callback":"5","error":"6","key":")" + key + R"(","bytes":[1],"body":"{}"})", false},
      {R"({"cmd":"c","callback":"5","error":"6","key":")" + key + R"(","body":"{}","callback":"7"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const shell::MessageDecision decision = shell::read_script_message(c.message, kKey);
    if (c.dropped) {
      EXPECT_TRUE(std::holds_alternative<shell::Dropped>(decision));
    } else {
      EXPECT_TRUE(std::holds_alternative<shell::UnreadableMessage>(decision));
    }
  }
}

}  // namespace
}  // namespace zumeli
