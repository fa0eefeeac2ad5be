/*
 * Checks find_path_obstacle, which walks a path and reports the first place along it that cannot
 * serve as a folder. That place can be a broken link, a link loop or something that is not a
 * folder. For a broken link it also gives the link's target and the place where the chain finally
 * ended. The result is nullopt when every existing part is a folder and the rest is simply
 * missing.
 */
#include "platform/path_obstacle.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_directory.h"

namespace zumeli::platform {
namespace {

namespace fs = std::filesystem;
using Kind = PathObstacle::Kind;

TEST(PathObstacle, NamesTheFirstPlaceOnTheWayThatIsNoFolder) {
  const test::TempDirectory temp;
  const fs::path& root = temp.path();
  fs::create_directory(root / "real");
  fs::create_symlink(root / "real", root / "to-real");
  // A relative target is taken against the link's own folder, so "gone" is expected as root /
  // "gone".
  fs::create_symlink("gone", root / "to-gone");
  fs::create_symlink(root / "elsewhere" / "data", root / "to-elsewhere");
  fs::create_symlink("loop", root / "loop");
  fs::create_symlink("loop-b", root / "loop-a");
  fs::create_symlink("loop-a", root / "loop-b");
  // data -> hop2 -> hop3 -> missing: each hop exists but the last place does not.
  fs::create_symlink("hop2", root / "chained");
  fs::create_symlink(root / "hop3", root / "hop2");
  fs::create_symlink("missing", root / "hop3");
  // A link whose target runs through another link that leads nowhere.
  fs::create_symlink(root / "to-gone" / "app", root / "through-gone");
  std::ofstream(root / "plain") << "{}";
  fs::create_symlink("plain", root / "to-plain");
  struct Case {
    fs::path path;
    std::optional<std::tuple<Kind, fs::path, fs::path, fs::path>> found;  // kind, place, target, missing
  };
  // For a chain, the target is the first hop (root / "hop2") and the missing place is where the
  // chain ends (root / "missing"). A missing part after a real folder is no obstacle. So is any
  // name that comes after a part that is missing.
  const std::vector<Case> cases = {
      {root / "to-gone", std::tuple{Kind::broken_link, root / "to-gone", root / "gone", root / "gone"}},
      {root / "to-gone" / "share" / "app",
       std::tuple{Kind::broken_link, root / "to-gone", root / "gone", root / "gone"}},
      {root / "to-elsewhere",
       std::tuple{Kind::broken_link, root / "to-elsewhere", root / "elsewhere" / "data", root / "elsewhere" / "data"}},
      {root / "chained", std::tuple{Kind::broken_link, root / "chained", root / "hop2", root / "missing"}},
      {root / "through-gone",
       std::tuple{Kind::broken_link, root / "through-gone", root / "to-gone" / "app", root / "gone"}},
      {root / "loop" / "app", std::tuple{Kind::link_loop, root / "loop", fs::path(), fs::path()}},
      {root / "loop-a", std::tuple{Kind::link_loop, root / "loop-a", fs::path(), fs::path()}},
      {root / "plain", std::tuple{Kind::not_a_folder, root / "plain", fs::path(), fs::path()}},
      {root / "plain" / "app", std::tuple{Kind::not_a_folder, root / "plain", fs::path(), fs::path()}},
      {root / "to-plain" / "app", std::tuple{Kind::not_a_folder, root / "to-plain", fs::path(), fs::path()}},
      {root / "to-real" / "missing" / "app", std::nullopt},
      {root / "to-real", std::nullopt},
      {root / "missing" / "to-gone", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<PathObstacle> found = find_path_obstacle(c.path);
    ASSERT_EQ(found.has_value(), c.found.has_value()) << c.path;
    if (found) {
      // All four fields are compared as a single tuple. For loops and plain files, the target and
      // the missing place must both be empty paths.
      EXPECT_EQ(std::tuple(found->kind, found->place, found->target, found->missing), *c.found) << c.path;
    }
  }
}

}  // namespace
}  // namespace zumeli::platform
