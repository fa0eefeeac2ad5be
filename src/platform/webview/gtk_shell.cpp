/*
 * Hosts one page in a WebKitGTK view inside a GTK window and carries the page's calls into the
 * command router. The constructor appends the built-in modules after the given plugins and
 * registers each one with the router. open() then builds the web context, registers the asset and
 * request schemes, injects the page scripts, makes the view and window and loads the page, and
 * run() blocks in the GTK main loop until the window is destroyed. Page calls arrive either as
 * request-scheme loads, answered by finishing that request once, or as script messages, answered
 * by running a settle script in the page.
 */
#include "platform/webview/gtk_shell.h"

#include <array>
#include <cstdio>

#include <libsoup/soup.h>

#include "platform/resource_dir.h"
#include "platform/webview/bridge_protocol.h"
#include "platform/webview/core_modules.h"

namespace zumeli::webview {
namespace {

// More held requests than this means a page is misbehaving; the oldest go.
constexpr std::size_t kMostUnansweredRequests = 256;

// Turns a configured page path into a URL on the asset scheme with the fixed host localhost,
// dropping one leading slash so none is doubled: `/index.html` and `index.html` both end in
// `://localhost/index.html`.
std::string scheme_url(std::string_view path) {
  return std::string(kAssetScheme) + "://localhost/" + std::string(path.starts_with('/') ? path.substr(1) : path);
}

// Answers a scheme request with a response held wholly in memory. The body is wrapped in bytes and
// a memory stream whose length is given up front, the status gets its reason phrase, and every
// header is copied into a response header set, with Content-Type also set as the response's
// content type. The references this function made are released after the request is finished.
void finish(WebKitURISchemeRequest* request, const HttpResponse& response) {
  GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* answer =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(response.body.size()));
  webkit_uri_scheme_response_set_status(answer, static_cast<guint>(response.status),
                                        std::string(reason_phrase(response.status)).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    if (name == "Content-Type") {
      webkit_uri_scheme_response_set_content_type(answer, value.c_str());
    }
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(answer, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, answer);
  g_object_unref(answer);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Copies a scheme request into a plain HttpRequest. A missing method counts as GET and a missing
// path as empty, and headers are appended in the order libsoup walks them.
HttpRequest read_request(WebKitURISchemeRequest* request) {
  HttpRequest read;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  read.method = method != nullptr ? method : "GET";
  const char* path = webkit_uri_scheme_request_get_path(request);
  read.path = path != nullptr ? path : "";
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer list) {
          static_cast<HeaderList*>(list)->emplace_back(name, value);
        },
        &read.headers);
  }
  if (GInputStream* body = webkit_uri_scheme_request_get_http_body(request)) {
    std::array<std::uint8_t, 16 * 1024> chunk{};
    gsize got = 0;
    // read_all fills the whole chunk unless the stream ends, so a short read marks the end. A 20
    // 000-byte body is read as 16 384 bytes and then 3 616, and the loop stops without a third
    // call. A failed read also ends the loop, keeping whatever was gathered.
    while (g_input_stream_read_all(body, chunk.data(), chunk.size(), &got, nullptr, nullptr) && got > 0) {
      read.body.insert(read.body.end(), chunk.data(), chunk.data() + got);
      if (got < chunk.size()) break;
    }
    g_object_unref(body);
  }
  return read;
}

// The one answer of a request through the request scheme.
class SchemeReply {
 public:
  // Takes its own reference on the request so that the request stays valid for as long as the
  // router holds the reply, however long the command takes. The destructor gives the reference
  // back.
  explicit SchemeReply(WebKitURISchemeRequest* request)
      : request_(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request))) {}
  SchemeReply(const SchemeReply&) = delete;
  SchemeReply& operator=(const SchemeReply&) = delete;
  ~SchemeReply() { g_object_unref(request_); }

  // Finishes the request at most once. A second answer, such as from a handler that answers twice,
  // is dropped, so the request is never finished again.
  void answer(const Answer& answer) {
    if (answered_) return;
    answered_ = true;
    finish(request_, bridge_answer(answer));
  }

 private:
  WebKitURISchemeRequest* request_;
  bool answered_ = false;
};

// Joins an XDG base directory with the application's identifier, so each application gets its own
// folder under the user's directories.
std::filesystem::path data_folder(const char* base, const std::string& identifier) {
  return std::filesystem::path(base) / identifier;
}

}  // namespace

// Plugins given by the caller come first, followed by the app, path, event, window and webview
// modules. Each plugin is attached to the context and then added to the router, in that order. The
// event module emits by running script in this shell's view, and the window and webview modules
// take the shell itself. They can therefore only work while the shell lives, and the shell owns
// them through plugins_.
GtkShell::GtkShell(Context context, std::string invoke_key, std::string bridge_script,
                   std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler, LaunchOptions options)
    : context_(std::move(context)),
      invoke_key_(std::move(invoke_key)),
      bridge_script_(std::move(bridge_script)),
      plugins_(std::move(plugins)),
      router_(context_.grants, std::move(handler)),
      options_(options) {
  const std::string label = window_config().label;
  plugins_.push_back(make_app_module());
  plugins_.push_back(make_path_module([] { return platform::resource_directory(); }));
  plugins_.push_back(make_event_module([this](std::string script) { run_script(script); }, label));
  plugins_.push_back(make_window_module(*this));
  plugins_.push_back(make_webview_module(*this));
  for (const auto& plugin : plugins_) {
    plugin->attach(context_);
    router_.add_plugin(*plugin);
  }
}

// Releases the references kept on held requests. These requests are dropped without ever being
// finished.
GtkShell::~GtkShell() {
  for (WebKitURISchemeRequest* request : unanswered_) g_object_unref(request);
}

// Joins the relative part, as given, below the platform's resource directory. If the directory
// cannot be found, its lookup error is passed on unchanged.
Result<std::filesystem::path> GtkShell::resource_path(std::string_view relative) const {
  auto directory = platform::resource_directory();
  if (!directory) return std::move(directory).take_error();
  return *directory / relative;
}

// Must run once before run(). Each step needs the one before it, and the first failure returns an
// error without making the later objects.
Status GtkShell::open() {
  const std::string& identifier = context_.identity.identifier;
  // Website data and cache go to folders named by the identifier under the user's XDG data and
  // cache directories, by default ~/.local/share/<identifier> and ~/.cache/<identifier>.
  const std::string data_directory = data_folder(g_get_user_data_dir(), identifier).string();
  const std::string cache_directory = data_folder(g_get_user_cache_dir(), identifier).string();
  WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
      "base-data-directory", data_directory.c_str(), "base-cache-directory", cache_directory.c_str(), nullptr);
  web_context_ = webkit_web_context_new_with_website_data_manager(data_manager);
  g_object_unref(data_manager);
  if (web_context_ == nullptr) return make_error("the web view's context could not be created");

  // Automation is allowed only when the launch options ask for it. A session that starts is then
  // named and bound to this view by on_automation_started.
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    g_signal_connect(web_context_, "automation-started", G_CALLBACK(on_automation_started), this);
  }
  // Both schemes get this shell as their user data with no destroy function, so the shell must
  // outlive the web context.
  webkit_web_context_register_uri_scheme(web_context_, std::string(kAssetScheme).c_str(), on_asset_request, this,
                                         nullptr);
  webkit_web_context_register_uri_scheme(web_context_, std::string(kRequestScheme).c_str(), on_bridge_request,
                                         this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_);
  // Both schemes are marked secure and CORS-enabled, so the page, loaded from the asset scheme,
  // can reach the request scheme.
  for (std::string_view scheme : {kAssetScheme, kRequestScheme}) {
    webkit_security_manager_register_uri_scheme_as_secure(security, std::string(scheme).c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(scheme).c_str());
  }

  WebKitUserContentManager* content = make_user_content();
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_, "user-content-manager",
                                       content, "is-controlled-by-automation", options_.automation ? TRUE : FALSE,
                                       nullptr));
  g_object_unref(content);
  if (view_ == nullptr) return make_error("the web view could not be created");
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  // Developer extras stay off, so the web inspector is not offered.
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // A page's request to close its window reaches close_window. That destroys the GTK window and so
  // ends the main loop.
  g_signal_connect_swapped(view_, "close", G_CALLBACK(+[](GtkShell* shell) { shell->close_window(); }), this);

  make_window();
  if (window_ == nullptr) return make_error("the main window could not be created");
  // Loading starts only after the window exists, from the asset-scheme URL of the first window's
  // configured page.
  webkit_web_view_load_uri(view_, scheme_url(window_config().url).c_str());
  return {};
}

// Injects the bridge script first and then each plugin's non-empty page script. All of them go
// into the top frame only, at document start, in that order. The handler named
// kScriptMessageHandler delivers the page's posted messages to on_script_message.
WebKitUserContentManager* GtkShell::make_user_content() {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  std::vector<std::string> scripts{bridge_script_};
  for (const auto& plugin : plugins_) {
    if (std::string script = plugin->page_script(); !script.empty()) scripts.push_back(std::move(script));
  }
  for (const std::string& source : scripts) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }
  const std::string handler(kScriptMessageHandler);
  webkit_user_content_manager_register_script_message_handler(content, handler.c_str());
  g_signal_connect(content, ("script-message-received::" + handler).c_str(), G_CALLBACK(on_script_message), this);
  return content;
}

// Builds the first window from its config in this order: window flags, icon, a menu bar above the
// view, sizes and quit-on-destroy. The window is shown only if the config makes it visible.
void GtkShell::make_window() {
  const WindowConfig& config = window_config();
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_resizable(window_, config.resizable);
  gtk_window_set_decorated(window_, config.decorations);
  gtk_window_set_deletable(window_, config.closable);
  gtk_window_set_keep_above(window_, config.always_on_top);
  gtk_window_set_skip_taskbar_hint(window_, config.skip_taskbar);
  gtk_window_set_accept_focus(window_, config.focus);
  if (config.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);

  const WindowIcon& icon = context_.icon;
  // The icon is used only when its RGBA buffer holds exactly width × height × 4 bytes, so a 32 ×
  // 32 icon needs 4096. gdk_pixbuf_new_from_data wraps that buffer without copying it and with no
  // free function, so the pixbuf reads straight from context_'s buffer.
  if (icon.width > 0 && icon.rgba.size() == static_cast<std::size_t>(icon.width * icon.height * 4)) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                                 icon.height, icon.width * 4, nullptr, nullptr);
    gtk_window_set_icon(window_, pixbuf);
    g_object_unref(pixbuf);
  }

  // One accelerator group serves both the window and the menu bar's shortcuts. The local reference
  // is dropped once both have it.
  GtkAccelGroup* accelerators = gtk_accel_group_new();
  gtk_window_add_accel_group(window_, accelerators);
  GtkWidget* menu_bar = make_menu_bar(*this, accelerators);
  g_object_unref(accelerators);

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(column), menu_bar, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(view_), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window_), column);

  // The configured sizes are the page's; the menu bar comes on top of them.
  gtk_widget_set_size_request(GTK_WIDGET(view_), config.min_width, config.min_height);
  // The menu bar is shown before it is measured so that its preferred height counts. With an 800 ×
  // 600 config and a 30-pixel bar, the window's default size becomes 800 × 630.
  gtk_widget_show_all(menu_bar);
  int menu_height = 0;
  gtk_widget_get_preferred_height(menu_bar, nullptr, &menu_height);
  gtk_window_set_default_size(window_, config.width, config.height + menu_height);

  // Destroying the window ends gtk_main, which lets run() return.
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);
  if (config.maximized) gtk_window_maximize(window_);
  if (config.fullscreen) gtk_window_fullscreen(window_);
  if (config.visible) {
    gtk_widget_show_all(GTK_WIDGET(window_));
    // The window is raised and focused only when it is both visible and allowed to take focus.
    if (config.focus) gtk_window_present(window_);
  }
}

// Blocks until the main loop quits, then always returns 0.
int GtkShell::run() {
  gtk_main();
  return 0;
}

void GtkShell::close_window() {
  if (window_ != nullptr) gtk_widget_destroy(GTK_WIDGET(window_));
}

// Evaluates the script with no callback, so its result and any error go unread. It needs the view
// that open() made.
void GtkShell::run_script(const std::string& script) const {
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

// Stamps the request with this shell as its app. It then routes the request under the first
// window's label to the router, which was built on the context's grants.
void GtkShell::route(Request request) const {
  request.app = this;
  router_.route(window_config().label, std::move(request));
}

// Keeps a reference to each dropped request without finishing it. Past 256 held requests the
// oldest reference is released, so no more than 256 are held at once.
void GtkShell::hold_unanswered(WebKitURISchemeRequest* request) {
  unanswered_.push_back(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)));
  if (unanswered_.size() > kMostUnansweredRequests) {
    g_object_unref(unanswered_.front());
    unanswered_.pop_front();
  }
}

// Serves the asset at the request's path from the context's assets; a missing path is served as
// empty.
void GtkShell::on_asset_request(WebKitURISchemeRequest* request, gpointer self) {
  const auto* shell = static_cast<GtkShell*>(self);
  const char* path = webkit_uri_scheme_request_get_path(request);
  finish(request, serve_asset(shell->context_.assets, path != nullptr ? path : ""));
}

// Each request leads to one of three outcomes. A ready HTTP response finishes the request at once.
// A Dropped result, for a missing or wrong invoke key, is logged and the request is held
// unanswered. An invocation is routed with a reply that finishes the request when the command
// answers.
void GtkShell::on_bridge_request(WebKitURISchemeRequest* request, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  BridgeDecision decision = read_bridge_request(read_request(request), shell->invoke_key_);
  if (auto* response = std::get_if<HttpResponse>(&decision)) return finish(request, *response);
  if (std::holds_alternative<Dropped>(decision)) {
    std::fprintf(stderr, "bridge request dropped: missing or wrong invoke key\n");
    shell->hold_unanswered(request);
    return;
  }
  Invocation& invocation = std::get<Invocation>(decision);
  // The reply is shared by every copy of the answer callback. The request's reference therefore
  // lasts until the last copy goes.
  auto reply = std::make_shared<SchemeReply>(request);
  shell->route(Request{std::move(invocation.command), std::move(invocation.payload),
                       [reply](Answer answer) { reply->answer(answer); }, nullptr});
}

// Handles text posted to the message handler. Values that are not text, wrong keys and unreadable
// messages are logged and ignored. An invocation is routed with an answer that runs its settle
// script in the page.
void GtkShell::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) {
    std::fprintf(stderr, "bridge message ignored: not a text\n");
    return;
  }
  // jsc_value_to_string returns a newly allocated string, which is freed as soon as the decision
  // is read.
  gchar* text = jsc_value_to_string(value);
  MessageDecision decision = read_script_message(text, shell->invoke_key_);
  g_free(text);
  if (std::holds_alternative<Dropped>(decision)) {
    std::fprintf(stderr, "bridge message dropped: missing or wrong invoke key\n");
    return;
  }
  if (auto* unreadable = std::get_if<UnreadableMessage>(&decision)) {
    std::fprintf(stderr, "bridge message ignored: %s\n", unreadable->reason.c_str());
    return;
  }
  // The invocation is kept shared because the answer callback still needs it for settle_script
  // after routing. For that reason the command is copied into the request, while only the payload
  // is moved out.
  auto invocation = std::make_shared<Invocation>(std::move(std::get<Invocation>(decision)));
  // This flag lets only the first answer settle the call in the page; any later answer is ignored.
  auto answered = std::make_shared<bool>(false);
  shell->route(Request{invocation->command, std::move(invocation->payload),
                       [shell, invocation, answered](Answer answer) {
                         if (*answered) return;
                         *answered = true;
                         shell->run_script(settle_script(*invocation, answer));
                       },
                       nullptr});
}

// Names the automation session's application with the product name and the three numbers of the
// package version. It then connects the session's create-web-view signal to this shell.
void GtkShell::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, shell->context_.identity.product_name.c_str());
  const SemanticVersion& version = shell->context_.package.version;
  webkit_application_info_set_version(info, static_cast<guint64>(version.major), static_cast<guint64>(version.minor),
                                      static_cast<guint64>(version.patch));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), self);
}

// Hands the automation session the shell's existing view rather than a new one, so automation
// drives the main window.
WebKitWebView* GtkShell::on_automation_create_web_view(WebKitAutomationSession*, gpointer self) {
  return static_cast<GtkShell*>(self)->view_;
}

}  // namespace zumeli::webview
