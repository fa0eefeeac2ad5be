/*
 * Thin command bodies over the CUPS queue helpers: one lists a printer's jobs and answers with
 * them as JSON, the other cancels them all, and each passes its stop token through.
 */
#include "commands/answer_json.h"
#include "commands/command_bodies.h"
#include "printer/spooler/cups_queue.h"

namespace zumeli::commands {

std::string get_printer_queue(const std::string& printer_name, std::stop_token stop) {
  return write_queue_jobs_json(list_queue_jobs(printer_name, std::move(stop)));
}

Status clear_printer_jobs(const std::string& printer_name, std::stop_token stop) {
  return cancel_all_jobs(printer_name, std::move(stop));
}

}  // namespace zumeli::commands
