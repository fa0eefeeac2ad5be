#pragma once

#include <cstdint>
#include <string>

#include "printer/records.h"

namespace zumeli {

// Front ends pass a port's description after its path ("COM7 Printer"); only
// the part before the first blank names the device.
inline std::string serial_port_path(const SerialTarget& target) {
  return target.port_name.substr(0, target.port_name.find(' '));
}

// A missing or zero rate means the printers' common factory setting.
inline std::uint32_t serial_baud_rate(const SerialTarget& target) {
  return target.baud_rate.value_or(0) != 0 ? *target.baud_rate : 9600;
}

}  // namespace zumeli
