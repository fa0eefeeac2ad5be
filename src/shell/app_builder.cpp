#include "shell/gtk_shell.h"
#include "shell/invoke_key.h"
#include "shell/page_scripts.h"

namespace zumeli::shell {

Result<AppBuilder> AppBuilder::create() {
  auto key = draw_invoke_key();
  if (!key) return std::move(key).take_error();
  AppBuilder builder;
  builder.invoke_key_ = std::move(key).value();
  builder.bridge_script_ = shell::bridge_script("linux", builder.invoke_key_);
  return builder;
}

Status AppBuilder::register_plugin(std::unique_ptr<Plugin> plugin) {
  const std::string_view name = plugin->name();
  if (name == "core" || name == kShellName) {
    return make_error("plug-in name " + std::string(name) + " is reserved for the shell");
  }
  std::erase_if(plugins_, [&](const std::unique_ptr<Plugin>& registered) { return registered->name() == name; });
  plugins_.push_back(std::move(plugin));
  return {};
}

void AppBuilder::set_command_handler(CommandHandler handler) { command_handler_ = std::move(handler); }

Result<std::unique_ptr<Application>> AppBuilder::build(Context context, LaunchOptions options) && {
  if (context.windows.empty()) return make_error("the configuration declares no window");
  // The window's Wayland app id and X11 class are the program's name: the identifier, which also names
  // the desktop entry, so a desktop finds the entry's name and icon for the window.
  g_set_prgname(context.identity.identifier.c_str());
  if (!gtk_init_check(nullptr, nullptr)) return make_error("cannot open the display");
  // Set after GTK starts, which derives a capitalised class from the program's name.
  gdk_set_program_class(context.identity.identifier.c_str());
  auto shell = std::make_unique<GtkShell>(std::move(context), std::move(invoke_key_), std::move(bridge_script_),
                                          std::move(plugins_), std::move(command_handler_), options);
  if (Status opened = shell->open(); !opened) return std::move(opened).take_error();
  return std::unique_ptr<Application>(std::move(shell));
}

}  // namespace zumeli::shell
