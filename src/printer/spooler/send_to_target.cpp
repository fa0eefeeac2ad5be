#include "printer/spooler/send_to_target.h"

namespace zumeli {

Status send_to_target(const PrintTarget&, std::vector<std::uint8_t>) { return make_error("not built yet"); }

}  // namespace zumeli
