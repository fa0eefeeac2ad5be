// test_print and feed_label: fixed TSPL, no user options.
#include "commands/command_bodies.h"
#include "printer/spooler/send_to_target.h"
#include "printer/tspl/tspl.h"

namespace zumeli::commands {

Status test_print(const PrintTarget& target) {
  return send_to_target(target, tspl::build_test_label(tspl::test_label_description(target)));
}

Status feed_label(const PrintTarget& target) { return send_to_target(target, tspl::form_feed_program()); }

}  // namespace zumeli::commands
