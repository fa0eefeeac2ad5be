#pragma once

// Which printers the host can reach now: every CUPS queue and every serial port,
// described, marked and ranked so that the best candidates come first.

#include <stop_token>
#include <vector>

#include "platform/serial_port_walk.h"
#include "printer/spooler/printer_device.h"

namespace zumeli {

// Runs the CUPS tools and the serial-port walk afresh and answers the ranked
// list. Never fails: a walk that fails gives no serial records and one warning
// line on standard error. Each `lpstat` run is bounded by kCupsQueryLimit; one
// that runs into it, or is stopped through `stop`, counts as a failed run.
std::vector<PrinterDevice> discover_devices(const platform::SerialPortWalker& walk_serial_ports,
                                            std::stop_token stop = {});

}  // namespace zumeli
