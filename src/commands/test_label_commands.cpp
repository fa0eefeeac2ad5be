// test_print and feed_label: fixed TSPL, no user options.
#include "commands/command_bodies.h"
#include "printer/tspl/tspl.h"

namespace zumeli::commands {

Status test_print(const PrintTarget& target) { return tspl::send_test_label(target); }

Status feed_label(const PrintTarget& target) { return tspl::send_form_feed(target); }

}  // namespace zumeli::commands
