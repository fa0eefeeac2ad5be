#pragma once

#include <span>

namespace zumeli {

// Assembles the application and runs it; the process ends inside the event
// loop with its exit code, or abnormally after a start-up failure.
// `arguments` are the process's; "--automation" lets a WebDriver control the window.
[[noreturn]] void run(std::span<char*> arguments);

}  // namespace zumeli
