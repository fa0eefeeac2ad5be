#include "printer/spooler/printer_choice.h"

#include <algorithm>

#include "printer/spooler/cups_queue.h"

namespace zumeli {

namespace {

bool is_queue(const PrinterDevice& device) { return device.device_type == DeviceType::spooler; }

// Old stuck jobs would hold up the first print on the chosen queue.
void clear_stuck_jobs(const PrinterDevice& queue, const std::stop_token& stop) {
  const Status ignored = cancel_all_jobs(queue.printer_name.value_or(queue.name), stop);
  (void)ignored;
}

}  // namespace

Result<PrinterDevice> choose_printer(const std::vector<PrinterDevice>& ranked_devices, std::stop_token stop) {
  const auto first = [&](auto matches) { return std::find_if(ranked_devices.begin(), ranked_devices.end(), matches); };

  auto pick = first([](const PrinterDevice& device) {
    return is_queue(device) && device.is_likely_printer && device.is_recommended;
  });
  if (pick != ranked_devices.end()) {
    clear_stuck_jobs(*pick, stop);
    return *pick;
  }
  pick = first([](const PrinterDevice& device) {
    return device.device_type == DeviceType::serial && device.is_likely_printer && device.is_recommended;
  });
  if (pick != ranked_devices.end()) return *pick;
  pick = first([](const PrinterDevice& device) {
    return device.is_likely_printer && device.category == DeviceCategory::thermal;
  });
  if (pick != ranked_devices.end()) {
    if (is_queue(*pick)) clear_stuck_jobs(*pick, stop);
    return *pick;
  }
  if (!ranked_devices.empty()) return ranked_devices.front();
  return make_error("No printer found. Please connect USB cable or turn on Bluetooth.");
}

}  // namespace zumeli
