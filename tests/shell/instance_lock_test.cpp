#include "shell/instance_lock.h"

#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_directory.h"

namespace zumeli {
namespace {

namespace fs = std::filesystem;

std::string refusal_of(const fs::path& folder, const std::string& what) {
  return "the data folder " + folder.string() + " cannot be " + what +
         ". Labels, settings and print history are kept there: free some space on its disk, or make the folder "
         "writable, then start again";
}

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

  // A data folder that cannot be made is an error, not a second instance,
  // told so that the user knows what to do.
  const fs::path below_a_file = folder / "instance.lock" / "below-a-file";
  auto blocked = shell::lock_data_folder(below_a_file);
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.error(), refusal_of(below_a_file, "made: Not a directory (os error 20)"));
}

// A data folder that exists, with its lock file, on a disk that has filled
// since: the lock is taken, but nothing else the user keeps would be.
TEST(InstanceLock, AFullDiskIsToldBeforeAnythingIsKept) {
  const test::TempDirectory mount_point;
  if (::mount("tmpfs", mount_point.path().c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "no tmpfs could be mounted (root is needed)";
  }
  const fs::path folder = mount_point.path() / "com.zumeli.print.desktop";
  {
    auto with_room = shell::lock_data_folder(folder);
    ASSERT_TRUE(with_room.ok()) << with_room.error();
    EXPECT_TRUE(with_room->has_value());
  }
  {
    std::ofstream filler(mount_point.path() / "filler", std::ios::binary);
    const std::string block(64 * 1024, 'x');
    for (int i = 0; i < 8 && filler; ++i) filler << block << std::flush;
  }
  auto full = shell::lock_data_folder(folder);
  ::umount2(mount_point.path().c_str(), MNT_DETACH);
  ASSERT_FALSE(full.ok());
  EXPECT_EQ(full.error(), refusal_of(folder, "written: No space left on device (os error 28)"));
}

}  // namespace
}  // namespace zumeli
