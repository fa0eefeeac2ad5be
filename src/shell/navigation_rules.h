#pragma once

// Where the page may take the main window: it never leaves the application's
// own pages, and the web view never opens a second window.

#include <string_view>

#include "shell/app_origin.h"

namespace zumeli::shell {

// Whether `uri` is a page or file of the application's own origin.
bool is_own_page(std::string_view uri);

enum class NavigationVerdict {
  kStay,          // load it in the window (also the page's own blob: downloads)
  kHandToOpener,  // a web, mail or telephone address the user asked for: the desktop's program opens it
  kRefuse,        // nothing happens
};

enum class NavigationKind {
  kLinkClick,            // the user followed a link
  kLinkClickForNewView,  // with the middle button or a modifier key: a browser's new tab or window
  kNewWindow,            // window.open or a link with a target of its own
  kOther,                // a script, a frame, a form, a reload
};

// A load of `uri` that the page (or one of its frames) asked for. Only a link
// the user clicked or a new-window request goes to the desktop: a script or a
// frame cannot start programs on its own. The window has no tabs, so a click
// that asks for a new view of the application's own page loads nothing: in
// the window it would load the whole page again and lose the label being made.
NavigationVerdict judge_navigation(std::string_view uri, NavigationKind kind);

}  // namespace zumeli::shell
