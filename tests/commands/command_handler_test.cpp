/*
 * Tests command_handler's argument handling for the printing commands. Unknown names go
 * unanswered. Each argument fault is answered exactly once, as a failure with a fixed message, and
 * commands that take no arguments ignore what the request carries. The ArgumentFault test is
 * instantiated over several tables, one per kind of fault. handle builds a Request whose callback
 * collects every answer, so both the number of answers and their text are checked. The last tests
 * call the argument readers directly to check the parsed values.
 */
#include "commands/command_handler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "commands/argument_takers.h"

namespace zumeli {
namespace {

using nlohmann::json;

// A well-formed TCP target spliced into payloads, so that a case's fault lies only in its other
// keys.
constexpr const char* kGoodTarget = R"({"type":"tcp","ip":"127.0.0.1","port":9})";

// Hands a request to the handler and keeps every answer it gives.
struct HandledRequest {
  // The handler's return value: false for names it does not know, and for those it gives no answer
  // at all.
  bool handled = false;
  std::vector<Answer> answers;
};

// The callback collects answers by reference, so only answers given before handle returns are
// counted. The last Request field is left null, and the driver test below relies on that.
HandledRequest handle(const std::string& command, RequestPayload payload) {
  HandledRequest result;
  Request request{command, std::move(payload),
                  [&result](Answer answer) { result.answers.push_back(std::move(answer)); }, nullptr};
  result.handled = command_handler(std::move(request));
  return result;
}

// Matching is exact. Case, surrounding whitespace, a dash in place of the underscore, a trailing
// newline, a near miss and another plugin's command are all unknown. Unknown names get no answer
// rather than a not-found failure.
TEST(CommandHandler, LeavesNamesThatAreNoCommandUnanswered) {
  for (const char* name : {"", "Print_raw", "PRINT_RAW", " print_raw", "print_raw ", "print-raw", "print_raw\n",
                           "list_printer_device", "open_url"}) {
    const HandledRequest result = handle(name, json::object());
    EXPECT_FALSE(result.handled) << name;
    EXPECT_TRUE(result.answers.empty()) << name;
  }
}

// One row of a fault table: the command, its payload and the exact failure text expected.
struct FaultCase {
  std::string command;
  RequestPayload payload;
  std::string answer;
};

// Lets gtest name a failing parameterized case by its command and expected answer instead of
// dumping its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.command << " -> " << c.answer; }

// json::parse throws on malformed text, so every literal in the tables must be valid JSON.
RequestPayload args(const std::string& json_text) { return json::parse(json_text); }
// A binary payload in place of JSON arguments; the cases only care that it is bytes.
RequestPayload bytes_body() { return std::vector<std::uint8_t>{1, 2, 3}; }

class ArgumentFault : public testing::TestWithParam<FaultCase> {};

// Argument faults are answered once, as a failure, and the command's work never runs.
TEST_P(ArgumentFault, IsAnsweredOnceAsFailure) {
  const HandledRequest result = handle(GetParam().command, GetParam().payload);
  EXPECT_TRUE(result.handled);
  ASSERT_EQ(result.answers.size(), 1u);
  EXPECT_FALSE(result.answers[0].ok);
  EXPECT_EQ(result.answers[0].body, GetParam().answer);
}

// Each message names the argument, the command and the missing key. Keys are matched
// case-sensitively, so Document and printername count as missing. A null payload leaves every key
// missing, just like an empty object.
INSTANTIATE_TEST_SUITE_P(
    MissingKeys, ArgumentFault,
    testing::Values(
        FaultCase{"print_raw", args("{}"),
                  "invalid args `target` for command `print_raw`: command print_raw missing required key target"},
        FaultCase{"print_raw", args(std::string(R"({"target":)") + kGoodTarget + "}"),
                  "invalid args `data` for command `print_raw`: command print_raw missing required key data"},
        FaultCase{"print_document", args(std::string(R"({"target":)") + kGoodTarget + R"(,"Document":{}})"),
                  "invalid args `document` for command `print_document`: command print_document missing required key "
                  "document"},
        FaultCase{"get_printer_queue", args(R"({"printername":"Q"})"),
                  "invalid args `printerName` for command `get_printer_queue`: command get_printer_queue missing "
                  "required key printerName"},
        FaultCase{"probe_printer_connection", args("null"),
                  "invalid args `target` for command `probe_printer_connection`: command probe_printer_connection "
                  "missing required key target"}));

// Arguments that are no object leave every key missing.
INSTANTIATE_TEST_SUITE_P(
    ArgumentsAsArray, ArgumentFault,
    testing::Values(
        FaultCase{"print_raw", args(R"([{"type":"spooler","printerName":"Q"},[1]])"),
                  "invalid args `target` for command `print_raw`: command print_raw missing required key target"},
        FaultCase{"test_print", args("[]"),
                  "invalid args `target` for command `test_print`: command test_print missing required key target"},
        FaultCase{"feed_label", args("[1]"),
                  "invalid args `target` for command `feed_label`: command feed_label missing required key target"},
        FaultCase{"print_document", args("[]"),
                  "invalid args `target` for command `print_document`: command print_document missing required key "
                  "target"},
        FaultCase{"get_printer_queue", args(R"(["Q"])"),
                  "invalid args `printerName` for command `get_printer_queue`: command get_printer_queue missing "
                  "required key printerName"},
        FaultCase{"clear_printer_jobs", args("5"),
                  "invalid args `printerName` for command `clear_printer_jobs`: command clear_printer_jobs missing "
                  "required key printerName"},
        FaultCase{"probe_printer_connection", args(R"("tcp")"),
                  "invalid args `target` for command `probe_printer_connection`: command probe_printer_connection "
                  "missing required key target"}));

// A bytes payload fails on the first key the command reads, with a message that differs from the
// one for a missing key.
INSTANTIATE_TEST_SUITE_P(
    BytesPayload, ArgumentFault,
    testing::Values(
        FaultCase{"feed_label", bytes_body(),
                  "invalid args `target` for command `feed_label`: command feed_label expected a value for key target "
                  "but the IPC call used a bytes payload"},
        FaultCase{"print_raw", bytes_body(),
                  "invalid args `target` for command `print_raw`: command print_raw expected a value for key target "
                  "but the IPC call used a bytes payload"},
        FaultCase{"clear_printer_jobs", bytes_body(),
                  "invalid args `printerName` for command `clear_printer_jobs`: command clear_printer_jobs expected a "
                  "value for key printerName but the IPC call used a bytes payload"}));

// Value errors name the offending element and the expected type. Bytes must be integers from 0 to
// 255, and the first bad element is reported, so -1 comes before 300. 1.0 fails as a float even
// though its value fits. data must be an array, printerName a string, and the target type one of
// serial, spooler or tcp. The port must fit in 16 bits, so 65536 is refused.
INSTANTIATE_TEST_SUITE_P(
    BadValues, ArgumentFault,
    testing::Values(
        FaultCase{"print_raw", args(std::string(R"({"data":[1,256],"target":)") + kGoodTarget + "}"),
                  "invalid args `data` for command `print_raw`: invalid value: integer `256`, expected u8"},
        FaultCase{"print_raw", args(std::string(R"({"data":[1,-1,300],"target":)") + kGoodTarget + "}"),
                  "invalid args `data` for command `print_raw`: invalid value: integer `-1`, expected u8"},
        FaultCase{"print_raw", args(std::string(R"({"data":[27,1.0],"target":)") + kGoodTarget + "}"),
                  "invalid args `data` for command `print_raw`: invalid type: floating point `1.0`, expected u8"},
        FaultCase{"print_raw", args(std::string(R"({"data":[null],"target":)") + kGoodTarget + "}"),
                  "invalid args `data` for command `print_raw`: invalid type: null, expected u8"},
        FaultCase{"print_raw", args(std::string(R"({"data":"GAP","target":)") + kGoodTarget + "}"),
                  R"(invalid args `data` for command `print_raw`: invalid type: string "GAP", expected a sequence)"},
        FaultCase{"print_raw", args(std::string(R"({"data":{"0":1},"target":)") + kGoodTarget + "}"),
                  "invalid args `data` for command `print_raw`: invalid type: map, expected a sequence"},
        FaultCase{"get_printer_queue", args(R"({"printerName":5})"),
                  "invalid args `printerName` for command `get_printer_queue`: invalid type: integer `5`, expected a "
                  "string"},
        FaultCase{"clear_printer_jobs", args(R"({"printerName":null})"),
                  "invalid args `printerName` for command `clear_printer_jobs`: invalid type: null, expected a string"},
        FaultCase{"test_print", args(R"({"target":{"type":"usb"}})"),
                  "invalid args `target` for command `test_print`: unknown variant `usb`, expected one of `serial`, "
                  "`spooler`, `tcp`"},
        FaultCase{"probe_printer_connection", args(R"({"target":{"type":"tcp","ip":"::1","port":65536}})"),
                  "invalid args `target` for command `probe_printer_connection`: invalid value: integer `65536`, "
                  "expected u16"}));

// Arguments are taken in table order and only the first fault is answered.
INSTANTIATE_TEST_SUITE_P(
    FirstFault, ArgumentFault,
    testing::Values(
        FaultCase{"print_raw", args(R"({"data":[999],"target":{"type":"serial"}})"),
                  "invalid args `target` for command `print_raw`: missing field `portName`"},
        FaultCase{"print_document", args(R"({"target":null,"document":5,"options":"x"})"),
                  "invalid args `target` for command `print_document`: invalid type: null, expected internally tagged "
                  "enum PrintTarget"},
        FaultCase{"print_document",
                  args(std::string(R"({"options":"x","document":{"size":{"name":"S","width":1,"height":1},
                       "elements":[{"type":"text","id":"t","x":0,"y":0}]},"target":)") +
                       kGoodTarget + "}"),
                  "invalid args `document` for command `print_document`: missing field `content`"},
        FaultCase{"print_document",
                  args(std::string(R"({"options":"fast","document":{"size":["S",1,1],"elements":[]},"target":)") +
                       kGoodTarget + "}"),
                  R"(invalid args `options` for command `print_document`: )"
                  R"(invalid type: string "fast", expected struct PrintOptions)"}));

// list_printer_devices takes no arguments, so a bytes payload, an array and an object with
// unrelated keys all run it. The parse does not throw, so malformed output shows up as a failed
// is_array check.
TEST(CommandHandler, RunsArgumentFreeCommandsWhateverTheRequestCarries) {
  for (RequestPayload payload : {bytes_body(), args("[1,2]"), args(R"({"target":5})")}) {
    const HandledRequest result = handle("list_printer_devices", payload);
    EXPECT_TRUE(result.handled);
    ASSERT_EQ(result.answers.size(), 1u);
    ASSERT_TRUE(result.answers[0].ok) << result.answers[0].body;
    const json devices = json::parse(result.answers[0].body, nullptr, false);
    EXPECT_TRUE(devices.is_array()) << result.answers[0].body;
  }
}

// The handler claims the command and answers with a failure instead of leaving it unhandled,
// because handle passes no services in the request's last field.
TEST(CommandHandler, RefusesTheDriverCommandWithoutTheShellsServices) {
  const HandledRequest result = handle("install_printer_driver", json::object());
  EXPECT_TRUE(result.handled);
  ASSERT_EQ(result.answers.size(), 1u);
  EXPECT_FALSE(result.answers[0].ok);
  EXPECT_EQ(result.answers[0].body, "The application's resources are not available");
}

// Bytes are taken as given, including 0 and 255, and unknown keys such as extra are ignored.
// std::get would throw if the target were read into any alternative other than TcpTarget. An empty
// array is a valid, empty payload.
TEST(CommandArguments, PrintRawTakesTheBytesUnchanged) {
  auto arguments = commands::read_print_raw_arguments(
      args(std::string(R"({"data":[27,64,0,255],"extra":true,"target":)") + kGoodTarget + "}"));
  ASSERT_TRUE(arguments) << arguments.error();
  EXPECT_EQ(arguments->data, (std::vector<std::uint8_t>{27, 64, 0, 255}));
  EXPECT_EQ(std::get<TcpTarget>(arguments->target).port, 9);

  auto empty = commands::read_print_raw_arguments(args(std::string(R"({"data":[],"target":)") + kGoodTarget + "}"));
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_TRUE(empty->data.empty());
}

// An absent options key and an explicit null both give no options. An empty object gives options
// with every field unset, so the two cases stay apart.
TEST(CommandArguments, PrintDocumentTreatsMissingOrNullOptionsAsNone) {
  const std::string document = R"("document":{"size":{"name":"S","width":58,"height":40},"elements":[]})";
  for (const std::string& options : {std::string(), std::string(R"(,"options":null)")}) {
    auto arguments = commands::read_print_document_arguments(
        args(std::string("{") + document + options + R"(,"target":)" + kGoodTarget + "}"));
    ASSERT_TRUE(arguments) << arguments.error();
    EXPECT_FALSE(arguments->options.has_value()) << options;
    EXPECT_EQ(arguments->document.size.width, 58.0);
  }
  auto with_empty_options = commands::read_print_document_arguments(
      args(std::string("{") + document + R"(,"options":{},"target":)" + kGoodTarget + "}"));
  ASSERT_TRUE(with_empty_options) << with_empty_options.error();
  ASSERT_TRUE(with_empty_options->options.has_value());
  EXPECT_FALSE(with_empty_options->options->copies.has_value());
}

// read_options_arg is called directly because, with a bytes payload, print_document fails on
// target first and never reaches options.
TEST(CommandArguments, OptionsFailOnABytesPayloadLikeEveryKey) {
  auto options = commands::read_options_arg("print_document", bytes_body());
  ASSERT_FALSE(options);
  EXPECT_EQ(options.error(),
            "invalid args `options` for command `print_document`: command print_document expected a value for key "
            "options but the IPC call used a bytes payload");
}

}  // namespace
}  // namespace zumeli
