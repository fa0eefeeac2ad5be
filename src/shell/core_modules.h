#pragma once

// The shell's built-in command groups that need no window: application facts,
// paths and events. They answer under "plugin:app|…", "plugin:path|…" and
// "plugin:event|…", and only what the window's grants allow reaches them.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "shell/shell.h"

namespace zumeli::shell {

// The version of this shell layer, answered by "plugin:app|shell_version".
inline constexpr std::string_view kShellVersion = "1.0.0";

using ScriptRunner = std::function<void(std::string script)>;

std::unique_ptr<Plugin> make_app_module();
// `resource_directory` answers the directory named "resource".
std::unique_ptr<Plugin> make_path_module(std::function<Result<std::filesystem::path>()> resource_directory);
// Emitted events reach the page's listeners through `run_script`.
std::unique_ptr<Plugin> make_event_module(ScriptRunner run_script, std::string window_label);

// Plug-ins the application registers by name.
std::unique_ptr<Plugin> make_opener_plugin();
std::unique_ptr<Plugin> make_store_plugin();

// Whether `text` matches `pattern`, in which "*" stands for any run of characters.
bool matches_scope_pattern(std::string_view pattern, std::string_view text);

}  // namespace zumeli::shell
