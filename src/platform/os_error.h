#pragma once

// System error numbers as text.

#include <string>

namespace zumeli::platform {

// "{strerror} (os error {errno})", the wording every cause of the system uses.
std::string os_error_text(int error_number);

}  // namespace zumeli::platform
