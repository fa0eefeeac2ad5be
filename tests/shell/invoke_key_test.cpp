/*
 * Checks the Z85 encoder, the invoke key drawn with it and the bridge script that carries the key
 * to the page. Z85 turns each 4 bytes into 5 characters of the alphabet below, so a 20-character
 * key comes from 16 random bytes. The bridge script fills in its placeholders, and the test checks
 * that the key and OS name sit in it as JSON string literals and that no placeholder is left.
 */
#include <gtest/gtest.h>

#include <array>

#include "shell/invoke_key.h"
#include "shell/page_scripts.h"

namespace zumeli {
namespace {

// The 85 characters of the Z85 standard, used to check each character of a drawn key.
constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

TEST(Z85, EncodesTheReferenceVector) {
  const std::array<std::uint8_t, 8> bytes{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  // Eight bytes, two groups of four, give ten characters.
  EXPECT_EQ(shell::z85_encode(bytes), "HelloWorld");
  const std::array<std::uint8_t, 4> extremes{0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(shell::z85_encode(extremes), "%nSc0");
  // Zero bytes give five of the alphabet's first character, '0'.
  EXPECT_EQ(shell::z85_encode(std::array<std::uint8_t, 4>{}), "00000");
}

TEST(InvokeKey, IsTwentyZ85CharactersDrawnAnewEachTime) {
  auto first = shell::draw_invoke_key();
  auto second = shell::draw_invoke_key();
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(second.ok());
  // Two draws in a row differ, so the key is not fixed or reused.
  EXPECT_NE(*first, *second);
  for (const std::string& key : {*first, *second}) {
    ASSERT_EQ(key.size(), 20u);
    for (char c : key) EXPECT_NE(kZ85Alphabet.find(c), std::string_view::npos) << key;
  }
}

TEST(BridgeScript, CarriesTheKeyAsOneJsonString) {
  // The key holds "@KEY@" and many of Z85's symbols, so the check below finds it verbatim only if
  // the substituted key is itself left untouched.
  const std::string key = "ab@KEY@cd.-:+=^!/*?&";
  const std::string script = shell::bridge_script("linux", key);
  EXPECT_NE(script.find("const invokeKey = \"" + key + "\";"), std::string::npos);
  EXPECT_NE(script.find("const osName = \"linux\";"), std::string::npos);
  // Any of these left in the script would mean a substitution was skipped.
  for (const char* placeholder : {"@ENCODE@", "@OS@", "@HANDLER@", "@REQUEST_SCHEME@", "@OUTCOME_HEADER@",
                                  "@MOST_REQUEST_BODY@", "@TOO_LARGE@"}) {
    EXPECT_EQ(script.find(placeholder), std::string::npos) << placeholder;
  }
}

}  // namespace
}  // namespace zumeli
