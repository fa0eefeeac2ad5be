#include "shell/storage_room.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/temp_directory.h"

namespace zumeli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kKey = "k3y-of-this-launch-:";
constexpr std::string_view kOrigin = "zumeli://localhost";

shell::HttpRequest question(std::string body, std::string origin = std::string(kOrigin), std::string method = "POST") {
  shell::HttpRequest request;
  request.method = std::move(method);
  request.path = "/room";
  if (!origin.empty()) request.headers.emplace_back("Origin", std::move(origin));
  request.body.assign(body.begin(), body.end());
  return request;
}

std::string asking(std::uint64_t characters) {
  return nlohmann::json{{"key", kKey}, {"characters", characters}}.dump();
}

// Notes what the disk was asked, and answers `refusal` (or room).
struct FakeDisk {
  std::optional<std::string> refusal;
  std::vector<std::pair<fs::path, std::uint64_t>> asked;

  shell::FolderProbe probe() {
    return [this](const fs::path& folder, std::uint64_t bytes) -> Status {
      asked.emplace_back(folder, bytes);
      if (refusal) return make_error(*refusal);
      return {};
    };
  }
};

std::string body_of(const shell::HttpResponse& response) {
  return std::string(response.body.begin(), response.body.end());
}

shell::HttpResponse answer(const shell::HttpRequest& request, const fs::path& data_folder, FakeDisk& disk) {
  const shell::HttpResponse response = shell::answer_storage_room(request, {kKey, kOrigin}, data_folder, disk.probe());
  EXPECT_EQ(shell::find_header(response.headers, "Access-Control-Allow-Origin"), std::string(kOrigin));
  return response;
}

TEST(StorageRoom, AsksTheLocalStorageFolderForTheTextAsTheEngineWritesIt) {
  const test::TempDirectory data;
  FakeDisk disk;
  // Before the web view has made its folder, the data folder stands for it.
  shell::HttpResponse response = answer(question(asking(1000)), data.path(), disk);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(nlohmann::json::parse(body_of(response)), (nlohmann::json{{"fits", true}}));

  fs::create_directory(data.path() / "localstorage");
  answer(question(asking(0)), data.path(), disk);
  // UTF-16 in the journal and again in the database, and the engine's own pages.
  const std::vector<std::pair<fs::path, std::uint64_t>> expected = {
      {data.path(), 4 * 1000 + 64 * 1024},
      {data.path() / "localstorage", 64 * 1024},
  };
  EXPECT_EQ(disk.asked, expected);
}

TEST(StorageRoom, TellsAFullDiskFromAFolderThatCannotBeWritten) {
  const test::TempDirectory data;
  struct Case {
    std::string cause;
    bool full;
  };
  for (const Case& c :
       {Case{"No space left on device (os error 28)", true}, Case{"Disk quota exceeded (os error 122)", true},
        Case{"Read-only file system (os error 30)", false}, Case{"Permission denied (os error 13)", false}}) {
    FakeDisk disk{c.cause, {}};
    const shell::HttpResponse response = answer(question(asking(5)), data.path(), disk);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(nlohmann::json::parse(body_of(response)),
              (nlohmann::json{{"fits", false}, {"full", c.full}, {"cause", c.cause}, {"folder", data.path().string()}}))
        << c.cause;
  }
}

TEST(StorageRoom, RefusesEveryOtherQuestionWithoutTouchingTheDisk) {
  const test::TempDirectory data;
  struct Case {
    const char* what;
    shell::HttpRequest request;
    int status;
  };
  const std::vector<Case> cases = {
      {"another origin", question(asking(5), "https://example.com"), 403},
      {"no origin", question(asking(5), ""), 403},
      {"a wrong key", question(R"({"key":"guess","characters":5})"), 403},
      {"no key", question(R"({"characters":5})"), 403},
      {"a key that is no text", question(R"({"key":7,"characters":5})"), 403},
      {"no JSON", question("five"), 403},
      {"a GET", question(asking(5), std::string(kOrigin), "GET"), 405},
      {"a long body", question(asking(5) + std::string(2000, ' ')), 413},
      {"no count", question(nlohmann::json{{"key", kKey}}.dump()), 500},
      {"a negative count", question(nlohmann::json{{"key", kKey}, {"characters", -1}}.dump()), 500},
      {"a fraction", question(nlohmann::json{{"key", kKey}, {"characters", 1.5}}.dump()), 500},
      {"a count as text", question(nlohmann::json{{"key", kKey}, {"characters", "5"}}.dump()), 500},
      {"more than a string holds", question(asking(std::uint64_t{1} << 31)), 500},
  };
  for (const Case& c : cases) {
    FakeDisk disk;
    EXPECT_EQ(answer(c.request, data.path(), disk).status, c.status) << c.what;
    EXPECT_TRUE(disk.asked.empty()) << c.what;
  }
}

}  // namespace
}  // namespace zumeli
