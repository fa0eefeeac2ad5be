#include "printer/tspl/tspl.h"

namespace zumeli::tspl {

Status render_document(const PrintTarget&, const LabelDocument&, const std::optional<PrintOptions>&) {
  return make_error("not built yet");
}

}  // namespace zumeli::tspl
