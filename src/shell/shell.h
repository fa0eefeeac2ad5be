#pragma once

// The web-view application shell: one window showing the embedded front end,
// a script bridge from the page to the application's commands and to plug-ins,
// held against a fixed table of permission grants.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/request.h"
#include "base/result.h"
#include "shell/asset_table.h"

namespace zumeli::shell {

struct SemanticVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t patch = 0;
};

struct Identity {
  std::string product_name;
  std::string version;
  std::string identifier;  // reverse-domain; names the user's data folder
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string package_name;
};

// Every window setting this shell honours, at its default unless a configuration says otherwise.
struct WindowConfig {
  std::string label;
  std::string url = "index.html";
  std::string title;
  int width = 800;
  int height = 600;
  int min_width = 0;
  int min_height = 0;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool focus = true;
  bool visible = true;
  bool decorations = true;
  bool fullscreen = false;
  bool maximized = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool zoom_hotkeys_enabled = false;
};

// One plug-in command allowed to one window, e.g. {"main", "plugin:window|title"}.
struct Grant {
  std::string_view window;
  std::string_view command;
};

// Addresses a plug-in may act on; "*" matches any run of characters.
struct UrlScope {
  std::string_view plugin;
  std::string_view pattern;
};

struct WindowIcon {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgba;  // rows from the top, four bytes a pixel
};

struct Context {
  Identity identity;
  PackageInfo package;
  std::vector<WindowConfig> windows;
  std::span<const Grant> grants;
  std::span<const UrlScope> url_scopes;
  WindowIcon icon;
  AssetTable assets;
  std::string help_url;  // what the Help menu opens
};

// "Command {name} not allowed by ACL", the refusal of an ungranted plug-in command.
std::string acl_refusal(std::string_view full_command);
// "Command {name} not found", the answer to a name that nothing handles.
std::string not_found_refusal(std::string_view name);

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string_view name() const = 0;
  // Script added to every page of the main window after the bridge, or empty.
  virtual std::string page_script() const { return {}; }
  // Called once the context is known, before the window opens.
  virtual void attach(const Context&) {}
  // Answers one granted command; `request.command` holds the full name.
  virtual void handle(std::string_view command, Request request) = 0;
};

using CommandHandler = std::function<bool(Request)>;

struct LaunchOptions {
  bool automation = false;       // allow a WebDriver to control the window
  bool developer_tools = false;  // the Web Inspector toggle; test builds only
  std::string activation_token;  // the desktop's token for this launch, empty when it gave none
};

class Application;

class AppBuilder {
 public:
  // Draws the invoke key and fills the bridge script; fails only without random bytes.
  static Result<AppBuilder> create();

  // Refuses the reserved names; a name already registered is replaced at the end.
  Status register_plugin(std::unique_ptr<Plugin> plugin);
  void set_command_handler(CommandHandler handler);

  // Opens the main window of `context` with the bridge, the asset scheme and the menu bar.
  Result<std::unique_ptr<Application>> build(Context context, LaunchOptions options) &&;

  const std::string& bridge_script() const { return bridge_script_; }

 private:
  AppBuilder() = default;
  std::string invoke_key_;
  std::string bridge_script_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  CommandHandler command_handler_;
  friend class Application;
};

class Application {
 public:
  virtual ~Application() = default;
  // Runs the event loop until the window closes; gives the loop's exit code.
  virtual int run() = 0;
};

// Tells the user in a window of its own why the application cannot start, and
// returns once it is closed; without a display it shows nothing.
void show_start_up_failure(std::string_view product_name, std::string_view message);

// The shell's own name, which no plug-in may take.
inline constexpr std::string_view kShellName = "zumeli-shell";

}  // namespace zumeli::shell
