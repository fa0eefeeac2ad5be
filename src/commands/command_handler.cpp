/*
 * Dispatches a bridge request by name through a table of eleven entries to a run function. Each
 * run function reads its arguments, calls the command body with the request's stop token, and
 * turns the outcome into one Answer. Action commands answer the JSON text null on success, record
 * commands answer the body's JSON text, and argument faults answer their error text.
 */
#include "commands/command_handler.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "commands/argument_takers.h"
#include "commands/command_bodies.h"

namespace zumeli {

namespace {

using commands::read_target_arg;
using commands::read_text_arg;

Answer answer_action(const Status& status) {
  // "null" is JSON text, so the front end receives a null value for a finished action.
  return status ? Answer::success("null") : Answer::failure(status.error());
}

Answer answer_json(Result<std::string> result) {
  // The JSON text is moved out of the result. On failure the error text becomes the plain answer
  // body.
  return result ? Answer::success(std::move(result).value()) : Answer::failure(result.error());
}

Answer run_print_raw(const Request& request) {
  auto arguments = commands::read_print_raw_arguments(request.payload);
  if (!arguments) return Answer::failure(arguments.error());
  return answer_action(commands::print_raw(arguments->target, std::move(arguments->data), request.stop));
}

Answer run_test_print(const Request& request) {
  auto target = read_target_arg("test_print", request.payload);
  if (!target) return Answer::failure(target.error());
  return answer_action(commands::test_print(*target, request.stop));
}

Answer run_feed_label(const Request& request) {
  auto target = read_target_arg("feed_label", request.payload);
  if (!target) return Answer::failure(target.error());
  return answer_action(commands::feed_label(*target, request.stop));
}

Answer run_print_document(const Request& request) {
  auto arguments = commands::read_print_document_arguments(request.payload);
  if (!arguments) return Answer::failure(arguments.error());
  return answer_action(
      commands::print_document(arguments->target, arguments->document, arguments->options, request.stop));
}

Answer run_get_printer_queue(const Request& request) {
  auto printer_name = read_text_arg("get_printer_queue", "printerName", request.payload);
  if (!printer_name) return Answer::failure(printer_name.error());
  // The queue body returns text rather than a Result, so once the name is read the answer is
  // always a success.
  return Answer::success(commands::get_printer_queue(*printer_name, request.stop));
}

Answer run_clear_printer_jobs(const Request& request) {
  auto printer_name = read_text_arg("clear_printer_jobs", "printerName", request.payload);
  if (!printer_name) return Answer::failure(printer_name.error());
  return answer_action(commands::clear_printer_jobs(*printer_name, request.stop));
}

Answer run_auto_detect_printer(const Request& request) {
  return answer_json(commands::auto_detect_printer(request.stop));
}

Answer run_list_printer_devices(const Request& request) {
  // Listing cannot fail here; the body always yields a JSON array.
  return Answer::success(commands::list_printer_devices(request.stop));
}

Answer run_install_printer_driver(const Request& request) {
  // The shell always hands its services over; a request without them must not crash the host.
  if (request.app == nullptr) return Answer::failure("The application's resources are not available");
  return answer_action(commands::install_printer_driver(*request.app));
}

Answer run_open_bluetooth_settings(const Request&) { return answer_action(commands::open_bluetooth_settings()); }

Answer run_probe_printer_connection(const Request& request) {
  auto target = read_target_arg("probe_printer_connection", request.payload);
  if (!target) return Answer::failure(target.error());
  return answer_json(commands::probe_printer_connection(*target, request.stop));
}

// Pairs a command name with a plain function pointer, so the table can be constexpr.
struct Command {
  std::string_view name;
  Answer (*run)(const Request& request);
};

// The array's size must equal the number of entries. The search is linear, and with a duplicated
// name the earlier entry would win.
constexpr std::array<Command, 11> kCommands = {{
    {"print_raw", run_print_raw},
    {"test_print", run_test_print},
    {"feed_label", run_feed_label},
    {"print_document", run_print_document},
    {"get_printer_queue", run_get_printer_queue},
    {"clear_printer_jobs", run_clear_printer_jobs},
    {"auto_detect_printer", run_auto_detect_printer},
    {"list_printer_devices", run_list_printer_devices},
    {"install_printer_driver", run_install_printer_driver},
    {"open_bluetooth_settings", run_open_bluetooth_settings},
    {"probe_printer_connection", run_probe_printer_connection},
}};

}  // namespace

bool command_handler(Request request) {
  const auto command = std::find_if(kCommands.begin(), kCommands.end(),
                                    [&](const Command& candidate) { return candidate.name == request.command; });
  // An unknown name is left to the caller. The responder is not called, and false tells the shell
  // that nothing answered.
  if (command == kCommands.end()) return false;
  Answer answer = command->run(request);
  // Without a responder the command still runs, but its answer is dropped.
  if (request.respond) request.respond(std::move(answer));
  return true;
}

}  // namespace zumeli
