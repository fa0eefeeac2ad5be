#include <gtest/gtest.h>

#include <filesystem>

#include "shell/instance_lock.h"
#include "support/temp_directory.h"

namespace zumeli {
namespace {

namespace fs = std::filesystem;

TEST(InstanceLock, OneHolderPerDataFolderUntilItLetsGo) {
  const test::TempDirectory temp;
  const fs::path& root = temp.path();
  const fs::path folder = root / "com.zumeli.print.desktop";  // made by the lock
  {
    auto first = shell::lock_data_folder(folder);
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(first->has_value());
    EXPECT_TRUE(fs::exists(folder / "instance.lock"));

    auto second = shell::lock_data_folder(folder);
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_FALSE(second->has_value());

    auto elsewhere = shell::lock_data_folder(root / "other");
    ASSERT_TRUE(elsewhere.ok());
    EXPECT_TRUE(elsewhere->has_value());
  }
  auto after_release = shell::lock_data_folder(folder);
  ASSERT_TRUE(after_release.ok());
  EXPECT_TRUE(after_release->has_value());

  // A data folder that cannot be made is an error, not a second instance.
  auto blocked = shell::lock_data_folder(folder / "instance.lock" / "below-a-file");
  EXPECT_FALSE(blocked.ok());
}

}  // namespace
}  // namespace zumeli
