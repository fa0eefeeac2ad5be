#include "platform/path_obstacle.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace zumeli::platform {
namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows on one path.
constexpr int kMostHops = 40;

bool stands(const fs::path& path) {
  struct stat itself {};
  return ::lstat(path.c_str(), &itself) == 0;
}

// Where `link` points, made absolute; empty when it cannot be read.
fs::path link_target(const fs::path& link) {
  std::error_code error;
  const fs::path target = fs::read_symlink(link, error);
  return error ? fs::path() : (link.parent_path() / target).lexically_normal();
}

// Where the last of `link`'s links points, which does not exist (the links
// followed include those on the way to each target); empty when it cannot be
// told.
fs::path missing_end(fs::path link) {
  for (int hop = 0; hop < kMostHops; ++hop) {
    const fs::path next = link_target(link);
    if (next.empty()) return {};
    fs::path on_the_way;
    bool onwards = false;
    for (const fs::path& part : next) {
      on_the_way /= part;
      if (!stands(on_the_way)) return next;
      struct stat followed {};
      if (::stat(on_the_way.c_str(), &followed) != 0) {
        link = on_the_way;
        onwards = true;
        break;
      }
    }
    if (!onwards) return {};
  }
  return {};
}

}  // namespace

std::optional<PathObstacle> find_path_obstacle(const fs::path& path) {
  std::error_code error;
  const fs::path whole = fs::absolute(path, error).lexically_normal();
  if (error) return std::nullopt;
  fs::path on_the_way;
  for (const fs::path& part : whole) {
    on_the_way /= part;
    // Nothing below a missing part can stand in the way: the folders are made there.
    if (!stands(on_the_way)) return std::nullopt;
    struct stat followed {};
    if (::stat(on_the_way.c_str(), &followed) == 0) {
      if (S_ISDIR(followed.st_mode)) continue;
      return PathObstacle{PathObstacle::Kind::not_a_folder, on_the_way, {}, {}};
    }
    if (errno == ELOOP) return PathObstacle{PathObstacle::Kind::link_loop, on_the_way, {}, {}};
    if (errno != ENOENT && errno != ENOTDIR) return std::nullopt;
    // It stands but cannot be followed to anything: a link that leads nowhere.
    const fs::path target = link_target(on_the_way);
    if (target.empty()) return std::nullopt;
    const fs::path missing = missing_end(on_the_way);
    return PathObstacle{PathObstacle::Kind::broken_link, on_the_way, target, missing.empty() ? target : missing};
  }
  return std::nullopt;
}

}  // namespace zumeli::platform
