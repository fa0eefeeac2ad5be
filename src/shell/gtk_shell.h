#pragma once

// The GTK 3 + WebKitGTK 4.1 implementation of the shell (internal to this folder).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/bridge_protocol.h"
#include "shell/command_router.h"
#include "shell/command_worker.h"
#include "shell/delivered_requests.h"
#include "shell/glib_owned.h"
#include "shell/instance_lock.h"
#include "shell/shell.h"

namespace zumeli::shell {

class GtkShell final : public Application, public AppHandle {
 public:
  GtkShell(Context context, std::string invoke_key, std::string bridge_script,
           std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler, LaunchOptions options);
  ~GtkShell() override;

  Status open();
  int run() override;

  Result<std::filesystem::path> resource_path(std::string_view relative) const override;

  GtkWindow* window() const { return window_.get(); }
  WebKitWebView* view() const { return view_.get(); }
  const WindowConfig& window_config() const { return context_.windows.front(); }
  const Context& context() const { return context_; }
  const LaunchOptions& options() const { return options_; }
  void run_script(const std::string& script) const;
  void close_window();

 private:
  static void on_asset_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_bridge_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
  static gboolean on_key_press(GtkWidget* window, GdkEventKey* event, gpointer);

  // False, after a line on standard error, when another instance runs on this data folder.
  Result<bool> claim_data_folder(const std::filesystem::path& folder);
  // Releases the lock and the bus name, so the next launch on the folder starts.
  void let_go_of_data_folder();
  Owned<WebKitUserContentManager> make_user_content();
  void make_window();
  void load_start_page() const;
  void route(Request request) const;
  void take_script_message(MessageDecision decision);
  void hand_to_opener(const std::string& address) const;
  bool shows_own_page() const;

  Context context_;
  std::string invoke_key_;
  std::string bridge_script_;
  std::vector<std::unique_ptr<Plugin>> plugins_;  // registered ones, then the built-in groups
  CommandWorker worker_;                          // the application's commands, off the main thread
  WorkQueue reader_;                              // the requests' bodies, parsed off the main thread
  CommandRouter router_;
  DeliveredRequests delivered_;  // main thread only, as are the answers
  LaunchOptions options_;
  std::optional<InstanceLock> instance_lock_;
  Owned<GApplication> instance_name_;  // the data folder's name on the session bus, when there is one
  std::optional<int> early_exit_;      // another instance runs on this data folder
  Owned<WebKitWebContext> web_context_;
  Owned<WebKitWebView> view_;
  Owned<GtkWindow> window_;
  std::size_t waiting_message_bytes_ = 0;  // of the script messages queued to be read
};

GtkWidget* make_menu_bar(GtkShell& shell, GtkAccelGroup* accelerators);
// Raises `window` as asked by another launch, which hands on the desktop's activation token (empty for none).
void bring_forward(GtkWindow* window, const std::string& activation_token);
// A right click offers the editing entries in a text field and nothing elsewhere.
void limit_context_menu(WebKitWebView* view);
std::unique_ptr<Plugin> make_window_module(const GtkShell& shell);
std::unique_ptr<Plugin> make_webview_module(const GtkShell& shell);
// Saves the page's downloads in the user's download folder and tells the page
// how each one ended.
void watch_downloads(WebKitWebContext* context);
// Answers the page's question, before it keeps a change, whether the disk
// under `data_folder` can take it (see storage_room.h).
void serve_storage_room(WebKitWebContext* context, std::string invoke_key, std::filesystem::path data_folder);

}  // namespace zumeli::shell
