/*
 * Lists the printers this machine can reach. It makes one device per CUPS queue, found through
 * `lpstat -d`, `lpstat -p` and one job listing per queue, then one device per serial port the
 * given walker reports. Queues are marked by keywords in their names and by their waiting jobs,
 * and at most one queue is recommended. The combined list is passed to sort_devices before it is
 * returned.
 */
#include "printer/spooler/discovery.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>

#include "platform/utf8_lossy.h"
#include "printer/spooler/cups_queue.h"
#include "printer/spooler/cups_tool.h"
#include "text/unicode_text.h"

namespace zumeli {

namespace {

// These are matched as substrings of the lower-cased queue name, so `Zebra_ZD420` matches `zebra`.
constexpr std::string_view kQueueKeywords[] = {
    "label", "pos",    "thermal",  "receipt",   "barcode",  "zumeli",  "zebra", "dymo",
    "rollo", "munbyn", "brother",  "epson",     "star",     "bixolon", "tsc",   "citizen",
    "sato",  "godex",  "intermec", "honeywell", "xprinter", "zjiang",  "d100",
};
// Virtual document printers, matched with their exact case.
constexpr std::string_view kSystemQueueWords[] = {"PDF", "OneNote", "XPS", "Fax"};
constexpr std::string_view kQueuePortName = "CUPS USB / Network";

// True when any of the words occurs anywhere in the text; case is kept as given.
bool contains_any(std::string_view text, std::span<const std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view word) { return text.find(word) != std::string_view::npos; });
}

// What `lpstat` printed on standard output; its complaints and exit status are not read.
std::string lpstat_output(const char* option, const std::stop_token& stop) {
  // A run that fails gives empty output, which the callers read as no default queue and no queues.
  const platform::RunOutcome run = run_cups_tool("lpstat", {option}, kCupsQueryLimit, stop);
  if (!run.ok()) return {};
  return platform::decode_utf8_lossy(run.result.standard_output);
}

// Takes everything after the first colon, trimmed, so `system default destination: Office` gives
// `Office`. Output without a colon gives an empty name.
std::string default_queue_name(const std::stop_token& stop) {
  const std::string output = lpstat_output("-d", stop);
  const std::size_t colon = output.find(':');
  if (colon == std::string::npos) return {};
  return std::string(trim_white_space(std::string_view(output).substr(colon + 1)));
}

std::vector<std::string> queue_names(const std::stop_token& stop) {
  std::vector<std::string> names;
  const std::string output = lpstat_output("-p", stop);
  for (const std::string_view line : split_lines(output)) {
    const std::string_view trimmed = trim_white_space(line);
    // An indented line belongs to the queue above it: its state message, in
    // whatever words the printer chose ("printer door open").
    const bool indented = trimmed.data() != line.data();
    if (indented || !trimmed.starts_with("printer ")) continue;
    const std::vector<std::string_view> words = split_words(trimmed);
    // `printer Office is idle.` gives `Office`, the second word.
    if (words.size() >= 2) names.emplace_back(words[1]);
  }
  return names;
}

struct QueueMarks {
  std::string name;
  bool is_default = false;
  bool has_keyword = false;
  std::uint32_t job_count = 0;
};

// The detail text is chosen in a fixed order. A queue with waiting jobs gets a stuck notice with
// the count, for example 3. Otherwise a name holding PDF, OneNote, XPS or Fax gets the
// virtual-printer text, and any other name gets the direct-driver text. A queue is a likely
// printer only with a keyword and without a system word, so `Zebra_PDF` is not one.
PrinterDevice queue_device(const QueueMarks& queue, bool is_recommended) {
  const bool is_system_queue = contains_any(queue.name, kSystemQueueWords);
  const std::string port_name(kQueuePortName);
  std::string detail;
  if (queue.job_count > 0) {
    detail = "Port: " + port_name + " \u2022 \u26A0\uFE0F " + std::to_string(queue.job_count) +
             " stuck job(s) in queue (Click Clear Queue)";
  } else if (is_system_queue) {
    detail = "Virtual System Document Printer (" + port_name + ")";
  } else {
    detail = "System Port (" + port_name + ") \u2022 Direct Driver";
  }
  return PrinterDevice{
      .id = "spooler-" + queue.name,
      .name = queue.name,
      .detail = std::move(detail),
      .device_type = DeviceType::spooler,
      .is_likely_printer = queue.has_keyword && !is_system_queue,
      .port_name = port_name,
      .printer_name = queue.name,
      .job_count = queue.job_count,
      .is_recommended = is_recommended,
      .category = is_system_queue ? DeviceCategory::system : DeviceCategory::thermal,
      .status = queue.job_count > 0 ? DeviceStatus::stuck : DeviceStatus::ready,
  };
}

// Each queue costs one more lpstat run to count its jobs, and a queue that cannot be listed counts
// zero. Take the queues Office (the default, with no keyword), Zebra_ZD420 and Label_2. The
// default has no keyword, so the first keyword queue, Zebra_ZD420, is recommended.
std::vector<PrinterDevice> queue_devices(const std::stop_token& stop) {
  const std::string default_name = default_queue_name(stop);
  std::vector<QueueMarks> queues;
  for (std::string& name : queue_names(stop)) {
    QueueMarks marks;
    marks.is_default = name == default_name;
    marks.has_keyword = contains_any(lower_case(name), kQueueKeywords);
    marks.job_count = static_cast<std::uint32_t>(list_queue_jobs(name, stop).size());
    marks.name = std::move(name);
    queues.push_back(std::move(marks));
  }

  // The default keyword queue, else the first keyword queue, else none.
  auto recommended = std::find_if(queues.begin(), queues.end(),
                                  [](const QueueMarks& queue) { return queue.is_default && queue.has_keyword; });
  if (recommended == queues.end()) {
    recommended = std::find_if(queues.begin(), queues.end(), [](const QueueMarks& queue) { return queue.has_keyword; });
  }

  std::vector<PrinterDevice> devices;
  for (auto queue = queues.begin(); queue != queues.end(); ++queue) {
    // Comparing against the iterator that was found marks at most one queue. With no keyword queue
    // the iterator equals end, and no queue is marked.
    devices.push_back(queue_device(*queue, queue == recommended));
  }
  return devices;
}

// Makes one serial device, or none for a Bluetooth port whose path holds Incoming. USB ports are
// labelled by product and vendor, for example `XP-58 (Xprinter)`, and judged by that label.
// Bluetooth ports are judged by their path, and plain ports are never likely. A likely port is
// also recommended, so several serial devices can be recommended at once.
std::optional<PrinterDevice> serial_device(const platform::SerialPortEntry& port) {
  std::string kind;
  std::string label;
  bool likely = false;
  std::string name;
  switch (port.port_class) {
    case platform::SerialPortClass::usb:
      kind = "usb";
      label = port.usb_product_name.value_or("USB Device");
      if (port.usb_vendor_name && !port.usb_vendor_name->empty()) label += " (" + *port.usb_vendor_name + ")";
      likely = is_likely_printer(label);
      name = port.path + " (usb)";
      break;
    case platform::SerialPortClass::bluetooth:
      // The system's own listening end, never a printer.
      if (port.path.find("Incoming") != std::string::npos) return std::nullopt;
      label = "Bluetooth SPP Link";
      likely = is_likely_printer(port.path);
      name = port.path + " (Bluetooth Wireless)";
      break;
    case platform::SerialPortClass::plain:
      label = "PCI Serial Port";
      name = port.path + " (serial)";
      break;
  }
  return PrinterDevice{
      .id = "serial-" + port.path,
      .name = std::move(name),
      .detail = std::move(label),
      .device_type = DeviceType::serial,
      .is_likely_printer = likely,
      .port_name = port.path,
      .printer_name = std::nullopt,
      .job_count = std::nullopt,
      .is_recommended = likely,
      .category = likely ? DeviceCategory::thermal : DeviceCategory::other,
      .status = DeviceStatus::ready,
  };
}

}  // namespace

// Queue devices come first, then serial devices. If the walker fails, only a warning is printed
// and the queue devices are still returned. The stop token reaches every lpstat run but not the
// serial walk.
std::vector<PrinterDevice> discover_devices(const platform::SerialPortWalker& walk_serial_ports, std::stop_token stop) {
  std::vector<PrinterDevice> devices = queue_devices(stop);
  const Result<std::vector<platform::SerialPortEntry>> ports = walk_serial_ports();
  if (ports) {
    for (const platform::SerialPortEntry& port : *ports) {
      if (std::optional<PrinterDevice> device = serial_device(port)) devices.push_back(std::move(*device));
    }
  } else {
    std::fprintf(stderr, "Warning: failed to enumerate serial ports: %s\n", ports.error().c_str());
  }
  sort_devices(devices);
  return devices;
}

}  // namespace zumeli
