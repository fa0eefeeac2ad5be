#pragma once

// Whether a folder takes a file of a given size now, found by writing one,
// whether a file that stands can be written, and how much a disk has free.

#include <cstdint>
#include <filesystem>

#include "base/result.h"

namespace zumeli::platform {

// Writes `byte_count` bytes to a new file in `folder` and removes it again;
// the system's cause (a full disk, a folder that is missing or read-only) when
// that cannot be done. Nothing is left in the folder either way.
Status probe_folder_write(const std::filesystem::path& folder, std::uint64_t byte_count);

// Opens `file` for writing and closes it again, changing nothing; the
// system's cause when it cannot be opened so (a folder under its name, say).
// A file that is not there is no refusal: it is made where it is first written.
Status probe_file_write(const std::filesystem::path& file);

// The bytes that the disk holding `folder` has free for an ordinary user's
// files (blocks kept back for the administrator are not counted).
Result<std::uint64_t> free_bytes(const std::filesystem::path& folder);

}  // namespace zumeli::platform
