/*
 * Checks write_document_program, which turns a LabelDocument and optional PrintOptions into a TSPL
 * program of CRLF-ended command lines, or into a refusal. Each test builds documents with the
 * small factories below, runs the writer, and compares the lines, split or joined by the
 * program_text helpers, against literal expectations. In every expected program the lines run:
 * SIZE, the media line, DIRECTION, REFERENCE, an optional SPEED and DENSITY, CLS, the commands for
 * each element in document order, PRINT, and an optional CUT. Millimetres become dots at eight per
 * millimetre throughout, so an element at x = 5 mm prints at 40.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "printer/tspl/tspl.h"
#include "program_text.h"

namespace zumeli::tspl {
namespace {

using testing::as_text;
using testing::crlf_joined;
using testing::crlf_lines;

// Every document shares the size name "label", and only width and height vary; with no elements
// the result is the bare six-line frame.
LabelDocument document_of(double width, double height, std::vector<LabelElement> elements = {}) {
  return LabelDocument{LabelSize{"label", width, height}, std::move(elements)};
}

// The id "e1" is fixed and never shows in the output; rotation stays absent unless given, and the
// writer then prints 0.
LabelElement element_at(double x, double y, ElementKind kind, std::optional<std::uint32_t> rotation = {}) {
  return LabelElement{"e1", x, y, rotation, std::move(kind)};
}

// Only content and fontSize are set; the three other TextElement fields stay empty, so these cases
// exercise font choice and line splitting alone.
LabelElement text_element(double x, double y, std::string content, std::optional<std::string> font_size) {
  return element_at(x, y, TextElement{std::move(content), std::move(font_size), {}, {}, {}});
}

// Placed at (4, 12) mm, so every barcode line starts "BARCODE 32,96"; height is in millimetres,
// with 10 giving 80 dots, and content defaults to "123".
LabelElement barcode_element(std::string type, double height, std::optional<bool> show_text = {},
                             std::string content = "123") {
  return element_at(4, 12, BarcodeElement{std::move(content), std::move(type), {}, height, show_text});
}

// Placed at (1, 1) mm, so QR lines start "QRCODE 8,8"; `size` picks the cell width and `level` the
// error correction letter.
LabelElement qr_element(double size, std::optional<std::string> level = {}) {
  return element_at(1, 1, QrCodeElement{"data", size, std::move(level)});
}

// The element commands between CLS and PRINT of a one-element document without options.
std::vector<std::string> element_lines(const LabelElement& element) {
  // Relies on passing no options: SPEED or DENSITY lines would move CLS away from index 4, and
  // autoCut would make the last line CUT instead of PRINT.
  const std::vector<std::string> lines = crlf_lines(write_document_program(document_of(58, 40, {element}), {}));
  EXPECT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[4], "CLS");
  EXPECT_EQ(lines.back(), "PRINT 1,1");
  // Dropping the first five lines (SIZE through CLS) and the last one (PRINT 1,1) leaves only the
  // element's own commands, which may be none.
  return std::vector<std::string>(lines.begin() + 5, lines.end() - 1);
}

// A missing options object and a default-built one must write the same program: a 2 mm gap, one
// copy, and no SPEED, DENSITY or CUT.
TEST(DocumentProgram, EmptyDocumentWithoutOptionsOrWithEmptyOptions) {
  const std::string expected = crlf_joined(
      {"SIZE 58 mm,40 mm", "GAP 2 mm,0 mm", "DIRECTION 0,0", "REFERENCE 0,0", "CLS", "PRINT 1,1"});
  EXPECT_EQ(as_text(write_document_program(document_of(58, 40), std::nullopt)), expected);
  EXPECT_EQ(as_text(write_document_program(document_of(58, 40), PrintOptions{})), expected);
}

// The options run copies, density, speed, paper type, autoCut. Two copies land in PRINT 1,2, speed
// 4 and density 10 print unchanged because both are in range, and text at (5, 3) mm becomes 40,24.
TEST(DocumentProgram, LabelWithOptionsTextAndBarcode) {
  const PrintOptions options{2, 10, 4, "gap", false};
  const LabelDocument document = document_of(58, 40,
                                             {text_element(5, 3, "Hello", "3"), barcode_element("CODE128", 10)});
  EXPECT_EQ(as_text(write_document_program(document, options)),
            crlf_joined({"SIZE 58 mm,40 mm", "GAP 2 mm,0 mm", "DIRECTION 0,0", "REFERENCE 0,0", "SPEED 4", "DENSITY 10",
                         "CLS", "TEXT 40,24,\"3\",0,1,1,\"Hello\"", "BARCODE 32,96,\"128\",80,1,0,2,4,\"123\"",
                         "PRINT 1,2"}));
}

// Width and height print as the shortest decimal that reads back as the same double, never in
// exponent form, with no trailing ".0" and with the sign of -0 kept.
TEST(DocumentProgram, SizeInShortestMillimetres) {
  struct Case {
    double width;
    double height;
    std::string line;
  };
  // 1e21 is written out in full. The literal 9007199254740993.0 already rounds to 2^53, hence
  // 9007199254740992. 2^60 prints as 1152921504606847000 because its shortest digits are padded
  // with zeros. The smallest subnormal, 5e-324, needs 323 zeros after the point.
  for (const Case& c :
       {Case{101.6, 152.4, "SIZE 101.6 mm,152.4 mm"}, Case{0.5, 58.0, "SIZE 0.5 mm,58 mm"},
        Case{1e21, 0.1, "SIZE 1000000000000000000000 mm,0.1 mm"}, Case{0.000001, 40, "SIZE 0.000001 mm,40 mm"},
        // Above 2^53 the shortest digits, not the exact binary value.
        Case{1e23, 9007199254740993.0, "SIZE 100000000000000000000000 mm,9007199254740992 mm"},
        Case{1152921504606846976.0, 123456.789, "SIZE 1152921504606847000 mm,123456.789 mm"},
        Case{-2.5, -0.0, "SIZE -2.5 mm,-0 mm"},
        Case{1.25e-5, 5e-324, "SIZE 0.0000125 mm,0." + std::string(323, '0') + "5 mm"},
        Case{1.7976931348623157e308, 4503599627370495.5,
             "SIZE 17976931348623157" + std::string(292, '0') + " mm,4503599627370495.5 mm"}}) {
    // front() is the SIZE line; with no options, the rest of the program stays the fixed frame.
    EXPECT_EQ(crlf_lines(write_document_program(document_of(c.width, c.height), {})).front(), c.line);
  }
}

// Index 1 is the media line, and matching is exact and case-sensitive: "continuous" or "cont"
// gives a zero gap, "black" or "bline" a BLINE mark, and anything else, including "Continuous" and
// "", the default 2 mm gap.
TEST(DocumentProgram, MediaLineByPaperType) {
  struct Case {
    const char* paper_type;
    const char* media;
  };
  for (const Case& c : {Case{"Continuous", "GAP 2 mm,0 mm"}, Case{"continuous", "GAP 0 mm,0 mm"},
                        Case{"cont", "GAP 0 mm,0 mm"}, Case{"black", "BLINE 2 mm,0 mm"},
                        Case{"bline", "BLINE 2 mm,0 mm"}, Case{"gap", "GAP 2 mm,0 mm"}, Case{"", "GAP 2 mm,0 mm"}}) {
    PrintOptions options;
    options.paper_type = c.paper_type;
    EXPECT_EQ(crlf_lines(write_document_program(document_of(58, 40), options)).at(1), c.media) << c.paper_type;
  }
}

// The lines before CLS and after the element commands, by options.
TEST(DocumentProgram, OptionsTable) {
  struct Case {
    const char* name;
    PrintOptions options;             // copies, density, speed, paperType, autoCut
    std::vector<std::string> setup;   // after REFERENCE, before CLS
    std::vector<std::string> ending;  // after CLS
  };
  // Speed is clamped into 1..6 and density into 1..15, with SPEED written before DENSITY when both
  // are set. Zero copies still prints one copy, the largest uint32 passes through unchanged, and
  // autoCut true appends CUT after PRINT.
  const Case cases[] = {
      {"speed 0", {{}, {}, 0u, {}, {}}, {"SPEED 1"}, {"PRINT 1,1"}},
      {"speed 9", {{}, {}, 9u, {}, {}}, {"SPEED 6"}, {"PRINT 1,1"}},
      {"density 0", {{}, 0u, {}, {}, {}}, {"DENSITY 1"}, {"PRINT 1,1"}},
      {"density 20", {{}, 20u, {}, {}, {}}, {"DENSITY 15"}, {"PRINT 1,1"}},
      {"speed before density", {{}, 15u, 6u, {}, {}}, {"SPEED 6", "DENSITY 15"}, {"PRINT 1,1"}},
      {"copies 0", {0u, {}, {}, {}, {}}, {}, {"PRINT 1,1"}},
      {"copies 250", {250u, {}, {}, {}, {}}, {}, {"PRINT 1,250"}},
      {"copies at most", {4294967295u, {}, {}, {}, {}}, {}, {"PRINT 1,4294967295"}},
      {"autoCut true", {{}, {}, {}, {}, true}, {}, {"PRINT 1,1", "CUT"}},
      {"autoCut false", {{}, {}, {}, {}, false}, {}, {"PRINT 1,1"}},
  };
  // The expected program is built from the fixed four-line head, the case's setup lines, CLS and
  // the ending, so each case lists only what it changes.
  for (const Case& c : cases) {
    std::vector<std::string> expected = {"SIZE 58 mm,40 mm", "GAP 2 mm,0 mm", "DIRECTION 0,0", "REFERENCE 0,0"};
    expected.insert(expected.end(), c.setup.begin(), c.setup.end());
    expected.push_back("CLS");
    expected.insert(expected.end(), c.ending.begin(), c.ending.end());
    EXPECT_EQ(as_text(write_document_program(document_of(58, 40), c.options)), crlf_joined(expected)) << c.name;
  }
}

// Text splits at LF, at CR LF and at a lone CR, with no command for a trailing break and none for
// empty content. Barcodes are at least 20 dots tall. Barcode types are upper-cased with hyphens
// dropped, and unrecognised names, names with surrounding blanks and invalid UTF-8 all fall back
// to Code 128.
TEST(DocumentProgram, ElementTable) {
  struct Case {
    const char* name;
    LabelElement element;
    std::vector<std::string> lines;
  };
  // Font sizes 1 and 2 map to fonts 1 and 2, while 4 maps to font 3 and 5 to font 4, both at
  // double scale. Any other whole number up to 4294967295, with an optional plus sign or leading
  // zeros, maps to font 3. Anything unparsable or missing maps to font 2. Each further text line
  // moves y down by a per-font step: 16 dots for font 1, 24 for font 2, 30 for font 3, and 76 and
  // 104 for the doubled sizes.
  const std::vector<Case> cases = {
      // Fonts by fontSize.
      {"font 1", text_element(1, 1, "T", "1"), {"TEXT 8,8,\"1\",0,1,1,\"T\""}},
      {"font 2", text_element(1, 1, "T", "2"), {"TEXT 8,8,\"2\",0,1,1,\"T\""}},
      {"font 4", text_element(1, 1, "T\nU", "4"), {"TEXT 8,8,\"3\",0,2,2,\"T\"", "TEXT 8,84,\"3\",0,2,2,\"U\""}},
      {"font 5", text_element(1, 1, "T\nU", "5"), {"TEXT 8,8,\"4\",0,2,2,\"T\"", "TEXT 8,112,\"4\",0,2,2,\"U\""}},
      {"font +4", text_element(1, 1, "T", "+4"), {"TEXT 8,8,\"3\",0,2,2,\"T\""}},
      {"font 03", text_element(1, 1, "T\nU", "03"), {"TEXT 8,8,\"3\",0,1,1,\"T\"", "TEXT 8,38,\"3\",0,1,1,\"U\""}},
      {"font 0", text_element(1, 1, "T\nU", "0"), {"TEXT 8,8,\"3\",0,1,1,\"T\"", "TEXT 8,38,\"3\",0,1,1,\"U\""}},
      {"font 9", text_element(1, 1, "T", "9"), {"TEXT 8,8,\"3\",0,1,1,\"T\""}},
      {"font u32 max", text_element(1, 1, "T", "4294967295"), {"TEXT 8,8,\"3\",0,1,1,\"T\""}},
      {"font above u32", text_element(1, 1, "T", "4294967297"), {"TEXT 8,8,\"2\",0,1,1,\"T\""}},
      {"font x", text_element(1, 1, "T\nU", "x"), {"TEXT 8,8,\"2\",0,1,1,\"T\"", "TEXT 8,32,\"2\",0,1,1,\"U\""}},
      {"font -1", text_element(1, 1, "T", "-1"), {"TEXT 8,8,\"2\",0,1,1,\"T\""}},
      {"font empty", text_element(1, 1, "T", ""), {"TEXT 8,8,\"2\",0,1,1,\"T\""}},
      {"font plus alone", text_element(1, 1, "T", "+"), {"TEXT 8,8,\"2\",0,1,1,\"T\""}},
      {"font blank", text_element(1, 1, "T", " 1"), {"TEXT 8,8,\"2\",0,1,1,\"T\""}},
      {"font decimal", text_element(1, 1, "T", "1.0"), {"TEXT 8,8,\"2\",0,1,1,\"T\""}},
      {"font missing", text_element(1, 1, "T", std::nullopt), {"TEXT 8,8,\"2\",0,1,1,\"T\""}},
      // Text splitting.
      {"CR LF and final LF",
       text_element(1, 10, "A\r\nB\n", "1"),
       {"TEXT 8,80,\"1\",0,1,1,\"A\"", "TEXT 8,96,\"1\",0,1,1,\"B\""}},
      {"empty middle line",
       text_element(1, 10, "A\n\nB", "1"),
       {"TEXT 8,80,\"1\",0,1,1,\"A\"", "TEXT 8,96,\"1\",0,1,1,\"\"", "TEXT 8,112,\"1\",0,1,1,\"B\""}},
      // A CR alone ends a line too: printers that end commands at CR would read the rest as a command.
      {"lone CR",
       text_element(1, 1, "A\rPRINT 1,999\rB", "1"),
       {"TEXT 8,8,\"1\",0,1,1,\"A\"", "TEXT 8,24,\"1\",0,1,1,\"PRINT 1,999\"", "TEXT 8,40,\"1\",0,1,1,\"B\""}},
      {"final lone CR",
       text_element(1, 1, "A\rB\r", "1"),
       {"TEXT 8,8,\"1\",0,1,1,\"A\"", "TEXT 8,24,\"1\",0,1,1,\"B\""}},
      {"CR CR LF",
       text_element(1, 1, "A\r\r\nB", "1"),
       {"TEXT 8,8,\"1\",0,1,1,\"A\"", "TEXT 8,24,\"1\",0,1,1,\"\"", "TEXT 8,40,\"1\",0,1,1,\"B\""}},
      {"LF CR is two line ends",
       text_element(1, 1, "A\n\rB", "1"),
       {"TEXT 8,8,\"1\",0,1,1,\"A\"", "TEXT 8,24,\"1\",0,1,1,\"\"", "TEXT 8,40,\"1\",0,1,1,\"B\""}},
      {"only CR", text_element(1, 1, "\r", "1"), {"TEXT 8,8,\"1\",0,1,1,\"\""}},
      {"only LF", text_element(1, 1, "\n", "1"), {"TEXT 8,8,\"1\",0,1,1,\"\""}},
      {"empty content", text_element(1, 1, "", "1"), {}},
      {"utf-8 and backslash as sent", text_element(0, 0, "Größe \\n €", "2"), {"TEXT 0,0,\"2\",0,1,1,\"Größe \\n €\""}},
      // Barcodes.
      {"barcode lower than 20 dots", barcode_element("CODE128", 2), {"BARCODE 32,96,\"128\",20,1,0,2,4,\"123\""}},
      {"barcode of 20 dots", barcode_element("CODE128", 2.5), {"BARCODE 32,96,\"128\",20,1,0,2,4,\"123\""}},
      {"barcode showText false", barcode_element("EAN13", 10, false), {"BARCODE 32,96,\"EAN13\",80,0,0,2,4,\"123\""}},
      {"barcode showText true", barcode_element("ean8", 10, true), {"BARCODE 32,96,\"EAN8\",80,1,0,2,4,\"123\""}},
      {"upc-a", barcode_element("upc-a", 10), {"BARCODE 32,96,\"UPCA\",80,1,0,2,4,\"123\""}},
      {"upca", barcode_element("UpcA", 10), {"BARCODE 32,96,\"UPCA\",80,1,0,2,4,\"123\""}},
      {"itf", barcode_element("itf", 10), {"BARCODE 32,96,\"ITF25\",80,1,0,2,4,\"123\""}},
      {"dotless i upper-cases to I",
       barcode_element("\xC4\xB1tf25", 10),
       {"BARCODE 32,96,\"ITF25\",80,1,0,2,4,\"123\""}},
      {"code39", barcode_element("Code39", 10), {"BARCODE 32,96,\"39\",80,1,0,2,4,\"123\""}},
      {"39", barcode_element("39", 10), {"BARCODE 32,96,\"39\",80,1,0,2,4,\"123\""}},
      {"128", barcode_element("128", 10), {"BARCODE 32,96,\"128\",80,1,0,2,4,\"123\""}},
      {"codabar", barcode_element("codabar", 10), {"BARCODE 32,96,\"CODABAR\",80,1,0,2,4,\"123\""}},
      {"QR is no barcode", barcode_element("QR", 10), {"BARCODE 32,96,\"128\",80,1,0,2,4,\"123\""}},
      {"blank around name", barcode_element(" EAN13", 10), {"BARCODE 32,96,\"128\",80,1,0,2,4,\"123\""}},
      {"invalid utf-8 type", barcode_element("EAN\xFF", 10), {"BARCODE 32,96,\"128\",80,1,0,2,4,\"123\""}},
      // QR codes.
      {"qr 25 mm", qr_element(25), {"QRCODE 8,8,M,2,A,0,\"data\""}},
      {"qr 50 mm", qr_element(50), {"QRCODE 8,8,M,3,A,0,\"data\""}},
      {"qr 69 mm", qr_element(69), {"QRCODE 8,8,M,3,A,0,\"data\""}},
      {"qr 70 mm", qr_element(70), {"QRCODE 8,8,M,4,A,0,\"data\""}},
      {"qr 100 mm", qr_element(100), {"QRCODE 8,8,M,5,A,0,\"data\""}},
      {"qr 190 mm", qr_element(190), {"QRCODE 8,8,M,10,A,0,\"data\""}},
      {"qr 400 mm", qr_element(400), {"QRCODE 8,8,M,10,A,0,\"data\""}},
      {"qr negative", qr_element(-100), {"QRCODE 8,8,M,2,A,0,\"data\""}},
      {"qr level q", qr_element(25, "q"), {"QRCODE 8,8,M,2,A,0,\"data\""}},
      {"qr level HQ", qr_element(25, "HQ"), {"QRCODE 8,8,M,2,A,0,\"data\""}},
      {"qr level H", qr_element(25, "H"), {"QRCODE 8,8,H,2,A,0,\"data\""}},
      {"qr level empty", qr_element(25, ""), {"QRCODE 8,8,M,2,A,0,\"data\""}},
      // Lines and boxes.
      {"line thickness 0", element_at(1, 2, LineElement{30, 0u}), {"BAR 8,16,240,2"}},
      {"line thickness 1", element_at(1, 2, LineElement{30, 1u}), {"BAR 8,16,240,2"}},
      {"line thickness 3", element_at(1, 2, LineElement{30, 3u}), {"BAR 8,16,240,6"}},
      {"line thickness missing", element_at(1, 2, LineElement{30, {}}), {"BAR 8,16,240,4"}},
      {"line rotation ignored", element_at(1, 2, LineElement{30, {}}, 90u), {"BAR 8,16,240,4"}},
      {"line thickness saturates", element_at(1, 2, LineElement{30, 4294967295u}), {"BAR 8,16,240,4294967295"}},
      {"box converted part by part", element_at(2.06, 2, BoxElement{10.06, 5, {}}), {"BOX 16,16,96,56,4"}},
      {"box thickness 2, rotation ignored", element_at(0, 0, BoxElement{1, 1, 2u}, 180u), {"BOX 0,0,8,8,4"}},
      {"box edges saturate",
       element_at(5e8, 0, BoxElement{5e8, 1e300, {}}),
       {"BOX 4000000000,0,4294967295,4294967295,4"}},
      // Positions and rotation.
      {"negative x prints at 0", text_element(-3, 1, "T", "1"), {"TEXT 0,8,\"1\",0,1,1,\"T\""}},
      {"halves away from zero", text_element(0.0625, 2.6, "T", "1"), {"TEXT 1,21,\"1\",0,1,1,\"T\""}},
      {"rotation 45 as received",
       element_at(1, 1, TextElement{"T", "1", {}, {}, {}}, 45u),
       {"TEXT 8,8,\"1\",45,1,1,\"T\""}},
      {"barcode rotation",
       element_at(0, 0, BarcodeElement{"1", "128", {}, 10, {}}, 270u),
       {"BARCODE 0,0,\"128\",80,1,270,2,4,\"1\""}},
      {"qr rotation", element_at(0, 0, QrCodeElement{"1", 25, {}}, 90u), {"QRCODE 0,0,M,2,A,90,\"1\""}},
      // Double quotes in contents.
      {"quote in text", text_element(1, 1, "say \"hi\"", "1"), {"TEXT 8,8,\"1\",0,1,1,\"say \\[\"]hi\\[\"]\""}},
      {"quote in barcode",
       barcode_element("128", 10, false, "1\"2"),
       {"BARCODE 32,96,\"128\",80,0,0,2,4,\"1\\[\"]2\""}},
      {"quote in QR", element_at(0, 0, QrCodeElement{"\"", 25, "L"}), {"QRCODE 0,0,L,2,A,0,\"\\[\"]\""}},
  };
  // QR cell width grows with size (25 mm gives 2, 70 gives 4, 100 gives 5) up to 10, and only
  // levels "H" and "L" pass through, with others becoming M. Line thickness is doubled with a
  // floor of 2 and defaults to 4. Box edges add each rounded size to the rounded position: 2.06
  // and 10.06 mm give 16 + 80 = 96. Positions round half away from zero and clamp at 0, rotation
  // is ignored for lines and boxes, and a double quote is written as \["].
  for (const Case& c : cases) {
    EXPECT_EQ(element_lines(c.element), c.lines) << c.name;
  }
}

// A line break in barcode or QR content, or non-ASCII content in Code 128, turns the whole program
// into a refusal, even when a valid text element comes before it.
TEST(DocumentProgram, DataThePrinterCannotCarryIsRefusedAndTextStillSplits) {
  struct Case {
    const char* name;
    LabelElement element;
    const char* refusal;
  };
  // Unknown types such as PDF417 are written as Code 128, so their content is held to ASCII too.
  const Case cases[] = {
      {"LF in barcode", barcode_element("128", 10, {}, "12\n34"), "Barcode content must not contain line breaks"},
      {"CR in barcode", barcode_element("EAN13", 10, {}, "12\r"), "Barcode content must not contain line breaks"},
      {"CR LF in QR", element_at(0, 0, QrCodeElement{"a\r\nCLS", 25, {}}),
       "QR code content must not contain line breaks"},
      {"LF first in QR", element_at(0, 0, QrCodeElement{"\n", 25, {}}), "QR code content must not contain line breaks"},
      // The printer's Code 128 carries ASCII only.
      {"beyond ASCII in Code 128", barcode_element("CODE128", 10, {}, "Ünïcødé €"),
       "the Code 128 barcode \"Ünïcødé €\" cannot be encoded"},
      {"one byte past ASCII, unknown type printed as Code 128", barcode_element("PDF417", 10, {}, "AB\x80"),
       "the Code 128 barcode \"AB\x80\" cannot be encoded"},
  };
  // ASSERT_FALSE returns from the test at the first case that writes a program, so error() is
  // never read from a successful Result.
  for (const Case& c : cases) {
    const Result<Program> program = write_document_program(
        document_of(58, 40, {text_element(0, 0, "A", "1"), c.element}), {});
    ASSERT_FALSE(program.ok()) << c.name;
    EXPECT_EQ(program.error(), c.refusal) << c.name;
  }
  // All of ASCII is Code 128 data, and other symbologies' values are the printer's to refuse.
  EXPECT_EQ(element_lines(barcode_element("128", 10, {}, "~\x7f")),
            (std::vector<std::string>{"BARCODE 32,96,\"128\",80,1,0,2,4,\"~\x7f\""}));
  // Outside Code 128, non-ASCII content passes untouched, such as É for Code 39. Tabs and
  // backslashes pass in all barcodes, while text still splits at CR LF into two commands 16 dots
  // apart.
  EXPECT_EQ(element_lines(barcode_element("CODE39", 10, {}, "É")),
            (std::vector<std::string>{"BARCODE 32,96,\"39\",80,1,0,2,4,\"É\""}));
  // Other control bytes and backslashes are data; text keeps one command per line.
  EXPECT_EQ(element_lines(barcode_element("128", 10, {}, "1\t2\\")),
            (std::vector<std::string>{"BARCODE 32,96,\"128\",80,1,0,2,4,\"1\t2\\\""}));
  EXPECT_EQ(element_lines(text_element(0, 0, "A\r\nB", "1")),
            (std::vector<std::string>{"TEXT 0,0,\"1\",0,1,1,\"A\"", "TEXT 0,16,\"1\",0,1,1,\"B\""}));
}

// Commands follow document order rather than being grouped by kind; a 1 mm line becomes BAR
// 0,0,8,4, using the default thickness of 4 dots.
TEST(DocumentProgram, ElementsInDocumentOrder) {
  const LabelDocument document = document_of(
      40, 30,
      {element_at(0, 0, LineElement{1, {}}), text_element(0, 0, "T", "1"), element_at(0, 0, BoxElement{1, 1, {}})});
  EXPECT_EQ(crlf_lines(write_document_program(document, {})),
            (std::vector<std::string>{"SIZE 40 mm,30 mm", "GAP 2 mm,0 mm", "DIRECTION 0,0", "REFERENCE 0,0", "CLS",
                                      "BAR 0,0,8,4", "TEXT 0,0,\"1\",0,1,1,\"T\"", "BOX 0,0,8,8,4", "PRINT 1,1"}));
}

}  // namespace
}  // namespace zumeli::tspl
