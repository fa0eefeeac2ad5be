#pragma once

// What the program's arguments ask for.

#include <optional>
#include <span>
#include <string>

namespace zumeli {

struct CommandLine {
  // The text that "--help" or "--version" asks for: printed, and nothing starts.
  std::optional<std::string> answer;
  bool automation = false;  // "--automation": a WebDriver controls the window
};

// The first of "--help" and "--version" decides; other arguments are ignored.
CommandLine read_command_line(std::span<char* const> arguments);

}  // namespace zumeli
