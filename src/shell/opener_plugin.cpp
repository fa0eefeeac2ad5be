/*
 * The "opener" plug-in hands URLs and file locations to the desktop's opener. It collects its
 * scope patterns when attached, and open_url accepts only a URL that matches one of them.
 * reveal_item opens the folder of each named file or folder, stopping at the first failure.
 * matches_scope_pattern is the glob test used for the URL scope.
 */
#include <filesystem>
#include <vector>

#include "platform/opener.h"
#include "shell/core_modules.h"
#include "shell/page_scripts.h"
#include "shell/plugin_arguments.h"

namespace zumeli::shell {

// Example: pattern "a*c" against "abbc". The star first matches nothing, then the two mismatches
// at 'b' each move `resume` on by one, and 'c' matches last, so the result is true. Against "abbd"
// the text runs out with p still before 'c', so the result is false.
bool matches_scope_pattern(std::string_view pattern, std::string_view text) {
  // Greedy glob with one back-track point: enough for "*" wild cards.
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      // On a mismatch, the star absorbs one more character of text and matching restarts just
      // after the star.
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

namespace {

// Hands addresses and folders to the desktop's default handler (xdg-open).
class OpenerPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "opener"; }
  std::string page_script() const override { return std::string(opener_click_hook_script()); }

  // Only scopes naming this plug-in are kept. With none, every URL is refused.
  void attach(const Context& context) override {
    for (const UrlScope& scope : context.url_scopes) {
      if (scope.plugin == name()) url_patterns_.emplace_back(scope.pattern);
    }
  }

  void handle(std::string_view command, Request request) override {
    if (command == "open_url") return request.respond(open_url(request));
    if (command == "reveal_item_in_dir") return request.respond(reveal_item(request));
    request.respond(Answer::failure("Command " + request.command + " is not available on this platform"));
  }

 private:
  Answer open_url(const Request& request) const {
    auto url = text_argument(request, "url");
    if (!url) return Answer::failure(url.error());
    auto with = optional_argument(request, "with");
    if (!with) return Answer::failure(with.error());
    if (*with != nullptr) return Answer::failure("opening with a chosen program is not supported on this platform");
    bool allowed = false;
    // Patterns are compared character for character, so case matters.
    for (const std::string& pattern : url_patterns_) allowed = allowed || matches_scope_pattern(pattern, *url);
    if (!allowed) return Answer::failure("Not allowed to open url " + *url + ": outside the opener's scope");
    auto started = platform::open_with_system_opener(*url);
    if (!started) return Answer::failure("Failed to open " + *url + ": " + started.error());
    return json_answer(nullptr);
  }

  // The desktop has no common "select this file" request, so the item's folder is opened.
  Answer reveal_item(const Request& request) const {
    auto paths = optional_argument(request, "paths");
    if (!paths) return Answer::failure(paths.error());
    std::vector<std::string> items;
    // A "paths" array takes precedence, and its non-string entries are dropped. If none are left,
    // the request fails as having no item.
    if (*paths != nullptr && (*paths)->is_array()) {
      for (const auto& item : **paths) {
        if (item.is_string()) items.push_back(item.get<std::string>());
      }
    } else {
      auto path = text_argument(request, "path");
      if (!path) return Answer::failure(path.error());
      items.push_back(*path);
    }
    if (items.empty()) return Answer::failure("no item to reveal");
    for (const std::string& item : items) {
      std::error_code error;
      // Relative paths resolve against the process's current directory.
      const std::filesystem::path path = std::filesystem::absolute(item, error);
      if (error || !std::filesystem::exists(path, error))
        return Answer::failure("Failed to reveal " + item + ": no such file or folder");
      // If the directory test errors, it answers false, and the parent folder is opened.
      const std::filesystem::path folder = std::filesystem::is_directory(path, error) ? path : path.parent_path();
      auto started = platform::open_with_system_opener(folder.string());
      // Folders opened for earlier items stay open when a later item fails.
      if (!started) return Answer::failure("Failed to reveal " + item + ": " + started.error());
    }
    return json_answer(nullptr);
  }

  std::vector<std::string> url_patterns_;
};

}  // namespace

std::unique_ptr<Plugin> make_opener_plugin() { return std::make_unique<OpenerPlugin>(); }

}  // namespace zumeli::shell
