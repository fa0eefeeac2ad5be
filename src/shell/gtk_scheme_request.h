#pragma once

// Reading a request to one of the application's own schemes, and answering it.

#include <webkit2/webkit2.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/http_message.h"

namespace zumeli::shell {

// Method, path and headers; the body is read apart, and only when admitted.
HttpRequest read_scheme_head(WebKitURISchemeRequest* request);

// The body in chunks, given up as soon as it passes `limit`.
std::optional<std::vector<std::uint8_t>> read_scheme_body(WebKitURISchemeRequest* request, std::size_t limit);

// Answers `request` with `response`: status, headers and body.
void finish_scheme_request(WebKitURISchemeRequest* request, const HttpResponse& response);

// Ends `request` as a failed load, with no answer; WebKit lets go of its body.
void fail_scheme_request(WebKitURISchemeRequest* request, const char* reason);

}  // namespace zumeli::shell
