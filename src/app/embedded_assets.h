#pragma once

// The front-end build and the window icon, compiled in by the asset build step.

#include <span>
#include <string_view>

#include "shell/asset_table.h"
#include "shell/shell.h"

namespace zumeli {

std::span<const shell::EmbeddedAsset> embedded_assets();
// "'sha256-…'" of each script module, in table order.
std::span<const std::string_view> embedded_script_hashes();
shell::WindowIcon embedded_window_icon();

}  // namespace zumeli
