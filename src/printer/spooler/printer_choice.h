#pragma once

// The one printer that auto-detection connects to.

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "base/result.h"
#include "printer/spooler/printer_device.h"

namespace zumeli {

// What became of the jobs that the choice set out to cancel: those its queue
// listed just before `cancel`, by their CUPS job ids. Each is in one list.
struct JobsOnChoice {
  std::string queue;
  std::vector<std::string> cancelled;      // listed no more afterwards
  std::vector<std::string> still_waiting;  // listed still afterwards
  std::vector<std::string> not_known;      // the queue could not be listed afterwards
};

struct PrinterChoice {
  PrinterDevice device;              // the record discovery made, not refreshed
  std::optional<JobsOnChoice> jobs;  // none when no job was set out to cancel
};

// Picks from the ranked list: a recommended likely CUPS queue, else a
// recommended likely serial port, else a likely "thermal" device, else the
// first device. A queue picked as a label printer has the jobs it lists
// cancelled first; a queue that lists none, or cannot be listed, is left
// alone. Asking `stop` stops the cancelling and the listings.
Result<PrinterChoice> choose_printer(const std::vector<PrinterDevice>& ranked_devices, std::stop_token stop = {});

}  // namespace zumeli
