#pragma once

// The members of a script message that come before its arguments, read from
// the start of its text up to the first member named "body" or "bytes": what
// answering the message takes, however long the rest of it is.

#include <optional>
#include <string>
#include <string_view>

namespace zumeli::shell {

struct MessageHead {
  bool is_object = false;  // the text opens an object
  std::optional<std::string> command;
  std::optional<std::string> callback;
  std::optional<std::string> error_callback;
  std::optional<std::string> key;
  bool repeats_member = false;  // a member before the arguments is named twice
};

// Members that are no text are left out; a member named twice marks the head
// as repeating one, since a whole parse would keep another value than the
// first; the text may break off anywhere after the members read.
MessageHead read_message_head(std::string_view message);

}  // namespace zumeli::shell
