/*
 * Checks the storage-room endpoint. It answers a POST from the shell's origin that carries the
 * launch key and a character count by asking a disk whether the web view's local-storage write
 * would fit. The first tests hand it a FakeDisk that records each probe and replays a chosen
 * refusal, so request checks and answer shapes are tested without a real disk. Every FakeDisk
 * answer passes through answer(), which also requires the allowed-origin header. The fixture tests
 * mount a small file system and use the platform probe and free-space query instead.
 */
#include "shell/storage_room.h"

#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/folder_write_probe.h"
#include "support/small_file_system.h"
#include "support/temp_directory.h"

namespace zumeli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kKey = "k3y-of-this-launch-:";
constexpr std::string_view kOrigin = "zumeli://localhost";

// Builds a request to /room; an empty origin leaves the Origin header out entirely, which is how
// the "no origin" case is made.
shell::HttpRequest question(std::string body, std::string origin = std::string(kOrigin), std::string method = "POST") {
  shell::HttpRequest request;
  request.method = std::move(method);
  request.path = "/room";
  if (!origin.empty()) request.headers.emplace_back("Origin", std::move(origin));
  request.body.assign(body.begin(), body.end());
  return request;
}

// Body for a well-formed question: the launch key and a count of characters to be stored.
std::string asking(std::uint64_t characters) {
  return nlohmann::json{{"key", kKey}, {"characters", characters}}.dump();
}

// Notes what the disk was asked, and answers `refusal` (or room) with `free` bytes free.
struct FakeDisk {
  // When set, every probe fails with this text as its cause; when empty, every probe succeeds.
  std::optional<std::string> refusal;
  // Each probe's folder and byte count in call order, so tests can check both what was asked and
  // that nothing was.
  std::vector<std::pair<fs::path, std::uint64_t>> asked;
  std::uint64_t free = 0;

  shell::StorageDisk disk() {
    // Both callables capture this, so the FakeDisk must outlive the StorageDisk it returns;
    // answer() keeps that by using it within one call.
    return {[this](const fs::path& folder, std::uint64_t bytes) -> Status {
              asked.emplace_back(folder, bytes);
              if (refusal) return make_error(*refusal);
              return {};
            },
            [this](const fs::path&) -> Result<std::uint64_t> { return free; }};
  }
};

std::string body_of(const shell::HttpResponse& response) {
  return std::string(response.body.begin(), response.body.end());
}

shell::HttpResponse answer(const shell::HttpRequest& request, const fs::path& data_folder, FakeDisk& disk) {
  const shell::HttpResponse response = shell::answer_storage_room(request, {kKey, kOrigin}, data_folder, disk.disk());
  // Checked on every response, including the 403, 405, 413 and 500 refusals in the tests below.
  EXPECT_EQ(shell::find_header(response.headers, "Access-Control-Allow-Origin"), std::string(kOrigin));
  return response;
}

TEST(StorageRoom, AsksTheLocalStorageFolderForTheTextAsTheEngineWritesIt) {
  const test::TempDirectory data;
  FakeDisk disk;
  // Before the web view has made its folder, the data folder stands for it.
  shell::HttpResponse response = answer(question(asking(1000)), data.path(), disk);
  // The probe of the data folder succeeding yields only fits true, with no numbers.
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(nlohmann::json::parse(body_of(response)), (nlohmann::json{{"fits", true}}));

  // Once the folder exists it is probed instead, and a count of 0 shows the fixed part of the need
  // on its own.
  fs::create_directory(data.path() / "localstorage");
  answer(question(asking(0)), data.path(), disk);
  // UTF-16 in the write-ahead log with a twentieth to spare, and the engine's own pages.
  const std::vector<std::pair<fs::path, std::uint64_t>> expected = {
      {data.path(), 2100 + 64 * 1024},
      {data.path() / "localstorage", 64 * 1024},
  };
  // Worked through: 1000 characters at two bytes each is 2000, plus a twentieth (100) is 2100,
  // plus 65536 for pages; 0 characters needs just the 65536.
  EXPECT_EQ(disk.asked, expected);
}

TEST(StorageRoom, TellsAFullDiskFromAFolderThatCannotBeWritten) {
  const test::TempDirectory data;
  struct Case {
    std::string cause;
    bool full;
  };
  // The "full" flag follows the cause text: the out-of-space and over-quota causes are full, the
  // read-only and permission causes are not. Each answer also names the probed folder and repeats
  // the cause word for word.
  for (const Case& c :
       {Case{"No space left on device (os error 28)", true}, Case{"Disk quota exceeded (os error 122)", true},
        Case{"Read-only file system (os error 30)", false}, Case{"Permission denied (os error 13)", false}}) {
    // A fresh disk per case, so one case's refusal does not carry into the next.
    FakeDisk disk{c.cause, {}, 0};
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
  // Origin and key failures give 403 and a method other than POST gives 405. A body padded with
  // blanks past the limit stays valid JSON, so only its length causes the 413. A count that is
  // missing, negative, fractional, textual or too large gives 500.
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
    // No refusal may reach the disk, not even the 500s that come after a valid key.
    EXPECT_TRUE(disk.asked.empty()) << c.what;
  }
}

// The web view's folder on a disk of the test's own, 3 MiB large, as the
// window asks it.
class StorageRoomOnDisk : public test::SmallFileSystem {
 protected:
  // Opening with truncation replaces the filler, so each case's taken amount is the disk's whole
  // fill rather than an addition to the one before.
  void fill(std::uint64_t bytes) const {
    std::ofstream(folder() / "filler", std::ios::binary) << std::string(bytes, 'x');
  }
  // Uses the real platform probe and free-space query, and expects status 200 even when the answer
  // is that the write does not fit.
  nlohmann::json ask(const fs::path& data_folder, std::uint64_t characters) const {
    const shell::HttpResponse response = shell::answer_storage_room(
        question(asking(characters)), {kKey, kOrigin}, data_folder,
        {platform::probe_folder_write, platform::free_bytes});
    EXPECT_EQ(response.status, 200);
    return nlohmann::json::parse(body_of(response));
  }
};

constexpr std::uint64_t kMiB = 1024 * 1024;
// A library of saved labels that its disk takes with room to spare.
constexpr std::uint64_t kLibrary = 1'100'000;

TEST_F(StorageRoomOnDisk, TellsWhatTheChangeNeedsWhenTheDiskIsNotFull) {
  // Without the mount the test returns with nothing checked.
  if (!mount_it("3m")) return;
  // The web view's folder sits two levels down, and ask() is given its parent as the data folder.
  const fs::path storage = folder() / "com.zumeli.print.desktop" / "localstorage";
  fs::create_directories(storage);
  const nlohmann::json no_room = {
      {"fits", false}, {"cause", "No space left on device (os error 28)"}, {"folder", storage.string()}};
  struct Case {
    const char* what;
    std::uint64_t taken;
    std::uint64_t characters;
    nlohmann::json answer;
  };
  // With 2 MiB filled on the 3 MiB disk, 1 MiB is reported free, which is under the library's
  // need, so the answer gives both numbers and full false. With the disk filled, even 1000
  // characters fail as full.
  const std::vector<Case> cases = {
      {"a library on an empty disk", 0, kLibrary, {{"fits", true}}},
      {"a small change on a disk with 1 MiB free", 2 * kMiB, 1000, {{"fits", true}}},
      {"a library on a disk with 1 MiB free",
       2 * kMiB,
       kLibrary,
       {{"full", false}, {"needed", shell::storage_write_need(kLibrary)}, {"free", kMiB}}},
      {"a small change on a full disk", 3 * kMiB, 1000, {{"full", true}}},
  };
  for (const Case& c : cases) {
    fill(c.taken);
    nlohmann::json expected = c.answer;
    // Answers that do not fit share fits false, the no-space cause and the folder; update() adds
    // these to each case's own fields.
    if (!expected.contains("fits")) expected.update(no_room);
    EXPECT_EQ(ask(storage.parent_path(), c.characters), expected) << c.what;
    // The probe must remove whatever it wrote, or that would take room from the next case.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(storage), fs::directory_iterator()), std::vector<fs::path>())
        << c.what << ": the probe left something behind";
  }
}

// Folders under which the web view keeps nothing, whatever the disk's room.
TEST_F(StorageRoomOnDisk, RefusesEveryChangeToAStorageFolderThatTakesNothing) {
  if (!mount_it("3m")) return;
  struct Case {
    const char* what;
    std::function<void(const fs::path& storage)> make;
    std::string cause;
  };
  const std::vector<Case> cases = {
      {"a file in the storage folder's place", [](const fs::path& storage) { std::ofstream(storage) << "{}"; },
       "Not a directory (os error 20)"},
      {"a link to a missing place", [](const fs::path& storage) { fs::create_symlink("gone", storage); },
       "No such file or directory (os error 2)"},
      {"a read-only disk",
       [this](const fs::path& storage) {
         fs::create_directory(storage);
         // Remounts the whole test disk read-only after the folder is made, so the probe finds a
         // directory and fails when it writes.
         ASSERT_EQ(::mount("tmpfs", folder().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
       },
       "Read-only file system (os error 30)"},
  };
  // Each case gets its own data folder. The read-only case comes last because after its remount no
  // later case could create one.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const fs::path data = folder() / ("data-" + std::to_string(i));
    fs::create_directory(data);
    // The place the engine would use is made unusable in the case's own way before the question is
    // asked.
    cases[i].make(data / "localstorage");
    // Whatever the disk's free room, these give full false with the OS cause for the storage
    // folder itself.
    EXPECT_EQ(
        ask(data, 10),
        (nlohmann::json{
            {"fits", false}, {"full", false}, {"cause", cases[i].cause}, {"folder", (data / "localstorage").string()}}))
        << cases[i].what;
  }
}

}  // namespace
}  // namespace zumeli
