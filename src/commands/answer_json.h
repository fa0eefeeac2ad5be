#pragma once

// The JSON texts that the commands answer, all written here: compact, members
// in the order the front end expects, absent members as null, invalid UTF-8
// replaced by U+FFFD.

#include <string>
#include <vector>

#include "commands/probe_result.h"
#include "printer/spooler/cups_queue.h"
#include "printer/spooler/printer_choice.h"
#include "printer/spooler/printer_device.h"

namespace zumeli::commands {

std::string write_devices_json(const std::vector<PrinterDevice>& devices);
// The chosen record with one further member, "jobsOnChoice": null when no job
// was set out to cancel, else the queue and the CUPS job ids in "cancelled",
// "stillWaiting" and "notKnown".
std::string write_choice_json(const PrinterChoice& choice);
std::string write_queue_jobs_json(const std::vector<QueueJob>& jobs);
std::string write_probe_result_json(const ProbeResult& result);

}  // namespace zumeli::commands
