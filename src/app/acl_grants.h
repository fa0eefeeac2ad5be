#pragma once

// The permission grants compiled into the application.

#include <span>

#include "shell/shell.h"

namespace zumeli {

// Every plug-in command the page of the window "main" may call, and no other.
std::span<const shell::Grant> main_window_grants();

// The addresses the opener may hand to the desktop.
std::span<const shell::UrlScope> opener_url_scopes();

}  // namespace zumeli
