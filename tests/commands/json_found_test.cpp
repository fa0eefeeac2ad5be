/*
 * Checks describe_found, which turns a parsed JSON value into the phrase used in reader error
 * details, for each JSON value kind, and pins three behaviours of the nlohmann::json tree that the
 * readers depend on. Each FoundCase row pairs input text with the phrase expected for it, and the
 * DescribeFound test parses the text and compares the result. The JsonTree tests check that
 * repeated names collapse to one, that object members come back in byte order, and that unsigned,
 * signed and floating numbers stay distinct kinds.
 */
#include "commands/json_found.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zumeli::commands {
namespace {

using nlohmann::json;

// One table row: JSON source text and the exact phrase describe_found must return for it.
struct FoundCase {
  std::string json_text;
  std::string found;
};

// Value-driven fixture; each INSTANTIATE_TEST_SUITE_P below feeds it a table of rows.
class DescribeFound : public testing::TestWithParam<FoundCase> {};

// The input text is streamed on failure so that the failing row can be found among the many
// instantiated cases.
TEST_P(DescribeFound, NamesTheValueInTheReadersWords) {
  EXPECT_EQ(describe_found(json::parse(GetParam().json_text)), GetParam().found) << GetParam().json_text;
}

// Containers are named only by their kind, so empty and non-empty arrays give the same phrase, as
// do empty and non-empty objects, while booleans carry their literal in backticks.
INSTANTIATE_TEST_SUITE_P(Kinds, DescribeFound,
                         testing::Values(FoundCase{"null", "null"}, FoundCase{"true", "boolean `true`"},
                                         FoundCase{"false", "boolean `false`"}, FoundCase{"[1]", "sequence"},
                                         FoundCase{"[]", "sequence"}, FoundCase{"{}", "map"},
                                         FoundCase{R"({"a":1})", "map"}));

// Whole numbers keep every digit, up to both ends of the 64-bit ranges: the largest unsigned value
// and the smallest signed one.
INSTANTIATE_TEST_SUITE_P(Integers, DescribeFound,
                         testing::Values(FoundCase{"0", "integer `0`"}, FoundCase{"256", "integer `256`"},
                                         FoundCase{"-1", "integer `-1`"},
                                         FoundCase{"18446744073709551615", "integer `18446744073709551615`"},
                                         FoundCase{"-9223372036854775808", "integer `-9223372036854775808`"}));

// Shortest round-trip digits; a point or an exponent always shows it is no integer.
INSTANTIATE_TEST_SUITE_P(
    Floats, DescribeFound,
    testing::Values(FoundCase{"90.0", "floating point `90.0`"}, FoundCase{"1e2", "floating point `100.0`"},
                    FoundCase{"1234e7", "floating point `12340000000.0`"}, FoundCase{"12.34", "floating point `12.34`"},
                    FoundCase{"0.001234", "floating point `0.001234`"}, FoundCase{"0.1", "floating point `0.1`"},
                    FoundCase{"1e21", "floating point `1e21`"}, FoundCase{"1e-7", "floating point `1e-7`"},
                    FoundCase{"1.234e33", "floating point `1.234e33`"}, FoundCase{"1.5e-7", "floating point `1.5e-7`"},
                    FoundCase{"1e15", "floating point `1000000000000000.0`"},
                    FoundCase{"1e16", "floating point `1e16`"},
                    FoundCase{"1234567890123456.5", "floating point `1234567890123456.5`"},
                    FoundCase{"0.00001", "floating point `0.00001`"}, FoundCase{"0.000001", "floating point `1e-6`"},
                    FoundCase{"0.0", "floating point `0.0`"}, FoundCase{"-0.0", "floating point `-0.0`"},
                    FoundCase{"-1.5", "floating point `-1.5`"}, FoundCase{"-12.5e30", "floating point `-1.25e31`"},
                    FoundCase{"5e-324", "floating point `5e-324`"},
                    FoundCase{"1.7976931348623157e308", "floating point `1.7976931348623157e308`"},
                    // Beyond the 64-bit range whole numbers are held as floating point.
                    FoundCase{"18446744073709551616", "floating point `1.8446744073709552e19`"},
                    FoundCase{"-9223372036854775809", "floating point `-9.223372036854776e18`"}));

INSTANTIATE_TEST_SUITE_P(Strings, DescribeFound,
                         testing::Values(FoundCase{R"("abc")", R"(string "abc")"}, FoundCase{R"("")", R"(string "")"},
                                         FoundCase{R"("a\"b")", R"(string "a\"b")"},
                                         FoundCase{R"("a\\b")", R"(string "a\\b")"},
                                         FoundCase{R"("\n\r\t")", R"(string "\n\r\t")"},
                                         FoundCase{R"("\u0000")", R"(string "\0")"},
                                         FoundCase{R"("\u0001\u001b\u001f")", R"(string "\u{1}\u{1b}\u{1f}")"},
                                         FoundCase{R"("\u007f")", R"(string "\u{7f}")"},
                                         FoundCase{R"("\u0080\u0085\u009f")", R"(string "\u{80}\u{85}\u{9f}")"},
                                         FoundCase{R"("\u00a0'/é€😀")", "string \"\u00a0'/é€😀\""},
                                         FoundCase{R"("\b\f")", R"(string "\u{8}\u{c}")"}));

// The value tree the readers rely on: one value per name (the last one),
// names in ascending byte order, and three kinds of number kept apart.
TEST(JsonTree, KeepsTheLastOfARepeatedMember) {
  // Both the looked-up value and the member count are checked, so a tree that kept both x entries
  // would fail even if lookup happened to return the later one.
  EXPECT_EQ(json::parse(R"({"x":1,"y":0,"x":7})").at("x"), 7);
  EXPECT_EQ(json::parse(R"({"x":1,"y":0,"x":7})").size(), 2u);
}

TEST(JsonTree, VisitsMembersInAscendingByteOrder) {
  std::vector<std::string> names;
  const json object = json::parse(R"({"é":0,"b":0,"a":0,"B":0,"_":0,"aa":0})");
  // items() yields name/value pairs through a structured binding; only the names are collected.
  for (const auto& [name, value] : object.items()) names.push_back(name);
  // Byte order rather than alphabetical order: uppercase B (0x42) comes before underscore (0x5F),
  // which comes before the lowercase letters, a sorts before its extension aa, and the two-byte
  // UTF-8 é comes last because its lead byte is above every ASCII byte.
  EXPECT_EQ(names, (std::vector<std::string>{"B", "_", "a", "aa", "b", "é"}));
}

TEST(JsonTree, KeepsWholeNegativeAndFractionalNumbersApart) {
  // A non-negative whole number is stored as unsigned and a negative one as signed;
  // is_number_integer holds for both, so it is the unsigned check on -5 that tells them apart.
  EXPECT_TRUE(json::parse("5").is_number_unsigned());
  EXPECT_TRUE(json::parse("-5").is_number_integer());
  EXPECT_FALSE(json::parse("-5").is_number_unsigned());
  // A decimal point or an exponent makes the value floating point even when it is whole, and so
  // does a whole number past the unsigned 64-bit limit.
  for (const char* text : {"5.0", "5e0", "5E+0", "50e-1", "18446744073709551616"}) {
    EXPECT_TRUE(json::parse(text).is_number_float()) << text;
  }
}

}  // namespace
}  // namespace zumeli::commands
