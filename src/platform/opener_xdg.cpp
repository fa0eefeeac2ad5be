/*
 * Gives the Linux desktop's opener names and starts its program detached, with the target as its
 * only argument.
 */
#include "platform/opener.h"

#include <string>

#include "platform/process.h"

namespace zumeli::platform {

const OpenerNames& system_opener_names() { return kLinuxOpenerNames; }

Status open_with_system_opener(std::string_view target) {
  return start_detached(kLinuxOpenerNames.program, {std::string(target)});
}

}  // namespace zumeli::platform
