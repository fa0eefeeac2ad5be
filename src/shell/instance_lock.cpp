#include "shell/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/folder_write_probe.h"
#include "platform/os_error.h"
#include "platform/path_obstacle.h"
#include "shell/storage_room.h"

namespace zumeli::shell {
namespace {

// What the web view writes into the data folder as it starts and keeps the first change.
constexpr std::uint64_t kRoomToStart = 64 * 1024;

constexpr std::string_view kKeptThere = ". Labels, settings and print history are kept there: ";
constexpr std::string_view kStartAgain = ", then start again";

struct Advice {
  int error_number;
  std::string_view what_to_do;
};

// What the user can do about each cause that a folder or file gives.
constexpr std::array kAdvice = {
    Advice{ENOSPC, "free some space on its disk"},
    Advice{EDQUOT, "free some space on its disk"},
    Advice{EACCES, "make the folder writable"},
    Advice{EPERM, "make the folder writable"},
    Advice{EROFS, "make the folder writable"},
    Advice{EISDIR, "move the folder that stands in its place elsewhere, or remove it"},
};

std::string advice_for(const std::string& cause) {
  for (const Advice& advice : kAdvice) {
    if (platform::is_os_error(cause, advice.error_number)) return std::string(advice.what_to_do);
  }
  return "check the folder and its disk";
}

// Said to the user, who can make room or fix what the system named.
Error write_refused(std::string_view which, const std::filesystem::path& place, std::string_view what,
                    const std::string& cause) {
  return make_error(std::string(which) + " " + place.string() + " cannot be " + std::string(what) + ": " + cause +
                    std::string(kKeptThere) + advice_for(cause) + std::string(kStartAgain));
}

Error data_folder_refused(const std::filesystem::path& folder, std::string_view what, const std::string& cause) {
  return write_refused("the data folder", folder, what, cause);
}

// Names the place that stands in the way and what is wrong with it, which the system's cause would not.
Error obstacle_refused(std::string_view which, const std::filesystem::path& folder,
                       const platform::PathObstacle& obstacle) {
  std::string text = std::string(which) + " " + folder.string();
  if (obstacle.place != folder) text += " cannot be made: " + obstacle.place.string();
  std::string_view what_to_do = "make the link point to a folder, or remove it";
  switch (obstacle.kind) {
    case platform::PathObstacle::Kind::broken_link:
      text += " is a link to " + obstacle.target.string();
      if (obstacle.missing != obstacle.target) text += " that leads on to " + obstacle.missing.string();
      text += ", which does not exist";
      break;
    case platform::PathObstacle::Kind::link_loop:
      text += " is a link in a loop of links, which leads to no folder";
      break;
    case platform::PathObstacle::Kind::not_a_folder:
      text += " is a file, not a folder";
      what_to_do = "move the file elsewhere, or remove it";
      break;
  }
  return make_error(text + std::string(kKeptThere) + std::string(what_to_do) + std::string(kStartAgain));
}

// The web view's storage folder, and its storage file in it, take the user's changes.
Status check_storage(const std::filesystem::path& data_folder) {
  const std::filesystem::path storage = local_storage_folder(data_folder);
  if (storage == data_folder) return {};
  if (const auto obstacle = platform::find_path_obstacle(storage)) {
    return obstacle_refused("the storage folder", storage, *obstacle);
  }
  // One byte tells a folder that takes nothing from one that works.
  if (Status usable = platform::probe_folder_write(storage, 1); !usable) {
    return write_refused("the storage folder", storage, "written", usable.error());
  }
  for (const std::filesystem::path& file : local_storage_files(data_folder)) {
    if (Status usable = platform::probe_file_write(file); !usable) {
      return write_refused("the storage file", file, "written", usable.error());
    }
  }
  return {};
}

}  // namespace

InstanceLock::~InstanceLock() {
  if (descriptor_ >= 0) close(descriptor_);
}

Result<std::optional<InstanceLock>> lock_data_folder(const std::filesystem::path& folder) {
  if (const auto obstacle = platform::find_path_obstacle(folder)) {
    return obstacle_refused("the data folder", folder, *obstacle);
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
  // The web view starts on storage that takes nothing (a file where its folder
  // goes, a folder where its file goes) and loses every change without a word.
  if (Status storage = check_storage(folder); !storage) return std::move(storage).take_error();
  return std::optional<InstanceLock>(std::move(lock));
}

}  // namespace zumeli::shell
