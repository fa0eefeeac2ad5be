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
  // Sleeps so that returning early shows the opener is not waited for.
  bin.write_program("xdg-open", "printf '%s|%s\\n' \"$#\" \"$1\" >> '" + log.string() + "'\nexec /bin/sleep 5");
  test::ScopedSearchPath path(bin.path().string());

  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(open_with_system_opener("/opt/some file.dmg").ok());
  ASSERT_TRUE(open_with_system_opener(system_opener_names().bluetooth_settings_address).ok());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));

  const std::string opened = wait_for_lines(log, 2);
  EXPECT_NE(opened.find("1|/opt/some file.dmg\n"), std::string::npos) << opened;
  EXPECT_NE(opened.find("1|systemsettings://kcm_bluetooth\n"), std::string::npos) << opened;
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
