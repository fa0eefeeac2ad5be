#include <cstdio>
#include <string>

#include "platform/folder_write_probe.h"
#include "shell/app_origin.h"
#include "shell/gtk_scheme_request.h"
#include "shell/gtk_shell.h"
#include "shell/navigation_rules.h"
#include "shell/storage_room.h"

namespace zumeli::shell {
namespace {

struct StorageRoomSite {
  std::string invoke_key;
  std::filesystem::path data_folder;
};

// Answered at once on the main thread: the page waits for it. The probe writes
// and syncs as many bytes as the change needs, so a change of megabytes holds
// the window for as long as that takes.
void on_storage_question(WebKitURISchemeRequest* request, gpointer data) {
  const auto* site = static_cast<const StorageRoomSite*>(data);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const char* page = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
  HttpRequest question = read_scheme_head(request);
  // A longer body stands as one byte past the limit, which the answer refuses by its length.
  question.body =
      read_scheme_body(request, kMostStorageQuestion).value_or(std::vector<std::uint8_t>(kMostStorageQuestion + 1));
  // An origin header alone would let a foreign page through should it ever carry ours.
  if (page == nullptr || !is_own_page(page)) question.headers.clear();
  finish_scheme_request(request, answer_storage_room(question, {site->invoke_key, kAppOrigin}, site->data_folder,
                                                     {platform::probe_folder_write, platform::free_bytes}));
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
