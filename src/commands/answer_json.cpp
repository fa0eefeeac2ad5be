/*
 * Turns printer records into the commands' JSON answer texts. ordered_json keeps members in
 * insertion order, so each builder's order is the order the front end receives. The record
 * builders return JSON values, and the write functions combine them and end in compact.
 */
#include "commands/answer_json.h"

#include <cstddef>
#include <optional>

#include <nlohmann/json.hpp>

namespace zumeli::commands {

namespace {

using nlohmann::ordered_json;

// Each enumeration's texts, in the order of its enumerators.
constexpr const char* kDeviceTypeTexts[] = {"spooler", "serial"};
constexpr const char* kCategoryTexts[] = {"system", "thermal", "other"};
constexpr const char* kStatusTexts[] = {"ready", "stuck"};

// Indexes the table by the enumerator's integer value. The tables must therefore list their texts
// in enumerator order, and the value must be below count.
template <std::size_t count, class Enumeration>
const char* text_of(const char* const (&texts)[count], Enumeration value) {
  return texts[static_cast<std::size_t>(value)];
}

// An empty optional still yields the member, holding null, rather than leaving it out.
template <class T>
ordered_json or_null(const std::optional<T>& value) {
  return value ? ordered_json(*value) : ordered_json(nullptr);
}

ordered_json device_object(const PrinterDevice& device) {
  return ordered_json{
      {"id", device.id},
      {"name", device.name},
      {"detail", device.detail},
      {"deviceType", text_of(kDeviceTypeTexts, device.device_type)},
      {"isLikelyPrinter", device.is_likely_printer},
      {"portName", or_null(device.port_name)},
      {"printerName", or_null(device.printer_name)},
      {"jobCount", or_null(device.job_count)},
      {"isRecommended", device.is_recommended},
      {"category", text_of(kCategoryTexts, device.category)},
      {"status", text_of(kStatusTexts, device.status)},
  };
}

// No jobs set out for cancelling gives a null member rather than an empty object.
ordered_json jobs_on_choice_object(const std::optional<JobsOnChoice>& jobs) {
  if (!jobs) return nullptr;
  return ordered_json{{"queue", jobs->queue},
                      {"cancelled", jobs->cancelled},
                      {"stillWaiting", jobs->still_waiting},
                      {"notKnown", jobs->not_known}};
}

std::string compact(const ordered_json& value) {
  // An indent of -1 gives text without whitespace. The replace handler writes U+FFFD for invalid
  // UTF-8 instead of throwing.
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace

std::string write_choice_json(const PrinterChoice& choice) {
  ordered_json object = device_object(choice.device);
  // Assigned after the device members, so "jobsOnChoice" always comes last.
  object["jobsOnChoice"] = jobs_on_choice_object(choice.jobs);
  return compact(object);
}

std::string write_devices_json(const std::vector<PrinterDevice>& devices) {
  ordered_json list = ordered_json::array();
  for (const PrinterDevice& device : devices) list.push_back(device_object(device));
  return compact(list);
}

std::string write_queue_jobs_json(const std::vector<QueueJob>& jobs) {
  ordered_json list = ordered_json::array();
  for (const QueueJob& job : jobs) {
    list.push_back(ordered_json{
        {"id", job.id}, {"document_name", job.document_name}, {"status", job.status}, {"pages", job.pages}});
  }
  return compact(list);
}

std::string write_probe_result_json(const ProbeResult& result) {
  return compact(ordered_json{{"reachable", result.reachable},
                              {"jobCount", result.job_count},
                              {"statusText", result.status_text},
                              {"error", or_null(result.error)}});
}

}  // namespace zumeli::commands
