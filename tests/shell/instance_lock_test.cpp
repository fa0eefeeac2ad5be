/*
 * Checks `lock_data_folder`, which makes the data folder if needed and takes its "instance.lock".
 * An ok result that holds a lock means this process is the one instance. An ok result that is
 * empty means another holder has the folder. An error is a sentence naming what is in the way,
 * with advice that fits the fault. The tests build blocking files, links, link chains and loops, a
 * filled disk and a read-only one, and compare the full message each one gives.
 */
#include "shell/instance_lock.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/storage_room.h"
#include "support/small_file_system.h"
#include "support/temp_directory.h"

namespace zumeli {
namespace {

namespace fs = std::filesystem;

// Shared middle of every refusal, between what is wrong and what to do about it.
constexpr const char* kKeptThere = ". Labels, settings and print history are kept there: ";
constexpr const char* kLinksAdvice = "make the link point to a folder, or remove it, then start again";
constexpr const char* kFileAdvice = "move the file elsewhere, or remove it, then start again";

std::string refusal_of(const fs::path& folder, const std::string& what, const std::string& advice) {
  // Appends ", then start again" itself, so the advice given here must not already end with it,
  // unlike kLinksAdvice and kFileAdvice.
  return "the data folder " + folder.string() + " cannot be " + what + kKeptThere + advice + ", then start again";
}

TEST(InstanceLock, OneHolderPerDataFolderUntilItLetsGo) {
  const test::TempDirectory temp;
  const fs::path& root = temp.path();
  // Does not exist yet; the first lock creates it.
  const fs::path folder = root / "com.zumeli.print.desktop";  // made by the lock
  {
    auto first = shell::lock_data_folder(folder);
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(first->has_value());
    EXPECT_TRUE(fs::exists(folder / "instance.lock"));

    auto second = shell::lock_data_folder(folder);
    ASSERT_TRUE(second.ok()) << second.error();
    // The second try gets an ok, empty result: the folder is held, which is not an error.
    EXPECT_FALSE(second->has_value());

    auto elsewhere = shell::lock_data_folder(root / "other");
    ASSERT_TRUE(elsewhere.ok());
    EXPECT_TRUE(elsewhere->has_value());
  }
  // The locks above are released when they go out of scope, so the folder can be taken again.
  auto after_release = shell::lock_data_folder(folder);
  ASSERT_TRUE(after_release.ok());
  EXPECT_TRUE(after_release->has_value());

  // A data folder that cannot be made is an error, not a second instance,
  // told so that the user knows what to do.
  const fs::path below_a_file = folder / "instance.lock" / "below-a-file";
  auto blocked = shell::lock_data_folder(below_a_file);
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.error(), "the data folder " + below_a_file.string() +
                                 " cannot be made: " + (folder / "instance.lock").string() +
                                 " is a file, not a folder" + kKeptThere + kFileAdvice);

  // The web view's own storage file is opened for writing and left as it was.
  const auto storage_files = shell::local_storage_files(root / "with-storage");
  fs::create_directories(storage_files[0].parent_path());
  // Gives each storage file known content, which the lock must not change.
  for (const fs::path& file : storage_files) std::ofstream(file) << "kept";
  auto with_storage = shell::lock_data_folder(root / "with-storage");
  ASSERT_TRUE(with_storage.ok()) << with_storage.error();
  EXPECT_TRUE(with_storage->has_value());
  for (const fs::path& file : storage_files) {
    std::string kept;
    std::ifstream(file) >> kept;
    EXPECT_EQ(kept, "kept") << file;
  }
}

// What stands in the way is named, with where a link's links end, rather than
// the "File exists" or "Not a directory" that making a folder there gives,
// and the advice fits what is wrong.
TEST(InstanceLock, NamesWhatStandsInTheWayOfTheDataFolder) {
  const test::TempDirectory temp;
  const fs::path& root = temp.path();
  // A link whose end is missing; the lock must not make that target.
  const std::string links_advice = std::string(", which does not exist") + kKeptThere + kLinksAdvice;
  const std::string is_a_folder = std::string(" cannot be written: Is a directory (os error 21)") + kKeptThere +
                                  "move the folder that stands in its place elsewhere, or remove it, then start again";
  // Each fixture matches one case below: dangling links, a file where a folder belongs, a link
  // loop and a chain of three hops.
  fs::create_symlink(root / "gone", root / "linked-data");
  fs::create_symlink("nowhere", root / "linked-share");
  fs::create_directories(root / "with-file" / "app");
  std::ofstream(root / "with-file" / "app" / "localstorage") << "{}";
  fs::create_directories(root / "with-link" / "app");
  fs::create_symlink("elsewhere", root / "with-link" / "app" / "localstorage");
  std::ofstream(root / "plain-data") << "{}";
  fs::create_symlink("looped-data", root / "looped-data");
  fs::create_directories(root / "with-loop" / "app");
  // Points to itself, so following it never ends in a folder.
  fs::create_symlink("localstorage", root / "with-loop" / "app" / "localstorage");
  // chained-data goes to hop2, then hop3, then "missing"; the message names the first hop and the
  // last.
  fs::create_symlink("hop2", root / "chained-data");
  fs::create_symlink("hop3", root / "hop2");
  fs::create_symlink("missing", root / "hop3");
  // A folder where the web view keeps its database, or the database's log.
  const fs::path folder_for_file = root / "with-storage-folder" / "app";
  const fs::path storage_file = shell::local_storage_files(folder_for_file)[0];
  // A folder made at the storage file's own path, so opening it for writing fails with "Is a
  // directory".
  fs::create_directories(storage_file);
  const fs::path folder_for_log = root / "with-log-folder" / "app";
  const fs::path log_file = shell::local_storage_files(folder_for_log)[1];
  fs::create_directories(log_file);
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
      {root / "chained-data", "the data folder " + (root / "chained-data").string() + " is a link to " +
                                  (root / "hop2").string() + " that leads on to " + (root / "missing").string() +
                                  links_advice},
      {root / "looped-data", "the data folder " + (root / "looped-data").string() +
                                 " is a link in a loop of links, which leads to no folder" + kKeptThere + kLinksAdvice},
      {root / "plain-data",
       "the data folder " + (root / "plain-data").string() + " is a file, not a folder" + kKeptThere + kFileAdvice},
      {root / "with-file" / "app", "the storage folder " + (root / "with-file" / "app" / "localstorage").string() +
                                       " is a file, not a folder" + kKeptThere + kFileAdvice},
      {root / "with-link" / "app", "the storage folder " + (root / "with-link" / "app" / "localstorage").string() +
                                       " is a link to " + (root / "with-link" / "app" / "elsewhere").string() +
                                       links_advice},
      {root / "with-loop" / "app", "the storage folder " + (root / "with-loop" / "app" / "localstorage").string() +
                                       " is a link in a loop of links, which leads to no folder" + kKeptThere +
                                       kLinksAdvice},
      {folder_for_file, "the storage file " + storage_file.string() + is_a_folder},
      {folder_for_log, "the storage file " + log_file.string() + is_a_folder},
  };
  for (const Case& c : cases) {
    auto refused = shell::lock_data_folder(c.folder);
    ASSERT_FALSE(refused.ok()) << c.folder;
    EXPECT_EQ(refused.error(), c.refusal);
    // After each refusal none of the missing link targets exists: the lock reports a link without
    // following it to create anything.
    for (const char* target : {"gone", "nowhere", "missing"}) {
      EXPECT_FALSE(fs::exists(root / target)) << "a link's target was made: " << target;
    }
  }
  // The names the web view was seen to write.
  EXPECT_EQ(storage_file.filename(), "zumeli_localhost_0.localstorage");
  EXPECT_EQ(log_file.filename(), "zumeli_localhost_0.localstorage-wal");
}

// A fixture that mounts a small file system; `mount_it` returns false when that cannot be done
// here, and the test then ends early without failing.
class InstanceLockOnDisk : public test::SmallFileSystem {};

// A data folder that exists, with its lock file, on a disk that has filled
// since: the lock is taken, but nothing else the user keeps would be.
TEST_F(InstanceLockOnDisk, AFullDiskIsToldBeforeAnythingIsKept) {
  // 256 KiB, small enough for the filler below to use it all.
  if (!mount_it("256k")) return;
  const fs::path data_folder = folder() / "com.zumeli.print.desktop";
  {
    auto with_room = shell::lock_data_folder(data_folder);
    ASSERT_TRUE(with_room.ok()) << with_room.error();
    // The data folder and its lock file now exist while there is still room.
    EXPECT_TRUE(with_room->has_value());
  }
  {
    std::ofstream filler(folder() / "filler", std::ios::binary);
    const std::string block(64 * 1024, 'x');
    // Up to eight 64 KiB blocks, 512 KiB in all, more than the disk holds; the loop stops early
    // once the stream fails.
    for (int i = 0; i < 8 && filler; ++i) filler << block << std::flush;
  }
  auto full = shell::lock_data_folder(data_folder);
  ASSERT_FALSE(full.ok());
  // The existing lock is taken, but the write that follows fails, so the verb is "written" and the
  // advice is to free space.
  EXPECT_EQ(full.error(),
            refusal_of(data_folder, "written: No space left on device (os error 28)", "free some space on its disk"));
}

TEST_F(InstanceLockOnDisk, AReadOnlyDiskIsToldToBeMadeWritable) {
  // On a read-only disk the folder cannot even be created, so the verb is "made".
  if (!mount_it("256k", MS_RDONLY)) return;
  const fs::path data_folder = folder() / "com.zumeli.print.desktop";
  auto refused = shell::lock_data_folder(data_folder);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(),
            refusal_of(data_folder, "made: Read-only file system (os error 30)", "make the folder writable"));
}

}  // namespace
}  // namespace zumeli
