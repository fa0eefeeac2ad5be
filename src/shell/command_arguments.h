#pragma once

// The JSON text of an application command's arguments, read as the bridge
// sent it. The page's byte arrays travel as arrays of numbers, and a print
// job can hold millions of them: a member of the arguments object whose value
// is such an array is read straight into a JSON binary value, with no JSON
// value per byte.
//
// One parser reads every text: the JSON library's own, fed the text with each
// such array cut down to "[]". Only the inside of those arrays (digits, commas
// and blanks) is read by hand, so the text is accepted or refused, and every
// other value read, exactly as the library reads it, nested at most
// kMostJsonNesting deep.

#include <stop_token>
#include <string>
#include <string_view>

#include "shell/json_nesting.h"

namespace zumeli::shell {

// The JSON value of `text`, nested at most kMostJsonNesting deep, except that
// a member of the top-level object whose value is an array of whole numbers 0
// to 255 (written without sign, fraction or exponent) comes out as a binary
// value holding those bytes. An array with any other element stays an array. Once `stop` is asked, the
// reading gives up and its value is discarded.
BoundedJson parse_command_arguments(std::string_view text, std::stop_token stop = {});

// The members of the top-level object as the text names them, which the value
// alone cannot tell: whether one is named twice, and which comes last.
struct TopLevelMembers {
  bool repeated = false;
  std::string last;
};
BoundedJson parse_command_arguments(std::string_view text, TopLevelMembers& members, std::stop_token stop = {});

// Turns the binary values of `arguments`, and of its members, back into the
// arrays of numbers the page sent, for a reader that takes no bytes.
void restore_byte_arrays(nlohmann::json& arguments);

}  // namespace zumeli::shell
