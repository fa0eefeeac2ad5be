/*
 * Lists the serial ports found under `sysfs_root`/class/tty. Each entry name is matched against a
 * known prefix followed by a decimal unit number, and the matches are sorted by prefix, then by
 * unit. Each match is then resolved through its class link to its device directory. Plain ports
 * whose "type" attribute reads "0" are skipped. USB ports take manufacturer and product names from
 * the nearest ancestor directory that holds idVendor. A failure to list, resolve or read a type
 * ends the whole walk with an error, while an unreadable USB name only leaves that field empty.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>
#include <tuple>

#include "platform/os_error.h"
#include "platform/serial_port_walk.h"
#include "platform/utf8_lossy.h"

namespace zumeli::platform {

namespace {

namespace fs = std::filesystem;

// The tty names that are serial ports: a prefix followed by a unit number.
struct PortFamily {
  std::string_view prefix;
  SerialPortClass port_class;
};
// The first family whose prefix the name starts with decides the match; no two prefixes here share
// a start, so the order does not change which family is chosen.
constexpr PortFamily kPortFamilies[] = {
    {"ttyUSB", SerialPortClass::usb},
    {"ttyACM", SerialPortClass::usb},
    {"rfcomm", SerialPortClass::bluetooth},
    {"ttyS", SerialPortClass::plain},
};

// `prefix` views the string literals in kPortFamilies, so it stays valid after the vector is
// sorted or moved.
struct NamedPort {
  std::string name;
  std::string_view prefix;
  unsigned long unit = 0;
  SerialPortClass port_class = SerialPortClass::plain;
};

std::optional<NamedPort> serial_port_named(const std::string& name) {
  for (const PortFamily& family : kPortFamilies) {
    if (!name.starts_with(family.prefix)) continue;
    const std::string_view digits = std::string_view(name).substr(family.prefix.size());
    // Nine digits at most keeps the unit below 1,000,000,000, within the 32 bits an unsigned long
    // always has, so stoul cannot throw. For example, "ttyUSB12" gives unit 12, while "ttyS" and
    // "ttyS1a" are not ports.
    if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) {
          return std::isdigit(static_cast<unsigned char>(c));
        })) {
      // A matching prefix with a bad suffix ends the search here; later families are not tried.
      return std::nullopt;
    }
    return NamedPort{name, family.prefix, std::stoul(std::string(digits)), family.port_class};
  }
  return std::nullopt;
}

// Builds text such as "cannot read /sys/class/tty: " followed by the system's text for the error
// number.
std::string failure_text(std::string_view what, const fs::path& path, const std::error_code& error) {
  return std::string(what) + " " + path.string() + ": " + os_error_text(error.value());
}

// A sysfs attribute's text without its line end.
Result<std::string> read_attribute(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return make_error("cannot read " + file.string() + ": " + os_error_text(errno));
  std::string text;
  char buffer[4096];
  ssize_t count = 0;
  // Reads until read() returns 0 at end of file and retries reads cut short by EINTR; errno is
  // saved before close(), which may change it.
  while ((count = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      const int error_number = errno;
      ::close(fd);
      return make_error("cannot read " + file.string() + ": " + os_error_text(error_number));
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  // Only one trailing newline is removed; any other whitespace stays.
  if (text.ends_with('\n')) text.pop_back();
  return text;
}

// The nearest USB device (it carries idVendor) at or above `device_dir`.
std::optional<fs::path> nearest_usb_device(fs::path device_dir, const fs::path& sysfs_root) {
  std::error_code ignored;
  // Climbs until it reaches the sysfs root or a path with no relative part, such as "/". An
  // exists() error counts as "not here", and the climb goes on.
  while (device_dir.has_relative_path() && device_dir != sysfs_root) {
    if (fs::exists(device_dir / "idVendor", ignored)) return device_dir;
    device_dir = device_dir.parent_path();
  }
  return std::nullopt;
}

// A missing USB device or an unreadable attribute both give nullopt rather than an error.
std::optional<std::string> usb_name(const std::optional<fs::path>& usb_device, const char* attribute) {
  if (!usb_device) return std::nullopt;
  const Result<std::string> text = read_attribute(*usb_device / attribute);
  if (!text) return std::nullopt;
  return decode_utf8_lossy(*text);
}

}  // namespace

Result<std::vector<SerialPortEntry>> walk_sysfs_serial_ports(const fs::path& sysfs_root) {
  const fs::path class_dir = sysfs_root / "class" / "tty";
  std::error_code error;
  fs::directory_iterator listing(class_dir, error);
  if (error) return make_error(failure_text("cannot read", class_dir, error));

  std::vector<NamedPort> ports;
  // increment(error) stops the loop on failure by reaching the end; the error is checked once the
  // loop is done.
  for (auto entry = fs::begin(listing); entry != fs::end(listing); entry.increment(error)) {
    if (std::optional<NamedPort> port = serial_port_named(entry->path().filename().string())) {
      ports.push_back(std::move(*port));
    }
  }
  if (error) return make_error(failure_text("cannot read", class_dir, error));
  // Unit numbers in numeric order, so ttyS2 comes before ttyS10.
  std::sort(ports.begin(), ports.end(), [](const NamedPort& a, const NamedPort& b) {
    // Prefixes compare as strings, so the order is rfcomm, ttyACM, ttyS, ttyUSB; units compare as
    // numbers within each prefix.
    return std::tie(a.prefix, a.unit) < std::tie(b.prefix, b.unit);
  });

  // Resolved the same way as the device directories, so nearest_usb_device can stop when its path
  // equals this one.
  const fs::path resolved_root = fs::weakly_canonical(sysfs_root, error);
  std::vector<SerialPortEntry> entries;
  for (const NamedPort& port : ports) {
    const fs::path class_entry = class_dir / port.name;
    // The class entry is a link into the devices tree; the canonical path is what the USB search
    // climbs from.
    const fs::path device_dir = fs::canonical(class_entry, error);
    if (error) return make_error(failure_text("cannot resolve", class_entry, error));

    SerialPortEntry entry{"/dev/" + port.name, port.port_class, std::nullopt, std::nullopt};
    if (port.port_class == SerialPortClass::plain) {
      // The kernel keeps placeholder 8250 ports without hardware; their UART type is 0.
      Result<std::string> uart_type = read_attribute(device_dir / "type");
      if (!uart_type) return std::move(uart_type).take_error();
      // A type that reads exactly "0" drops the port, and the walk goes on with the next one.
      if (*uart_type == "0") continue;
    }
    if (port.port_class == SerialPortClass::usb) {
      const std::optional<fs::path> usb_device = nearest_usb_device(device_dir, resolved_root);
      entry.usb_vendor_name = usb_name(usb_device, "manufacturer");
      entry.usb_product_name = usb_name(usb_device, "product");
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

SerialPortWalker system_serial_port_walker() {
  // Each call of the returned walker reads the live /sys tree again.
  return [] { return walk_sysfs_serial_ports("/sys"); };
}

}  // namespace zumeli::platform
