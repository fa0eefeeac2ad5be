/*
 * Tests the JSON readers that turn command arguments into print targets, label elements, element
 * lists, documents, sizes and options. ReaderFault runs tables of malformed input through each
 * reader and checks the first error detail word for word; the details follow fixed patterns of
 * invalid type, invalid value, invalid length, unknown variant and missing field. The later TEST
 * cases read good input in both object and array form and check each field, including that members
 * not sent, or sent as null, stay absent.
 */
#include "commands/record_readers.h"

#include <functional>
#include <string>
#include <variant>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zumeli::commands {
namespace {

using nlohmann::json;

// Runs a reader and gives its detail text, or "" when it read the value.
using DetailOf = std::function<std::string(const json&)>;

// Turns any reader Result into the comparison text: empty on success, otherwise the error; it
// relies only on the boolean test and error(), so it fits every result type.
template <class T>
std::string detail(const Result<T>& result) {
  return result ? "" : result.error();
}

// One adaptor per reader, so a single row type can hold cases for readers whose result types
// differ.
const DetailOf kTarget = [](const json& v) { return detail(read_print_target(v)); };
const DetailOf kElement = [](const json& v) { return detail(read_label_element(v)); };
const DetailOf kElements = [](const json& v) { return detail(read_label_elements(v)); };
const DetailOf kDocument = [](const json& v) { return detail(read_label_document(v)); };
const DetailOf kSize = [](const json& v) { return detail(read_label_size(v)); };
const DetailOf kOptions = [](const json& v) { return detail(read_print_options(v)); };

// Row: a label for test output, the reader to run, the input text, and the expected detail.
struct FaultCase {
  const char* what;
  DetailOf reader;
  std::string json_text;
  std::string detail;
};

// gtest prints parameters through PrintTo; without it the row, which holds a std::function, would
// print as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class ReaderFault : public testing::TestWithParam<FaultCase> {};

// Each reader yields a single detail, so each row pins which fault is reported when the input
// holds several.
TEST_P(ReaderFault, ReportsTheFirstFault) {
  EXPECT_EQ(GetParam().reader(json::parse(GetParam().json_text)), GetParam().detail) << GetParam().json_text;
}

// Shared tail of every unknown element kind detail, listing the tags in order; reused by the tag
// rows and by the read_element_kind test.
constexpr const char* kElementTags = "expected one of `text`, `barcode`, `qrcode`, `line`, `box`";

// A u32 member wants a non-negative whole number up to 4294967295: a negative or too large integer
// is an invalid value, while a fraction, an exponent form or a number past 64 bits is an invalid
// type, since the tree holds those as floating point; f64 members refuse strings and null, and u16
// ports cap at 65535.
INSTANTIATE_TEST_SUITE_P(
    MemberTypes, ReaderFault,
    testing::Values(
        FaultCase{"negative u32", kElement, R"({"type":"text","id":"a","x":0,"y":0,"content":"c","rotation":-90})",
                  "invalid value: integer `-90`, expected u32"},
        FaultCase{"u32 written as fraction", kElement,
                  R"({"type":"text","id":"a","x":0,"y":0,"content":"c","rotation":90.0})",
                  "invalid type: floating point `90.0`, expected u32"},
        FaultCase{"u32 written with exponent", kElement,
                  R"({"type":"text","id":"a","x":0,"y":0,"content":"c","rotation":1e2})",
                  "invalid type: floating point `100.0`, expected u32"},
        FaultCase{"u32 too large", kElement,
                  R"({"type":"text","id":"a","x":0,"y":0,"content":"c","rotation":4294967296})",
                  "invalid value: integer `4294967296`, expected u32"},
        FaultCase{"u32 beyond 64 bits", kElement,
                  R"({"type":"text","id":"a","x":0,"y":0,"content":"c","rotation":18446744073709551616})",
                  "invalid type: floating point `1.8446744073709552e19`, expected u32"},
        FaultCase{"text given a number", kElement, R"({"type":"text","id":"a","x":0,"y":0,"content":"c","fontSize":3})",
                  "invalid type: integer `3`, expected a string"},
        FaultCase{"number given a text", kElement, R"({"type":"line","id":"a","x":"1","y":0,"width":1})",
                  R"(invalid type: string "1", expected f64)"},
        FaultCase{"number given null", kElement, R"({"type":"line","id":"a","x":null,"y":0,"width":1})",
                  "invalid type: null, expected f64"},
        FaultCase{"boolean given a text", kElement,
                  R"({"type":"text","id":"a","x":0,"y":0,"content":"c","bold":"yes"})",
                  R"(invalid type: string "yes", expected a boolean)"},
        FaultCase{"u16 too large", kTarget, R"({"type":"tcp","ip":"127.0.0.1","port":70000})",
                  "invalid value: integer `70000`, expected u16"},
        FaultCase{"u16 given a text", kTarget, R"({"type":"tcp","ip":"127.0.0.1","port":"9100"})",
                  R"(invalid type: string "9100", expected u16)"},
        FaultCase{"negative baud rate", kTarget, R"({"type":"serial","portName":"/dev/ttyS0","baudRate":-1})",
                  "invalid value: integer `-1`, expected u32"}));

// The type member must be a string matching a tag exactly, case and leading blanks included; in
// these rows its fault is reported before any other member's, even one whose name sorts earlier,
// an absent tag outranks a bad member, and input that is neither object nor array is reported
// against the enum as a whole.
INSTANTIATE_TEST_SUITE_P(
    Tags, ReaderFault,
    testing::Values(FaultCase{"unknown target kind", kTarget, R"({"type":"usb"})",
                              "unknown variant `usb`, expected one of `serial`, `spooler`, `tcp`"},
                    FaultCase{"tag in the wrong case", kTarget, R"({"type":"Serial","portName":"/dev/x"})",
                              "unknown variant `Serial`, expected one of `serial`, `spooler`, `tcp`"},
                    FaultCase{"tag given a number", kTarget, R"({"type":0})",
                              "invalid type: integer `0`, expected variant identifier"},
                    FaultCase{"tag given null", kElement, R"({"type":null})",
                              "invalid type: null, expected variant identifier"},
                    FaultCase{"no tag", kElement, R"({"id":"a","x":0,"y":0,"content":"c"})", "missing field `type`"},
                    FaultCase{"tag name in the wrong case", kElement,
                              R"({"Type":"text","id":"a","x":0,"y":0,"content":"c"})", "missing field `type`"},
                    FaultCase{"tag fault before a bad member", kElement, R"({"type":"circle","x":"bad"})",
                              std::string("unknown variant `circle`, ") + kElementTags},
                    FaultCase{"tag fault before a member sorting earlier", kTarget, R"({"ip":5,"type":"usb"})",
                              "unknown variant `usb`, expected one of `serial`, `spooler`, `tcp`"},
                    FaultCase{"no tag before a bad member", kTarget, R"({"ip":5})", "missing field `type`"},
                    FaultCase{"tag text needs the whole text", kElement, R"({"type":" text"})",
                              std::string("unknown variant ` text`, ") + kElementTags},
                    FaultCase{"target of the wrong kind", kTarget, R"("spooler")",
                              R"(invalid type: string "spooler", expected internally tagged enum PrintTarget)"},
                    FaultCase{"element of the wrong kind", kElement, "5",
                              "invalid type: integer `5`, expected internally tagged enum LabelElement"},
                    FaultCase{"element null", kElement, "null",
                              "invalid type: null, expected internally tagged enum LabelElement"}));

// The first absent required member is named: a line with only its tag lacks id, then x once id is
// present; a text with id, x and y lacks content; and "printername" in the wrong case counts as
// absent.
INSTANTIATE_TEST_SUITE_P(
    MissingMembers, ReaderFault,
    testing::Values(FaultCase{"only the tag", kElement, R"({"type":"line"})", "missing field `id`"},
                    FaultCase{"tag and id", kElement, R"({"type":"line","id":"l"})", "missing field `x`"},
                    FaultCase{"text without content", kElement, R"({"type":"text","id":"t","x":1,"y":1})",
                              "missing field `content`"},
                    FaultCase{"barcode without height", kElement,
                              R"({"type":"barcode","id":"b","x":0,"y":0,"content":"1","barcodeType":"EAN13"})",
                              "missing field `height`"},
                    FaultCase{"qrcode without size", kElement,
                              R"({"type":"qrcode","id":"q","x":0,"y":0,"content":"1"})", "missing field `size`"},
                    FaultCase{"box without height", kElement, R"({"type":"box","id":"b","x":0,"y":0,"width":3})",
                              "missing field `height`"},
                    FaultCase{"tcp without port", kTarget, R"({"type":"tcp","ip":"127.0.0.1"})",
                              "missing field `port`"},
                    FaultCase{"tcp without members", kTarget, R"({"type":"tcp"})", "missing field `ip`"},
                    FaultCase{"spooler without queue", kTarget, R"({"type":"spooler","printername":"Q"})",
                              "missing field `printerName`"},
                    FaultCase{"size without height", kSize, R"({"name":"S","width":58})", "missing field `height`"}));

// Members are read in ascending name order, so "content" is read before "x".
INSTANTIATE_TEST_SUITE_P(
    MemberOrder, ReaderFault,
    testing::Values(
        FaultCase{"content sorts before x", kElement, R"({"type":"text","id":"t","x":"bad","y":0,"content":5})",
                  "invalid type: integer `5`, expected a string"},
        FaultCase{"member fault before a missing member", kElement, R"({"type":"text","y":"bad"})",
                  R"(invalid type: string "bad", expected f64)"},
        FaultCase{"elements read before size", kDocument,
                  R"({"size":5,"elements":[{"type":"line","id":"l","x":0,"y":0,"width":1},
                      {"type":"line","id":"l","x":0,"y":0,"width":1},{"type":"box"}]})",
                  "missing field `id`"},
        FaultCase{"missing size after good elements", kDocument,
                  R"({"elements":[{"type":"line","id":"l","x":0,"y":0,"width":1}]})", "missing field `size`"},
        FaultCase{"size of the wrong kind", kDocument, R"({"elements":[],"size":"58x40"})",
                  R"(invalid type: string "58x40", expected struct LabelSize)"},
        FaultCase{"elements as an object", kDocument, R"({"elements":{},"size":{"name":"S","width":1,"height":1}})",
                  "invalid type: map, expected a sequence"},
        FaultCase{"fifth element reads as if alone", kElements,
                  R"([{"type":"line","id":"1","x":0,"y":0,"width":1},{"type":"line","id":"2","x":0,"y":0,"width":1},
                      {"type":"line","id":"3","x":0,"y":0,"width":1},{"type":"line","id":"4","x":0,"y":0,"width":1},
                      {"type":"text","id":"5","x":0,"y":0,"content":"c","rotation":-1}])",
                  "invalid value: integer `-1`, expected u32"},
        FaultCase{"element list of the wrong kind", kElements, R"("[]")",
                  R"(invalid type: string "[]", expected a sequence)"}));

// In array form, fields are read by position with the tag first for variants; element type faults
// are found before length faults, so ["S","wide"] fails on "wide". Lengths for variants exclude
// the tag: ["serial","/dev/x"] reports 1 of 2, and the line array's seven values after the tag
// exceed its six fields. Overlong structs say "fewer elements in array", overlong variants "N
// elements in sequence"; an empty target array lacks its type, and a number in the first position
// is a bad tag.
INSTANTIATE_TEST_SUITE_P(
    ArrayForms, ReaderFault,
    testing::Values(
        FaultCase{"size too short", kSize, R"(["S",58])",
                  "invalid length 2, expected struct LabelSize with 3 elements"},
        FaultCase{"size too long", kSize, R"(["S",58,40,1])", "invalid length 4, expected fewer elements in array"},
        FaultCase{"element fault before length fault", kSize, R"(["S","wide"])",
                  R"(invalid type: string "wide", expected f64)"},
        FaultCase{"element fault before overlong fault", kSize, R"(["S",58,null,1])",
                  "invalid type: null, expected f64"},
        FaultCase{"empty document", kDocument, "[]", "invalid length 0, expected struct LabelDocument with 2 elements"},
        FaultCase{"options too short", kOptions, "[1]",
                  "invalid length 1, expected struct PrintOptions with 5 elements"},
        FaultCase{"options too long", kOptions, R"([1,2,3,"gap",true,9])",
                  "invalid length 6, expected fewer elements in array"},
        FaultCase{"serial too short", kTarget, R"(["serial","/dev/x"])",
                  "invalid length 1, expected struct variant PrintTarget::Serial with 2 elements"},
        FaultCase{"spooler too short", kTarget, R"(["spooler"])",
                  "invalid length 0, expected struct variant PrintTarget::Spooler with 1 element"},
        FaultCase{"spooler too long", kTarget, R"(["spooler","Q",1])",
                  "invalid length 2, expected 1 element in sequence"},
        FaultCase{"tcp too long", kTarget, R"(["tcp","127.0.0.1",9100,0])",
                  "invalid length 3, expected 2 elements in sequence"},
        FaultCase{"line too long", kElement, R"(["line","l",1,2,null,10,null,"extra"])",
                  "invalid length 7, expected 6 elements in sequence"},
        FaultCase{"text with only the tag", kElement, R"(["text"])",
                  "invalid length 0, expected struct variant LabelElement::Text with 9 elements"},
        FaultCase{"element position fault", kElement, R"(["box","b",1,"two"])",
                  R"(invalid type: string "two", expected f64)"},
        FaultCase{"empty target array", kTarget, "[]", "missing field `type`"},
        FaultCase{"number as tag", kTarget, R"([0,"/dev/x",9600])",
                  "invalid type: integer `0`, expected variant identifier"}));

// Options that are neither object nor array are reported against the struct; copies is a u32, and
// autoCut takes only a boolean, so 1 is refused.
INSTANTIATE_TEST_SUITE_P(Options, ReaderFault,
                         testing::Values(FaultCase{"options as a text", kOptions, R"("fast")",
                                                   R"(invalid type: string "fast", expected struct PrintOptions)"},
                                         FaultCase{"negative copies", kOptions, R"({"copies":-2})",
                                                   "invalid value: integer `-2`, expected u32"},
                                         FaultCase{"cut as a number", kOptions, R"({"autoCut":1})",
                                                   "invalid type: integer `1`, expected a boolean"},
                                         FaultCase{"options as true", kOptions, "true",
                                                   "invalid type: boolean `true`, expected struct PrintOptions"}));

// Picks one kind out of the element's variant; std::get throws if the element holds another kind,
// which gtest reports as a failed test.
template <class Kind>
const Kind& kind_of(const LabelElement& element) {
  return std::get<Kind>(element.kind);
}

// Records a failure if reading fails and returns a default element so the test can carry on to its
// later checks.
LabelElement read_element(const std::string& text) {
  auto element = read_label_element(json::parse(text));
  EXPECT_TRUE(element) << element.error();
  return element ? std::move(element).value() : LabelElement{};
}

// Same pattern as read_element, for targets.
PrintTarget read_target(const std::string& text) {
  auto target = read_print_target(json::parse(text));
  EXPECT_TRUE(target) << target.error();
  return target ? std::move(target).value() : PrintTarget{};
}

TEST(TextElementReader, LeavesUnsentOptionalMembersAbsent) {
  // The second text sends rotation and bold as null; both forms must read the same, leaving the
  // fields unset.
  for (const char* text : {R"({"type":"text","id":"t1","x":5,"y":-2.5,"content":"Hi"})",
                           R"({"type":"text","id":"t1","x":5,"y":-2.5,"content":"Hi","rotation":null,"bold":null})"}) {
    const LabelElement element = read_element(text);
    EXPECT_EQ(element.id, "t1");
    EXPECT_EQ(element.x, 5.0);
    EXPECT_EQ(element.y, -2.5);
    EXPECT_FALSE(element.rotation.has_value());
    const auto& kind = kind_of<TextElement>(element);
    EXPECT_EQ(kind.content, "Hi");
    // The four optional text-only fields are checked together, so any one being set fails the row.
    EXPECT_FALSE(kind.font_size || kind.bold || kind.width || kind.height) << text;
  }
}

TEST(TextElementReader, ReadsEveryMember) {
  const LabelElement element = read_element(
      R"({"type":"text","id":"t","x":1,"y":2,"rotation":45,"content":"","fontSize":"3","bold":false,)"
      R"("width":10.5,"height":4})");
  // rotation sits on LabelElement itself, shared by every kind, while the text-only fields sit in
  // TextElement; an empty content string is accepted.
  EXPECT_EQ(element.rotation, 45u);
  const auto& kind = kind_of<TextElement>(element);
  EXPECT_EQ(kind.content, "");
  EXPECT_EQ(kind.font_size, "3");
  // bold false is a present false, distinct from unset.
  EXPECT_EQ(kind.bold, false);
  EXPECT_EQ(kind.width, 10.5);
  EXPECT_EQ(kind.height, 4.0);
}

TEST(ElementReader, KeepsTheLastOfARepeatedMemberAndPassesOverUndeclaredOnes) {
  const LabelElement element = read_element(
      R"({"type":"line","id":"l","x":"bad","x":7,"y":0,"width":30,"color":{"r":[]},"Width":"no","zzz":null})");
  // The later x, 7, replaces "bad", so the bad first value causes no error; undeclared names are
  // ignored whatever their values, Width included, since it differs from width only in case.
  EXPECT_EQ(element.x, 7.0);
  EXPECT_EQ(kind_of<LineElement>(element).width, 30.0);
  EXPECT_FALSE(kind_of<LineElement>(element).thickness.has_value());
}

TEST(ElementReader, ReadsEveryKindInArrayForm) {
  // Box in array form: id, x, y, rotation, width, height, thickness; a null rotation stays unset.
  const LabelElement box = read_element(R"(["box","b",1,2,null,10,5,3])");
  EXPECT_EQ(box.id, "b");
  EXPECT_FALSE(box.rotation.has_value());
  EXPECT_EQ(kind_of<BoxElement>(box).width, 10.0);
  EXPECT_EQ(kind_of<BoxElement>(box).height, 5.0);
  EXPECT_EQ(kind_of<BoxElement>(box).thickness, 3u);

  // Barcode in array form: id, x, y, rotation, content, barcode type, width, height, show text;
  // the null width stays unset.
  const LabelElement barcode = read_element(R"(["barcode","c",4,12,90,"123","CODE128",null,10,false])");
  EXPECT_EQ(barcode.rotation, 90u);
  const auto& bars = kind_of<BarcodeElement>(barcode);
  EXPECT_EQ(bars.content, "123");
  EXPECT_EQ(bars.barcode_type, "CODE128");
  EXPECT_FALSE(bars.width.has_value());
  EXPECT_EQ(bars.height, 10.0);
  EXPECT_EQ(bars.show_text, false);

  // QR code in array form: id, x, y, rotation, content, size, error correction.
  const LabelElement qr = read_element(R"(["qrcode","q",0,0,null,"data",25,"H"])");
  EXPECT_EQ(kind_of<QrCodeElement>(qr).size, 25.0);
  EXPECT_EQ(kind_of<QrCodeElement>(qr).error_correction, "H");

  EXPECT_EQ(kind_of<TextElement>(read_element(R"(["text","t",0,0,null,"c",null,null,null,null])")).content, "c");
  // Line in array form: id, x, y, rotation, width, thickness.
  EXPECT_EQ(kind_of<LineElement>(read_element(R"(["line","l",0,0,null,40,2])")).thickness, 2u);
}

TEST(ElementReader, ReadsBarcodeAndQrCodeObjects) {
  // The object form uses the camelCase names barcodeType and showText, and the type text is kept
  // as sent, lower case included.
  const auto barcode = kind_of<BarcodeElement>(read_element(
      R"({"type":"barcode","id":"b","x":0,"y":0,"content":"590","barcodeType":"ean13","height":12,"width":30,)"
      R"("showText":true})"));
  EXPECT_EQ(barcode.barcode_type, "ean13");
  EXPECT_EQ(barcode.width, 30.0);
  EXPECT_EQ(barcode.show_text, true);
  const auto qr = kind_of<QrCodeElement>(
      read_element(R"({"type":"qrcode","id":"q","x":0,"y":0,"content":"d","size":20})"));
  // errorCorrection is left out, so it stays unset.
  EXPECT_FALSE(qr.error_correction.has_value());
}

TEST(TargetReader, ReadsEachKindAsGiven) {
  // The reader keeps a host name and port 0 as given; only the field types and the u16 range are
  // checked here.
  const auto tcp = std::get<TcpTarget>(read_target(R"({"type":"tcp","ip":"printer.local","port":0})"));
  EXPECT_EQ(tcp.ip, "printer.local");
  EXPECT_EQ(tcp.port, 0);
  // 65535, the top of the u16 range, is accepted, and brackets around an IPv6 address are kept.
  EXPECT_EQ(std::get<TcpTarget>(read_target(R"(["tcp","[::1]",65535])")).port, 65535);

  // Blanks around the queue name are kept.
  EXPECT_EQ(std::get<SpoolerTarget>(read_target(R"({"type":"spooler","printerName":" Q "})")).printer_name, " Q ");

  // An absent baud rate, a null one and a null in its array position all leave it unset, while an
  // explicit 0 is kept as a value.
  for (const char* text : {R"({"type":"serial","portName":"/dev/cu.PRINTER-1"})",
                           R"({"type":"serial","portName":"/dev/cu.PRINTER-1","baudRate":null})",
                           R"(["serial","/dev/cu.PRINTER-1",null])"}) {
    const auto serial = std::get<SerialTarget>(read_target(text));
    EXPECT_EQ(serial.port_name, "/dev/cu.PRINTER-1");
    EXPECT_FALSE(serial.baud_rate.has_value()) << text;
  }
  EXPECT_EQ(std::get<SerialTarget>(read_target(R"({"type":"serial","portName":"p","baudRate":0})")).baud_rate, 0u);
}

TEST(DocumentReader, ReadsSizeAndElementsInOrder) {
  // The size is given in array form inside an object document, and elements keep their order.
  auto document = read_label_document(json::parse(R"({"size":["58 x 40",58,40.5],"elements":[
      {"type":"text","id":"a","x":1,"y":1,"content":"A"},{"type":"line","id":"b","x":0,"y":3,"width":58}]})"));
  ASSERT_TRUE(document) << document.error();
  EXPECT_EQ(document->size.name, "58 x 40");
  EXPECT_EQ(document->size.width, 58.0);
  EXPECT_EQ(document->size.height, 40.5);
  ASSERT_EQ(document->elements.size(), 2u);
  EXPECT_EQ(document->elements[0].id, "a");
  EXPECT_EQ(document->elements[1].id, "b");

  // An empty elements list, an empty name and a negative width are all accepted; sizes are not
  // range-checked.
  auto empty = read_label_document(json::parse(R"({"elements":[],"size":{"name":"","width":-1,"height":0}})"));
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_TRUE(empty->elements.empty());
  EXPECT_EQ(empty->size.width, -1.0);
}

TEST(OptionsReader, LeavesUnsentMembersAbsent) {
  // An empty object, an all-null object and an array of five nulls all leave every option unset.
  for (const char* text : {"{}", R"({"copies":null,"paperType":null})", "[null,null,null,null,null]"}) {
    auto options = read_print_options(json::parse(text));
    ASSERT_TRUE(options) << options.error();
    EXPECT_FALSE(options->copies || options->density || options->speed || options->paper_type || options->auto_cut)
        << text;
  }
  auto options = read_print_options(
      json::parse(R"({"copies":0,"density":10,"speed":4,"paperType":"gap","autoCut":true,"extra":[]})"));
  ASSERT_TRUE(options) << options.error();
  EXPECT_EQ(options->copies, 0u);
  EXPECT_EQ(options->density, 10u);
  EXPECT_EQ(options->speed, 4u);
  EXPECT_EQ(options->paper_type, "gap");
  EXPECT_EQ(options->auto_cut, true);
}

TEST(ElementKindReader, NamesEachKindByItsTag) {
  // Each tag string maps to its enum value; matching is exact, so "QRCode" fails with the same
  // detail as an unknown tag inside an element.
  EXPECT_EQ(*read_element_kind("text"), ElementKindTag::text);
  EXPECT_EQ(*read_element_kind("barcode"), ElementKindTag::barcode);
  EXPECT_EQ(*read_element_kind("qrcode"), ElementKindTag::qrcode);
  EXPECT_EQ(*read_element_kind("line"), ElementKindTag::line);
  EXPECT_EQ(*read_element_kind("box"), ElementKindTag::box);
  EXPECT_EQ(read_element_kind("QRCode").error(), std::string("unknown variant `QRCode`, ") + kElementTags);
}

}  // namespace
}  // namespace zumeli::commands
