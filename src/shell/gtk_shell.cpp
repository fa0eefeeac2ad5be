/*
 * Runs the application's one window: a GTK window holding one WebKit web view, whose pages come
 * from the asset scheme and reach native commands through the request scheme and script messages.
 * The constructor attaches the registered and built-in plugins to the router, whose accepted
 * requests go to the command worker. open() claims the data folder, then builds the web context,
 * schemes, page scripts, view and window in that order, and run() drives the GTK main loop until
 * the window is destroyed. Bridge traffic is checked on the main thread against the page shown and
 * the invoke key, parsed on the reader queue, recorded in delivered_ so that a call already seen
 * is not run again, and then routed; answers go back through the scheme reply or a settle script.
 * Navigations and window.open pass through the navigation rules, which keep the page, hand the
 * address to the opener plugin or refuse it.
 */
#include "shell/gtk_shell.h"

#include <cstdio>
#include <cstring>

#include <libsoup/soup.h>

#include "platform/resource_dir.h"
#include "shell/bridge_protocol.h"
#include "shell/core_modules.h"
#include "shell/ending_signals.h"
#include "shell/gtk_scheme_request.h"
#include "shell/navigation_rules.h"
#include "shell/page_scripts.h"

namespace zumeli::shell {
namespace {

// The running instance's action that a later launch on its data folder calls, with its activation token.
constexpr const char* kComeForwardAction = "come-forward";

// A leading slash is dropped, so "/index.html" and "index.html" both give the asset scheme
// followed by "://localhost/index.html".
std::string scheme_url(std::string_view path) {
  return std::string(kAssetScheme) + "://localhost/" + std::string(path.starts_with('/') ? path.substr(1) : path);
}

// The one answer of a request through the request scheme.
class SchemeReply {
 public:
  // Takes its own reference, since the request is answered later, after the scheme handler has
  // returned.
  explicit SchemeReply(WebKitURISchemeRequest* request) : request_(share(request)) {}

  // Turns the command's answer into an HTTP response and sends it through refuse, so both paths
  // share the once-only guard.
  void answer(const Answer& answer) { refuse(bridge_answer(answer)); }

  // A request that reaches no command is answered with `response` itself.
  void refuse(const HttpResponse& response) {
    // Both a refusal and the command's answer may arrive; only the first finishes the request and
    // any later one is dropped.
    if (answered_) return;
    answered_ = true;
    finish_scheme_request(request_.get(), response);
  }

 private:
  Owned<WebKitURISchemeRequest> request_;
  bool answered_ = false;
};

// The base folder joined with the application's identifier, so each application gets a folder of
// its own under the user's data or cache folder.
std::filesystem::path data_folder(const char* base, const std::string& identifier) {
  return std::filesystem::path(base) / identifier;
}

std::string request_address(WebKitNavigationAction* action) {
  // A request without a URI gives an empty address, so the navigation rules never see a null.
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  return uri != nullptr ? uri : "";
}

// The middle button, or a modifier key held (Caps Lock and Num Lock aside):
// what a browser takes to a new tab or window.
bool asks_for_new_view(WebKitNavigationAction* action) {
  // Button numbers above 1 count, so a middle click (2) alone asks for a new view, while a left
  // click (1) or no button (0) needs one of the modifiers.
  constexpr guint kPrimaryButton = 1;
  // The lock keys are not in the mask, so a plain click with Caps Lock on stays a plain link
  // click.
  constexpr guint kModifierKeys = GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK;
  return webkit_navigation_action_get_mouse_button(action) > kPrimaryButton ||
         (webkit_navigation_action_get_modifiers(action) & kModifierKeys) != 0;
}

NavigationKind navigation_kind(WebKitPolicyDecisionType type, WebKitNavigationAction* action) {
  // A new-window decision is kNewWindow whatever button or keys were used; only link clicks are
  // split further.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return NavigationKind::kNewWindow;
  // Form submissions, reloads, history moves and script navigations all count as kOther.
  if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) {
    return NavigationKind::kOther;
  }
  return asks_for_new_view(action) ? NavigationKind::kLinkClickForNewView : NavigationKind::kLinkClick;
}

// A bus name of its own for every data folder, so instances on other folders
// (test runs among them) never meet.
std::string instance_bus_name(const std::string& identifier, const std::filesystem::path& folder) {
  // The hex SHA-256 of the folder path; its first 16 digits follow ".d", and the letter keeps the
  // name's last element from starting with a digit, which D-Bus names forbid.
  OwnedText digest(g_compute_checksum_for_string(G_CHECKSUM_SHA256, folder.c_str(), -1));
  return identifier + ".d" + std::string(digest.get()).substr(0, 16);
}

}  // namespace

// Every request the router lets through goes to the command worker, which takes it and reports
// acceptance.
GtkShell::GtkShell(Context context, std::string invoke_key, std::string bridge_script,
                   std::vector<std::unique_ptr<Plugin>> plugins, CommandHandler handler, LaunchOptions options)
    : context_(std::move(context)),
      invoke_key_(std::move(invoke_key)),
      bridge_script_(std::move(bridge_script)),
      plugins_(std::move(plugins)),
      worker_(std::move(handler), post_to_main_loop),
      reader_("read-requests", post_to_main_loop),
      router_(context_.grants,
              [this](Request request) {
                worker_.submit(std::move(request));
                return true;
              }),
      options_(options) {
  // Taken from the first configured window, the only one this shell builds.
  const std::string label = window_config().label;
  // The built-in modules are appended after the registered plugins, so they come last in plugins_.
  plugins_.push_back(make_app_module());
  plugins_.push_back(make_path_module([] { return platform::resource_directory(); }));
  plugins_.push_back(make_event_module([this](std::string script) { run_script(script); }, label));
  plugins_.push_back(make_window_module(*this));
  plugins_.push_back(make_webview_module(*this));
  // Each plugin, registered or built in, is attached to the context before its commands are added
  // to the router.
  for (const auto& plugin : plugins_) {
    plugin->attach(context_);
    router_.add_plugin(*plugin);
  }
}

// The reader stops first, as its finished readings route requests on to the worker.
GtkShell::~GtkShell() {
  reader_.stop();
  worker_.stop();
}

Result<std::filesystem::path> GtkShell::resource_path(std::string_view relative) const {
  auto directory = platform::resource_directory();
  // The resource directory's error is handed on unchanged.
  if (!directory) return std::move(directory).take_error();
  return *directory / relative;
}

Result<bool> GtkShell::claim_data_folder(const std::filesystem::path& folder) {
  // An error means the lock could not be tried; an empty value means another process holds it.
  auto lock = lock_data_folder(folder);
  if (!lock) return std::move(lock).take_error();
  const std::string bus_name = instance_bus_name(context_.identity.identifier, folder);
  // The bus name is claimed even when this launch holds the lock, so that later launches on the
  // folder can find this one.
  instance_name_ = adopt(g_application_new(bus_name.c_str(), G_APPLICATION_DEFAULT_FLAGS));
  // A later launch on the folder asks for the window with its activation token, without which a
  // Wayland desktop keeps the window where it is.
  auto come_forward = adopt(g_simple_action_new(kComeForwardAction, G_VARIANT_TYPE_STRING));
  // Raises the window only once it exists; a request that comes earlier is ignored.
  g_signal_connect(come_forward.get(), "activate", G_CALLBACK(+[](GSimpleAction*, GVariant* token, gpointer self) {
                     auto* shell = static_cast<GtkShell*>(self);
                     if (shell->window_) bring_forward(shell->window(), g_variant_get_string(token, nullptr));
                   }),
                   this);
  g_action_map_add_action(G_ACTION_MAP(instance_name_.get()), G_ACTION(come_forward.get()));
  // Without a session bus the lock alone keeps a second instance out.
  const bool on_bus = g_application_register(instance_name_.get(), nullptr, nullptr) != FALSE;
  // Holding the lock wins whether or not the bus registration worked.
  if (lock->has_value()) {
    instance_lock_ = std::move(*lock);
    return true;
  }
  const std::string& product = context_.identity.product_name;
  // A remote application means another process owns the name, so the action runs in that process
  // rather than here.
  if (on_bus && g_application_get_is_remote(instance_name_.get())) {
    const std::string& token = options_.activation_token;
    g_action_group_activate_action(G_ACTION_GROUP(instance_name_.get()), kComeForwardAction,
                                   g_variant_new_string(token.c_str()));
    // Flushed so the activation leaves before this launch ends.
    if (GDBusConnection* bus = g_application_get_dbus_connection(instance_name_.get())) {
      g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    }
    std::fprintf(
        stderr, "%s is already running with the data folder %s; its window was asked to come forward %s\n",
        product.c_str(), folder.c_str(),
        token.empty() ? "(this launch had no activation token to hand on)" : "with this launch's activation token");
    // 0 when the running instance was reached, 1 when only the lock turned this launch away; run()
    // returns it.
    early_exit_ = 0;
  } else {
    std::fprintf(stderr, "%s is already running with the data folder %s; this launch ends\n", product.c_str(),
                 folder.c_str());
    early_exit_ = 1;
  }
  return false;
}

Status GtkShell::open() {
  const std::string& identifier = context_.identity.identifier;
  const std::filesystem::path data_directory = data_folder(g_get_user_data_dir(), identifier);
  const std::string cache_directory = data_folder(g_get_user_cache_dir(), identifier).string();
  // A launch that loses the folder returns success with nothing built, and run() then returns
  // early_exit_.
  auto claimed = claim_data_folder(data_directory);
  if (!claimed) return std::move(claimed).take_error();
  if (!*claimed) return {};

  // The web view's stored data and cache live under the application's own data and cache folders.
  auto data_manager = adopt(webkit_website_data_manager_new("base-data-directory", data_directory.c_str(),
                                                            "base-cache-directory", cache_directory.c_str(), nullptr));
  web_context_ = adopt(webkit_web_context_new_with_website_data_manager(data_manager.get()));
  if (!web_context_) return make_error("the web view's context could not be created");
  WebKitWebContext* web_context = web_context_.get();

  // Automation is allowed only when the launch options ask for it.
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(web_context, TRUE);
    g_signal_connect(web_context, "automation-started", G_CALLBACK(on_automation_started), this);
  }
  webkit_web_context_register_uri_scheme(web_context, std::string(kAssetScheme).c_str(), on_asset_request, this,
                                         nullptr);
  webkit_web_context_register_uri_scheme(web_context, std::string(kRequestScheme).c_str(), on_bridge_request, this,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  // Both schemes count as secure and support CORS, so pages on them are secure contexts and
  // requests between the two schemes can pass CORS checks.
  for (std::string_view scheme : {kAssetScheme, kRequestScheme}) {
    webkit_security_manager_register_uri_scheme_as_secure(security, std::string(scheme).c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(scheme).c_str());
  }
  watch_downloads(web_context);
  serve_storage_room(web_context, invoke_key_, data_directory);

  Owned<WebKitUserContentManager> content = make_user_content();
  // The sink takes the view's floating reference, so view_ owns one reference and the window's
  // container adds its own later.
  view_ = adopt(WEBKIT_WEB_VIEW(g_object_ref_sink(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager", content.get(),
                   "is-controlled-by-automation", options_.automation ? TRUE : FALSE, nullptr))));
  if (!view_) return make_error("the web view could not be created");
  WebKitSettings* settings = webkit_web_view_get_settings(view_.get());
  // The web inspector is not offered.
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  // A page's window.close() destroys the window, which ends the main loop.
  g_signal_connect_swapped(view_.get(), "close", G_CALLBACK(+[](GtkShell* shell) { shell->close_window(); }), this);
  g_signal_connect(view_.get(), "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_.get(), "create", G_CALLBACK(on_create), this);
  g_signal_connect(view_.get(), "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  limit_context_menu(view_.get());

  // The window is built after the view, since it packs view_ below the menu bar.
  make_window();
  if (!window_) return make_error("the main window could not be created");
  // The first page loads only once the window exists.
  load_start_page();
  return {};
}

void GtkShell::load_start_page() const {
  webkit_web_view_load_uri(view_.get(), scheme_url(window_config().url).c_str());
}

Owned<WebKitUserContentManager> GtkShell::make_user_content() {
  // The bridge script comes first, then each plugin's page script that is not empty.
  auto content = adopt(webkit_user_content_manager_new());
  std::vector<std::string> scripts{bridge_script_};
  for (const auto& plugin : plugins_) {
    if (std::string script = plugin->page_script(); !script.empty()) scripts.push_back(std::move(script));
  }
  // Only the application's own top-level pages get the bridge and the link hook.
  const std::string own_pages = std::string(kAppOrigin) + "/*";
  // WebKit takes the allow list as a null-terminated array.
  const gchar* const allowed[] = {own_pages.c_str(), nullptr};
  for (const std::string& source : scripts) {
    Owned<WebKitUserScript, webkit_user_script_unref> script(
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr));
    webkit_user_content_manager_add_script(content.get(), script.get());
  }
  // The relay script runs in a world of its own, and the message handler is registered only in
  // that world, so the page's own scripts cannot post to it directly.
  const std::string world(kBridgeWorld);
  const std::string relay = message_relay_script();
  Owned<WebKitUserScript, webkit_user_script_unref> relay_script(
      webkit_user_script_new_for_world(relay.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(), allowed, nullptr));
  webkit_user_content_manager_add_script(content.get(), relay_script.get());
  const std::string handler(kScriptMessageHandler);
  webkit_user_content_manager_register_script_message_handler_in_world(content.get(), handler.c_str(), world.c_str());
  g_signal_connect(content.get(), ("script-message-received::" + handler).c_str(), G_CALLBACK(on_script_message), this);
  return content;
}

void GtkShell::make_window() {
  const WindowConfig& config = window_config();
  // window_ holds its own reference next to GTK's.
  window_ = share(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
  GtkWindow* window = window_.get();
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_deletable(window, config.closable);
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar);
  gtk_window_set_accept_focus(window, config.focus);
  if (config.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);

  const WindowIcon& icon = context_.icon;
  // The icon is used only when the buffer holds exactly width × height × 4 bytes; a 32 × 32 icon
  // needs 4096, and anything else leaves the default icon.
  if (icon.width > 0 && icon.rgba.size() == static_cast<std::size_t>(icon.width * icon.height * 4)) {
    auto pixbuf = adopt(gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height,
                                                 icon.width * 4, nullptr, nullptr));
    gtk_window_set_icon(window, pixbuf.get());
  }

  // make_menu_bar fills this group with the menu accelerators.
  auto accelerators = adopt(gtk_accel_group_new());
  gtk_window_add_accel_group(window, accelerators.get());
  GtkWidget* menu_bar = make_menu_bar(*this, accelerators.get());

  // The menu bar keeps its natural height and the view takes the rest of the column.
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(column), menu_bar, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(view_.get()), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), column);

  // The configured sizes are the page's; the menu bar comes on top of them.
  gtk_widget_set_size_request(GTK_WIDGET(view_.get()), config.min_width, config.min_height);
  // Shown first so its preferred height counts its items; a height of 600 with a 28 pixel menu bar
  // gives a default height of 628.
  gtk_widget_show_all(menu_bar);
  int menu_height = 0;
  gtk_widget_get_preferred_height(menu_bar, nullptr, &menu_height);
  gtk_window_set_default_size(window, config.width, config.height + menu_height);

  // Every key press goes through on_key_press before the window's default handling.
  g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press), nullptr);
  // Destroying the window ends the main loop, whichever way it is closed.
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);
  // A hidden window is still maximized or made fullscreen, and keeps that state for when it is
  // shown.
  if (config.maximized) gtk_window_maximize(window);
  if (config.fullscreen) gtk_window_fullscreen(window);
  // A window configured as not visible is built and loaded but not shown.
  if (config.visible) {
    gtk_widget_show_all(GTK_WIDGET(window));
    if (config.focus) gtk_window_present(window);
  }
}

int GtkShell::run() {
  // A launch that lost the data folder never enters the main loop.
  if (early_exit_) return *early_exit_;
  {
    // A signal to end closes the window; once the loop is over, a signal ends the process at once.
    const EndingSignals ending_signals([this] { close_window(); });
    gtk_main();
  }
  // The window is gone: a new launch may start at once, and nothing it asked
  // for is worth waiting for. The queued commands never run; the running one
  // stops its tool, socket or port.
  let_go_of_data_folder();
  reader_.stop();
  worker_.stop();
  return 0;
}

void GtkShell::let_go_of_data_folder() {
  if (instance_name_) {
    // The last reference asks the bus to release the name; the flush hands
    // that request over before anything else can hold this thread up.
    GDBusConnection* connection = g_application_get_dbus_connection(instance_name_.get());
    // Keeps the connection alive across the reset, so it can still be flushed.
    Owned<GDBusConnection> bus = connection != nullptr ? share(connection) : nullptr;
    instance_name_.reset();
    if (bus) g_dbus_connection_flush_sync(bus.get(), nullptr, nullptr);
  }
  // The lock goes after the bus name, so a new launch finds the name free once it gets the lock.
  instance_lock_.reset();
}

void GtkShell::close_window() {
  // Does nothing before the window exists.
  if (window_) gtk_widget_destroy(GTK_WIDGET(window_.get()));
}

void GtkShell::run_script(const std::string& script) const {
  // The script's length is passed explicitly, and its result and any error are not collected.
  webkit_web_view_evaluate_javascript(view_.get(), script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void GtkShell::route(Request request) const {
  // Stamped with this shell and routed under the window's label, so that window's grants apply.
  request.app = this;
  router_.route(window_config().label, std::move(request));
}

bool GtkShell::shows_own_page() const {
  const char* uri = webkit_web_view_get_uri(view_.get());
  // False while no page has loaded.
  return uri != nullptr && is_own_page(uri);
}

void GtkShell::hand_to_opener(const std::string& address) const {
  // Through the router, so the window's grants and the opener's scope decide.
  route(Request{"plugin:opener|open_url", nlohmann::json{{"url", address}},
                [address](const Answer& answer) {
                  // A refusal or failure to open is only logged; nothing goes back to the page.
                  if (!answer.ok) std::fprintf(stderr, "not opened: %s: %s\n", address.c_str(), answer.body.c_str());
                },
                nullptr});
}

void GtkShell::on_asset_request(WebKitURISchemeRequest* request, gpointer self) {
  const auto* shell = static_cast<GtkShell*>(self);
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A request without a path is served as the empty path.
  finish_scheme_request(request, serve_asset(shell->context_.assets, path != nullptr ? path : ""));
}

void GtkShell::on_bridge_request(WebKitURISchemeRequest* request, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  // The top frame must show one of our pages too: an origin header alone would
  // let a foreign page through should it ever carry ours.
  Admission admission = shell->shows_own_page() ? admit_bridge_request(read_scheme_head(request),
                                                                       [request](std::size_t limit) {
                                                                         return read_scheme_body(request, limit);
                                                                       },
                                                                       {shell->invoke_key_, kAppOrigin})
                                                : Admission(Dropped{});
  if (const auto* response = std::get_if<HttpResponse>(&admission)) return finish_scheme_request(request, *response);
  if (std::holds_alternative<Dropped>(admission)) {
    std::fprintf(stderr, "bridge request dropped: wrong origin or invoke key\n");
    // Ended as a failed load, which carries no answer: a request held open
    // would hold its whole body.
    return fail_scheme_request(request, "dropped");
  }
  AdmittedRequest admitted = std::get<AdmittedRequest>(std::move(admission));
  // Shared, since both the delivered responder and the reader's completion answer through it.
  auto reply = std::make_shared<SchemeReply>(request);
  // Known from now on, so a message that names it while its body is read waits for its answer.
  std::optional<Responder> delivered = shell->delivered_.deliver(
      admitted.invocation, [reply](const Answer& answer) { reply->answer(answer); });
  // A call already delivered is not run a second time, and this request stays unanswered here.
  if (!delivered) {
    std::fprintf(stderr, "bridge request not run: its call came before\n");
    return;
  }
  Responder respond = std::move(*delivered);
  // Parsing a large body takes seconds; the main loop never waits for it.
  shell->reader_.submit<ArgumentsReading>(
      [admitted = std::move(admitted)](std::stop_token stop) mutable {
        return read_bridge_arguments(std::move(admitted), std::move(stop));
      },
      [shell, reply, respond = std::move(respond)](ArgumentsReading reading) mutable {
        // The request is answered with the refusal itself; a second answer to the same reply finds
        // its guard set and is dropped, while the responder settles whatever else waits on the
        // call.
        if (const auto* refusal = std::get_if<HttpResponse>(&reading)) {
          reply->refuse(*refusal);
          respond(Answer::failure(std::string(refusal->body.begin(), refusal->body.end())));
          return;
        }
        Invocation invocation = std::get<Invocation>(std::move(reading));
        shell->route(
            Request{std::move(invocation.command), std::move(invocation.payload), std::move(respond), nullptr});
      });
}

void GtkShell::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  if (!shell->shows_own_page()) {
    std::fprintf(stderr, "bridge message dropped: not from the application's pages\n");
    return;
  }
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // Only string messages are read; anything else is logged and dropped.
  if (!jsc_value_is_string(value)) {
    std::fprintf(stderr, "bridge message ignored: not a text\n");
    return;
  }
  // Shared so the reader's job can keep the text alive after this handler returns.
  const std::shared_ptr<gchar> text(jsc_value_to_string(value), g_free);
  const std::size_t size = std::strlen(text.get());
  // A message over its own limit, or one that would push the queued total past its limit, is
  // refused at once without queueing.
  if (size > kMostScriptMessage || shell->waiting_message_bytes_ + size > kMostWaitingMessages) {
    return shell->take_script_message(refuse_oversized_message(text.get(), shell->invoke_key_));
  }
  // Counted until its reading comes back on the main thread, where the same size is taken off
  // again.
  shell->waiting_message_bytes_ += size;
  // Behind the requests and messages that came before it, even when it is only refused.
  shell->reader_.submit<MessageDecision>(
      [text, key = shell->invoke_key_](std::stop_token stop) {
        return read_script_message(text.get(), key, std::move(stop));
      },
      [shell, size](MessageDecision decision) {
        shell->waiting_message_bytes_ -= size;
        shell->take_script_message(std::move(decision));
      });
}

void GtkShell::take_script_message(MessageDecision decision) {
  if (std::holds_alternative<Dropped>(decision)) {
    std::fprintf(stderr, "bridge message dropped: missing or wrong invoke key\n");
    return;
  }
  if (const auto* unreadable = std::get_if<UnreadableMessage>(&decision)) {
    std::fprintf(stderr, "bridge message ignored: %s\n", unreadable->reason.c_str());
    return;
  }
  // A refused message is still answered as its request was, should that have come.
  std::optional<std::string> refusal;
  // Shared with the settle callback, which builds its script from it after the payload has been
  // moved on to the router.
  auto invocation = std::make_shared<Invocation>();
  if (auto* refused = std::get_if<RefusedMessage>(&decision)) {
    refusal = std::move(refused->reason);
    *invocation = std::move(refused->invocation);
  } else {
    *invocation = std::move(std::get<Invocation>(decision));
  }
  std::optional<Responder> settle = delivered_.deliver(
      *invocation, [this, invocation](const Answer& answer) { run_script(settle_script(*invocation, answer)); });
  // A call already delivered is logged and not run again.
  if (!settle) {
    std::fprintf(stderr, "bridge message not run: its call came before\n");
    return;
  }
  // A refused message is settled with its reason and never reaches the router.
  if (refusal) return (*settle)(Answer::failure(*refusal));
  route(Request{invocation->command, std::move(invocation->payload), std::move(*settle), nullptr});
}

gboolean GtkShell::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self) {
  // Response decisions (what to do with a loaded resource) are always left to WebKit.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  const auto* shell = static_cast<GtkShell*>(self);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string address = request_address(action);
  switch (judge_navigation(address, navigation_kind(type, action))) {
    case NavigationVerdict::kStay: return FALSE;
    case NavigationVerdict::kHandToOpener:
      // WebKit drops the navigation before the address is handed on, so the page stays where it
      // is.
      webkit_policy_decision_ignore(decision);
      shell->hand_to_opener(address);
      return TRUE;
    case NavigationVerdict::kRefuse: break;
  }
  // Refused navigations are logged and ignored.
  std::fprintf(stderr, "navigation refused: %s\n", address.c_str());
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

GtkWidget* GtkShell::on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
  // window.open: the web view never makes a second view.
  const std::string address = request_address(action);
  // Addresses meant for the opener are handed on; all others are only logged.
  if (judge_navigation(address, NavigationKind::kNewWindow) == NavigationVerdict::kHandToOpener) {
    static_cast<GtkShell*>(self)->hand_to_opener(address);
  } else {
    std::fprintf(stderr, "new window refused: %s\n", address.c_str());
  }
  // Returning no view tells WebKit that nothing was created.
  return nullptr;
}

void GtkShell::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  const char* cause = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it ran out of memory" : "it ended";
  std::fprintf(stderr, "the page's process stopped (%s); reloading the page\n", cause);
  // The start page is loaded again in a new process, whatever the cause of the stop.
  static_cast<GtkShell*>(self)->load_start_page();
}

gboolean GtkShell::on_key_press(GtkWidget* window, GdkEventKey* event, gpointer) {
  // The page sees every key first (the designer's undo, delete and arrow keys,
  // a text field's own editing); only keys it leaves alone reach the menu
  // accelerators. The web view hands such keys back to the window once more.
  // Always settled here: the window's default handling would hand the key to
  // the web view a second time.
  if (!gtk_window_propagate_key_event(GTK_WINDOW(window), event)) gtk_window_activate_key(GTK_WINDOW(window), event);
  return TRUE;
}

void GtkShell::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  Owned<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), shell->context_.identity.product_name.c_str());
  const SemanticVersion& version = shell->context_.package.version;
  // The package version's major, minor and patch numbers are reported to the automation client.
  webkit_application_info_set_version(info.get(), static_cast<guint64>(version.major),
                                      static_cast<guint64>(version.minor), static_cast<guint64>(version.patch));
  webkit_automation_session_set_application_info(session, info.get());
  // The automation session gets the existing view instead of a new one, so the driver works in the
  // one window.
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), self);
}

WebKitWebView* GtkShell::on_automation_create_web_view(WebKitAutomationSession*, gpointer self) {
  return static_cast<GtkShell*>(self)->view_.get();
}

}  // namespace zumeli::shell
