/*
 * Tests the main window's command grants and how CommandRouter applies them. Grants are compared
 * as an exact set of plugin:group|command names and counted per group. The opener's URL scopes and
 * its wildcard matcher are checked on their own. Routing tests register RecordingPlugin instances
 * and send requests through route, which shows three rules: grants are checked before the plugin
 * lookup, and names without the plugin: prefix go to command_handler. The builder test shows which
 * plugin names registration refuses.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "app/acl_grants.h"
#include "commands/command_handler.h"
#include "shell/command_router.h"
#include "shell/core_modules.h"

namespace zumeli {
namespace {

using shell::CommandRouter;

// Every grant belongs to the window main, and no command appears twice, since the set still holds
// 94. per_group counts the grants by plugin, so a grant added to or dropped from any group changes
// the map.
TEST(Grants, AreExactlyTheNinetyFourCommandsOfTheWindowMain) {
  const auto grants = main_window_grants();
  EXPECT_EQ(grants.size(), 94u);
  std::set<std::string_view> names;
  std::map<std::string, int> per_group;
  for (const shell::Grant& grant : grants) {
    EXPECT_EQ(grant.window, "main");
    names.insert(grant.command);
    // A name that does not parse as plugin:group|command cannot be counted, so the ASSERT ends the
    // test here instead of indexing an empty optional.
    auto name = shell::parse_plugin_command(grant.command);
    ASSERT_TRUE(name.has_value()) << grant.command;
    ++per_group[name->plugin];
  }
  EXPECT_EQ(names.size(), 94u);
  const std::map<std::string, int> expected = {{"app", 8},     {"event", 4},     {"image", 5}, {"menu", 22},
                                               {"path", 8},    {"resources", 1}, {"tray", 12}, {"webview", 4},
                                               {"window", 28}, {"opener", 2}};
  EXPECT_EQ(per_group, expected);
}

// Rebuilds the expected names from space-separated word lists so that the exact set is compared,
// not just the counts. For example, group app and word version give plugin:app|version.
TEST(Grants, NameEveryCommandOfTheDefaultSets) {
  const std::map<std::string, std::string> sets = {
      {"app",
       "version name shell_version identifier bundle_type register_listener remove_listener "
       "supports_multiple_windows"},
      {"event", "listen unlisten emit emit_to"},
      {"image", "new from_bytes from_path rgba size"},
      {"menu",
       "new append prepend insert remove remove_at items get popup create_default set_as_app_menu "
       "set_as_window_menu text set_text is_enabled set_enabled set_accelerator "
       "set_as_windows_menu_for_nsapp set_as_help_menu_for_nsapp is_checked set_checked set_icon"},
      {"path", "resolve_directory resolve normalize join dirname extname basename is_absolute"},
      {"resources", "close"},
      {"tray",
       "new get_by_id remove_by_id set_icon set_menu set_tooltip set_title set_visible set_temp_dir_path "
       "set_icon_as_template set_icon_with_as_template set_show_menu_on_left_click"},
      {"webview", "get_all_webviews webview_position webview_size internal_toggle_devtools"},
      {"window",
       "get_all_windows scale_factor inner_position outer_position inner_size outer_size is_fullscreen "
       "is_minimized is_maximized is_focused is_decorated is_resizable is_maximizable is_minimizable "
       "is_closable is_visible is_enabled title current_monitor primary_monitor monitor_from_point "
       "available_monitors cursor_position theme is_always_on_top activity_name scene_identifier "
       "internal_toggle_maximize"},
      {"opener", "open_url reveal_item_in_dir"},
  };
  std::set<std::string> expected;
  for (const auto& [group, commands] : sets) {
    std::istringstream names(commands);
    // Adjacent string literals are joined before the split. That is why each piece above ends in a
    // space: otherwise its last word would merge with the next piece's first word.
    for (std::string command; names >> command;) expected.insert("plugin:" + group + "|" + command);
  }
  std::set<std::string> granted;
  for (const shell::Grant& grant : main_window_grants()) granted.insert(std::string(grant.command));
  EXPECT_EQ(granted, expected);
}

// The vector comparison also fixes the order in which opener_url_scopes returns the four patterns.
// The loop checks that each scope belongs to the opener plugin.
TEST(Grants, OpenerScopeIsTheFourAddressKinds) {
  std::vector<std::string_view> patterns;
  for (const shell::UrlScope& scope : opener_url_scopes()) {
    EXPECT_EQ(scope.plugin, "opener");
    patterns.push_back(scope.pattern);
  }
  EXPECT_EQ(patterns, (std::vector<std::string_view>{"mailto:*", "tel:*", "http://*", "https://*"}));
}

// Records what reached it and answers with its own name.
class RecordingPlugin final : public shell::Plugin {
 public:
  explicit RecordingPlugin(std::string name) : name_(std::move(name)) {}
  std::string_view name() const override { return name_; }
  // Answers with a JSON string of name:command. For example, the plugin window given command title
  // answers "window:title", so a test can see which plugin received which command.
  void handle(std::string_view command, Request request) override {
    request.respond(Answer::success("\"" + name_ + ":" + std::string(command) + "\""));
  }

 private:
  std::string name_;
};

// The callback stores the answer and counts the calls, and the EXPECT requires exactly one.
// Because answer and answers are locals captured by reference, the answer must arrive before route
// returns.
Answer route(const CommandRouter& router, std::string_view window, std::string command,
             nlohmann::json arguments = nlohmann::json::object()) {
  Answer answer;
  int answers = 0;
  router.route(window, Request{std::move(command), std::move(arguments), [&](Answer given) {
                                 answer = std::move(given);
                                 ++answers;
                               }});
  EXPECT_EQ(answers, 1);
  return answer;
}

TEST(CommandRouter, HoldsPluginCommandsAgainstTheWindowsGrants) {
  RecordingPlugin window("window");
  RecordingPlugin store("store");
  // Only window and store are added. Any other granted plugin command therefore passes the grant
  // check and then finds no plugin.
  CommandRouter router(main_window_grants(), command_handler);
  router.add_plugin(window);
  router.add_plugin(store);

  const Answer granted = route(router, "main", "plugin:window|title");
  EXPECT_TRUE(granted.ok);
  EXPECT_EQ(granted.body, "\"window:title\"");

  struct Refusal {
    std::string window;
    std::string command;
  };
  // Each refusal comes from the grants, not from a missing plugin. set_title is not granted
  // although window is registered. store is registered, but none of its commands is granted.
  // open_path is refused with "not allowed" even though no opener plugin exists, which shows the
  // grant check comes first. A name without a |command part matches no grant, and window second
  // has no grants at all.
  for (const Refusal& refusal : std::vector<Refusal>{{"main", "plugin:window|set_title"},
                                                     {"main", "plugin:store|get"},
                                                     {"main", "plugin:store|set"},
                                                     {"main", "plugin:opener|open_path"},
                                                     {"main", "plugin:window"},
                                                     {"second", "plugin:window|title"}}) {
    const Answer refused = route(router, refusal.window, refusal.command);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.body, "Command " + refusal.command + " not allowed by ACL");
  }
}

// tray|new passes the grant check, but no tray plugin was added, so the answer reports the command
// as unavailable instead of refusing it.
TEST(CommandRouter, GrantedCommandWithoutItsGroupSaysSo) {
  CommandRouter router(main_window_grants(), command_handler);
  const Answer answer = route(router, "main", "plugin:tray|new");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.body, "Command plugin:tray|new is not available on this platform");
}

// Names without the plugin: prefix skip the grants and go to command_handler. print_raw fails on
// its missing target argument, which proves it reached the handler. A name that differs only in
// case or by a space is answered as not found.
TEST(CommandRouter, ApplicationCommandsGoToTheHandlerAndUnknownOnesAreNotFound) {
  CommandRouter router(main_window_grants(), command_handler);
  const Answer missing = route(router, "main", "print_raw");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.body,
            "invalid args `target` for command `print_raw`: command print_raw missing required key target");
  for (const std::string name : {"nope", "Print_raw", " print_raw", "print_raw "}) {
    const Answer unknown = route(router, "main", name);
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.body, "Command " + name + " not found");
  }
}

// core and the shell's own name are refused. Ordinary plugins register, and adding the store
// plugin a second time also succeeds, so a repeated name is not refused.
TEST(AppBuilder, RefusesTheShellsReservedPluginNames) {
  auto builder = shell::AppBuilder::create();
  ASSERT_TRUE(builder.ok());
  EXPECT_FALSE(builder->register_plugin(std::make_unique<RecordingPlugin>("core")).ok());
  EXPECT_FALSE(builder->register_plugin(std::make_unique<RecordingPlugin>(std::string(shell::kShellName))).ok());
  EXPECT_TRUE(builder->register_plugin(shell::make_store_plugin()).ok());
  EXPECT_TRUE(builder->register_plugin(shell::make_opener_plugin()).ok());
  EXPECT_TRUE(builder->register_plugin(shell::make_store_plugin()).ok());
}

TEST(OpenerScope, MatchesWildCardPatterns) {
  struct Case {
    std::string_view pattern;
    std::string_view url;
    bool matches;
  };
  for (const Case& c : std::vector<Case>{{"https://*", "https://www.zumeli.com/a?b", true},
                                         {"https://*", "http://www.zumeli.com", false},
                                         {"http://*", "https://x", false},
                                         {"mailto:*", "mailto:support@zumeli.com", true},
                                         {"tel:*", "tel:+49123", true},
                                         {"https://*", "file:///etc/passwd", false},
                                         {"a*b*c", "aXbYbZc", true},
                                         {"a*b*c", "aXbYbZ", false}}) {
    EXPECT_EQ(shell::matches_scope_pattern(c.pattern, c.url), c.matches) << c.pattern << " " << c.url;
  }
}

}  // namespace
}  // namespace zumeli
