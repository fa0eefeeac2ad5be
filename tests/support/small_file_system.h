#pragma once

// A file system of the test's own (a tmpfs in a fresh folder), unmounted in
// TearDown whatever the test did; mounting needs root, so a test without it
// is skipped.

#include <sys/mount.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_directory.h"

namespace zumeli::test {

class SmallFileSystem : public ::testing::Test {
 protected:
  // Mounts `size` (in tmpfs's words: "64k", "3m") with the mount `flags`;
  // false, with the test marked skipped, when it cannot. The caller returns then.
  [[nodiscard]] bool mount_it(const std::string& size, unsigned long flags = 0) {
    const std::string options = "size=" + size;
    if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", flags, options.c_str()) != 0) {
      [&] { GTEST_SKIP() << "no tmpfs could be mounted (root is needed)"; }();
      return false;
    }
    mounted_ = true;
    return true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
  }
  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  TempDirectory folder_;
  bool mounted_ = false;
};

}  // namespace zumeli::test
