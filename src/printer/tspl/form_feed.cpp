#include "printer/spooler/send_to_target.h"
#include "printer/tspl/command_line.h"
#include "printer/tspl/tspl.h"

namespace zumeli::tspl {

Program form_feed_program() {
  Program out;
  append_line(out, "FORMFEED");
  return out;
}

Status send_form_feed(const PrintTarget& target) { return send_to_target(target, form_feed_program()); }

}  // namespace zumeli::tspl
