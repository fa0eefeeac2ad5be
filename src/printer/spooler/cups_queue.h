#pragma once

// The jobs waiting in one CUPS queue, through the tools `lpstat` and `cancel`.

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace zumeli {

struct QueueJob {
  std::uint32_t id = 0;       // the job's line number in the listing, not the CUPS job number
  std::string document_name;  // "Job {first word of the line}"
  std::string status;         // always "Queued in CUPS"
  std::uint32_t pages = 1;
};

// The waiting jobs; a queue that cannot be listed has none. A name that the
// tools would read as an option (a leading "-") is answered as the tools answer
// a queue they do not know, and no tool runs.
std::vector<QueueJob> list_queue_jobs(const std::string& queue);

// The same, but a listing that failed (the tool could not run, or it ended
// with an error and printed nothing) gives its cause: the tool's complaint.
Result<std::vector<QueueJob>> list_queue_jobs_or_failure(const std::string& queue);

// Cancels every job of the queue.
Status cancel_all_jobs(const std::string& queue);

}  // namespace zumeli
