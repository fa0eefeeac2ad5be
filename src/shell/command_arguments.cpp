#include "shell/command_arguments.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zumeli::shell {
namespace {

using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kNoEnd = std::string_view::npos;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skip_blanks(std::string_view text, std::size_t at) {
  while (at < text.size() && is_blank(text[at])) ++at;
  return at;
}

// Just past the string that opens at `at`; its content is the parser's to check.
std::size_t end_of_string(std::string_view text, std::size_t at) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return kNoEnd;
}

// The array of whole numbers 0 to 255 that opens at `at`, and the place just
// past it; nothing when it holds anything else, which the parser then reads.
std::optional<Bytes> read_byte_array(std::string_view text, std::size_t& at, const std::stop_token& stop) {
  Bytes bytes;
  std::size_t i = skip_blanks(text, at + 1);
  if (i < text.size() && text[i] == ']') {
    at = i + 1;
    return bytes;
  }
  // A byte array holds no bracket, so the first one closes it; each byte takes
  // at least two characters of it. Sized by the array's own text, many small
  // arrays in one body never hold more room than that body.
  const std::size_t close = text.find(']', i);
  if (close == kNoEnd) return std::nullopt;
  bytes.reserve((close - i) / 2 + 1);
  for (;;) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    unsigned value = static_cast<unsigned>(text[i++] - '0');
    if (value != 0) {
      for (int digits = 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++digits, ++i) {
        if (digits == 3) return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
      }
      if (value > 255) return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(value));
    if (bytes.size() % (std::size_t{1} << 16) == 0 && stop.stop_requested()) return std::nullopt;
    i = skip_blanks(text, i);
    if (i >= text.size()) return std::nullopt;
    if (text[i] == ']') {
      at = i + 1;
      return bytes;
    }
    if (text[i] != ',') return std::nullopt;
    i = skip_blanks(text, i + 1);
  }
}

struct CutText {
  std::string skeleton;       // the text with the arrays cut down to "[]"; unused when none was
  std::vector<Bytes> arrays;  // in the order of the text
};

// Cuts out every byte array that is a member value of the top-level object.
// Only strings and brackets are followed: over any stretch that the parser
// reads without a fault this is the parser's own view of the text, so each cut
// is an array the parser would have read there, and a fault before a cut
// stays the same fault.
CutText cut_byte_arrays(std::string_view text, const std::stop_token& stop) {
  CutText cut;
  std::vector<char> open;  // the brackets still open
  char last = 0;           // the last character outside strings and blanks
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (is_blank(c)) continue;
    // The parser takes a NUL byte for the end of its text: nothing after it is read.
    if (c == '\0') break;
    if (c == '"') {
      const std::size_t end = end_of_string(text, i);
      if (end == kNoEnd) break;
      i = end - 1;
    } else if (c == '[' && last == ':' && !open.empty() && open.back() == '{' && open.size() == 1) {
      std::size_t after = i;
      if (std::optional<Bytes> bytes = read_byte_array(text, after, stop)) {
        cut.skeleton.append(text.substr(copied, i - copied)).append("[]");
        cut.arrays.push_back(std::move(*bytes));
        copied = after;
        i = after - 1;
        last = ']';
        continue;
      }
      open.push_back(c);
    } else if (c == '[' || c == '{') {
      open.push_back(c);
    } else if ((c == ']' || c == '}') && !open.empty()) {
      open.pop_back();
    }
    last = c;
  }
  if (!cut.arrays.empty()) cut.skeleton.append(text.substr(copied));
  return cut;
}

// Frees `value` from the leaves up. The library frees a container by moving
// each of its elements once more: for the millions of a large body given up
// half read, at the program's end, that would take about a second.
void free_quickly(json& value) {
  if (value.is_array()) {
    json::array_t& elements = value.get_ref<json::array_t&>();
    for (json& element : elements) free_quickly(element);
    elements.clear();
  } else if (value.is_object()) {
    json::object_t& members = value.get_ref<json::object_t&>();
    for (auto& member : members) free_quickly(member.second);
    members.clear();
  }
}

// Builds the value from the parser's events as the library's own tree builder
// does, with the bound on nesting; the arrays cut out of the
// text come back in their places as bytes.
class TreeBuilder {
 public:
  TreeBuilder(std::vector<Bytes> arrays, std::stop_token stop, TopLevelMembers& members)
      : arrays_(std::move(arrays)), stop_(std::move(stop)), members_(members) {}

  bool null() { return add(nullptr); }
  bool boolean(bool value) { return add(value); }
  bool number_integer(json::number_integer_t value) { return add(value); }
  bool number_unsigned(json::number_unsigned_t value) { return add(value); }
  bool number_float(json::number_float_t value, const std::string&) { return add(value); }
  bool string(std::string& value) { return add(std::move(value)); }
  bool binary(json::binary_t& value) { return add(std::move(value)); }
  bool key(std::string& name) {
    key_ = std::move(name);
    return carry_on();
  }
  bool start_object(std::size_t) { return open(json::value_t::object); }
  bool start_array(std::size_t) { return open(json::value_t::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  BoundedJson result(bool parsed) {
    // Every cut array has its place, or the cut and the parser saw different texts.
    if (!parsed || next_array_ != arrays_.size()) {
      free_quickly(root_);
      return {json(json::value_t::discarded), too_deep_};
    }
    return {std::move(root_), too_deep_};
  }

 private:
  struct Container {
    json* value;
    bool cut_here;  // a member array of the top-level object: empty, it is the next one cut
  };

  bool carry_on() const { return !stop_.stop_requested(); }

  json& place(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return root_;
    }
    json& parent = *open_.back().value;
    if (parent.is_array()) {
      json::array_t& elements = parent.get_ref<json::array_t&>();
      elements.push_back(std::move(value));
      return elements.back();
    }
    json::object_t& object = parent.get_ref<json::object_t&>();
    if (open_.size() == 1) {
      members_.repeated = members_.repeated || object.contains(key_);
      members_.last = key_;
    }
    json& member = object[std::move(key_)];  // a repeated member keeps its last value
    member = std::move(value);
    return member;
  }

  template <class Value>
  bool add(Value&& value) {
    if (skipped_ == 0) place(json(std::forward<Value>(value)));
    return carry_on();
  }

  bool open(json::value_t type) {
    if (skipped_ > 0 || open_.size() >= kMostJsonNesting) {
      too_deep_ = true;
      ++skipped_;  // so deep a container is left out, and all inside it
      return carry_on();
    }
    const bool in_top_object = open_.size() == 1 && open_.back().value->is_object();
    const bool cut_here = type == json::value_t::array && in_top_object;
    open_.push_back({&place(json(type)), cut_here});
    return carry_on();
  }

  bool close() {
    if (skipped_ > 0) {
      --skipped_;
      return carry_on();
    }
    const Container closing = open_.back();
    open_.pop_back();
    if (closing.cut_here && closing.value->empty()) {
      if (next_array_ == arrays_.size()) return false;
      *closing.value = json::binary(std::move(arrays_[next_array_++]));
    }
    return carry_on();
  }

  std::vector<Bytes> arrays_;
  std::size_t next_array_ = 0;
  std::stop_token stop_;
  TopLevelMembers& members_;
  json root_;
  std::vector<Container> open_;
  std::string key_;
  std::size_t skipped_ = 0;  // containers open inside one left out for its depth
  bool too_deep_ = false;
};

}  // namespace

BoundedJson parse_command_arguments(std::string_view text, std::stop_token stop) {
  TopLevelMembers members;
  return parse_command_arguments(text, members, std::move(stop));
}

BoundedJson parse_command_arguments(std::string_view text, TopLevelMembers& members, std::stop_token stop) {
  CutText cut = cut_byte_arrays(text, stop);
  const std::string_view parsed_text = cut.arrays.empty() ? text : std::string_view(cut.skeleton);
  TreeBuilder builder(std::move(cut.arrays), std::move(stop), members);
  const bool parsed = json::sax_parse(parsed_text, &builder);
  return builder.result(parsed);
}

void restore_byte_arrays(json& arguments) {
  const auto restore = [](json& value) {
    if (!value.is_binary()) return;
    const json::binary_t bytes = std::move(value.get_binary());
    value = json(std::vector<unsigned>(bytes.begin(), bytes.end()));
  };
  restore(arguments);
  if (!arguments.is_object()) return;
  for (json& member : arguments) restore(member);
}

}  // namespace zumeli::shell
