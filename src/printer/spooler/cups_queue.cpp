#include "printer/spooler/cups_queue.h"

#include "platform/utf8_lossy.h"
#include "printer/spooler/cups_tool.h"
#include "text/unicode_text.h"

namespace zumeli {

namespace {

std::vector<QueueJob> parse_job_lines(const std::string& listing) {
  std::vector<QueueJob> jobs;
  std::uint32_t line_number = 0;
  for (std::string_view line : split_lines(listing)) {
    ++line_number;
    const std::vector<std::string_view> words = split_words(line);
    if (words.empty()) continue;
    const std::string cups_job_id(words.front());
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
  const platform::RunOutcome run = run_cups_tool("lpstat", {"-o", queue}, kCupsQueryLimit, stop);
  if (!run.ok()) return make_error(run.failure->cause);
  const std::string listing = platform::decode_utf8_lossy(run.result.standard_output);
  if (!run.result.exited_with_success && listing.empty()) {
    const std::string complaint(trim_white_space(platform::decode_utf8_lossy(run.result.standard_error)));
    return make_error(complaint.empty() ? "lpstat ended with an error" : complaint);
  }
  return parse_job_lines(listing);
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
