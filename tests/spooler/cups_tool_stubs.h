#pragma once

// Stand-ins for `lpstat` and `cancel`, alone on the search path, for output
// shapes and failures a real scheduler does not produce. Each run answers
// what was set for its exact arguments (nothing and status 0 otherwise), or
// what was set to follow an earlier run, and is noted in calls().

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_directory.h"

namespace zumeli::test {

class CupsToolStubs {
 public:
  CupsToolStubs() : search_path_(directory_.path().string()) {
    install("lpstat");
    install("cancel");
  }

  // `arguments` as the tool receives them, for example {"-o", "Office"}.
  void answer(std::string_view tool, const std::vector<std::string>& arguments, std::string_view standard_output,
              std::string_view standard_error = "", int status = 0) const {
    write_answer("", tool, arguments, standard_output, standard_error, status);
  }

  // As answer(), from the end of the first run of `earlier` with `earlier_arguments` on.
  void answer_after(std::string_view earlier, const std::vector<std::string>& earlier_arguments, std::string_view tool,
                    const std::vector<std::string>& arguments, std::string_view standard_output,
                    std::string_view standard_error = "", int status = 0) const {
    const std::string later = answer_key(earlier, earlier_arguments) + ".then";
    std::filesystem::create_directories(directory_.path() / later);
    write_answer(later + "/", tool, arguments, standard_output, standard_error, status);
  }

  void remove(std::string_view tool) const { std::filesystem::remove(directory_.path() / tool); }

  // One line per run: the tool's name and its arguments, separated by blanks.
  std::string calls() const {
    std::ifstream stream(directory_.path() / "calls");
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
  }

 private:
  void write_answer(const std::string& folder, std::string_view tool, const std::vector<std::string>& arguments,
                    std::string_view standard_output, std::string_view standard_error, int status) const {
    const std::string key = folder + answer_key(tool, arguments);
    directory_.write_file(key + ".out", standard_output);
    directory_.write_file(key + ".err", standard_error);
    directory_.write_file(key + ".status", std::to_string(status));
  }

  static std::string answer_key(std::string_view tool, const std::vector<std::string>& arguments) {
    std::string key(tool);
    key += '_';
    for (const std::string& argument : arguments) key += argument + '_';
    return key;
  }

  void install(std::string_view tool) const {
    const std::string dir = directory_.path().string();
    const std::string name(tool);
    directory_.write_program(
        tool, "key=\"" + name + "_$(printf '%s_' \"$@\")\"\n" + "printf '%s\\n' \"" + name + " $*\" >> '" + dir +
                  "/calls'\n" + "[ -f \"" + dir + "/$key.out\" ] && /bin/cat \"" + dir + "/$key.out\"\n" + "[ -f \"" +
                  dir + "/$key.err\" ] && /bin/cat \"" + dir + "/$key.err\" >&2\n" + "status=0\n" + "[ -f \"" + dir +
                  "/$key.status\" ] && status=\"$(/bin/cat \"" + dir + "/$key.status\")\"\n" +
                  // answers that take over once this run has ended
                  "if [ -d \"" + dir + "/$key.then\" ]; then /bin/mv -f \"" + dir + "/$key.then\"/* '" + dir +
                  "'; /bin/rmdir \"" + dir + "/$key.then\"; fi\n" + "exit \"$status\"");
  }

  TempDirectory directory_;
  ScopedSearchPath search_path_;
};

}  // namespace zumeli::test
