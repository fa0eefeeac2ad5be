/*
 * Picks the TSPL media line from the print options' paper type: exact, case-sensitive names choose
 * gap-less or black-mark media, and anything else, missing options included, gets kDefaultGapLine.
 */
#include "printer/tspl/command_line.h"
#include "printer/tspl/element_tables.h"

namespace zumeli::tspl {

std::string_view media_line(const std::optional<PrintOptions>& options) {
  if (options && options->paper_type) {
    const std::string& paper_type = *options->paper_type;
    if (paper_type == "continuous" || paper_type == "cont") {
      return "GAP 0 mm,0 mm";
    }
    if (paper_type == "black" || paper_type == "bline") {
      return "BLINE 2 mm,0 mm";
    }
  }
  return kDefaultGapLine;
}

}  // namespace zumeli::tspl
