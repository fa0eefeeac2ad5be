/*
 * Decides from keywords whether a device's text names a printer, and orders device records by
 * three flags, keeping the relative order of records whose flags are equal.
 */
#include "printer/spooler/printer_device.h"

#include <algorithm>
#include <tuple>

#include "text/unicode_text.h"

namespace zumeli {

namespace {

// Matched as substrings of the lower-cased text, so a short word such as "pos" or "star" also
// matches inside any longer word that contains it.
constexpr std::string_view kPrinterKeywords[] = {
    "print",   "label", "pos",    "thermal",  "receipt",   "barcode",  "zumeli",  "zebra",
    "dymo",    "rollo", "munbyn", "brother",  "epson",     "star",     "bixolon", "tsc",
    "citizen", "sato",  "godex",  "intermec", "honeywell", "xprinter", "zjiang",  "bluetooth",
};

}  // namespace

bool is_likely_printer(std::string_view text) {
  const std::string lowered = lower_case(text);
  return std::any_of(std::begin(kPrinterKeywords), std::end(kPrinterKeywords),
                     [&](std::string_view keyword) { return lowered.find(keyword) != std::string::npos; });
}

bool device_rank_order(const PrinterDevice& first, const PrinterDevice& second) {
  // Each key puts true before false.
  const auto keys = [](const PrinterDevice& device) {
    // Each flag is negated because false orders before true in a tuple. A recommended non-thermal
    // device therefore still ranks ahead of an unrecommended thermal one.
    return std::make_tuple(!device.is_recommended, !device.is_likely_printer,
                           device.category != DeviceCategory::thermal);
  };
  return keys(first) < keys(second);
}

void sort_devices(std::vector<PrinterDevice>& devices) {
  std::stable_sort(devices.begin(), devices.end(), device_rank_order);
}

}  // namespace zumeli
