/*
 * Writes the document's TSPL program and hands the result to send_to_target, returning the status
 * it gives.
 */
#include "printer/spooler/send_to_target.h"
#include "printer/tspl/tspl.h"

namespace zumeli::tspl {

Status render_document(const PrintTarget& target, const LabelDocument& document,
                       const std::optional<PrintOptions>& options) {
  return send_to_target(target, write_document_program(document, options));
}

}  // namespace zumeli::tspl
