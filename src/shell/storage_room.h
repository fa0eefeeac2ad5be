#pragma once

// The page's question before it keeps a change: can the disk that holds the
// web view's local storage take it? The web view writes its storage to disk
// later and drops a write that fails there without telling the page, so the
// page asks first, synchronously, and writes nothing the disk has no room for
// at that moment; a disk that fills between the answer and the web view's own
// write still loses the change.
//
// A question is a POST to the storage scheme from the application's origin,
// whose body is the JSON {"key": the invoke key, "characters": how many
// characters of keys and values the page is about to write, counting a stored
// text in place of the one that replaces it where it is longer}. The answer is
// {"fits": true}, or {"fits": false, "full": whether the disk is full,
// "cause": the system's cause, "folder": the folder that refused}; when the
// disk has room but less than the change needs, "needed" and "free" (bytes)
// are added and "full" is false.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "base/result.h"
#include "shell/http_message.h"

namespace zumeli::shell {

inline constexpr std::string_view kStorageScheme = "zumeli-storage";

// A question larger than this is no question about local storage.
inline constexpr std::size_t kMostStorageQuestion = 1024;

// The bytes a write of `characters` characters needs on disk while the web
// view writes it: the text as UTF-16 with the storage engine's own pages, and
// a margin. The engine also overwrites the text a write replaces or removes,
// so the page counts that text where it is the longer one.
std::uint64_t storage_write_need(std::uint64_t characters);

// The web view's local-storage folder under `data_folder` (whatever stands
// there under that name), or the data folder itself while nothing does yet.
std::filesystem::path local_storage_folder(const std::filesystem::path& data_folder);

// The files in which the web view keeps the application's local storage
// under `data_folder`: the database, named after the application's origin as
// the web view names an origin's database (scheme, host and port, 0 for none,
// joined by "_"), then its write-ahead log and its shared-memory index.
std::array<std::filesystem::path, 3> local_storage_files(const std::filesystem::path& data_folder);

// Who may ask: the application's origin with this launch's key.
struct StorageRoomAccess {
  std::string_view invoke_key;
  std::string_view origin;
};

// The disk under the folder, as the answer asks it.
struct StorageDisk {
  // Writes `byte_count` bytes into the folder and removes them; the system's cause when it cannot.
  std::function<Status(const std::filesystem::path& folder, std::uint64_t byte_count)> probe;
  // The bytes free for the user's files on the folder's disk.
  std::function<Result<std::uint64_t>(const std::filesystem::path& folder)> free_bytes;
};

// The answer to one question about `data_folder`. A request from elsewhere, or
// one that cannot be read, is refused without touching the disk.
HttpResponse answer_storage_room(const HttpRequest& request, const StorageRoomAccess& access,
                                 const std::filesystem::path& data_folder, const StorageDisk& disk);

}  // namespace zumeli::shell
