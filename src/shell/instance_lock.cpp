#include "shell/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os_error.h"

namespace zumeli::shell {

InstanceLock::~InstanceLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

Result<std::optional<InstanceLock>> lock_data_folder(const std::filesystem::path& folder) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) return make_error("cannot make the data folder " + folder.string() + ": " + made.message());
  const std::filesystem::path file = folder / "instance.lock";
  // Close-on-exec: a printing tool or the opener must not keep the lock after the application ends.
  const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor < 0) return make_error("cannot open " + file.string() + ": " + platform::os_error_text(errno));
  InstanceLock lock(descriptor);
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return std::optional<InstanceLock>();
    return make_error("cannot lock " + file.string() + ": " + platform::os_error_text(errno));
  }
  return std::optional<InstanceLock>(std::move(lock));
}

}  // namespace zumeli::shell
