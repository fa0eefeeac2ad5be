// print_raw and print_document end to end, against a TCP listener on loopback.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/command_handler.h"
#include "support/loopback_listener.h"

namespace zumeli {
namespace {

using nlohmann::json;

// Target object of kind tcp aimed at the listener's loopback port, in the object form the target
// reader accepts.
json tcp_target_of(const test::LoopbackListener& printer) {
  return {{"type", "tcp"}, {"ip", "127.0.0.1"}, {"port", printer.port()}};
}

// Runs one command through command_handler, collecting answers through the reply callback; expects
// the command to be recognised and answered exactly once, and returns a default Answer when none
// arrived so the caller's checks fail rather than index an empty vector.
Answer handle(const std::string& command, json arguments) {
  std::vector<Answer> answers;
  const bool handled = command_handler(
      Request{command, std::move(arguments), [&](Answer answer) { answers.push_back(answer); }, nullptr});
  EXPECT_TRUE(handled);
  EXPECT_EQ(answers.size(), 1u);
  return answers.empty() ? Answer{} : answers.front();
}

TEST(PrintRaw, SendsTheBytesUnchangedAndAnswersNull) {
  test::LoopbackListener printer;
  // The bytes include 0 and 255 to show that zero and high bytes pass through; the expected string
  // uses the length constructor because the embedded NUL would otherwise end the literal.
  const Answer answer = handle("print_raw", {{"target", tcp_target_of(printer)}, {"data", {27, 64, 0, 255}}});
  EXPECT_TRUE(answer.ok) << answer.body;
  EXPECT_EQ(answer.body, "null");
  EXPECT_EQ(printer.received(), std::string("\x1b@\x00\xff", 4));
}

TEST(PrintRaw, OpensAndClosesTheTargetForNoBytes) {
  test::LoopbackListener printer;
  // An empty data array still connects and closes, and the listener receives nothing.
  const Answer answer = handle("print_raw", {{"target", tcp_target_of(printer)}, {"data", json::array()}});
  EXPECT_TRUE(answer.ok) << answer.body;
  EXPECT_EQ(answer.body, "null");
  EXPECT_EQ(printer.received(), "");
}

TEST(PrintRaw, AnswersTheTransportsErrorText) {
  // A host name is refused as an address; the transport's text becomes the answer body with ok
  // false.
  const Answer answer = handle("print_raw",
                               {{"target", {{"type", "tcp"}, {"ip", "printer.local"}, {"port", 9100}}}, {"data", {1}}});
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.body, "Invalid address printer.local:9100: invalid socket address syntax");
}

TEST(PrintDocument, SendsTheDocumentsProgram) {
  test::LoopbackListener printer;
  json arguments = json::parse(R"({"document":{"size":{"name":"58 x 40","width":58,"height":40},
      "elements":[{"type":"text","id":"t","x":5,"y":3,"fontSize":"3","content":"Hello"}]},"options":{"copies":2}})");
  arguments["target"] = tcp_target_of(printer);
  const Answer answer = handle("print_document", arguments);
  EXPECT_TRUE(answer.ok) << answer.body;
  EXPECT_EQ(answer.body, "null");
  // Label sizes are passed on in millimetres, while the text position 5,3 becomes 40,24, eight
  // units per millimetre; copies 2 appears as the second number of PRINT.
  EXPECT_EQ(printer.received(),
            "SIZE 58 mm,40 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 0,0\r\nREFERENCE 0,0\r\nCLS\r\n"
            "TEXT 40,24,\"3\",0,1,1,\"Hello\"\r\nPRINT 1,2\r\n");
}

}  // namespace
}  // namespace zumeli
