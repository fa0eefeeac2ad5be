#pragma once

// Where a file the page offers for download is saved: in the user's download
// folder under the suggested name, never over an existing file, and never
// under a name longer than the folder takes.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zumeli::shell {

// The name part of `suggested` alone (no folders); "download" when nothing usable is left.
std::string plain_file_name(std::string_view suggested);

// `stem` + `number` + `extension` in at most `longest` bytes. A name too long
// loses whole UTF-8 characters from its first part: the number, the
// extension and the stem's last "-" part (the "-label" of "-label.json") stay,
// so the file still tells what it holds and which copy it is.
std::string fitted_file_name(std::string_view stem, std::string_view number, std::string_view extension,
                             std::size_t longest);

// `folder`/name, or the first of "stem (1).ext", "stem (2).ext", … that `taken`
// does not report, each fitted into `longest` bytes; after 9,999 taken names
// the last one is given anyway and the save is left to refuse it.
std::filesystem::path free_download_path(const std::filesystem::path& folder, std::string_view suggested,
                                         const std::function<bool(const std::filesystem::path&)>& taken,
                                         std::size_t longest);

}  // namespace zumeli::shell
