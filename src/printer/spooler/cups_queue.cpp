#include "printer/spooler/cups_queue.h"

#include <algorithm>
#include <optional>

#include "platform/utf8_lossy.h"
#include "printer/spooler/cups_tool.h"
#include "text/unicode_text.h"

namespace zumeli {

namespace {

// Whether `cups_job_id` ("Office-42") names a job of `queue`: the queue's name, a dash, the job number.
bool is_job_of(std::string_view cups_job_id, std::string_view queue) {
  if (cups_job_id.size() <= queue.size() + 1 || !cups_job_id.starts_with(queue) || cups_job_id[queue.size()] != '-') {
    return false;
  }
  const std::string_view number = cups_job_id.substr(queue.size() + 1);
  return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every line of the listing, or with `only_queue` those of that queue's jobs.
std::vector<QueueJob> parse_job_lines(const std::string& listing, std::optional<std::string_view> only_queue) {
  std::vector<QueueJob> jobs;
  std::uint32_t line_number = 0;
  for (std::string_view line : split_lines(listing)) {
    const std::vector<std::string_view> words = split_words(line);
    // The scheduler writes a queue name outside ASCII percent-encoded.
    const std::string cups_job_id = words.empty() ? std::string() : platform::percent_decode(words.front());
    if (only_queue && (words.empty() || !is_job_of(cups_job_id, *only_queue))) continue;
    ++line_number;
    if (words.empty()) continue;
    jobs.push_back(QueueJob{line_number, "Job " + cups_job_id, "Queued in CUPS", 1, cups_job_id});
  }
  return jobs;
}

// The CUPS tools read a leading "-" as an option wherever it stands: "-a" would
// reach every queue, "-hHOST" another server. Such a name is never a queue.
bool reads_as_option(const std::string& queue) { return queue.starts_with('-'); }

}  // namespace

Result<std::vector<QueueJob>> list_queue_jobs_or_failure(const std::string& queue, std::stop_token stop) {
  if (reads_as_option(queue)) return make_error("lpstat: Invalid destination name in list \"" + queue + "\".");
  // `lpstat -o NAME` compares NAME with the queue part of each job's id, which
  // the scheduler keeps percent-encoded ("%C3%89tiquette-2"): for a name
  // outside ASCII it lists nothing, so every job is listed and sorted here.
  const bool listed_by_name = is_ascii(queue);
  const std::vector<std::string> arguments = listed_by_name ? std::vector<std::string>{"-o", queue}
                                                            : std::vector<std::string>{"-o"};
  const platform::RunOutcome run = run_cups_tool("lpstat", arguments, kCupsQueryLimit, stop);
  if (!run.ok()) return make_error(run.failure->cause);
  const std::string listing = platform::decode_utf8_lossy(run.result.standard_output);
  if (!run.result.exited_with_success && listing.empty()) {
    const std::string complaint(trim_white_space(platform::decode_utf8_lossy(run.result.standard_error)));
    return make_error(complaint.empty() ? "lpstat ended with an error" : complaint);
  }
  return parse_job_lines(listing, listed_by_name ? std::nullopt : std::optional<std::string_view>(queue));
}

std::vector<QueueJob> list_queue_jobs(const std::string& queue, std::stop_token stop) {
  Result<std::vector<QueueJob>> jobs = list_queue_jobs_or_failure(queue, std::move(stop));
  if (!jobs) return {};
  return std::move(jobs).value();
}

Status cancel_all_jobs(const std::string& queue, std::stop_token stop) {
  if (reads_as_option(queue)) {
    return make_error("CUPS cancel returned error: cancel: Error - unknown destination \"" + queue + "\".\n");
  }
  const platform::RunOutcome run = run_cups_tool("cancel", {"-a", queue}, kCupsQueryLimit, stop);
  if (!run.ok()) return make_error("Failed to execute CUPS cancel: " + run.failure->cause);
  if (!run.result.exited_with_success) {
    return make_error("CUPS cancel returned error: " + platform::decode_utf8_lossy(run.result.standard_error));
  }
  return {};
}

}  // namespace zumeli
