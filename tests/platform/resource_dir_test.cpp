/*
 * Checks how the folder holding the program's resources is chosen from a binary's path. A binary
 * under a prefix's bin folder uses that prefix's share/zumeli-print folder when that folder
 * exists. A binary elsewhere, such as in a build tree, uses its own folder. resource_directory()
 * on the running test binary must give the folder that holds platform_tests.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/resource_dir.h"
#include "support/temp_directory.h"

namespace zumeli::platform {
namespace {

namespace fs = std::filesystem;

TEST(ResourceDirectory, InstalledBinaryUsesTheSharedDataFolder) {
  test::TempDirectory prefix;
  fs::create_directories(prefix.path() / "bin");
  fs::create_directories(prefix.path() / "share" / "zumeli-print");
  EXPECT_EQ(resource_directory_of(prefix.path() / "bin" / "zumeli-print"), prefix.path() / "share" / "zumeli-print");
}

TEST(ResourceDirectory, BuildTreeBinaryUsesItsOwnFolder) {
  test::TempDirectory build;
  fs::create_directories(build.path() / "src" / "app");
  // No share folder is created here, so the binary's own folder is chosen.
  EXPECT_EQ(resource_directory_of(build.path() / "src" / "app" / "zumeli-print"), build.path() / "src" / "app");
}

TEST(ResourceDirectory, TheRunningProgramIsFoundThroughProc) {
  const Result<fs::path> directory = resource_directory();
  ASSERT_TRUE(directory.ok()) << directory.error();
  EXPECT_TRUE(fs::exists(*directory / "platform_tests")) << *directory;
}

}  // namespace
}  // namespace zumeli::platform
