/*
 * Drives the core plugin modules through `Plugin::handle` and checks the JSON text each command
 * answers with. `call` builds a request named in the "plugin:<name>|<command>" form that error
 * messages quote back. It reads the answer right after `handle` returns, so these commands must
 * respond synchronously. The event module gets a sink for page scripts and the window label
 * "main". The path module gets a function that gives the resource directory.
 */
#include <gtest/gtest.h>

#include "shell/core_modules.h"

namespace zumeli {
namespace {

Answer call(shell::Plugin& plugin, std::string_view command, nlohmann::json arguments) {
  // Stays default-built if `handle` returns without responding, so a missing answer shows up as a
  // failed check rather than a crash.
  Answer answer;
  plugin.handle(command, Request{"plugin:" + std::string(plugin.name()) + "|" + std::string(command),
                                 std::move(arguments), [&](Answer given) { answer = std::move(given); }});
  return answer;
}

TEST(EventModule, DeliversEmittedEventsToTheListenersOfThatEvent) {
  std::vector<std::string> scripts;
  auto events = shell::make_event_module([&](std::string script) { scripts.push_back(std::move(script)); }, "main");
  // Each `listen` answers with a new id, counting up from 1, as a JSON number in the body.
  EXPECT_EQ(call(*events, "listen", {{"event", "ping"}, {"handler", 77}}).body, "1");
  EXPECT_EQ(call(*events, "listen", {{"event", "other"}, {"handler", 78}}).body, "2");
  EXPECT_TRUE(call(*events, "emit", {{"event", "ping"}, {"payload", {{"n", 1}}}}).ok);
  // The target differs from the "main" label the module was made with, so nothing is sent, yet the
  // call still succeeds.
  EXPECT_TRUE(call(*events, "emit_to", {{"target", "second"}, {"event", "ping"}}).ok);
  ASSERT_EQ(scripts.size(), 1u);
  // The listener's handler number 77 and its id 1 appear in the script; the event name, id and
  // payload make up the object passed to `settle`.
  EXPECT_EQ(scripts[0],
            R"(window.__ZUMELI__ && window.__ZUMELI__.settle(77, {"event":"ping","id":1,"payload":{"n":1}});)");

  // Once id 1 is removed, even an emit aimed at "main" produces no script.
  EXPECT_TRUE(call(*events, "unlisten", {{"event", "ping"}, {"eventId", 1}}).ok);
  EXPECT_TRUE(call(*events, "emit_to", {{"target", "main"}, {"event", "ping"}}).ok);
  EXPECT_EQ(scripts.size(), 1u);

  // An event name with a space is refused.
  const Answer bad = call(*events, "emit", {{"event", "no spaces"}});
  EXPECT_FALSE(bad.ok);
  // A missing required key names both the key and the full command.
  EXPECT_EQ(
      call(*events, "emit", nlohmann::json::object()).body,
      "invalid args `event` for command `plugin:event|emit`: command plugin:event|emit missing required key event");
}

TEST(PathModule, WorksOnPathTexts) {
  // `resolve_directory` with "resource" resolves against the path this function returns.
  auto paths = shell::make_path_module(
      []() -> Result<std::filesystem::path> { return std::filesystem::path("/opt/r"); });
  struct Case {
    std::string command;
    nlohmann::json arguments;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {"join", {{"paths", {"/a", "b/../c", "d.txt"}}}, R"("/a/c/d.txt")"},
      {"normalize", {{"path", "/a/./b/../c"}}, R"("/a/c")"},
      {"dirname", {{"path", "/a/b.txt"}}, R"("/a")"},
      {"extname", {{"path", "/a/b.tar.gz"}}, R"("gz")"},
      {"basename", {{"path", "/a/b.txt"}, {"ext", ".txt"}}, R"("b")"},
      {"is_absolute", {{"path", "a/b"}}, "false"},
      {"resolve_directory", {{"directory", "resource"}, {"path", "x.dmg"}}, R"("/opt/r/x.dmg")"},
  };
  for (const Case& c : cases) {
    const Answer answer = call(*paths, c.command, c.arguments);
    EXPECT_TRUE(answer.ok) << c.command << ": " << answer.body;
    EXPECT_EQ(answer.body, c.answer) << c.command;
  }
  // A name with no extension is an error, not an empty string.
  EXPECT_FALSE(call(*paths, "extname", {{"path", "/a/b"}}).ok);
  // A directory name the module does not know is refused.
  EXPECT_FALSE(call(*paths, "resolve_directory", {{"directory", "nowhere"}}).ok);
}

}  // namespace
}  // namespace zumeli
