/*
 * Tests the two launcher commands, install_printer_driver and open_bluetooth_settings, by placing
 * a stub xdg-open on the search path that appends its first argument to a log file. FolderApp
 * plays the application's AppHandle, resolving resources under a chosen folder or failing when
 * that folder is empty. Each test reads back what the opener received, then deletes the stub to
 * check the error text returned when the opener cannot be started.
 */
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "commands/command_bodies.h"
#include "support/temp_directory.h"

namespace zumeli::commands {
namespace {

// AppHandle whose resource lookup joins the relative name onto a fixed folder; an empty folder
// makes every lookup fail with the text that the error messages below quote after their colon.
class FolderApp : public AppHandle {
 public:
  explicit FolderApp(std::filesystem::path folder) : folder_(std::move(folder)) {}
  Result<std::filesystem::path> resource_path(std::string_view relative) const override {
    if (folder_.empty()) return make_error("unknown resource directory");
    return folder_ / relative;
  }

 private:
  std::filesystem::path folder_;
};

// A stub opener that notes each argument it gets, one line per start.
class StubOpener {
 public:
  // path_ is initialised from bin_.path(), which works only because bin_ is declared before path_
  // and is therefore constructed first; the log path is single-quoted inside the stub's shell
  // line.
  StubOpener() : path_(bin_.path().string()) {
    bin_.write_program("xdg-open", "printf '%s\\n' \"$1\" >> '" + log().string() + "'");
  }
  std::filesystem::path log() const { return bin_.path() / "opened"; }
  // Waits, a bounded time, for `count` starts to have been noted.
  std::string opened(int count) const {
    std::string text;
    // Polls up to 250 times, 20 ms apart (about five seconds), in case the opener finishes after
    // the command returns, and returns the last text read even if it has too few lines; with count
    // 0 the first read already satisfies the check.
    for (int attempt = 0; attempt < 250; ++attempt) {
      std::ifstream stream(log());
      std::ostringstream content;
      content << stream.rdbuf();
      text = content.str();
      if (std::count(text.begin(), text.end(), '\n') >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return text;
  }
  // Once the stub is deleted, the next start fails with "No such file or directory", which the
  // failure messages quote.
  void remove() const { std::filesystem::remove(bin_.path() / "xdg-open"); }

 private:
  test::TempDirectory bin_;
  test::ScopedSearchPath path_;
};

TEST(InstallPrinterDriver, OpensTheImageFromTheResourceDirectory) {
  StubOpener opener;
  test::TempDirectory resources;
  const auto image = resources.write_file("printer-driver-mac.dmg", "image");
  FolderApp app(resources.path());
  EXPECT_TRUE(install_printer_driver(app).ok());
  EXPECT_TRUE(install_printer_driver(app).ok());
  // Two successful calls must produce two log lines, in order, each holding the full image path.
  EXPECT_EQ(opener.opened(2), image.string() + "\n" + image.string() + "\n");

  opener.remove();
  const Status failed = install_printer_driver(app);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(),
            "Failed to open Mac driver disk image: No such file or directory (os error 2). Please mount it manually.");
}

TEST(InstallPrinterDriver, AMissingImageOrResourceDirectoryIsAFailure) {
  StubOpener opener;
  test::TempDirectory empty_resources;
  const Status missing = install_printer_driver(FolderApp(empty_resources.path()));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(),
            "Failed to open Mac driver disk image: No such file or directory (os error 2). Please mount it manually.");

  // With an empty folder the command fails at lookup, so its error names the lookup rather than
  // the open, and no opener is started.
  const Status unknown = install_printer_driver(FolderApp(""));
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error(), "Failed to find Mac driver DMG: unknown resource directory");
  // opened(0) reads the log once, so the empty text shows that nothing had been noted at that
  // moment.
  EXPECT_EQ(opener.opened(0), "") << "no opener was started";
}

TEST(OpenBluetoothSettings, HandsTheSettingsAddressToTheOpener) {
  StubOpener opener;
  EXPECT_TRUE(open_bluetooth_settings().ok());
  EXPECT_EQ(opener.opened(1), "systemsettings://kcm_bluetooth\n");

  opener.remove();
  const Status failed = open_bluetooth_settings();
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "Failed to open macOS Bluetooth settings: No such file or directory (os error 2)");
}

}  // namespace
}  // namespace zumeli::commands
