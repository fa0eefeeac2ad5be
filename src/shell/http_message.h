#pragma once

// The request and answer of one custom-scheme load, free of any toolkit type,
// so the serving rules can be exercised without a window.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zumeli::shell {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;
  std::string path;  // as sent, still percent-encoded
  HeaderList headers;
  std::vector<std::uint8_t> body;
};

struct HttpResponse {
  int status = 200;
  HeaderList headers;  // Content-Type included
  std::vector<std::uint8_t> body;
};

// Whether `a` and `b` are the same text without regard to ASCII case.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// Header names compare without regard to ASCII case.
std::optional<std::string> find_header(const HeaderList& headers, std::string_view name);

HttpResponse plain_text_response(int status, std::string_view text, HeaderList extra_headers = {});

// Standard reason phrase for the statuses this shell answers with.
std::string_view reason_phrase(int status);

}  // namespace zumeli::shell
