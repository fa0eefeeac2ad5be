#include "printer/spooler/printer_choice.h"

#include <algorithm>

#include "printer/spooler/cups_queue.h"

namespace zumeli {

namespace {

bool is_queue(const PrinterDevice& device) { return device.device_type == DeviceType::spooler; }

bool lists_job(const std::vector<QueueJob>& jobs, const std::string& cups_job_id) {
  return std::any_of(jobs.begin(), jobs.end(), [&](const QueueJob& job) { return job.cups_job_id == cups_job_id; });
}

// Old stuck jobs would hold up the first print on the chosen queue. They may
// be another program's or another user's, so which of them went is told, from
// the queue as it lists them afterwards; jobs that arrive meanwhile are not
// among them. Jobs it cannot name are never cancelled.
std::optional<JobsOnChoice> clear_stuck_jobs(const PrinterDevice& queue, const std::stop_token& stop) {
  const std::string name = queue.printer_name.value_or(queue.name);
  const Result<std::vector<QueueJob>> before = list_queue_jobs_or_failure(name, stop);
  if (!before || before->empty()) return std::nullopt;
  // Whether `cancel` says it worked tells nothing: it can refuse some jobs and take others.
  const Status ignored = cancel_all_jobs(name, stop);
  (void)ignored;
  const Result<std::vector<QueueJob>> after = list_queue_jobs_or_failure(name, stop);
  JobsOnChoice told;
  told.queue = name;
  for (const QueueJob& job : *before) {
    if (!after) {
      told.not_known.push_back(job.cups_job_id);
    } else if (lists_job(*after, job.cups_job_id)) {
      told.still_waiting.push_back(job.cups_job_id);
    } else {
      told.cancelled.push_back(job.cups_job_id);
    }
  }
  return told;
}

}  // namespace

Result<PrinterChoice> choose_printer(const std::vector<PrinterDevice>& ranked_devices, std::stop_token stop) {
  const auto first = [&](auto matches) { return std::find_if(ranked_devices.begin(), ranked_devices.end(), matches); };

  auto pick = first([](const PrinterDevice& device) {
    return is_queue(device) && device.is_likely_printer && device.is_recommended;
  });
  if (pick != ranked_devices.end()) return PrinterChoice{*pick, clear_stuck_jobs(*pick, stop)};
  pick = first([](const PrinterDevice& device) {
    return device.device_type == DeviceType::serial && device.is_likely_printer && device.is_recommended;
  });
  if (pick != ranked_devices.end()) return PrinterChoice{*pick, std::nullopt};
  pick = first([](const PrinterDevice& device) {
    return device.is_likely_printer && device.category == DeviceCategory::thermal;
  });
  if (pick != ranked_devices.end()) {
    return PrinterChoice{*pick, is_queue(*pick) ? clear_stuck_jobs(*pick, stop) : std::nullopt};
  }
  if (!ranked_devices.empty()) return PrinterChoice{ranked_devices.front(), std::nullopt};
  return make_error("No printer found. Please connect USB cable or turn on Bluetooth.");
}

}  // namespace zumeli
