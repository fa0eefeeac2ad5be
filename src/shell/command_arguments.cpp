#include "shell/command_arguments.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zumeli::shell {
namespace {

using nlohmann::json;

constexpr std::size_t kNoEnd = std::string_view::npos;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skip_blanks(std::string_view text, std::size_t at) {
  while (at < text.size() && is_blank(text[at])) ++at;
  return at;
}

// Just past the string that opens at `at`; its content is checked later by the parser.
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

// Where the member value that starts at `at` ends: at the comma or closing
// brace of the object around it. Only brackets and strings are looked at; the
// parser checks the value itself.
std::size_t end_of_value(std::string_view text, std::size_t at) {
  std::size_t depth = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      i = end_of_string(text, i);
      if (i == kNoEnd) return kNoEnd;
      --i;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth == 0) return i;
      --depth;
    } else if (c == ',' && depth == 0) {
      return i;
    }
  }
  return kNoEnd;
}

// The array of whole numbers 0 to 255 that opens at `at`, and the place just
// past it; nothing when it holds anything else, which the parser then reads.
std::optional<std::vector<std::uint8_t>> read_byte_array(std::string_view text, std::size_t& at) {
  std::vector<std::uint8_t> bytes;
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

// The object member by member, as parse_bounded_json(text, limit) would read
// it, or nothing when the text is anything but a valid object within that
// bound: the whole parser then decides how to refuse it, so every refusal
// reads as before. The object under `arguments_member`, when there is one, is
// read the same way.
std::optional<json> read_members(std::string_view text, std::size_t limit, std::string_view arguments_member = {}) {
  // The parser takes a NUL byte for the end of its input, which a reading in
  // pieces would not: such a text is left to the parser whole.
  if (text.find('\0') != kNoEnd) return std::nullopt;
  std::size_t i = skip_blanks(text, 0);
  if (i >= text.size() || text[i] != '{') return std::nullopt;
  json members = json::object();
  i = skip_blanks(text, i + 1);
  if (i < text.size() && text[i] == '}') {
    ++i;
  } else {
    for (;;) {
      if (i >= text.size() || text[i] != '"') return std::nullopt;
      const std::size_t key_end = end_of_string(text, i);
      if (key_end == kNoEnd) return std::nullopt;
      json key = json::parse(text.substr(i, key_end - i), nullptr, false);
      if (!key.is_string()) return std::nullopt;
      i = skip_blanks(text, key_end);
      if (i >= text.size() || text[i] != ':') return std::nullopt;
      i = skip_blanks(text, i + 1);
      json& member = members[key.get_ref<const std::string&>()];  // a repeated member keeps its last value
      std::optional<std::vector<std::uint8_t>> bytes;
      if (i < text.size() && text[i] == '[') bytes = read_byte_array(text, i);
      if (bytes) {
        member = json::binary(std::move(*bytes));
      } else {
        const std::size_t value_end = end_of_value(text, i);
        if (value_end == kNoEnd) return std::nullopt;
        const std::string_view value_text = text.substr(i, value_end - i);
        // One level down from the object, so the bound falls where it falls for the whole text.
        if (!arguments_member.empty() && key == arguments_member && text[i] == '{') {
          std::optional<json> arguments = read_members(value_text, limit - 1);
          if (!arguments) return std::nullopt;
          member = std::move(*arguments);
        } else {
          BoundedJson value = parse_bounded_json(value_text, limit - 1);
          if (value.too_deep || value.value.is_discarded()) return std::nullopt;
          member = std::move(value.value);
        }
        i = value_end;
      }
      i = skip_blanks(text, i);
      if (i >= text.size()) return std::nullopt;
      if (text[i] == '}') {
        ++i;
        break;
      }
      if (text[i] != ',') return std::nullopt;
      i = skip_blanks(text, i + 1);
    }
  }
  if (skip_blanks(text, i) != text.size()) return std::nullopt;
  return members;
}

}  // namespace

BoundedJson parse_command_arguments(std::string_view text) {
  if (std::optional<json> members = read_members(text, kMostJsonNesting)) return {std::move(*members), false};
  return parse_bounded_json(text);
}

BoundedJson parse_script_message(std::string_view message) {
  // The arguments sit one level inside the message.
  constexpr std::size_t kLimit = kMostJsonNesting + 1;
  if (std::optional<json> members = read_members(message, kLimit, "payload")) return {std::move(*members), false};
  return parse_bounded_json(message, kLimit);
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
