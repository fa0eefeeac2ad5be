/*
 * A SAX handler walks the message's top-level object and copies the string values of cmd,
 * callback, error and key into a MessageHead. It stops the parser early so the arguments are never
 * built into a tree. Whatever the handler filled in before stopping or hitting a parse error stays
 * in the head.
 */
#include "shell/message_head.h"

#include <cstddef>
#include <set>

#include <nlohmann/json.hpp>

namespace zumeli::shell {
namespace {

using nlohmann::json;

// Follows the parser's events through the top-level object and stops it at
// the arguments, so they are never read.
class HeadReader {
 public:
  explicit HeadReader(MessageHead& head) : head_(head) {}

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const std::string&) { return true; }
  bool binary(json::binary_t&) { return true; }
  // Only a string that is directly the value of a top-level member is kept. Strings nested in
  // arrays or objects sit at depth 2 or more.
  bool string(std::string& value) {
    if (depth_ == 1 && member_ != nullptr) *member_ = std::move(value);
    return true;
  }
  bool key(std::string& name) {
    if (depth_ != 1) return true;
    // Returning false stops the parse: the arguments start here, so nothing after them is read.
    if (name == "body" || name == "bytes") return false;
    // Every top-level name is recorded, known or not. A repeat stops the parse, and the first
    // value is kept.
    if (!names_.insert(name).second) {
      head_.repeats_member = true;
      return false;
    }
    // An unknown name clears `member_`, so its string value is not stored anywhere.
    member_ = name == "cmd"        ? &head_.command
              : name == "callback" ? &head_.callback
              : name == "error"    ? &head_.error_callback
              : name == "key"      ? &head_.key
                                   : nullptr;
    return true;
  }
  bool start_object(std::size_t) {
    if (depth_ == 0) head_.is_object = true;
    ++depth_;
    return true;
  }
  bool start_array(std::size_t) {
    // A top-level array stops at once, leaving `is_object` false.
    if (depth_ == 0) return false;
    ++depth_;
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  // A malformed or cut-off text stops the parse, but what was read before it stays in the head.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  bool close() {
    --depth_;
    return true;
  }

  MessageHead& head_;
  std::size_t depth_ = 0;
  std::set<std::string> names_;                   // of the members read so far
  std::optional<std::string>* member_ = nullptr;  // where the text of the member just named goes
};

}  // namespace

MessageHead read_message_head(std::string_view message) {
  MessageHead head;
  HeadReader reader(head);
  json::sax_parse(message, &reader);
  return head;
}

}  // namespace zumeli::shell
