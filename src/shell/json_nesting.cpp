/*
 * Builds the message reported when page JSON nests too deeply.
 */
#include "shell/json_nesting.h"

namespace zumeli::shell {

std::string too_deep_text() {
  return "the JSON text nests deeper than " + std::to_string(kMostJsonNesting) + " levels";
}

}  // namespace zumeli::shell
