#pragma once

// What the page learns of each download it offers: a "zumeli-download" event
// on its window once the file is whole, or once it cannot be.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zumeli::shell {

// The event's name, which the page's download helper waits for.
inline constexpr std::string_view kDownloadEvent = "zumeli-download";

struct DownloadOutcome {
  std::string address;                 // what the page offered (its object URL), the key it waits on
  std::filesystem::path file;          // where the file goes; empty when no place was chosen
  std::optional<std::string> failure;  // why no whole file was saved
};

// A script that dispatches the event with {address, fileName, folder, saved,
// cause} as its detail (cause only on a failure).
std::string download_outcome_script(const DownloadOutcome& outcome);

}  // namespace zumeli::shell
