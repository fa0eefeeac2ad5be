/*
 * Carries out two launcher commands that hand a path or a settings address to the system opener
 * and turn any failure into a message for the user. The driver installer resolves the bundled disk
 * image through the app handle and checks that it exists before opening it.
 */
#include <cerrno>
#include <system_error>

#include "commands/command_bodies.h"
#include "platform/opener.h"
#include "platform/os_error.h"

namespace zumeli::commands {

namespace {
constexpr std::string_view kDriverImageName = "printer-driver-mac.dmg";
}  // namespace

Status install_printer_driver(const AppHandle& app) {
  const Result<std::filesystem::path> image = app.resource_path(kDriverImageName);
  if (!image) return make_error("Failed to find Mac driver DMG: " + image.error());
  const auto failure = [](const std::string& cause) {
    return make_error("Failed to open Mac driver disk image: " + cause + ". Please mount it manually.");
  };
  // No image ships for every platform; an opener handed a missing file would still count as success.
  std::error_code looked_up;
  if (!std::filesystem::exists(*image, looked_up)) {
    // If the existence check itself failed, that error's text is reported; a plain absence reports
    // the text for ENOENT.
    return failure(platform::os_error_text(looked_up ? looked_up.value() : ENOENT));
  }
  const Status opened = platform::open_with_system_opener(image->string());
  if (!opened) return failure(opened.error());
  return {};
}

Status open_bluetooth_settings() {
  const Status opened = platform::open_with_system_opener(platform::system_opener_names().bluetooth_settings_address);
  if (!opened) return make_error("Failed to open macOS Bluetooth settings: " + opened.error());
  return {};
}

}  // namespace zumeli::commands
