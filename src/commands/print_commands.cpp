// print_raw and print_document: the user's bytes or the document's TSPL program to the target.
#include "commands/command_bodies.h"
#include "printer/spooler/send_to_target.h"
#include "printer/tspl/tspl.h"

namespace zumeli::commands {

Status print_raw(const PrintTarget& target, std::vector<std::uint8_t> data, std::stop_token stop) {
  return send_to_target(target, std::move(data), std::move(stop));
}

Status print_document(const PrintTarget& target, const LabelDocument& document,
                      const std::optional<PrintOptions>& options, std::stop_token stop) {
  Result<tspl::Program> program = tspl::write_document_program(document, options);
  if (!program) return std::move(program).take_error();
  return send_to_target(target, std::move(program).value(), std::move(stop));
}

}  // namespace zumeli::commands
