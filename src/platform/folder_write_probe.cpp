#include "platform/folder_write_probe.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/os_error.h"

namespace zumeli::platform {

Status probe_folder_write(const std::filesystem::path& folder, std::uint64_t byte_count) {
  std::string name = (folder / ".zumeli-write-probe-XXXXXX").string();
  const int file = mkostemp(name.data(), O_CLOEXEC);
  if (file < 0) return make_error(os_error_text(errno));
  // Gone from the folder at once; the open file still takes the bytes.
  unlink(name.c_str());
  static constexpr std::array<char, 64 * 1024> kZeros{};
  Status status;
  for (std::uint64_t left = byte_count; left > 0;) {
    const ssize_t written = write(file, kZeros.data(), std::min<std::uint64_t>(left, kZeros.size()));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      status = make_error(os_error_text(errno));
      break;
    }
    left -= static_cast<std::uint64_t>(written);
  }
  // Some file systems only refuse the blocks when they are written out.
  if (status && fsync(file) != 0) status = make_error(os_error_text(errno));
  close(file);
  return status;
}

Status probe_file_write(const std::filesystem::path& file) {
  // Not blocking: a pipe under the name would wait for a reader.
  const int descriptor = open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) return errno == ENOENT ? Status() : make_error(os_error_text(errno));
  close(descriptor);
  return {};
}

Result<std::uint64_t> free_bytes(const std::filesystem::path& folder) {
  struct statvfs disk {};
  if (statvfs(folder.c_str(), &disk) != 0) return make_error(os_error_text(errno));
  return std::uint64_t{disk.f_bavail} * disk.f_frsize;
}

}  // namespace zumeli::platform
