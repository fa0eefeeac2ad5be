#pragma once

// Symbolic links that point to nothing, on the way to a path.

#include <filesystem>
#include <optional>

namespace zumeli::platform {

struct BrokenLink {
  std::filesystem::path link;
  std::filesystem::path target;  // where it points, made absolute
};

// The first symbolic link among `path` and its parents (from the root down)
// whose target does not exist, or nothing when every link on the way leads
// somewhere. A folder made under such a link fails with "File exists", which
// names neither the link nor its target.
std::optional<BrokenLink> find_broken_link(const std::filesystem::path& path);

}  // namespace zumeli::platform
