/*
 * Toolkit-free helpers for the custom-scheme HTTP messages: ASCII case-insensitive header lookup,
 * building plain-text responses, and the reason phrases the shell uses.
 */
#include "shell/http_message.h"

#include "platform/utf8_lossy.h"

namespace zumeli::shell {
namespace {

// Only A to Z are folded; every other byte, including non-ASCII ones, compares as it is.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

// The first header whose name matches wins, and its value is returned as a copy.
std::optional<std::string> find_header(const HeaderList& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (equal_ignoring_case(key, name)) return value;
  }
  return std::nullopt;
}

// Caller headers come first and Content-Type is appended after them. If the caller passed its own
// Content-Type, both are sent, and find_header returns the caller's.
HttpResponse plain_text_response(int status, std::string_view text, HeaderList extra_headers) {
  HttpResponse response;
  response.status = status;
  response.headers = std::move(extra_headers);
  response.headers.emplace_back("Content-Type", "text/plain");
  response.body.assign(text.begin(), text.end());
  return response;
}

std::string_view reason_phrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 405: return "Method Not Allowed";
    case 413: return "Content Too Large";
    case 500: return "Internal Server Error";
    default: return "";
  }
}

}  // namespace zumeli::shell
