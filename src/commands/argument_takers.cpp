/*
 * Reads command arguments out of a request payload by key. find_key locates a member, and
 * take_required_key turns its absence into a fault. read_required runs a reader on the member,
 * with binary members first turned back into number arrays, and wraps the reader's detail in the
 * "invalid args" form. The composite readers read their keys in a fixed order and stop at the
 * first fault.
 */
#include "commands/argument_takers.h"

#include <utility>
#include <variant>

#include "commands/json_found.h"
#include "commands/json_values.h"
#include "commands/record_readers.h"

namespace zumeli::commands {

using nlohmann::json;

namespace {

// For example, ("print_raw", "data", "x") gives "invalid args `data` for command `print_raw`: x".
Error argument_fault(std::string_view command, std::string_view key, std::string_view detail) {
  return make_error("invalid args `" + std::string(key) + "` for command `" + std::string(command) +
                    "`: " + std::string(detail));
}

// The member `key`, or nullptr when the arguments are no object or lack it.
Result<const json*> find_key(std::string_view command, std::string_view key, const RequestPayload& payload) {
  // A byte payload has no keys, so even the optional "options" lookup fails here.
  if (std::holds_alternative<std::vector<std::uint8_t>>(payload)) {
    return argument_fault(command, key,
                          "command " + std::string(command) + " expected a value for key " + std::string(key) +
                              " but the IPC call used a bytes payload");
  }
  const json& arguments = std::get<json>(payload);
  // Arguments that are not an object count as lacking the key. A required key then reports it as
  // missing, and "options" reads as absent.
  if (!arguments.is_object()) return static_cast<const json*>(nullptr);
  const auto& members = arguments.get_ref<const json::object_t&>();
  const auto member = members.find(std::string(key));
  if (member == members.end()) return static_cast<const json*>(nullptr);
  return &member->second;
}

// The shell hands a member array of numbers 0 to 255 over as bytes; every
// reader but the byte reader reads it as the array the page sent.
template <class Reader>
auto read_as_sent(const json& value, Reader read) -> decltype(read(value)) {
  // Binary bytes are rebuilt as a JSON array of unsigned numbers. For example, bytes {7, 255}
  // reach the reader as [7, 255].
  if (!value.is_binary()) return read(value);
  const json::binary_t& bytes = value.get_binary();
  return read(json(std::vector<unsigned>(bytes.begin(), bytes.end())));
}

// Reads the value under a required key with `read`, whose error is a detail text.
template <class Reader>
auto read_required(std::string_view command, std::string_view key, const RequestPayload& payload, Reader read)
    -> decltype(read(std::declval<const json&>())) {
  // The missing-key fault is already complete and passes through. Only the reader's own detail is
  // wrapped.
  auto value = take_required_key(command, key, payload);
  if (!value) return std::move(value).take_error();
  auto read_value = read_as_sent(**value, read);
  if (!read_value) return argument_fault(command, key, read_value.error());
  return read_value;
}

// An array of numbers 0 to 255 sent as JSON values; the first bad element decides.
Result<std::vector<std::uint8_t>> read_byte_elements(const json& value) {
  // Each element is read into its byte slot by read_value. The first element that fails ends the
  // read with that element's error.
  if (!value.is_array()) return make_error(invalid_type(value, "a sequence"));
  const auto& items = value.get_ref<const json::array_t&>();
  std::vector<std::uint8_t> bytes(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (Status status = read_value(items[i], bytes[i]); !status) return std::move(status).take_error();
  }
  return bytes;
}

}  // namespace

Result<const json*> take_required_key(std::string_view command, std::string_view key, const RequestPayload& payload) {
  auto value = find_key(command, key, payload);
  // A successful lookup that found nothing is the missing case. A lookup error passes on as it is.
  if (value && *value == nullptr) {
    return argument_fault(command, key,
                          "command " + std::string(command) + " missing required key " + std::string(key));
  }
  return value;
}

Result<std::string> read_text_arg(std::string_view command, std::string_view key, const RequestPayload& payload) {
  return read_required(command, key, payload, [](const json& value) -> Result<std::string> {
    std::string text;
    if (Status status = read_value(value, text); !status) return std::move(status).take_error();
    return text;
  });
}

Result<std::vector<std::uint8_t>> read_bytes_arg(std::string_view command, std::string_view key,
                                                 const RequestPayload& payload) {
  auto value = take_required_key(command, key, payload);
  if (!value) return std::move(value).take_error();
  // A binary member is already bytes and is copied without reading each element.
  if ((*value)->is_binary()) return std::vector<std::uint8_t>((*value)->get_binary());
  auto bytes = read_byte_elements(**value);
  if (!bytes) return argument_fault(command, key, bytes.error());
  return bytes;
}

Result<PrintTarget> read_target_arg(std::string_view command, const RequestPayload& payload) {
  return read_required(command, "target", payload, read_print_target);
}

Result<LabelDocument> read_document_arg(std::string_view command, const RequestPayload& payload) {
  return read_required(command, "document", payload, read_label_document);
}

Result<std::optional<PrintOptions>> read_options_arg(std::string_view command, const RequestPayload& payload) {
  auto value = find_key(command, "options", payload);
  if (!value) return std::move(value).take_error();
  // A missing member and an explicit null both mean no options. Any other value must read as print
  // options.
  if (*value == nullptr || (*value)->is_null()) return std::optional<PrintOptions>{};
  auto options = read_as_sent(**value, read_print_options);
  if (!options) return argument_fault(command, "options", options.error());
  return std::optional<PrintOptions>{std::move(options).value()};
}

Result<PrintRawArguments> read_print_raw_arguments(const RequestPayload& payload) {
  constexpr std::string_view command = "print_raw";
  // The target is read before the data, so a bad target is reported even when the data is also
  // bad.
  auto target = read_target_arg(command, payload);
  if (!target) return std::move(target).take_error();
  auto data = read_bytes_arg(command, "data", payload);
  if (!data) return std::move(data).take_error();
  return PrintRawArguments{std::move(target).value(), std::move(data).value()};
}

Result<PrintDocumentArguments> read_print_document_arguments(const RequestPayload& payload) {
  constexpr std::string_view command = "print_document";
  auto target = read_target_arg(command, payload);
  if (!target) return std::move(target).take_error();
  auto document = read_document_arg(command, payload);
  if (!document) return std::move(document).take_error();
  auto options = read_options_arg(command, payload);
  if (!options) return std::move(options).take_error();
  return PrintDocumentArguments{std::move(target).value(), std::move(document).value(), std::move(options).value()};
}

}  // namespace zumeli::commands
