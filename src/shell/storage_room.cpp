#include "shell/storage_room.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/os_error.h"
#include "shell/app_origin.h"

namespace zumeli::shell {
namespace {

// Far beyond what local storage keeps (about 5 MB an origin): no question about it.
constexpr std::uint64_t kMostCharacters = std::uint64_t{1} << 30;
// Measured in the window: the engine appends about 2.02 bytes a character to
// its write-ahead log (UTF-16 text in 4 KiB pages) and 24 to 28 KiB of tree
// pages for even the smallest change. A twentieth more a character and twice
// the pages leave room for pages laid out less well than in that measure.
constexpr std::uint64_t kHundredthBytesPerCharacter = 210;
constexpr std::uint64_t kEnginePages = 64 * 1024;

// The web view's folder of local storage, under its data folder.
constexpr std::string_view kLocalStorage = "localstorage";

HeaderList cors_headers(std::string_view origin) { return {{"Access-Control-Allow-Origin", std::string(origin)}}; }

HttpResponse json_response(const nlohmann::json& value, std::string_view origin) {
  HttpResponse response;
  response.headers = cors_headers(origin);
  response.headers.emplace_back("Content-Type", "application/json");
  const std::string text = value.dump();
  response.body.assign(text.begin(), text.end());
  return response;
}

nlohmann::json refusal(const std::filesystem::path& folder, const std::string& cause, std::uint64_t need,
                       const StorageDisk& disk) {
  nlohmann::json answer = {{"fits", false}, {"full", false}, {"cause", cause}, {"folder", folder.string()}};
  if (!platform::is_os_error(cause, ENOSPC)) {
    answer["full"] = platform::is_os_error(cause, EDQUOT);
    return answer;
  }
  // A disk out of room for files while its blocks are free (no inodes left) is as full as one without blocks.
  const Result<std::uint64_t> free = disk.free_bytes(folder);
  if (free.ok() && *free > 0 && *free < need) {
    answer["needed"] = need;
    answer["free"] = *free;
  } else {
    answer["full"] = true;
  }
  return answer;
}

}  // namespace

std::uint64_t storage_write_need(std::uint64_t characters) {
  return characters * kHundredthBytesPerCharacter / 100 + kEnginePages;
}

std::filesystem::path local_storage_folder(const std::filesystem::path& data_folder) {
  std::filesystem::path folder = data_folder / kLocalStorage;
  // A file or a broken link under the name is the web view's folder all the same: it keeps nothing there.
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(folder, error)) ? folder : data_folder;
}

std::array<std::filesystem::path, 3> local_storage_files(const std::filesystem::path& data_folder) {
  const std::size_t scheme_end = kAppOrigin.find("://");
  const std::filesystem::path database = data_folder / kLocalStorage /
                                         (std::string(kAppOrigin.substr(0, scheme_end)) + "_" +
                                          std::string(kAppOrigin.substr(scheme_end + 3)) + "_0.localstorage");
  return {database, database.string() + "-wal", database.string() + "-shm"};
}

HttpResponse answer_storage_room(const HttpRequest& request, const StorageRoomAccess& access,
                                 const std::filesystem::path& data_folder, const StorageDisk& disk) {
  if (find_header(request.headers, "Origin") != access.origin) {
    std::fprintf(stderr, "storage question refused: not from the application's pages\n");
    return plain_text_response(403, "refused", cors_headers(access.origin));
  }
  if (request.method != "POST") {
    return plain_text_response(405, "only POST requests ask about storage", cors_headers(access.origin));
  }
  if (request.body.size() > kMostStorageQuestion) {
    return plain_text_response(413, "the question is too long", cors_headers(access.origin));
  }
  const nlohmann::json question = nlohmann::json::parse(request.body.begin(), request.body.end(), nullptr, false);
  const auto member = [&](const char* name) {
    return question.is_object() && question.contains(name) ? question[name] : nlohmann::json();
  };
  const nlohmann::json key = member("key");
  if (!key.is_string() || key.get_ref<const std::string&>() != access.invoke_key) {
    std::fprintf(stderr, "storage question refused: missing or wrong invoke key\n");
    return plain_text_response(403, "refused", cors_headers(access.origin));
  }
  const nlohmann::json characters = member("characters");
  if (!characters.is_number_unsigned() || characters.get<std::uint64_t>() > kMostCharacters) {
    return plain_text_response(500, "the question names no number of characters", cors_headers(access.origin));
  }

  const std::filesystem::path folder = local_storage_folder(data_folder);
  const std::uint64_t need = storage_write_need(characters.get<std::uint64_t>());
  const Status room = disk.probe(folder, need);
  if (room) return json_response({{"fits", true}}, access.origin);
  return json_response(refusal(folder, room.error(), need, disk), access.origin);
}

}  // namespace zumeli::shell
