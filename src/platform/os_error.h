#pragma once

// System error numbers as text.

#include <string>
#include <string_view>

namespace zumeli::platform {

// "{strerror} (os error {errno})", the wording every cause of the system uses.
std::string os_error_text(int error_number);

// Whether `cause` is the text `os_error_text` gives for `error_number`.
bool is_os_error(std::string_view cause, int error_number);

}  // namespace zumeli::platform
