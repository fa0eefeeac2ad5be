#pragma once

// The desktop's opener: hands a file or an address to whatever program the
// desktop associates with it. Started and forgotten: never waited for, its
// exit status never read.

#include <string_view>

#include "base/result.h"

namespace zumeli::platform {

struct OpenerNames {
  std::string_view program;                     // started by bare name through the search path
  std::string_view bluetooth_settings_address;  // the desktop's Bluetooth settings page
};

inline constexpr OpenerNames kMacOpenerNames{"open", "x-apple.systempreferences:com.apple.BluetoothSettings"};
// No desktop-neutral address exists for the Bluetooth settings; Plasma's settings
// register this one, other desktops answer through the opener's own complaint.
inline constexpr OpenerNames kLinuxOpenerNames{"xdg-open", "systemsettings://kcm_bluetooth"};

// The names of the desktop this build runs on.
const OpenerNames& system_opener_names();

// Starts the opener with `target` as its one argument. The error is the
// system's text of a start that failed, "{text} (os error {code})".
Status open_with_system_opener(std::string_view target);

}  // namespace zumeli::platform
