#pragma once

// Where a file the page offers for download is saved: in the user's download
// folder under the suggested name, never over an existing file.

#include <filesystem>
#include <functional>
#include <string_view>

namespace zumeli::shell {

// The name part of `suggested` alone (no folders); "download" when nothing usable is left.
std::string plain_file_name(std::string_view suggested);

// `folder`/name, or the first of "stem (1).ext", "stem (2).ext", … that `taken`
// does not report; after 9,999 taken names the last one is given anyway and
// the save is left to refuse it.
std::filesystem::path free_download_path(const std::filesystem::path& folder, std::string_view suggested,
                                         const std::function<bool(const std::filesystem::path&)>& taken);

}  // namespace zumeli::shell
