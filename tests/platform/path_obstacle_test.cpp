#include "platform/broken_link.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_directory.h"

namespace zumeli::platform {
namespace {

namespace fs = std::filesystem;

TEST(BrokenLink, NamesTheFirstLinkOnTheWayThatLeadsNowhere) {
  const test::TempDirectory temp;
  const fs::path& root = temp.path();
  fs::create_directory(root / "real");
  fs::create_symlink(root / "real", root / "to-real");
  fs::create_symlink("gone", root / "to-gone");
  fs::create_symlink(root / "elsewhere" / "data", root / "to-elsewhere");
  fs::create_symlink("loop", root / "loop");
  struct Case {
    fs::path path;
    std::optional<std::pair<fs::path, fs::path>> found;
  };
  const std::vector<Case> cases = {
      {root / "to-gone", std::pair{root / "to-gone", root / "gone"}},
      {root / "to-gone" / "share" / "app", std::pair{root / "to-gone", root / "gone"}},
      {root / "to-elsewhere", std::pair{root / "to-elsewhere", root / "elsewhere" / "data"}},
      {root / "to-real" / "missing" / "app", std::nullopt},
      {root / "to-real", std::nullopt},
      {root / "missing" / "to-gone", std::nullopt},
      {root / "loop" / "app", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<BrokenLink> found = find_broken_link(c.path);
    ASSERT_EQ(found.has_value(), c.found.has_value()) << c.path;
    if (found) {
      EXPECT_EQ(std::pair(found->link, found->target), *c.found) << c.path;
    }
  }
}

}  // namespace
}  // namespace zumeli::platform
