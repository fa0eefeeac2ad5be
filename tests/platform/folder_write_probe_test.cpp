#include "platform/folder_write_probe.h"

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_directory.h"

namespace zumeli::platform {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(FolderWriteProbe, AFolderWithRoomTakesTheBytesAndKeepsNothing) {
  test::TempDirectory folder;
  EXPECT_TRUE(probe_folder_write(folder.path(), 300'000).ok());
  EXPECT_TRUE(names_in(folder.path()).empty());
}

TEST(FolderWriteProbe, NamesWhyAFolderTakesNoFile) {
  test::TempDirectory root;
  const fs::path file = root.write_file("plain", "x");
  struct Case {
    fs::path folder;
    std::string cause;
  };
  std::vector<Case> cases = {
      {root.path() / "missing", "No such file or directory (os error 2)"},
      {file, "Not a directory (os error 20)"},
  };
  if (geteuid() != 0) {  // root writes in any folder whatever its mode
    fs::create_directory(root.path() / "locked");
    fs::permissions(root.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    cases.push_back({root.path() / "locked", "Permission denied (os error 13)"});
  }
  for (const Case& c : cases) {
    const Status probed = probe_folder_write(c.folder, 10);
    ASSERT_FALSE(probed.ok()) << c.folder;
    EXPECT_EQ(probed.error(), c.cause) << c.folder;
  }
}

// A file system of the test's own, 64 KiB large; mounting needs root.
class SmallFileSystem : public ::testing::Test {
 protected:
  void mount_it(unsigned long flags) {
    if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", flags, "size=64k") != 0) {
      GTEST_SKIP() << "no tmpfs could be mounted (root is needed)";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
  }
  const fs::path& folder() const { return folder_.path(); }

 private:
  test::TempDirectory folder_;
  bool mounted_ = false;
};

TEST_F(SmallFileSystem, TakesWhatFitsAndRefusesMore) {
  mount_it(0);
  EXPECT_TRUE(probe_folder_write(folder(), 16 * 1024).ok());
  const Status too_large = probe_folder_write(folder(), 128 * 1024);
  ASSERT_FALSE(too_large.ok());
  EXPECT_EQ(too_large.error(), "No space left on device (os error 28)");
  EXPECT_TRUE(names_in(folder()).empty());
}

TEST_F(SmallFileSystem, ReadOnlyIsNamed) {
  mount_it(MS_RDONLY);
  const Status probed = probe_folder_write(folder(), 1);
  ASSERT_FALSE(probed.ok());
  EXPECT_EQ(probed.error(), "Read-only file system (os error 30)");
}

}  // namespace
}  // namespace zumeli::platform
