#pragma once

// The one printer that auto-detection connects to.

#include <stop_token>
#include <vector>

#include "base/result.h"
#include "printer/spooler/printer_device.h"

namespace zumeli {

// Picks from the ranked list: a recommended likely CUPS queue, else a
// recommended likely serial port, else a likely "thermal" device, else the
// first device. A queue picked as a label printer has its waiting jobs
// cancelled first (the outcome is ignored); the record answered is the one
// discovery made. Asking `stop` stops the cancelling.
Result<PrinterDevice> choose_printer(const std::vector<PrinterDevice>& ranked_devices, std::stop_token stop = {});

}  // namespace zumeli
