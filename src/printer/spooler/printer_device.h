#pragma once

// One candidate printer as discovery describes it to the front end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zumeli {

// The front end reads these as texts; the JSON writer of the commands keeps
// its tables in this order.
enum class DeviceType { spooler, serial };
enum class DeviceCategory { system, thermal, other };
enum class DeviceStatus { ready, stuck };

// Members in the order the front end receives them. A copy is independent of its original.
struct PrinterDevice {
  std::string id;
  std::string name;
  std::string detail;
  DeviceType device_type = DeviceType::spooler;
  bool is_likely_printer = false;
  std::optional<std::string> port_name;
  std::optional<std::string> printer_name;
  std::optional<std::uint32_t> job_count;
  bool is_recommended = false;
  DeviceCategory category = DeviceCategory::other;
  DeviceStatus status = DeviceStatus::ready;
};

// True when the text, lower-cased, holds a word that names a printer or a printer maker.
bool is_likely_printer(std::string_view text);

// Whether `first` ranks before `second`: recommended, then likely, then thermal.
bool device_rank_order(const PrinterDevice& first, const PrinterDevice& second);

// Stable: records equal in rank keep their order.
void sort_devices(std::vector<PrinterDevice>& devices);

}  // namespace zumeli
