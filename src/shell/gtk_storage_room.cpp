#include <cstdio>
#include <string>

#include <libsoup/soup.h>

#include "platform/folder_write_probe.h"
#include "shell/app_origin.h"
#include "shell/glib_owned.h"
#include "shell/gtk_shell.h"
#include "shell/navigation_rules.h"
#include "shell/storage_room.h"

namespace zumeli::shell {
namespace {

struct StorageRoomSite {
  std::string invoke_key;
  std::filesystem::path data_folder;
};

// Enough for any question; a longer body is refused by its length.
constexpr gsize kBodyReadLimit = 4096;

HttpRequest read_question(WebKitURISchemeRequest* request) {
  HttpRequest read;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  read.method = method != nullptr ? method : "GET";
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    if (const char* origin = soup_message_headers_get_one(headers, "Origin"))
      read.headers.emplace_back("Origin", origin);
  }
  if (auto body = adopt(webkit_uri_scheme_request_get_http_body(request))) {
    read.body.resize(kBodyReadLimit);
    gsize got = 0;
    g_input_stream_read_all(body.get(), read.body.data(), read.body.size(), &got, nullptr, nullptr);
    read.body.resize(got);
  }
  return read;
}

void send_answer(WebKitURISchemeRequest* request, const HttpResponse& answer) {
  auto bytes = adopt<GBytes, g_bytes_unref>(g_bytes_new(answer.body.data(), answer.body.size()));
  auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto response = adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(answer.body.size())));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : answer.headers) {
    if (name == "Content-Type") webkit_uri_scheme_response_set_content_type(response.get(), value.c_str());
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Answered at once on the main thread: the page waits for it, and a probe is one small file.
void on_storage_question(WebKitURISchemeRequest* request, gpointer data) {
  const auto* site = static_cast<const StorageRoomSite*>(data);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const char* page = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
  HttpRequest question = read_question(request);
  // An origin header alone would let a foreign page through should it ever carry ours.
  if (page == nullptr || !is_own_page(page)) question.headers.clear();
  send_answer(request, answer_storage_room(question, {site->invoke_key, kAppOrigin}, site->data_folder,
                                           platform::probe_folder_write));
}

}  // namespace

void serve_storage_room(WebKitWebContext* context, std::string invoke_key, std::filesystem::path data_folder) {
  const std::string scheme(kStorageScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_storage_question,
                                         new StorageRoomSite{std::move(invoke_key), std::move(data_folder)},
                                         [](gpointer site) { delete static_cast<StorageRoomSite*>(site); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace zumeli::shell
