#pragma once

// Where the page may take the main window: it never leaves the application's
// own pages, and the web view never opens a second window.

#include <string_view>

#include "platform/webview/app_origin.h"

namespace zumeli::webview {

// Whether `uri` is a page or file of the application's own origin.
bool is_own_page(std::string_view uri);

enum class NavigationVerdict {
  kStay,           // load it in the window (also the page's own blob: downloads)
  kHandToOpener,   // a web, mail or telephone address: the desktop's default program opens it
  kRefuse,         // nothing happens
};

// A load of `uri` that the page asked for, in the window or (`new_window`) in a window of its own.
NavigationVerdict judge_navigation(std::string_view uri, bool new_window);

}  // namespace zumeli::webview
