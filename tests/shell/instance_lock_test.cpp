#include "shell/instance_lock.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/small_file_system.h"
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

// What stands in the way is named, with where a link points, rather than the
// "File exists" that making a folder under a broken link gives.
TEST(InstanceLock, NamesWhatStandsInTheWayOfTheDataFolder) {
  const test::TempDirectory temp;
  const fs::path& root = temp.path();
  const std::string links_advice =
      ", which does not exist. Labels, settings and print history are kept there: make the link point to a folder, "
      "or remove it, then start again";
  const std::string folder_advice =
      ". Labels, settings and print history are kept there: free some space on its disk, or make the folder "
      "writable, then start again";
  fs::create_symlink(root / "gone", root / "linked-data");
  fs::create_symlink("nowhere", root / "linked-share");
  fs::create_directories(root / "with-file" / "app");
  std::ofstream(root / "with-file" / "app" / "localstorage") << "{}";
  fs::create_directories(root / "with-link" / "app");
  fs::create_symlink("elsewhere", root / "with-link" / "app" / "localstorage");
  struct Case {
    fs::path folder;
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {root / "linked-data", "the data folder " + (root / "linked-data").string() + " is a link to " +
                                 (root / "gone").string() + links_advice},
      {root / "linked-share" / "app", "the data folder " + (root / "linked-share" / "app").string() +
                                          " cannot be made: " + (root / "linked-share").string() + " is a link to " +
                                          (root / "nowhere").string() + links_advice},
      {root / "with-file" / "app", "the storage folder " + (root / "with-file" / "app" / "localstorage").string() +
                                       " cannot be written: Not a directory (os error 20)" + folder_advice},
      {root / "with-link" / "app", "the storage folder " + (root / "with-link" / "app" / "localstorage").string() +
                                       " is a link to " + (root / "with-link" / "app" / "elsewhere").string() +
                                       links_advice},
  };
  for (const Case& c : cases) {
    auto refused = shell::lock_data_folder(c.folder);
    ASSERT_FALSE(refused.ok()) << c.folder;
    EXPECT_EQ(refused.error(), c.refusal);
    EXPECT_FALSE(fs::exists(root / "gone") || fs::exists(root / "nowhere")) << "a link's target was made";
  }
}

class InstanceLockOnDisk : public test::SmallFileSystem {};

// A data folder that exists, with its lock file, on a disk that has filled
// since: the lock is taken, but nothing else the user keeps would be.
TEST_F(InstanceLockOnDisk, AFullDiskIsToldBeforeAnythingIsKept) {
  if (!mount_it("256k")) return;
  const fs::path data_folder = folder() / "com.zumeli.print.desktop";
  {
    auto with_room = shell::lock_data_folder(data_folder);
    ASSERT_TRUE(with_room.ok()) << with_room.error();
    EXPECT_TRUE(with_room->has_value());
  }
  {
    std::ofstream filler(folder() / "filler", std::ios::binary);
    const std::string block(64 * 1024, 'x');
    for (int i = 0; i < 8 && filler; ++i) filler << block << std::flush;
  }
  auto full = shell::lock_data_folder(data_folder);
  ASSERT_FALSE(full.ok());
  EXPECT_EQ(full.error(), refusal_of(data_folder, "written: No space left on device (os error 28)"));
}

}  // namespace
}  // namespace zumeli
