/*
 * Connects WebKit's custom-scheme requests with the shell's HttpRequest and HttpResponse.
 * read_scheme_head copies method, path and headers, and read_scheme_body drains the body stream
 * under a byte limit. finish_scheme_request answers the request, and fail_scheme_request ends it
 * with an error.
 */
#include "shell/gtk_scheme_request.h"

#include <array>
#include <string>

#include <libsoup/soup.h>

#include "shell/glib_owned.h"

namespace zumeli::shell {

void finish_scheme_request(WebKitURISchemeRequest* request, const HttpResponse& response) {
  // g_bytes_new copies the body, so the response can be freed after this returns; the stream keeps
  // its own reference to the bytes.
  auto bytes = adopt<GBytes, g_bytes_unref>(g_bytes_new(response.body.data(), response.body.size()));
  auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto answer = adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(response.body.size())));
  webkit_uri_scheme_response_set_status(answer.get(), static_cast<guint>(response.status),
                                        std::string(reason_phrase(response.status)).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    // Content-Type also sets the response's content type, and the header is still appended with
    // the others.
    if (name == "Content-Type") {
      webkit_uri_scheme_response_set_content_type(answer.get(), value.c_str());
    }
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(answer.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, answer.get());
}

void fail_scheme_request(WebKitURISchemeRequest* request, const char* reason) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, reason);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

HttpRequest read_scheme_head(WebKitURISchemeRequest* request) {
  HttpRequest read;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  // A missing method is taken as GET, and a missing path as empty.
  read.method = method != nullptr ? method : "GET";
  const char* path = webkit_uri_scheme_request_get_path(request);
  read.path = path != nullptr ? path : "";
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer list) {
          // Each header pair is added in turn, so repeated headers stay separate entries.
          static_cast<HeaderList*>(list)->emplace_back(name, value);
        },
        &read.headers);
  }
  return read;
}

std::optional<std::vector<std::uint8_t>> read_scheme_body(WebKitURISchemeRequest* request, std::size_t limit) {
  std::vector<std::uint8_t> body;
  auto stream = adopt(webkit_uri_scheme_request_get_http_body(request));
  // A request with no body stream gives an empty body rather than nullopt.
  if (!stream) return body;
  std::array<std::uint8_t, 64 * 1024> chunk{};
  for (;;) {
    const gssize got = g_input_stream_read(stream.get(), chunk.data(), chunk.size(), nullptr, nullptr);
    if (got <= 0) break;
    // The check comes before appending, so a body of exactly `limit` bytes passes and one byte
    // more gives nullopt.
    if (body.size() + static_cast<std::size_t>(got) > limit) return std::nullopt;
    body.insert(body.end(), chunk.data(), chunk.data() + got);
  }
  return body;
}

}  // namespace zumeli::shell
