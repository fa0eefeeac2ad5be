/*
 * Saves each download the web context starts into the user's download folder, under a free,
 * length-fitted name, with overwriting turned off. When a download fails, its cause is stored on
 * the download object as data. The "finished" handler then reads that data and, for the
 * application's own pages only, dispatches the outcome event with address, destination and any
 * cause.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/folder_write_probe.h"
#include "shell/download_names.h"
#include "shell/download_outcome.h"
#include "shell/glib_owned.h"
#include "shell/gtk_shell.h"
#include "shell/navigation_rules.h"

namespace zumeli::shell {
namespace {

// The cause of a failed download, kept on the download until it finishes.
constexpr const char* kFailureKey = "zumeli-download-failure";

std::filesystem::path download_folder() {
  const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // With no download folder set for the user, files go to the home folder.
  return downloads != nullptr ? downloads : g_get_home_dir();
}

// The longest file name, in bytes, that `folder`'s file system takes.
std::size_t longest_file_name(const std::filesystem::path& folder) {
  constexpr long kCommonLongest = 255;
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  // pathconf returns -1 when the limit is unknown or cannot be read, and 255 bytes is then
  // assumed.
  return static_cast<std::size_t>(longest > 0 ? longest : kCommonLongest);
}

gboolean choose_destination(WebKitDownload* download, gchar* suggested) {
  const std::filesystem::path folder = download_folder();
  std::error_code ignored;  // a folder that cannot be made fails the save, which names the cause
  std::filesystem::create_directories(folder, ignored);
  const std::filesystem::path target = free_download_path(
      folder, suggested != nullptr ? suggested : "",
      [](const std::filesystem::path& path) {
        std::error_code error;
        // symlink_status does not follow links, so a dangling link counts as taken. Any error
        // other than not-found also counts as taken.
        return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
      },
      longest_file_name(folder));
  // WebKit takes the destination as a file URI, so the local path is converted with GLib.
  const OwnedText destination(g_filename_to_uri(target.c_str(), nullptr, nullptr));
  webkit_download_set_destination(download, destination.get());
  // TRUE stops further decide-destination handlers, since the destination is already set.
  return TRUE;
}

std::filesystem::path destination_of(WebKitDownload* download) {
  const char* uri = webkit_download_get_destination(download);
  if (uri == nullptr) return {};
  const OwnedText path(g_filename_from_uri(uri, nullptr, nullptr));
  // A URI that GLib cannot turn back into a local file name gives an empty path.
  return path ? std::filesystem::path(path.get()) : std::filesystem::path();
}

std::uint64_t expected_size(WebKitDownload* download) {
  WebKitURIResponse* response = webkit_download_get_response(download);
  const guint64 announced = response != nullptr ? webkit_uri_response_get_content_length(response) : 0;
  // The larger of the announced and received lengths is used. For example, an unknown length (0)
  // with 4096 bytes received probes for 4096.
  return std::max<std::uint64_t>(announced, webkit_download_get_received_data_length(download));
}

void note_failure(WebKitDownload* download, GError* error) {
  const std::filesystem::path file = destination_of(download);
  // A refused write reaches the web view only as a cancelled load, so the
  // folder is asked for the cause by writing as much there once more.
  const Status writable = platform::probe_folder_write(file.empty() ? download_folder() : file.parent_path(),
                                                       expected_size(download));
  // A failed probe gives the cause. Otherwise the GError message is used, and without one a
  // generic text.
  const std::string cause = !writable ? writable.error() : error != nullptr ? error->message : "the download stopped";
  std::fprintf(stderr, "download failed: %s: %s\n", file.c_str(), cause.c_str());
  // The cause is copied with g_strdup and freed with the download; a later failure replaces it.
  g_object_set_data_full(G_OBJECT(download), kFailureKey, g_strdup(cause.c_str()), g_free);
}

// "finished" follows a failure too; only then has the file its final state.
void report_outcome(WebKitDownload* download) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  const char* page = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
  // Only pages that is_own_page accepts get the event; downloads started from other pages are
  // saved without a report.
  if (page == nullptr || !is_own_page(page)) return;
  const char* address = webkit_uri_request_get_uri(webkit_download_get_request(download));
  const auto* failure = static_cast<const char*>(g_object_get_data(G_OBJECT(download), kFailureKey));
  const std::string script = download_outcome_script(
      {address != nullptr ? address : "", destination_of(download),
       failure != nullptr ? std::optional<std::string>(failure) : std::nullopt});
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  // With overwrite off, a name taken after it was chosen makes the download fail rather than
  // replace that file.
  webkit_download_set_allow_overwrite(download, FALSE);
  g_signal_connect(download, "decide-destination", G_CALLBACK(choose_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(note_failure), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(report_outcome), nullptr);
}

}  // namespace

void watch_downloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace zumeli::shell
