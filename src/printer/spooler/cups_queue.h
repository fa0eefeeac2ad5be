#pragma once

// The jobs waiting in one CUPS queue, through the tools `lpstat` and `cancel`.

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "base/result.h"

namespace zumeli {

// How long one run of `lpstat` or `cancel` may take before it is stopped.
// Both exchange a few hundred bytes with the scheduler and end within a
// fraction of a second, a few seconds on a busy machine or a scheduler that
// starts on demand; only one that accepts and never answers gets near this.
// A discovery on such a scheduler runs into it twice ("-d", then "-p").
inline constexpr std::chrono::milliseconds kCupsQueryLimit{10000};

struct QueueJob {
  std::uint32_t id = 0;       // the job's line number in the listing, not the CUPS job number
  std::string document_name;  // "Job {cups_job_id}"
  std::string status;         // always "Queued in CUPS"
  std::uint32_t pages = 1;
  std::string cups_job_id;  // the first word of the line, the job's own id in CUPS ("Office-42")
};

// The waiting jobs; a queue that cannot be listed has none. A name that the
// tools would read as an option (a leading "-") is answered as the tools answer
// a queue they do not know, and no tool runs. Asking `stop` stops the tool.
std::vector<QueueJob> list_queue_jobs(const std::string& queue, std::stop_token stop = {});

// The same, but a listing that failed (the tool could not run or end, or it
// ended with an error and printed nothing) gives its cause: the tool's complaint.
Result<std::vector<QueueJob>> list_queue_jobs_or_failure(const std::string& queue, std::stop_token stop = {});

// Cancels every job of the queue.
Status cancel_all_jobs(const std::string& queue, std::stop_token stop = {});

}  // namespace zumeli
