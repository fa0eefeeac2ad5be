/*
 * Turns the program's arguments into a CommandLine by looking at each argument in order: the first
 * --help or --version ends the reading at once with the text to print and false, --automation only
 * sets a flag, and any other argument is ignored.
 */
#include "app/command_line.h"

#include <string_view>

#include "app/app_config.h"

namespace zumeli {
namespace {

std::string usage() {
  const std::string program(config::kPackageName);
  return "Usage: " + program + " [--help | --version]\n" + "Opens the " + std::string(config::kProductName) +
         " window, where labels are designed and printed on thermal label printers.\n"
         "\n"
         "  --help     print this text and exit\n"
         "  --version  print the name and version and exit\n";
}

}  // namespace

CommandLine read_command_line(std::span<char* const> arguments) {
  CommandLine line;
  // Starts at 1 so the program's own name is skipped; for "--version --help" the version text is
  // returned, because the earlier one wins.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument(arguments[i]);
    if (argument == "--help") return {usage(), false};
    if (argument == "--version") {
      return {std::string(config::kProductName) + " " + std::string(config::kVersion) + "\n", false};
    }
    // Reading goes on after this, so a later --help or --version still returns its text instead.
    if (argument == "--automation") line.automation = true;
  }
  return line;
}

}  // namespace zumeli
