#pragma once

// The work of each host command once its arguments are read. Record answers
// are compact JSON text with the members in their declared order.

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"
#include "base/request.h"
#include "printer/records.h"

namespace zumeli::commands {

Status print_raw(const PrintTarget& target, std::vector<std::uint8_t> data);
// print_document: the document's TSPL program, then send_to_target.
Status render_document(const PrintTarget& target, const LabelDocument& document,
                       const std::optional<PrintOptions>& options);
Status test_print(const PrintTarget& target);
Status feed_label(const PrintTarget& target);
Status clear_printer_jobs(const std::string& printer_name);
std::string get_printer_queue(const std::string& printer_name);           // JSON array of QueueJob
Result<std::string> probe_printer_connection(const PrintTarget& target);  // ProbeResult object
std::string list_printer_devices();                                       // JSON array of PrinterDevice
Result<std::string> auto_detect_printer();                                // PrinterDevice object
Status install_printer_driver(const AppHandle& app);
Status open_bluetooth_settings();

}  // namespace zumeli::commands
