#pragma once

// Where the application's data files live.

#include <filesystem>

#include "base/result.h"

namespace zumeli::platform {

// "../share/zumeli-print/" beside the directory of an installed executable
// when that folder exists, else the executable's own directory (a build tree).
std::filesystem::path resource_directory_of(const std::filesystem::path& executable);

// The same for the running program, found through /proc/self/exe.
Result<std::filesystem::path> resource_directory();

}  // namespace zumeli::platform
