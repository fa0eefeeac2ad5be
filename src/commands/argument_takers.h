#pragma once

// Taking a command's arguments out of a request by their keys. Every error is
// the complete answer text: "invalid args `{key}` for command `{command}`: {detail}".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/request.h"
#include "base/result.h"
#include "printer/records.h"

namespace zumeli::commands {

// The value of member `key` of the JSON arguments, whatever its type.
Result<const nlohmann::json*> take_required_key(std::string_view command, std::string_view key,
                                                const RequestPayload& payload);

Result<std::string> read_text_arg(std::string_view command, std::string_view key, const RequestPayload& payload);
// A JSON array of whole numbers 0 to 255, in array order.
Result<std::vector<std::uint8_t>> read_bytes_arg(std::string_view command, std::string_view key,
                                                 const RequestPayload& payload);

Result<PrintTarget> read_target_arg(std::string_view command, const RequestPayload& payload);
Result<LabelDocument> read_document_arg(std::string_view command, const RequestPayload& payload);
// A missing member "options" or a JSON null gives no options.
Result<std::optional<PrintOptions>> read_options_arg(std::string_view command, const RequestPayload& payload);

struct PrintRawArguments {
  PrintTarget target;
  std::vector<std::uint8_t> data;
};

struct PrintDocumentArguments {
  PrintTarget target;
  LabelDocument document;
  std::optional<PrintOptions> options;
};

// The arguments of print_raw (target, data) and print_document (target,
// document, options), read in that order up to the first fault.
Result<PrintRawArguments> read_print_raw_arguments(const RequestPayload& payload);
Result<PrintDocumentArguments> read_print_document_arguments(const RequestPayload& payload);

}  // namespace zumeli::commands
