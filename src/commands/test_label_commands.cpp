// test_print and feed_label: fixed TSPL, no user options.
#include "commands/command_bodies.h"
#include "printer/spooler/send_to_target.h"
#include "printer/tspl/tspl.h"

namespace zumeli::commands {

Status test_print(const PrintTarget& target, std::stop_token stop) {
  return send_to_target(target, tspl::build_test_label(tspl::test_label_description(target)), std::move(stop));
}

Status feed_label(const PrintTarget& target, std::stop_token stop) {
  return send_to_target(target, tspl::form_feed_program(), std::move(stop));
}

}  // namespace zumeli::commands
