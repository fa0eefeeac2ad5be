#include "shell/storage_room.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/os_error.h"

namespace zumeli::shell {
namespace {

// More than a JavaScript string can hold.
constexpr std::uint64_t kMostCharacters = std::uint64_t{1} << 30;
// The engine's own pages a change may touch besides its text (tree pages, the journal's index).
constexpr std::uint64_t kEnginePages = 64 * 1024;

HeaderList cors_headers(std::string_view origin) { return {{"Access-Control-Allow-Origin", std::string(origin)}}; }

HttpResponse json_response(const nlohmann::json& value, std::string_view origin) {
  HttpResponse response;
  response.headers = cors_headers(origin);
  response.headers.emplace_back("Content-Type", "application/json");
  const std::string text = value.dump();
  response.body.assign(text.begin(), text.end());
  return response;
}

bool is_full_disk(const std::string& cause) {
  return cause == platform::os_error_text(ENOSPC) || cause == platform::os_error_text(EDQUOT);
}

}  // namespace

std::uint64_t storage_write_need(std::uint64_t characters) { return 2 * 2 * characters + kEnginePages; }

std::filesystem::path local_storage_folder(const std::filesystem::path& data_folder) {
  std::filesystem::path folder = data_folder / "localstorage";
  std::error_code error;
  return std::filesystem::is_directory(folder, error) ? folder : data_folder;
}

HttpResponse answer_storage_room(const HttpRequest& request, const StorageRoomAccess& access,
                                 const std::filesystem::path& data_folder, const FolderProbe& probe) {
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
  const Status room = probe(folder, storage_write_need(characters.get<std::uint64_t>()));
  if (room) return json_response({{"fits", true}}, access.origin);
  return json_response(
      {{"fits", false}, {"full", is_full_disk(room.error())}, {"cause", room.error()}, {"folder", folder.string()}},
      access.origin);
}

}  // namespace zumeli::shell
