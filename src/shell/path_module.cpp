/*
 * Answers the path plug-in's commands: joining, resolving and splitting paths given as text, and
 * naming the user's standard folders. handle passes each command through answer. answer sends
 * resolve_directory to directory_named and every other command except resolve and join through one
 * required "path" argument. Folder names map to GLib's user folders, with the identifier stored by
 * attach appended for the application's own. "resource" maps to the callback given at
 * construction, called at each request.
 */
#include <glib.h>

#include "shell/core_modules.h"
#include "shell/plugin_arguments.h"

namespace zumeli::shell {
namespace {

namespace fs = std::filesystem;

// GLib gives null when the user's folder of that kind is not set; that becomes nullopt, which
// directory_named reports as unknown or unset.
std::optional<fs::path> special_directory(GUserDirectory which) {
  const char* directory = g_get_user_special_dir(which);
  if (directory == nullptr) return std::nullopt;
  return fs::path(directory);
}

class PathModule final : public Plugin {
 public:
  explicit PathModule(std::function<Result<fs::path>()> resource_directory)
      : resource_directory_(std::move(resource_directory)) {}

  std::string_view name() const override { return "path"; }
  void attach(const Context& context) override { identifier_ = context.identity.identifier; }

  void handle(std::string_view command, Request request) override { request.respond(answer(command, request)); }

 private:
  Answer answer(std::string_view command, const Request& request) const {
    if (command == "resolve_directory") return resolve_directory(request);
    // Each part is appended with /=, where an absolute part replaces all before it: ["a", "/b",
    // "c"] joins to "/b/c". resolve then makes the result absolute against the current directory.
    // Both end with lexical normalization, so join of ["a", ".", "../b"] gives "b".
    if (command == "resolve" || command == "join") {
      auto parts = path_list(request);
      if (!parts) return Answer::failure(parts.error());
      fs::path joined;
      for (const std::string& part : *parts) joined /= part;
      if (command == "resolve") {
        std::error_code error;
        joined = fs::absolute(joined, error);
        if (error) return Answer::failure("cannot resolve the path: " + error.message());
      }
      return json_answer(joined.lexically_normal().string());
    }
    // Every remaining command, an unknown one included, needs a string "path" first, so an unknown
    // command without one fails on the argument rather than as unavailable.
    auto path_text = text_argument(request, "path");
    if (!path_text) return Answer::failure(path_text.error());
    const fs::path path(*path_text);
    if (command == "normalize") return json_answer(path.lexically_normal().string());
    if (command == "is_absolute") return json_answer(path.is_absolute());
    if (command == "dirname") {
      // A bare name such as "notes.txt" has no parent path and fails; "a/notes.txt" gives "a".
      if (!path.has_parent_path()) return Answer::failure("path " + *path_text + " has no parent folder");
      return json_answer(path.parent_path().string());
    }
    if (command == "extname") {
      // extension() includes the dot, which substr drops: "x.tar.gz" gives "gz". A name like
      // ".bashrc", whose only dot leads it, has no extension and fails.
      if (!path.has_extension()) return Answer::failure("path " + *path_text + " has no extension");
      return json_answer(path.extension().string().substr(1));
    }
    if (command == "basename") {
      std::string base = path.filename().string();
      auto suffix = optional_argument(request, "ext");
      if (!suffix) return Answer::failure(suffix.error());
      // A non-string ext is ignored. The ending is cut only when the name is strictly longer, so
      // "a.txt" with ".txt" gives "a" but ".txt" with ".txt" stays ".txt".
      if (*suffix != nullptr && (*suffix)->is_string()) {
        const std::string ending = (*suffix)->get<std::string>();
        if (base.size() > ending.size() && base.ends_with(ending)) base.resize(base.size() - ending.size());
      }
      return json_answer(base);
    }
    return Answer::failure("Command " + request.command + " is not available on this platform");
  }

  // Fails on a missing "paths", on a non-array, or at the first element that is not a string;
  // otherwise keeps the given order.
  Result<std::vector<std::string>> path_list(const Request& request) const {
    auto paths = member_argument(request, "paths");
    if (!paths) return std::move(paths).take_error();
    std::vector<std::string> parts;
    if (!(*paths)->is_array())
      return make_error("invalid args `paths` for command `" + request.command + "`: expected a sequence");
    for (const auto& part : **paths) {
      if (!part.is_string())
        return make_error("invalid args `paths` for command `" + request.command + "`: expected strings");
      parts.push_back(part.get<std::string>());
    }
    return parts;
  }

  // Folders are named by text: "home", "config", "data", "cache", "document",
  // "download", "desktop", "picture", "video", "audio", "temp", "resource",
  // and the application's own "appConfig", "appData", "appCache", "appLog".
  Answer resolve_directory(const Request& request) const {
    auto name = text_argument(request, "directory");
    if (!name) return Answer::failure(name.error());
    auto directory = directory_named(*name);
    if (!directory) return Answer::failure(directory.error());
    auto sub_path = optional_argument(request, "path");
    if (!sub_path) return Answer::failure(sub_path.error());
    fs::path resolved = *directory;
    // The sub path is appended only when it is a string, then the whole is normalized, so "cache"
    // with "a/../b" gives the cache folder with "b" appended.
    if (*sub_path != nullptr && (*sub_path)->is_string()) resolved /= (*sub_path)->get<std::string>();
    return json_answer(resolved.lexically_normal().string());
  }

  Result<fs::path> directory_named(const std::string& name) const {
    // Unknown names and unset special folders both come out as nullopt. "resource" is checked
    // outside the lambda because its callback returns its own Result, error included.
    const std::optional<fs::path> found = [&]() -> std::optional<fs::path> {
      if (name == "home") return fs::path(g_get_home_dir());
      if (name == "config") return fs::path(g_get_user_config_dir());
      if (name == "data") return fs::path(g_get_user_data_dir());
      if (name == "cache") return fs::path(g_get_user_cache_dir());
      if (name == "temp") return fs::path(g_get_tmp_dir());
      if (name == "appConfig") return fs::path(g_get_user_config_dir()) / identifier_;
      if (name == "appData") return fs::path(g_get_user_data_dir()) / identifier_;
      if (name == "appCache") return fs::path(g_get_user_cache_dir()) / identifier_;
      if (name == "appLog") return fs::path(g_get_user_state_dir()) / identifier_ / "logs";
      if (name == "document") return special_directory(G_USER_DIRECTORY_DOCUMENTS);
      if (name == "download") return special_directory(G_USER_DIRECTORY_DOWNLOAD);
      if (name == "desktop") return special_directory(G_USER_DIRECTORY_DESKTOP);
      if (name == "picture") return special_directory(G_USER_DIRECTORY_PICTURES);
      if (name == "video") return special_directory(G_USER_DIRECTORY_VIDEOS);
      if (name == "audio") return special_directory(G_USER_DIRECTORY_MUSIC);
      return std::nullopt;
    }();
    if (found) return *found;
    if (name == "resource") return resource_directory_();
    return make_error("unknown or unset directory: " + name);
  }

  std::function<Result<fs::path>()> resource_directory_;
  std::string identifier_;
};

}  // namespace

std::unique_ptr<Plugin> make_path_module(std::function<Result<fs::path>()> resource_directory) {
  return std::make_unique<PathModule>(std::move(resource_directory));
}

}  // namespace zumeli::shell
