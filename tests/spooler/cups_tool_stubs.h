#pragma once

// Stand-ins for `lp`, `lpstat` and `cancel`, alone on the search path, for
// output shapes and failures a real scheduler does not produce. Each run
// answers what was set for its exact arguments (nothing and status 0
// otherwise), or what was set to follow an earlier run, and is noted in
// calls(), with its locale in environments().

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

  // The script finds its folder and name in the two lines put before it.
  void install(std::string_view tool) const {
    directory_.write_program(tool, "dir='" + directory_.path().string() + "'\nname='" + std::string(tool) + "'\n" +
                                       R"sh(key="${name}_$(printf '%s_' "$@")"
printf '%s\n' "$name $*" >> "$dir/calls"
{ printf %s "$name"; for n in LC_ALL LANGUAGE CUPS_SERVER; do
  eval "v=\${$n+\$n=\$$n}"; printf ' %s' "${v:-$n unset}"; done; echo; } >> "$dir/environments"
[ -f "$dir/$key.out" ] && /bin/cat "$dir/$key.out"
[ -f "$dir/$key.err" ] && /bin/cat "$dir/$key.err" >&2
status=0
[ -f "$dir/$key.status" ] && status="$(/bin/cat "$dir/$key.status")"
# answers that take over once this run has ended
if [ -d "$dir/$key.then" ]; then /bin/mv -f "$dir/$key.then"/* "$dir"; /bin/rmdir "$dir/$key.then"; fi
exit "$status")sh");
  }

  TempDirectory directory_;
  ScopedSearchPath search_path_;
};

}  // namespace zumeli::test
