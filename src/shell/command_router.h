#pragma once

// Sends each bridge request to its plug-in, held against the window's grants,
// or to the application's command handler.

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace zumeli::shell {

// "plugin:{name}|{command}" split into its two names; nothing for other names.
struct PluginCommandName {
  std::string plugin;
  std::string command;
};
std::optional<PluginCommandName> parse_plugin_command(std::string_view full_name);

bool is_granted(std::span<const Grant> grants, std::string_view window, std::string_view full_command);

class CommandRouter {
 public:
  CommandRouter(std::span<const Grant> grants, CommandHandler handler)
      : grants_(grants), handler_(std::move(handler)) {}

  // `plugin` stays owned by the caller and must outlive the router.
  void add_plugin(Plugin& plugin) { plugins_[std::string(plugin.name())] = &plugin; }

  // Answers `request` exactly once, also when nothing can take it.
  void route(std::string_view window, Request request) const;

 private:
  std::span<const Grant> grants_;
  CommandHandler handler_;
  std::map<std::string, Plugin*, std::less<>> plugins_;
};

}  // namespace zumeli::shell
