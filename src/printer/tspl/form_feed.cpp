/*
 * Builds the TSPL program holding only the FORMFEED command line.
 */
#include "printer/tspl/command_line.h"
#include "printer/tspl/tspl.h"

namespace zumeli::tspl {

Program form_feed_program() {
  Program out;
  append_line(out, "FORMFEED");
  return out;
}

}  // namespace zumeli::tspl
