#include "shell/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/broken_link.h"
#include "platform/folder_write_probe.h"
#include "platform/os_error.h"
#include "shell/storage_room.h"

namespace zumeli::shell {
namespace {

// What the web view writes into the data folder as it starts and keeps the first change.
constexpr std::uint64_t kRoomToStart = 64 * 1024;

constexpr std::string_view kKeptThere = ". Labels, settings and print history are kept there: ";

// Said to the user, who can make room or fix the folder.
Error folder_refused(std::string_view which, const std::filesystem::path& folder, std::string_view what,
                     const std::string& cause) {
  return make_error(std::string(which) + " " + folder.string() + " cannot be " + std::string(what) + ": " + cause +
                    std::string(kKeptThere) +
                    "free some space on its disk, or make the folder writable, then start again");
}

Error data_folder_refused(const std::filesystem::path& folder, std::string_view what, const std::string& cause) {
  return folder_refused("the data folder", folder, what, cause);
}

// Making the folder would only say "File exists", which names neither the link nor where it points.
Error broken_link_refused(std::string_view which, const std::filesystem::path& folder,
                          const platform::BrokenLink& broken) {
  std::string text = std::string(which) + " " + folder.string();
  if (broken.link != folder) text += " cannot be made: " + broken.link.string();
  return make_error(text + " is a link to " + broken.target.string() + ", which does not exist" +
                    std::string(kKeptThere) + "make the link point to a folder, or remove it, then start again");
}

}  // namespace

InstanceLock::~InstanceLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

Result<std::optional<InstanceLock>> lock_data_folder(const std::filesystem::path& folder) {
  if (const auto broken = platform::find_broken_link(folder)) {
    return broken_link_refused("the data folder", folder, *broken);
  }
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
  // The web view starts on a storage folder that takes nothing (a file under its name, say) and loses every
  // change without a word; one byte tells such a folder from one that works.
  const std::filesystem::path storage = local_storage_folder(folder);
  if (storage != folder) {
    if (const auto broken = platform::find_broken_link(storage)) {
      return broken_link_refused("the storage folder", storage, *broken);
    }
    if (Status usable = platform::probe_folder_write(storage, 1); !usable) {
      return folder_refused("the storage folder", storage, "written", usable.error());
    }
  }
  return std::optional<InstanceLock>(std::move(lock));
}

}  // namespace zumeli::shell
