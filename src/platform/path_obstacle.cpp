#include "platform/broken_link.h"

#include <system_error>

namespace zumeli::platform {

std::optional<BrokenLink> find_broken_link(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(path, error).lexically_normal();
  if (error) return std::nullopt;
  std::filesystem::path on_the_way;
  for (const std::filesystem::path& part : whole) {
    on_the_way /= part;
    const std::filesystem::file_status itself = std::filesystem::symlink_status(on_the_way, error);
    // Nothing below a missing part can be a link.
    if (error || !std::filesystem::exists(itself)) return std::nullopt;
    // A link that cannot be followed for another reason (a loop) is no missing place.
    const bool leads_somewhere = std::filesystem::exists(on_the_way, error);
    if (!std::filesystem::is_symlink(itself) || leads_somewhere || error) continue;
    const std::filesystem::path target = std::filesystem::read_symlink(on_the_way, error);
    if (error) return std::nullopt;
    return BrokenLink{on_the_way, (on_the_way.parent_path() / target).lexically_normal()};
  }
  return std::nullopt;
}

}  // namespace zumeli::platform
