#include <cstring>
#include <string>

#include "platform/os_error.h"

namespace zumeli::platform {

std::string os_error_text(int error_number) {
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not live in `buffer`.
  const char* text = strerror_r(error_number, buffer, sizeof buffer);
  return std::string(text) + " (os error " + std::to_string(error_number) + ")";
}

bool is_os_error(std::string_view cause, int error_number) { return cause == os_error_text(error_number); }

}  // namespace zumeli::platform
