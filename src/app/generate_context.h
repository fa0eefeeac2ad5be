#pragma once

#include "base/result.h"
#include "shell/shell.h"

namespace zumeli {

// Parses "MAJOR.MINOR.PATCH" with no pre-release or build part.
Result<shell::SemanticVersion> parse_semantic_version(std::string_view text);

// Everything the shell is started with: identity, the main window, package
// information, grants, the window icon and the embedded front end.
Result<shell::Context> generate_context();

}  // namespace zumeli
