#pragma once

// Stand-ins for `lp`, `lpstat` and `cancel`, alone on the search path, for
// output shapes and failures a real scheduler does not produce. Each run
// answers what was set for its exact arguments (nothing and status 0
// otherwise) and is noted in calls(), with its locale in environments().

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
    install("lp");
    install("lpstat");
    install("cancel");
  }

  // `arguments` as the tool receives them, for example {"-o", "Office"}.
  void answer(std::string_view tool, const std::vector<std::string>& arguments, std::string_view standard_output,
              std::string_view standard_error = "", int status = 0) const {
    const std::string key = answer_key(tool, arguments);
    directory_.write_file(key + ".out", standard_output);
    directory_.write_file(key + ".err", standard_error);
    directory_.write_file(key + ".status", std::to_string(status));
  }

  void remove(std::string_view tool) const { std::filesystem::remove(directory_.path() / tool); }

  // One line per run: the tool's name and its arguments, separated by blanks.
  std::string calls() const { return log("calls"); }

  // One line per run: the tool's name, then LC_ALL, LANGUAGE and CUPS_SERVER
  // as it saw them ("NAME=VALUE", or "NAME unset").
  std::string environments() const { return log("environments"); }

 private:
  std::string log(std::string_view name) const {
    std::ifstream stream(directory_.path() / name);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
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
    directory_.write_program(tool, "key=\"" + name +
                                       "_$(printf '%s_' \"$@\")\"\n"
                                       "printf '%s\\n' \"" +
                                       name + " $*\" >> '" + dir +
                                       "/calls'\n"
                                       "{ printf %s " +
                                       name + R"(; for n in LC_ALL LANGUAGE CUPS_SERVER; do
  eval "v=\${$n+\$n=\$$n}"; printf ' %s' "${v:-$n unset}"; done; echo; } >> ')" +
                                       dir +
                                       "/environments'\n"
                                       "[ -f \"" +
                                       dir + "/$key.out\" ] && /bin/cat \"" + dir +
                                       "/$key.out\"\n"
                                       "[ -f \"" +
                                       dir + "/$key.err\" ] && /bin/cat \"" + dir +
                                       "/$key.err\" >&2\n"
                                       "[ -f \"" +
                                       dir + "/$key.status\" ] && exit \"$(/bin/cat \"" + dir +
                                       "/$key.status\")\"\n"
                                       "exit 0");
  }

  TempDirectory directory_;
  ScopedSearchPath search_path_;
};

}  // namespace zumeli::test
