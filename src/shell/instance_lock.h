#pragma once

// One running instance per data folder: two instances writing one local
// storage would lose one's saved data.

#include <filesystem>
#include <optional>
#include <utility>

#include "base/result.h"

namespace zumeli::shell {

// Holds the lock file of a data folder until it is destroyed (or the process ends).
class InstanceLock {
 public:
  explicit InstanceLock(int descriptor) : descriptor_(descriptor) {}
  InstanceLock(InstanceLock&& other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }
  InstanceLock& operator=(InstanceLock&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  InstanceLock(const InstanceLock&) = delete;
  ~InstanceLock();

 private:
  int descriptor_;
};

// The lock of `folder` (made if missing), or nothing while another process
// holds it; an error that tells the user what to do when the folder cannot be
// made or takes no file.
Result<std::optional<InstanceLock>> lock_data_folder(const std::filesystem::path& folder);

}  // namespace zumeli::shell
