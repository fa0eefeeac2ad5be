/*
 * Checks how read_command_line turns argv into a CommandLine: --help and --version each yield a
 * text answer, --automation sets a flag, and anything else leaves the program to launch. The cases
 * show that the first of --help or --version wins, that an answer clears the automation flag, and
 * that only exact option words count.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zumeli {
namespace {

// Builds an argv-like list with the program name put first, as a real argv has it. The pointers
// point into this function's own copy of the strings, which lives until read_command_line returns.
CommandLine read(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "zumeli-print-desktop");
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  return read_command_line(pointers);
}

TEST(CommandLine, AnswersHelpAndVersionAndOtherwiseLaunches) {
  const std::string usage = read({"--help"}).answer.value_or("");
  EXPECT_TRUE(usage.starts_with("Usage: zumeli-print-desktop [--help | --version]\n")) << usage;
  EXPECT_NE(usage.find("  --version  print the name and version and exit\n"), std::string::npos) << usage;

  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> answer;
    bool automation;
  };
  // The help text read above serves as the expected answer, so the table can show that --help
  // listed first wins over --version.
  const std::vector<Case> cases = {
      {{}, std::nullopt, false},
      {{"--version"}, "Zumeli Print 1.0.0\n", false},
      {{"--automation"}, std::nullopt, true},
      {{"--automation", "--version"}, "Zumeli Print 1.0.0\n", false},
      {{"--version", "--help"}, "Zumeli Print 1.0.0\n", false},
      {{"--help", "--version"}, usage, false},
      // Only the whole word asks: nothing else is an option.
      {{"--versions", "-h", "help"}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const CommandLine line = read(c.arguments);
    EXPECT_EQ(line.answer, c.answer) << testing::PrintToString(c.arguments);
    EXPECT_EQ(line.automation, c.automation) << testing::PrintToString(c.arguments);
  }
}

}  // namespace
}  // namespace zumeli
