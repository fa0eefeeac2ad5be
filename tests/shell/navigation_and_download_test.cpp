#include <gtest/gtest.h>

#include <set>

#include "shell/download_names.h"
#include "shell/navigation_rules.h"

namespace zumeli {
namespace {

using shell::NavigationKind;
using shell::NavigationVerdict;

TEST(Navigation, KeepsTheWindowOnTheApplicationsOwnPages) {
  struct Case {
    const char* uri;
    NavigationKind kind;
    NavigationVerdict verdict;
  };
  constexpr auto kClick = NavigationKind::kLinkClick;
  constexpr auto kClickForNewView = NavigationKind::kLinkClickForNewView;
  constexpr auto kNew = NavigationKind::kNewWindow;
  constexpr auto kOther = NavigationKind::kOther;
  constexpr auto kStay = NavigationVerdict::kStay;
  constexpr auto kOpen = NavigationVerdict::kHandToOpener;
  constexpr auto kRefuse = NavigationVerdict::kRefuse;
  const Case cases[] = {
      {"zumeli://localhost/index.html", kOther, kStay},
      {"zumeli://localhost/designer#x", kClick, kStay},
      {"zumeli://localhost", kOther, kStay},
      {"blob:zumeli://localhost/5f0c-11", kClick, kStay},  // the page's own downloads
      {"zumeli://localhost.example/", kOther, kRefuse},
      {"zumeli://localhost:8/", kOther, kRefuse},
      {"zumeli://other/index.html", kOther, kRefuse},
      {"blob:http://127.0.0.1:9/5f0c", kClick, kRefuse},
      {"http://127.0.0.1:8000/", kOther, kRefuse},  // location = … from a script, or a frame
      {"https://www.zumeli.com/", kClick, kOpen},
      {"HTTPS://www.zumeli.com/", kClick, kOpen},
      {"mailto:support@zumeli.com", kClick, kOpen},
      {"tel:+4930123", kNew, kOpen},
      {"https://www.zumeli.com/", kNew, kOpen},          // window.open, target=_blank
      {"zumeli://localhost/index.html", kNew, kRefuse},  // never a second window
      // A middle or modified click: no tab to open, and loading it would reload the page.
      {"zumeli://localhost/history", kClickForNewView, kRefuse},
      {"zumeli://localhost", kClickForNewView, kRefuse},
      {"blob:zumeli://localhost/5f0c-11", kClickForNewView, kStay},
      {"https://www.zumeli.com/", kClickForNewView, kOpen},
      {"mailto:support@zumeli.com", kClickForNewView, kOpen},
      {"file:///etc/passwd", kClickForNewView, kRefuse},
      {"file:///etc/passwd", kClick, kRefuse},
      {"data:text/html,<b>x</b>", kOther, kRefuse},
      {"about:blank", kOther, kRefuse},
      {"javascript:alert(1)", kNew, kRefuse},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell::judge_navigation(c.uri, c.kind), c.verdict) << c.uri << " " << static_cast<int>(c.kind);
  }
}

// The longest name most Linux file systems take, in bytes.
constexpr std::size_t kLongest = 255;

TEST(DownloadName, TakesTheSuggestedNameOrTheFirstFreeNumberedOne) {
  const std::filesystem::path folder = "/home/u/Downloads";
  struct Case {
    const char* suggested;
    std::set<std::string> taken;
    std::string chosen;
  };
  const Case cases[] = {
      {"label-58x40mm.json", {}, "label-58x40mm.json"},
      {"label-58x40mm.json", {"label-58x40mm.json"}, "label-58x40mm (1).json"},
      {"label-58x40mm.json", {"label-58x40mm.json", "label-58x40mm (1).json"}, "label-58x40mm (2).json"},
      {"backup.tar.gz", {"backup.tar.gz"}, "backup.tar (1).gz"},
      {"README", {"README"}, "README (1)"},
      {"../../.bashrc", {}, ".bashrc"},  // never outside the folder
      {"a/b/c.json", {}, "c.json"},
      {"..", {}, "download"},
      {"", {}, "download"},
  };
  for (const Case& c : cases) {
    const auto path = shell::free_download_path(
        folder, c.suggested, [&](const std::filesystem::path& p) { return c.taken.contains(p.filename().string()); },
        kLongest);
    EXPECT_EQ(path, folder / c.chosen) << c.suggested;
  }
  // Every numbered name taken: the search ends, and the save refuses to overwrite.
  const auto last = shell::free_download_path(
      folder, "x.json", [](const std::filesystem::path&) { return true; }, kLongest);
  EXPECT_EQ(last, folder / "x (9999).json");
}

// A name the folder cannot take is cut to whole characters in its first part,
// keeping its kind and its number; each number is fitted anew.
TEST(DownloadName, CutsANameTooLongForTheFolderInItsFirstPart) {
  const std::filesystem::path folder = "/home/u/Downloads";
  const auto times = [](int count, std::string_view text) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
  };
  const std::string euro = "\u20AC";  // three bytes
  struct Case {
    std::string suggested;
    std::set<std::string> taken;
    std::size_t longest;
    std::string chosen;
  };
  const Case cases[] = {
      {times(244, "a") + "-label.json", {}, kLongest, times(244, "a") + "-label.json"},  // 255 bytes: it fits
      {times(300, "a") + "-label.json", {}, kLongest, times(244, "a") + "-label.json"},
      {times(300, "a") + "-label.json",
       {times(244, "a") + "-label.json"},
       kLongest,
       times(240, "a") + "-label (1).json"},
      // 244 bytes of room hold 81 whole characters of three bytes, and one byte is left over.
      {times(100, euro) + "-label.json", {}, kLongest, times(81, euro) + "-label.json"},
      {"ab" + times(3, euro) + "-label.json", {}, 20, "ab" + times(2, euro) + "-label.json"},
      {times(300, "z") + ".json", {}, kLongest, times(250, "z") + ".json"},  // no "-" part: the extension stays
      {"-" + times(300, "z") + ".json", {}, kLongest, "-" + times(249, "z") + ".json"},
      {"a." + times(300, "e"), {}, 100, "a." + times(98, "e")},  // an extension the limit cannot hold
  };
  for (const Case& c : cases) {
    const auto chosen = shell::free_download_path(
        folder, c.suggested, [&](const std::filesystem::path& p) { return c.taken.contains(p.filename().string()); },
        c.longest);
    EXPECT_EQ(chosen, folder / c.chosen) << c.suggested;
    EXPECT_LE(chosen.filename().string().size(), c.longest) << c.suggested;
  }
}

}  // namespace
}  // namespace zumeli
