#pragma once

// One candidate printer as discovery describes it to the front end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zumeli {

// Members in their JSON order. A copy is independent of its original.
struct PrinterDevice {
  std::string id;
  std::string name;
  std::string detail;
  std::string device_type;  // "spooler" or "serial"
  bool is_likely_printer = false;
  std::optional<std::string> port_name;
  std::optional<std::string> printer_name;
  std::optional<std::uint32_t> job_count;
  bool is_recommended = false;
  std::string category;  // "system", "thermal" or "other"
  std::string status;    // "ready" or "stuck"
};

// True when the text, lower-cased, holds a word that names a printer or a printer maker.
bool is_likely_printer(std::string_view text);

// Appends the record as a compact JSON object; absent members are written as null.
void write_device_json(const PrinterDevice& device, std::string& out);

// Appends the records as a compact JSON array.
void write_devices_json(const std::vector<PrinterDevice>& devices, std::string& out);

// Whether `first` ranks before `second`: recommended, then likely, then "thermal".
bool device_rank_order(const PrinterDevice& first, const PrinterDevice& second);

// Stable: records equal in rank keep their order.
void sort_devices(std::vector<PrinterDevice>& devices);

}  // namespace zumeli
