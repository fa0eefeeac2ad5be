#pragma once

// The serial ports this machine exposes, as the device registry of the
// operating system describes them.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace zumeli::platform {

enum class SerialPortClass { usb, bluetooth, plain };

struct SerialPortEntry {
  std::string path;  // the device node, such as /dev/ttyUSB0
  SerialPortClass port_class = SerialPortClass::plain;
  // From the nearest USB device above the port; only for USB ports.
  std::optional<std::string> usb_vendor_name;
  std::optional<std::string> usb_product_name;
};

// Yields every port in a stable order, or the cause of the first failure.
using SerialPortWalker = std::function<Result<std::vector<SerialPortEntry>>()>;

// The walk of this machine's own registry.
SerialPortWalker system_serial_port_walker();

// Linux: the tty class of the sysfs tree mounted at `sysfs_root` (normally /sys).
Result<std::vector<SerialPortEntry>> walk_sysfs_serial_ports(const std::filesystem::path& sysfs_root);

}  // namespace zumeli::platform
