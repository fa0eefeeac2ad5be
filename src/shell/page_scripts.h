#pragma once

// Scripts the shell adds to every page of the main window before the page's own.

#include <string>
#include <string_view>

namespace zumeli::shell {

// Defines window.__ZUMELI__ with invoke(cmd, args) and listen(event, handler),
// bound to this launch's key. `os_name` and `invoke_key` go in as JSON strings.
std::string bridge_script(std::string_view os_name, std::string_view invoke_key);

// The bridge's encoder of a command's arguments, a script expression whose
// value is a function: args in, {body, bytes} out, where `body` is what the
// request carries (a text or a Uint8Array) and `bytes` says it is a raw byte
// body rather than JSON.
std::string_view argument_encoder_script();

// The script world of the shell's own: only its scripts reach the host's
// message handler.
inline constexpr std::string_view kBridgeWorld = "zumeli-bridge";

// Hands the bridge's script messages from the page's world to the host; run
// in kBridgeWorld.
std::string message_relay_script();

// Hands primary clicks on "_blank" (or ctrl/shift-clicked) web, mail and
// telephone links to the opener plug-in instead of the web view.
std::string_view opener_click_hook_script();

}  // namespace zumeli::shell
