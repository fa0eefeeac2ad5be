/*
 * Tests decode_utf8_lossy on byte strings. Well-formed input comes back byte for byte, including
 * an embedded NUL and the empty string. Each maximal invalid part becomes one copy of fffd.
 */
#include "platform/utf8_lossy.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace zumeli::platform {
namespace {

TEST(DecodeUtf8Lossy, ReplacesEachMaximalInvalidPart) {
  const std::string fffd = "\xEF\xBF\xBD";
  // A byte that can never start or continue a valid sequence is its own part, so those inputs get
  // one fffd per byte. A truncated sequence that was valid so far is one part, even when another
  // lead byte follows it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"plain line\n", "plain line\n"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x96\xA8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x96\xA8"},
      {"a\xFF"
       "b",
       "a" + fffd + "b"},
      {"\x80\xBF", fffd + fffd},                        // lone continuation bytes
      {"\xC0\xAF", fffd + fffd},                        // overlong lead
      {"\xE0\x80\x80", fffd + fffd + fffd},             // overlong three-byte form
      {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"\xE2\x82"
       "x",
       fffd + "x"},            // truncated sequence is one part
      {"\xF0\x9F\x96", fffd},  // truncated at the end
      {"\xF0\x9F\x96\xF0\x9F\x96\xA8", fffd + "\xF0\x9F\x96\xA8"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(decode_utf8_lossy(bytes), text) << bytes;
}

}  // namespace
}  // namespace zumeli::platform
