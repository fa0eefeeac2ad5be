#include "printer/spooler/printer_device.h"

#include <algorithm>
#include <tuple>

#include "printer/spooler/json_text.h"
#include "text/unicode_text.h"

namespace zumeli {

namespace {

constexpr std::string_view kPrinterKeywords[] = {
    "print", "label",   "pos",     "thermal",  "receipt", "barcode",   "zumeli",   "zebra",
    "dymo",  "rollo",   "munbyn",  "brother",  "epson",   "star",      "bixolon",  "tsc",
    "citizen", "sato",  "godex",   "intermec", "honeywell", "xprinter", "zjiang",  "bluetooth",
};

void append_optional_text(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    append_json_string(out, *text);
  } else {
    out += "null";
  }
}

const char* json_boolean(bool value) { return value ? "true" : "false"; }

}  // namespace

bool is_likely_printer(std::string_view text) {
  const std::string lowered = lower_case(text);
  return std::any_of(std::begin(kPrinterKeywords), std::end(kPrinterKeywords),
                     [&](std::string_view keyword) { return lowered.find(keyword) != std::string::npos; });
}

void write_device_json(const PrinterDevice& device, std::string& out) {
  out += "{\"id\":";
  append_json_string(out, device.id);
  out += ",\"name\":";
  append_json_string(out, device.name);
  out += ",\"detail\":";
  append_json_string(out, device.detail);
  out += ",\"deviceType\":";
  append_json_string(out, device.device_type);
  out += ",\"isLikelyPrinter\":";
  out += json_boolean(device.is_likely_printer);
  out += ",\"portName\":";
  append_optional_text(out, device.port_name);
  out += ",\"printerName\":";
  append_optional_text(out, device.printer_name);
  out += ",\"jobCount\":";
  out += device.job_count ? std::to_string(*device.job_count) : "null";
  out += ",\"isRecommended\":";
  out += json_boolean(device.is_recommended);
  out += ",\"category\":";
  append_json_string(out, device.category);
  out += ",\"status\":";
  append_json_string(out, device.status);
  out += '}';
}

void write_devices_json(const std::vector<PrinterDevice>& devices, std::string& out) {
  out += '[';
  for (std::size_t index = 0; index < devices.size(); ++index) {
    if (index > 0) out += ',';
    write_device_json(devices[index], out);
  }
  out += ']';
}

bool device_rank_order(const PrinterDevice& first, const PrinterDevice& second) {
  // Each key puts true before false.
  const auto keys = [](const PrinterDevice& device) {
    return std::make_tuple(!device.is_recommended, !device.is_likely_printer, device.category != "thermal");
  };
  return keys(first) < keys(second);
}

void sort_devices(std::vector<PrinterDevice>& devices) {
  std::stable_sort(devices.begin(), devices.end(), device_rank_order);
}

}  // namespace zumeli
