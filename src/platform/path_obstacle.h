#pragma once

// What on the way to a folder keeps it from being made or used: a symbolic
// link that leads nowhere, a loop of links, or something that is no folder.
// Making a folder there would only say "File exists" or "Not a directory",
// which names neither the place nor what is wrong with it.

#include <filesystem>
#include <optional>

namespace zumeli::platform {

struct PathObstacle {
  enum class Kind {
    broken_link,  // `place` is a link whose links end at `missing`, which does not exist
    link_loop,    // `place` is a link whose links lead back into themselves
    not_a_folder  // `place` is a file (or another thing that is no folder)
  };
  Kind kind;
  std::filesystem::path place;
  std::filesystem::path target;   // broken_link: where `place` itself points, made absolute
  std::filesystem::path missing;  // broken_link: the place at the end of its links that does not exist
};

// The first obstacle among `path` and its parents (from the root down), or
// nothing when every part on the way is a folder, or a link to one, or is not
// there yet (a folder can be made there).
std::optional<PathObstacle> find_path_obstacle(const std::filesystem::path& path);

}  // namespace zumeli::platform
