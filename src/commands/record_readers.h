#pragma once

// Readers of the records that printer commands carry in their JSON arguments.
// Each yields the whole record or the detail text of the first fault met.
//
// Objects are read member by member in ascending byte order of the names
// (the order of nlohmann::json's objects), undeclared members are passed over,
// and missing required members are reported afterwards in declared order.
// Arrays hold the members by position in declared order. Tagged records carry
// their kind in the text member "type" (or as the first array element).

#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "printer/records.h"

namespace zumeli::commands {

enum class ElementKindTag { text, barcode, qrcode, line, box };

Result<PrintTarget> read_print_target(const nlohmann::json& value);
Result<LabelDocument> read_label_document(const nlohmann::json& value);
Result<LabelSize> read_label_size(const nlohmann::json& value);
Result<std::vector<LabelElement>> read_label_elements(const nlohmann::json& value);
Result<LabelElement> read_label_element(const nlohmann::json& value);
Result<ElementKindTag> read_element_kind(const nlohmann::json& tag);
Result<PrintOptions> read_print_options(const nlohmann::json& value);

}  // namespace zumeli::commands
