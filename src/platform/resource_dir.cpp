/*
 * Finds the data-file folder from the executable's path: the installed share folder if it is a
 * directory, else the executable's own folder.
 */
#include "platform/resource_dir.h"

#include <system_error>

#include "platform/os_error.h"

namespace zumeli::platform {

namespace fs = std::filesystem;

fs::path resource_directory_of(const fs::path& executable) {
  const fs::path binary_dir = executable.parent_path();
  const fs::path installed = binary_dir.parent_path() / "share" / "zumeli-print";
  std::error_code ignored;
  // An error from the check counts as no folder, so the result falls back to the executable's
  // directory.
  if (fs::is_directory(installed, ignored)) return installed;
  return binary_dir;
}

Result<fs::path> resource_directory() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return make_error("cannot read /proc/self/exe: " + os_error_text(error.value()));
  return resource_directory_of(executable);
}

}  // namespace zumeli::platform
