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
        folder, c.suggested, [&](const std::filesystem::path& p) { return c.taken.contains(p.filename().string()); });
    EXPECT_EQ(path, folder / c.chosen) << c.suggested;
  }
  // Every numbered name taken: the search ends, and the save refuses to overwrite.
  const auto last = shell::free_download_path(folder, "x.json", [](const std::filesystem::path&) { return true; });
  EXPECT_EQ(last, folder / "x (9999).json");
}

}  // namespace
}  // namespace zumeli
