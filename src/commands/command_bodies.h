#pragma once

// The work of each host command once its arguments are read. Record answers
// are compact JSON text with the members in their declared order. A command
// that waits on a tool, a socket or a port stops waiting when `stop` is asked.

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "base/request.h"
#include "base/result.h"
#include "printer/records.h"

namespace zumeli::commands {

Status print_raw(const PrintTarget& target, std::vector<std::uint8_t> data, std::stop_token stop = {});
// The document's TSPL program, then send_to_target.
Status print_document(const PrintTarget& target, const LabelDocument& document,
                      const std::optional<PrintOptions>& options, std::stop_token stop = {});
Status test_print(const PrintTarget& target, std::stop_token stop = {});
Status feed_label(const PrintTarget& target, std::stop_token stop = {});
Status clear_printer_jobs(const std::string& printer_name, std::stop_token stop = {});
std::string get_printer_queue(const std::string& printer_name, std::stop_token stop = {});  // JSON array of QueueJob
Result<std::string> probe_printer_connection(const PrintTarget& target,
                                             std::stop_token stop = {});  // ProbeResult object
std::string list_printer_devices(std::stop_token stop = {});              // JSON array of PrinterDevice
Result<std::string> auto_detect_printer(std::stop_token stop = {});       // PrinterDevice object, jobsOnChoice
Status install_printer_driver(const AppHandle& app);
Status open_bluetooth_settings();

}  // namespace zumeli::commands
