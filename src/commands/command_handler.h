#pragma once

#include "base/request.h"

namespace zumeli {

// Answers a request naming one of the application's eleven commands and returns
// true; returns false without answering when the name is none of them.
bool command_handler(Request request);

}  // namespace zumeli
