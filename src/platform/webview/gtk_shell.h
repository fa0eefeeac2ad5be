/*
 * Declares the GTK and WebKitGTK shell, which is both the application the host runs and the handle
 * that modules use to reach its window, view and config. The static callbacks are registered with
 * the object's address as user data, so an instance must stay in place and outlive its web context
 * and window. open() must succeed before run() or run_script() have a window and view to use.
 */
#pragma once

// The GTK 3 + WebKitGTK 4.1 implementation of the shell (internal to this folder).

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/webview/command_router.h"
#include "platform/webview/shell.h"

namespace zumeli::webview {

class GtkShell final : public Application, public AppHandle {
 public:
  GtkShell(Context context, std::string invoke_key, std::string bridge_script,
           std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler, LaunchOptions options);
  ~GtkShell() override;

  Status open();
  int run() override;

  Result<std::filesystem::path> resource_path(std::string_view relative) const override;

  GtkWindow* window() const { return window_; }
  WebKitWebView* view() const { return view_; }
  // Reads the first window of the context, so the context must hold at least one.
  const WindowConfig& window_config() const { return context_.windows.front(); }
  const Context& context() const { return context_; }
  void run_script(const std::string& script) const;
  void close_window();

 private:
  static void on_asset_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_bridge_request(WebKitURISchemeRequest* request, gpointer self);
  static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer self);

  WebKitUserContentManager* make_user_content();
  void make_window();
  void route(Request request) const;
  void hold_unanswered(WebKitURISchemeRequest* request);

  Context context_;
  std::string invoke_key_;
  std::string bridge_script_;
  std::vector<std::unique_ptr<Plugin>> plugins_;  // registered ones, then the built-in groups
  CommandRouter router_;
  LaunchOptions options_;
  WebKitWebContext* web_context_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWindow* window_ = nullptr;
  // Requests with a wrong key stay unfinished: finishing them in any way would answer the page.
  std::deque<WebKitURISchemeRequest*> unanswered_;
};

GtkWidget* make_menu_bar(GtkShell& shell, GtkAccelGroup* accelerators);
std::unique_ptr<Plugin> make_window_module(const GtkShell& shell);
std::unique_ptr<Plugin> make_webview_module(const GtkShell& shell);

}  // namespace zumeli::webview
