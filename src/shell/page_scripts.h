#pragma once

// Scripts the shell adds to every page of the main window before the page's own.

#include <string>
#include <string_view>

namespace zumeli::shell {

// Defines window.__ZUMELI__ with invoke(cmd, args) and listen(event, handler),
// bound to this launch's key. `os_name` and `invoke_key` go in as JSON strings.
std::string bridge_script(std::string_view os_name, std::string_view invoke_key);

// Hands primary clicks on "_blank" (or ctrl/shift-clicked) web, mail and
// telephone links to the opener plug-in instead of the web view.
std::string_view opener_click_hook_script();

}  // namespace zumeli::shell
