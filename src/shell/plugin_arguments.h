#pragma once

// Reading a plug-in command's named arguments, with the same fault wording as
// the application's own commands.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/request.h"
#include "base/result.h"

namespace zumeli::shell {

// Arguments are read in place: a copy of a deep tree would cost a recursion per level.
// The member `key` of the request's JSON object, whatever its type; never null.
Result<const nlohmann::json*> member_argument(const Request& request, std::string_view key);
// The member as a text; a missing member or another type is a fault.
Result<std::string> text_argument(const Request& request, std::string_view key);
// The member when present and not null, else nullptr.
Result<const nlohmann::json*> optional_argument(const Request& request, std::string_view key);

// Success answers.
inline Answer json_answer(const nlohmann::json& value) {
  return Answer::success(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace zumeli::shell
