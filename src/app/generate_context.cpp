/*
 * Builds the shell's start-up context from compile-time configuration. The version text is parsed
 * first, and if it is malformed generate_context returns that error before anything else is built.
 * Otherwise the main window, the identity and package records, grants, URL scopes, icon and
 * embedded asset table are gathered into one value.
 */
#include "app/generate_context.h"

#include <charconv>

#include "app/acl_grants.h"
#include "app/app_config.h"
#include "app/embedded_assets.h"
#include "base/product.h"

namespace zumeli {

Result<shell::SemanticVersion> parse_semantic_version(std::string_view text) {
  std::uint32_t parts[3] = {};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  // Reads three unsigned parts with a dot before the second and third. For example, "1.20.3" gives
  // {1, 20, 3}. "1.2" fails because the third dot is missing, and "1.2.3-rc" fails at the end
  // check.
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (at == end || *at != '.') return make_error("malformed version " + std::string(text));
      ++at;
    }
    const auto [next, error] = std::from_chars(at, end, parts[i]);
    // from_chars for an unsigned type takes no sign. It reports an empty part or an overflow
    // beyond 32 bits as an error, so "1..3" and "-1.0.0" are refused.
    if (error != std::errc() || next == at) return make_error("malformed version " + std::string(text));
    at = next;
  }
  if (at != end) return make_error("malformed version " + std::string(text));
  return shell::SemanticVersion{parts[0], parts[1], parts[2]};
}

Result<shell::Context> generate_context() {
  auto version = parse_semantic_version(config::kVersion);
  // The parse error text is passed up unchanged as the context's error.
  if (!version) return std::move(version).take_error();

  shell::WindowConfig main_window;
  main_window.label = config::kMainWindowLabel;
  main_window.url = config::kMainWindowUrl;
  main_window.title = config::kProductName;
  main_window.width = config::kMainWindowWidth;
  main_window.height = config::kMainWindowHeight;
  main_window.min_width = config::kMainWindowMinWidth;
  main_window.min_height = config::kMainWindowMinHeight;
  // The window is placed at the centre; the other sizes come straight from the configuration.
  main_window.center = true;

  return shell::Context{
      .identity = {std::string(config::kProductName), std::string(config::kVersion), std::string(config::kIdentifier)},
      .package = {std::string(config::kProductName), *version, std::string(config::kAuthors),
                  std::string(config::kDescription), std::string(config::kPackageName)},
      .windows = {main_window},
      .grants = main_window_grants(),
      .url_scopes = opener_url_scopes(),
      .icon = embedded_window_icon(),
      .assets = shell::AssetTable(embedded_assets(), embedded_script_hashes()),
      .help_url = std::string(kProductWebAddress),
  };
}

}  // namespace zumeli
