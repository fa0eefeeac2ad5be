/*
 * Writes text as a quoted, escaped JSON string using nlohmann::json; invalid UTF-8 is replaced
 * instead of throwing.
 */
#include "printer/spooler/json_text.h"

#include <nlohmann/json.hpp>

namespace zumeli {

void append_json_string(std::string& out, std::string_view text) {
  out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zumeli
