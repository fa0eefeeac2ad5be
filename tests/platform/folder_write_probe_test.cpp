/*
 * Checks probe_folder_write, probe_file_write and free_bytes against real folders and files. Each
 * failure comes back as the system's text followed by "(os error N)". The SmallFileSystem fixture
 * mounts a file system of a given size. When mount_it returns false, the test returns early and
 * checks nothing.
 */
#include "platform/folder_write_probe.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/small_file_system.h"
#include "support/temp_directory.h"

namespace zumeli::platform {
namespace {

namespace fs = std::filesystem;

// Lists the names in a folder, which shows that a probe left no file behind.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(FolderWriteProbe, AFolderWithRoomTakesTheBytesAndKeepsNothing) {
  test::TempDirectory folder;
  // 300'000 bytes are written and then removed, so the folder ends up empty.
  EXPECT_TRUE(probe_folder_write(folder.path(), 300'000).ok());
  EXPECT_TRUE(names_in(folder.path()).empty());
}

TEST(FolderWriteProbe, NamesWhyAFolderTakesNoFile) {
  test::TempDirectory root;
  // A regular file given as the folder must fail with ENOTDIR.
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
    // The owner may read and enter this folder but not write in it.
    fs::permissions(root.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    cases.push_back({root.path() / "locked", "Permission denied (os error 13)"});
  }
  for (const Case& c : cases) {
    // Ten bytes is so small that any failure here comes from the folder itself.
    const Status probed = probe_folder_write(c.folder, 10);
    ASSERT_FALSE(probed.ok()) << c.folder;
    EXPECT_EQ(probed.error(), c.cause) << c.folder;
  }
}

// What the web view opens to keep its storage: a file that stands must open
// for writing, and is left as it was; a missing one is made at its first write.
TEST(FileWriteProbe, OpensAFileThatStandsAndNamesWhyOneCannotBeWritten) {
  test::TempDirectory root;
  const fs::path file = root.write_file("kept.localstorage", "kept");
  fs::create_directory(root.path() / "folder.localstorage");
  fs::create_symlink("loop.localstorage", root.path() / "loop.localstorage");
  ASSERT_EQ(mkfifo((root.path() / "pipe.localstorage").c_str(), 0600), 0);
  struct Case {
    fs::path file;
    std::string cause;  // empty: it may be written
  };
  const std::vector<Case> cases = {
      {file, ""},
      {root.path() / "missing.localstorage", ""},
      {root.path() / "folder.localstorage", "Is a directory (os error 21)"},
      {root.path() / "loop.localstorage", "Too many levels of symbolic links (os error 40)"},
      // Told at once rather than waiting for a reader.
      {root.path() / "pipe.localstorage", "No such device or address (os error 6)"},
  };
  for (const Case& c : cases) {
    const Status probed = probe_file_write(c.file);
    // A success is mapped to an empty string, so a single comparison covers both outcomes.
    EXPECT_EQ(probed.ok() ? std::string() : probed.error(), c.cause) << c.file;
  }
  // The existing file still holds "kept", so the probe opened it without truncating it.
  std::ifstream kept(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
  // The probe must not create a file that was missing.
  EXPECT_FALSE(fs::exists(root.path() / "missing.localstorage"));
}

using test::SmallFileSystem;

TEST_F(SmallFileSystem, TakesWhatFitsAndRefusesMore) {
  if (!mount_it("64k")) return;
  // 16 KiB fits into the 64k file system and 128 KiB does not. Afterwards the folder is empty, so
  // the partial file was removed.
  EXPECT_TRUE(probe_folder_write(folder(), 16 * 1024).ok());
  const Status too_large = probe_folder_write(folder(), 128 * 1024);
  ASSERT_FALSE(too_large.ok());
  EXPECT_EQ(too_large.error(), "No space left on device (os error 28)");
  EXPECT_TRUE(names_in(folder()).empty());
}

TEST_F(SmallFileSystem, TellsWhatIsFree) {
  if (!mount_it("1m")) return;
  // On an empty 1m mount, 1024 * 1024 bytes are free. After a 256 KiB file is written, 768 KiB
  // remain.
  const Result<std::uint64_t> empty = free_bytes(folder());
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_EQ(*empty, 1024 * 1024);
  std::ofstream(folder() / "quarter", std::ios::binary) << std::string(256 * 1024, 'x');
  EXPECT_EQ(*free_bytes(folder()), 768 * 1024);

  const Result<std::uint64_t> missing = free_bytes(folder() / "missing");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
}

TEST_F(SmallFileSystem, ReadOnlyIsNamed) {
  // On a read-only mount, even a one-byte probe fails with EROFS.
  if (!mount_it("64k", MS_RDONLY)) return;
  const Status probed = probe_folder_write(folder(), 1);
  ASSERT_FALSE(probed.ok());
  EXPECT_EQ(probed.error(), "Read-only file system (os error 30)");
}

}  // namespace
}  // namespace zumeli::platform
