/*
 * Routes each bridge request by its name: a name starting "plugin:" is checked against the
 * window's grants and handed to the plug-in registered under the name before the bar, and any
 * other name goes to the application's handler. Whatever neither takes is answered with a failure,
 * so every path through route either answers the request or hands it on.
 */
#include "shell/command_router.h"

namespace zumeli::shell {

std::string acl_refusal(std::string_view full_command) {
  return "Command " + std::string(full_command) + " not allowed by ACL";
}

std::string not_found_refusal(std::string_view name) { return "Command " + std::string(name) + " not found"; }

// The split is at the first bar: "plugin:a|b|c" gives plugin "a" and command "b|c", and "plugin:a"
// with no bar gives an empty command.
std::optional<PluginCommandName> parse_plugin_command(std::string_view full_name) {
  constexpr std::string_view kPrefix = "plugin:";
  if (!full_name.starts_with(kPrefix)) return std::nullopt;
  std::string_view rest = full_name.substr(kPrefix.size());
  const auto bar = rest.find('|');
  if (bar == std::string_view::npos) return PluginCommandName{std::string(rest), ""};
  return PluginCommandName{std::string(rest.substr(0, bar)), std::string(rest.substr(bar + 1))};
}

// A linear scan that needs the window and the whole command name to match exactly; there are no
// patterns.
bool is_granted(std::span<const Grant> grants, std::string_view window, std::string_view full_command) {
  for (const Grant& grant : grants) {
    if (grant.window == window && grant.command == full_command) return true;
  }
  return false;
}

void CommandRouter::route(std::string_view window, Request request) const {
  if (auto name = parse_plugin_command(request.command)) {
    // The grant check comes before the plug-in lookup, so an ungranted name is refused by the ACL
    // even when no plug-in of that name is registered.
    if (!is_granted(grants_, window, request.command)) {
      request.respond(Answer::failure(acl_refusal(request.command)));
      return;
    }
    const auto plugin = plugins_.find(name->plugin);
    if (plugin == plugins_.end()) {
      request.respond(Answer::failure("Command " + request.command + " is not available on this platform"));
      return;
    }
    plugin->second->handle(name->command, std::move(request));
    return;
  }
  // The handler drops its copy of the responder when it does not know the name.
  const Responder respond = request.respond;
  const std::string name = request.command;
  if (handler_ && handler_(std::move(request))) return;
  respond(Answer::failure(not_found_refusal(name)));
}

}  // namespace zumeli::shell
