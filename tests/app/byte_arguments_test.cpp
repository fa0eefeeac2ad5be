// A command's byte array, read by the bridge straight into bytes, from a
// request body and from a script message: every request is answered as when
// each byte was a JSON value of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/argument_takers.h"
#include "shell/bridge_protocol.h"
#include "shell/command_arguments.h"
#include "support/whole_json.h"

namespace zumeli {
namespace {

using nlohmann::json;

// A valid TCP target shared by the print_raw bodies, so most cases differ only in the data
// member's text.
constexpr std::string_view kTarget = R"("target":{"type":"tcp","ip":"127.0.0.1","port":9100})";

// data is pasted in as raw JSON text, so malformed or repeated members reach the parsers exactly
// as written.
std::string print_raw_body(std::string_view data) {
  return "{" + std::string(kTarget) + ",\"data\":" + std::string(data) + "}";
}

// How the print_raw arguments of `payload` read: the bytes, or the error text.
std::string raw_reading(const json& payload) {
  // Readings are compared as strings, so two readings match only when the same bytes or the same
  // error text come out.
  auto arguments = commands::read_print_raw_arguments(payload);
  if (!arguments) return "error: " + arguments.error();
  return "bytes: " + json(arguments->data).dump();
}

// How a refused `data` member reads, before the reader's own detail.
std::string data_fault(std::string_view detail) {
  return "error: invalid args `data` for command `print_raw`: " + std::string(detail);
}

// One body for both parsers, with the print_raw reading it must give where it is accepted.
struct Case {
  std::string name;
  std::string body;
  std::string reading;  // empty where the text is refused before any command reads it
};

// A byte must be an integer from 0 to 255 written without fraction or exponent. -0 still reads as
// 0, while 1e2 is refused as floating point 100.0. The first bad element is the one reported. Of
// repeated data members, the last one counts. Cases with an empty reading are checked only against
// the reference parse.
std::vector<Case> print_raw_cases() {
  return {
      {"good bytes", print_raw_body("[0,1,27,64,255]"), "bytes: [0,1,27,64,255]"},
      {"blanks around everything", print_raw_body(" [ 0 ,\n1\t,\r255 ] "), "bytes: [0,1,255]"},
      {"empty", print_raw_body("[]"), "bytes: []"},
      {"empty with blanks", print_raw_body("[ \n ]"), "bytes: []"},
      {"above 255", print_raw_body("[1,256]"), data_fault("invalid value: integer `256`, expected u8")},
      {"far above 255", print_raw_body("[1,4294967296]"),
       data_fault("invalid value: integer `4294967296`, expected u8")},
      {"below 0", print_raw_body("[1,-1]"), data_fault("invalid value: integer `-1`, expected u8")},
      {"minus zero", print_raw_body("[-0]"), "bytes: [0]"},
      {"fraction", print_raw_body("[1,2.0]"), data_fault("invalid type: floating point `2.0`, expected u8")},
      {"exponent", print_raw_body("[1e2]"), data_fault("invalid type: floating point `100.0`, expected u8")},
      {"text element", print_raw_body(R"([1,"2"])"), data_fault("invalid type: string \"2\", expected u8")},
      {"boolean element", print_raw_body("[true]"), data_fault("invalid type: boolean `true`, expected u8")},
      {"null element", print_raw_body("[null]"), data_fault("invalid type: null, expected u8")},
      {"nested array", print_raw_body("[1,[2]]"), data_fault("invalid type: sequence, expected u8")},
      {"the first bad element decides", print_raw_body("[300,-1,\"x\"]"),
       data_fault("invalid value: integer `300`, expected u8")},
      {"a text", print_raw_body(R"("AB")"), data_fault("invalid type: string \"AB\", expected a sequence")},
      {"a map", print_raw_body("{}"), data_fault("invalid type: map, expected a sequence")},
      {"missing", "{" + std::string(kTarget) + "}", data_fault("command print_raw missing required key data")},
      {"a repeated member keeps its last value", print_raw_body("[1],\"data\":[2,3]"), "bytes: [2,3]"},
      {"a repeated member's last value decides its fault", print_raw_body("[1],\"data\":[256]"),
       data_fault("invalid value: integer `256`, expected u8")},
      {"an escaped member name", "{" + std::string(kTarget) + R"(,"d\u0061ta":[7]})", "bytes: [7]"},
      {"the target is read first", R"({"data":[256],"target":[1,2]})", ""},
      {"a byte array as target", R"({"target":[1,2],"data":[1]})", ""},
      {"an unclosed array", R"({"data":[1,2)", ""},
      {"a leading zero", print_raw_body("[01]"), ""},
      {"a missing element", print_raw_body("[1,,2]"), ""},
      {"a trailing comma", print_raw_body("[1,]"), ""},
      {"text after the object", print_raw_body("[1]") + "x", ""},
      {"arguments that are no object", "[1,2,3]", ""},
      {"a NUL byte, where the parser's text ends", "{" + std::string(kTarget) + ",\"data\":[1],\"n\":0" + '\0' + "}",
       ""},
  };
}

// Each body goes through the support parser and through the bridge's parse_command_arguments.
// Whether the text is discarded and whether it is too deep must match, and so must the print_raw
// reading.
TEST(ByteArguments, AreReadAsWhenEveryByteWasAJsonValue) {
  for (const Case& test : print_raw_cases()) {
    SCOPED_TRACE(test.name);
    const shell::BoundedJson before = test::parse_bounded_json(test.body);
    const shell::BoundedJson read = shell::parse_command_arguments(test.body);
    ASSERT_EQ(read.value.is_discarded(), before.value.is_discarded());
    EXPECT_EQ(read.too_deep, before.too_deep);
    // The same arguments carried by a script message.
    const std::string message = R"({"cmd":"print_raw","callback":"5","error":"6","key":"k","body":)" +
                                json(test.body).dump() + "}";
    // The message's key matches the key the reader is given, so only the body decides whether the
    // message is refused.
    shell::MessageDecision message_read = shell::read_script_message(message, "k");
    // A body the support parser discards must make the whole script message refused, and no
    // reading is compared for it.
    if (before.value.is_discarded()) {
      EXPECT_TRUE(std::holds_alternative<shell::RefusedMessage>(message_read));
      continue;
    }
    auto* invocation = std::get_if<shell::Invocation>(&message_read);
    ASSERT_NE(invocation, nullptr);
    // The payload read from a message must read the same as the reference, just like the body read
    // straight from a request.
    EXPECT_EQ(raw_reading(std::get<json>(invocation->payload)), raw_reading(before.value));
    EXPECT_EQ(raw_reading(read.value), raw_reading(before.value));
    if (!test.reading.empty()) {
      EXPECT_EQ(raw_reading(read.value), test.reading);
    }
  }
}

TEST(ByteArguments, HoldNoJsonValuePerByte) {
  const shell::BoundedJson read = shell::parse_command_arguments(print_raw_body("[1, 2 ,3]"));
  ASSERT_TRUE(read.value.contains("data"));
  // A good byte array is held as one JSON binary value of its bytes, not as an array of number
  // values. The target object beside it stays an object.
  ASSERT_TRUE(read.value["data"].is_binary());
  EXPECT_EQ(static_cast<const std::vector<std::uint8_t>&>(read.value["data"].get_binary()),
            (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(read.value["target"].is_object());
  // An array with one bad element stays the array the page sent.
  EXPECT_TRUE(shell::parse_command_arguments(print_raw_body("[1,256]")).value["data"].is_array());
}

TEST(ByteArguments, ManySmallArraysHoldRoomForTheirOwnBytesOnly) {
  constexpr int kMembers = 20'000;
  std::string body = "{";
  // Each member's text, such as "m0":[1,2], takes at least 10 body bytes for its 2 bytes. The
  // summed capacity stays under the body size only while no array reserves much room beyond its
  // own bytes.
  for (int i = 0; i < kMembers; ++i) body += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":[1,2]";
  body += "}";
  const shell::BoundedJson read = shell::parse_command_arguments(body);
  ASSERT_EQ(read.value.size(), static_cast<std::size_t>(kMembers));
  std::size_t room = 0;
  for (const json& member : read.value) {
    ASSERT_TRUE(member.is_binary());
    room += member.get_binary().capacity();
  }
  EXPECT_LE(room, body.size());
}

TEST(ByteArguments, ReadEightMebibytesInOrder) {
  // 8 << 20 = 8,388,608 elements, valued (i * 7) % 256: 0, 7, 14 and so on. Neighbouring values
  // always differ, so any reordering or loss shows up in the comparison.
  constexpr std::size_t kCount = std::size_t{8} << 20;
  std::string data = "[";
  std::vector<std::uint8_t> expected(kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    expected[i] = static_cast<std::uint8_t>((i * 7) % 256);
    if (i > 0) data += ',';
    data += std::to_string(expected[i]);
  }
  data += ']';
  const shell::BoundedJson read = shell::parse_command_arguments(print_raw_body(data));
  // An array this long must still be stored as binary and read back whole by the print_raw reader.
  ASSERT_TRUE(read.value["data"].is_binary());
  auto arguments = commands::read_print_raw_arguments(read.value);
  ASSERT_TRUE(arguments) << arguments.error();
  EXPECT_TRUE(arguments->data == expected);
}

// The other readers see a member array of numbers as the array it was.
TEST(ByteArguments, ReadAsArraysWhereNoBytesAreExpected) {
  // Number arrays in members other than print_raw's data (a target, a document, options) must give
  // the document reader the same refusal as the reference parse. None of these bodies is a
  // readable document.
  const std::vector<std::string> bodies = {
      R"({"target":[1,2],"document":[3],"options":[4]})",
      std::string("{") + std::string(kTarget) + R"(,"document":[1,2],"options":[3]})",
      std::string("{") + std::string(kTarget) +
          R"(,"document":{"size":{"name":"a","width":50,"height":30},"elements":[]},"options":[1,2,3,4,5,6]})",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    const json before = test::parse_bounded_json(body).value;
    const json read = shell::parse_command_arguments(body).value;
    const auto document_reading = [](const json& payload) {
      auto arguments = commands::read_print_document_arguments(payload);
      return arguments ? std::string("read") : arguments.error();
    };
    EXPECT_EQ(document_reading(read), document_reading(before));
    EXPECT_NE(document_reading(read), "read");
  }
  const std::string queue_body = R"({"printerName":[80,81]})";
  const auto text_reading = [](const json& payload) {
    auto name = commands::read_text_arg("get_printer_queue", "printerName", payload);
    return name ? *name : name.error();
  };
  // A number array where a text is expected is reported as a sequence, so the stored form of the
  // array never shows in the error text.
  EXPECT_EQ(text_reading(shell::parse_command_arguments(queue_body).value),
            "invalid args `printerName` for command `get_printer_queue`: invalid type: sequence, expected a string");
}

TEST(ByteArguments, KeepTheNestingBound) {
  // Inserting at position 1 places the deep member first, right after the opening brace. Its 512
  // nested arrays under the arguments object exceed the bound, and both parsers must flag that the
  // same way.
  const std::string deep = print_raw_body("[1]").insert(
      1, "\"deep\":" + std::string(512, '[') + std::string(512, ']') + ",");
  const shell::BoundedJson read = shell::parse_command_arguments(deep);
  EXPECT_TRUE(read.too_deep);
  EXPECT_EQ(read.too_deep, test::parse_bounded_json(deep).too_deep);
  // Just within the bound: 511 levels under the arguments object.
  const std::string within = print_raw_body("[1]").insert(
      1, "\"deep\":" + std::string(511, '[') + std::string(511, ']') + ",");
  EXPECT_FALSE(shell::parse_command_arguments(within).too_deep);
  EXPECT_FALSE(test::parse_bounded_json(within).too_deep);
}

}  // namespace
}  // namespace zumeli
