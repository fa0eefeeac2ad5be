#pragma once

#include <string_view>

namespace zumeli::shell {

// The origin of every page of the application: the asset scheme's one host.
// Only it is let through cross-origin checks and only it gets the bridge.
inline constexpr std::string_view kAppOrigin = "zumeli://localhost";

}  // namespace zumeli::shell
