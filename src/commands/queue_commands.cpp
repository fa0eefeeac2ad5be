#include "commands/answer_json.h"
#include "commands/command_bodies.h"
#include "printer/spooler/cups_queue.h"

namespace zumeli::commands {

std::string get_printer_queue(const std::string& printer_name) {
  return write_queue_jobs_json(list_queue_jobs(printer_name));
}

Status clear_printer_jobs(const std::string& printer_name) { return cancel_all_jobs(printer_name); }

}  // namespace zumeli::commands
