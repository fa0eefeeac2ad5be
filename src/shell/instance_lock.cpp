#include "shell/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/folder_write_probe.h"
#include "platform/os_error.h"

namespace zumeli::shell {
namespace {

// What the web view writes into the data folder as it starts and keeps the first change.
constexpr std::uint64_t kRoomToStart = 64 * 1024;

// Said to the user, who can make room or fix the folder.
Error data_folder_refused(const std::filesystem::path& folder, std::string_view what, const std::string& cause) {
  return make_error("the data folder " + folder.string() + " cannot be " + std::string(what) + ": " + cause +
                    ". Labels, settings and print history are kept there: free some space on its disk, or make "
                    "the folder writable, then start again");
}

}  // namespace

InstanceLock::~InstanceLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

Result<std::optional<InstanceLock>> lock_data_folder(const std::filesystem::path& folder) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) return data_folder_refused(folder, "made", platform::os_error_text(made.value()));
  const std::filesystem::path file = folder / "instance.lock";
  // Close-on-exec: a printing tool or the opener must not keep the lock after the application ends.
  const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor < 0) return data_folder_refused(folder, "written", platform::os_error_text(errno));
  InstanceLock lock(descriptor);
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return std::optional<InstanceLock>();
    return make_error("cannot lock " + file.string() + ": " + platform::os_error_text(errno));
  }
  // A full disk or a read-only folder takes a lock file that already exists,
  // but none of the user's changes: better said now than at the first change.
  if (Status room = platform::probe_folder_write(folder, kRoomToStart); !room) {
    return data_folder_refused(folder, "written", room.error());
  }
  return std::optional<InstanceLock>(std::move(lock));
}

}  // namespace zumeli::shell
