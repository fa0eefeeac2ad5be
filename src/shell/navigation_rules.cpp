/*
 * Decides what happens to each load the page asks for, from the URI and the kind of request, and
 * tells whether a URI belongs to the application's own origin.
 */
#include "shell/navigation_rules.h"

#include <algorithm>
#include <array>

#include "shell/http_message.h"

namespace zumeli::shell {
namespace {

bool has_opener_scheme(std::string_view uri) {
  constexpr std::array<std::string_view, 4> kSchemes = {"http:", "https:", "mailto:", "tel:"};
  return std::any_of(kSchemes.begin(), kSchemes.end(), [&](std::string_view scheme) {
    // The scheme prefix compares case-insensitively. A URI shorter than the scheme yields a
    // shorter substring, so it cannot match.
    return equal_ignoring_case(uri.substr(0, scheme.size()), scheme);
  });
}

}  // namespace

bool is_own_page(std::string_view uri) {
  if (!uri.starts_with(kAppOrigin)) return false;
  const std::string_view rest = uri.substr(kAppOrigin.size());
  // "zumeli://localhost.example/" or "zumeli://localhost:1/" is another origin.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

NavigationVerdict judge_navigation(std::string_view uri, NavigationKind kind) {
  if (has_opener_scheme(uri)) {
    return kind == NavigationKind::kOther ? NavigationVerdict::kRefuse : NavigationVerdict::kHandToOpener;
  }
  if (kind == NavigationKind::kNewWindow) return NavigationVerdict::kRefuse;
  if (is_own_page(uri)) {
    // A new-window request was already refused above, so only a new-view click of an own page is
    // refused here.
    return kind == NavigationKind::kLinkClickForNewView ? NavigationVerdict::kRefuse : NavigationVerdict::kStay;
  }
  constexpr std::string_view kBlob = "blob:";
  // A blob URL whose remainder is an own page stays, even for a new-view click.
  if (uri.starts_with(kBlob) && is_own_page(uri.substr(kBlob.size()))) return NavigationVerdict::kStay;
  return NavigationVerdict::kRefuse;
}

}  // namespace zumeli::shell
