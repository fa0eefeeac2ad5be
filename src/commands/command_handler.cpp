#include "commands/command_handler.h"

namespace zumeli {

bool command_handler(Request) { return false; }

}  // namespace zumeli
