#pragma once

#include <span>

namespace zumeli {

// Assembles the application and runs it; the process ends inside the event
// loop with its exit code, or abnormally after a start-up failure.
// `arguments` are the process's (see command_line.h); "--help" and "--version"
// are answered on standard output and the process ends.
[[noreturn]] void run(std::span<char*> arguments);

}  // namespace zumeli
