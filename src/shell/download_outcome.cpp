#include "shell/download_outcome.h"

#include <nlohmann/json.hpp>

namespace zumeli::shell {

std::string download_outcome_script(const DownloadOutcome& outcome) {
  nlohmann::json detail = {
      {"address", outcome.address},
      {"fileName", outcome.file.filename().string()},
      {"folder", outcome.file.parent_path().string()},
      {"saved", !outcome.failure.has_value()},
  };
  if (outcome.failure) detail["cause"] = *outcome.failure;
  // File names need not be UTF-8; JSON text is also a script expression.
  const auto text = [](const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  return "window.dispatchEvent(new CustomEvent(" + text(kDownloadEvent) + ", { detail: " + text(detail) + " }));";
}

}  // namespace zumeli::shell
