#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/opener.h"
#include "support/temp_directory.h"

namespace zumeli::platform {
namespace {

// Waits, a bounded time, for the detached stub to have written `lines` lines.
std::string wait_for_lines(const std::filesystem::path& file, int lines) {
  std::string content;
  for (int attempt = 0; attempt < 250; ++attempt) {
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    content = text.str();
    if (std::count(content.begin(), content.end(), '\n') >= lines) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return content;
}

TEST(XdgOpener, StartsTheOpenerByNameOncePerCallWithoutWaiting) {
  test::TempDirectory bin;
  const auto log = bin.path() / "opened.log";
  const auto release = bin.path() / "release";
  // Each opener holds on (a bounded while) until the test releases it, which the
  // test does only once both calls have returned: an opener that was waited for
  // would note that it was never released.
  bin.write_program("xdg-open",
                    "i=0\n"
                    "while [ ! -f '" +
                        release.string() +
                        "' ] && [ $i -lt 250 ]; do /bin/sleep 0.02; i=$((i+1)); done\n"
                        "[ -f '" +
                        release.string() +
                        "' ] && seen=released || seen=unreleased\n"
                        "printf '%s|%s|%s\\n' \"$#\" \"$1\" \"$seen\" >> '" +
                        log.string() + "'");
  test::ScopedSearchPath path(bin.path().string());

  ASSERT_TRUE(open_with_system_opener("/opt/some file.dmg").ok());
  ASSERT_TRUE(open_with_system_opener(system_opener_names().bluetooth_settings_address).ok());
  bin.write_file("release", "");

  const std::string opened = wait_for_lines(log, 2);
  EXPECT_NE(opened.find("1|/opt/some file.dmg|released\n"), std::string::npos) << opened;
  EXPECT_NE(opened.find("1|systemsettings://kcm_bluetooth|released\n"), std::string::npos) << opened;
}

TEST(XdgOpener, AMissingOpenerAnswersTheSystemsText) {
  test::TempDirectory empty_bin;
  test::ScopedSearchPath path(empty_bin.path().string());
  const Status opened = open_with_system_opener("/tmp/x");
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error(), "No such file or directory (os error 2)");
}

TEST(OpenerNames, KeepTheMacNamesBesideTheLinuxOnes) {
  EXPECT_EQ(kMacOpenerNames.program, "open");
  EXPECT_EQ(kMacOpenerNames.bluetooth_settings_address, "x-apple.systempreferences:com.apple.BluetoothSettings");
  EXPECT_EQ(system_opener_names().program, "xdg-open");
}

}  // namespace
}  // namespace zumeli::platform
