/*
 * Reads request records from JSON through per-record tables whose rows pair a JSON name, whether
 * the name may be absent, and a function that reads the value into one field. A plain record is
 * accepted either as an object matched by name or as an array matched by position. Tagged records,
 * which are print targets and label elements, are first split into a tag and the rest; the tag
 * picks the table, and the rest is read in the same two ways. Label elements are read into the
 * shared LabelElement and the kind's own struct, then joined. The first fault ends the read.
 */
#include "commands/record_readers.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "commands/json_found.h"
#include "commands/json_values.h"

namespace zumeli::commands {

using nlohmann::json;

// Nested records are member types too; declared here so the member tables below find them.
Status read_value(const json& value, LabelSize& out);
Status read_value(const json& value, std::vector<LabelElement>& out);

namespace {

// One row of a member table; the reader is a captureless plain function pointer, which lets the
// tables below be constexpr.
template <class Record>
struct Member {
  std::string_view name;
  bool required;
  Status (*read)(const json& value, Record& record);
};

// Detects std::optional fields so that their rows default to not required.
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

// Splits a pointer to a data member into its record and field types, so member<&LabelSize::width>
// learns both from its single template argument.
template <class>
struct member_pointer;
template <class Record, class T>
struct member_pointer<T Record::*> {
  using record = Record;
  using type = T;
};

// A member stored in the record itself; required unless it is optional.
template <auto Field>
constexpr auto member(std::string_view name) {
  using Pointer = member_pointer<decltype(Field)>;
  using Record = typename Pointer::record;
  // The lambda captures nothing because Field is a template argument, so each instantiation is a
  // distinct function that converts to the row's pointer.
  return Member<Record>{name, !is_optional<typename Pointer::type>::value,
                        [](const json& value, Record& record) { return read_value(value, record.*Field); }};
}

// A label element while it is read: the members every kind shares and those of its kind.
template <class Kind>
struct ElementParts {
  // The shared members and the kind's members are filled separately; read_element_of_kind later
  // moves kind into common.kind.
  LabelElement common;
  Kind kind;
};

template <class Kind, auto Field>
constexpr auto common_member(std::string_view name) {
  using Type = typename member_pointer<decltype(Field)>::type;
  // Works like member, except that the field lives in the shared part of the element.
  return Member<ElementParts<Kind>>{name, !is_optional<Type>::value, [](const json& value, ElementParts<Kind>& parts) {
                                      return read_value(value, parts.common.*Field);
                                    }};
}

template <class Kind, auto Field>
constexpr auto kind_member(std::string_view name) {
  using Type = typename member_pointer<decltype(Field)>::type;
  return Member<ElementParts<Kind>>{name, !is_optional<Type>::value, [](const json& value, ElementParts<Kind>& parts) {
                                      return read_value(value, parts.kind.*Field);
                                    }};
}

template <class Kind, class... Own>
constexpr auto element_members(Own... own) {
  // The four shared rows come first, so an element in array form is the tag, then id, x, y and
  // rotation, then the kind's own members; e.g. a line has 4 + 2 = 6 rows and takes 7 array items,
  // tag included.
  return std::array<Member<ElementParts<Kind>>, 4 + sizeof...(Own)>{
      common_member<Kind, &LabelElement::id>("id"), common_member<Kind, &LabelElement::x>("x"),
      common_member<Kind, &LabelElement::y>("y"), common_member<Kind, &LabelElement::rotation>("rotation"), own...};
}

// Members in declared order: the order of the array form and of "missing field" checks.
constexpr auto kLabelSizeMembers = std::array{member<&LabelSize::name>("name"), member<&LabelSize::width>("width"),
                                              member<&LabelSize::height>("height")};

// Both rows use the forward-declared readers above, so a nested fault's text comes straight from
// read_label_size or read_label_elements.
constexpr auto kLabelDocumentMembers = std::array{member<&LabelDocument::size>("size"),
                                                  member<&LabelDocument::elements>("elements")};

constexpr auto kPrintOptionsMembers = std::array{
    member<&PrintOptions::copies>("copies"), member<&PrintOptions::density>("density"),
    member<&PrintOptions::speed>("speed"), member<&PrintOptions::paper_type>("paperType"),
    member<&PrintOptions::auto_cut>("autoCut")};

constexpr auto kTextMembers = element_members<TextElement>(
    kind_member<TextElement, &TextElement::content>("content"),
    kind_member<TextElement, &TextElement::font_size>("fontSize"), kind_member<TextElement, &TextElement::bold>("bold"),
    kind_member<TextElement, &TextElement::width>("width"), kind_member<TextElement, &TextElement::height>("height"));

constexpr auto kBarcodeMembers = element_members<BarcodeElement>(
    kind_member<BarcodeElement, &BarcodeElement::content>("content"),
    kind_member<BarcodeElement, &BarcodeElement::barcode_type>("barcodeType"),
    kind_member<BarcodeElement, &BarcodeElement::width>("width"),
    kind_member<BarcodeElement, &BarcodeElement::height>("height"),
    kind_member<BarcodeElement, &BarcodeElement::show_text>("showText"));

constexpr auto kQrCodeMembers = element_members<QrCodeElement>(
    kind_member<QrCodeElement, &QrCodeElement::content>("content"),
    kind_member<QrCodeElement, &QrCodeElement::size>("size"),
    kind_member<QrCodeElement, &QrCodeElement::error_correction>("errorCorrection"));

constexpr auto kLineMembers = element_members<LineElement>(
    kind_member<LineElement, &LineElement::width>("width"),
    kind_member<LineElement, &LineElement::thickness>("thickness"));

constexpr auto kBoxMembers = element_members<BoxElement>(kind_member<BoxElement, &BoxElement::width>("width"),
                                                         kind_member<BoxElement, &BoxElement::height>("height"),
                                                         kind_member<BoxElement, &BoxElement::thickness>("thickness"));

constexpr auto kSerialMembers = std::array{member<&SerialTarget::port_name>("portName"),
                                           member<&SerialTarget::baud_rate>("baudRate")};
constexpr auto kSpoolerMembers = std::array{member<&SpoolerTarget::printer_name>("printerName")};
constexpr auto kTcpMembers = std::array{member<&TcpTarget::ip>("ip"), member<&TcpTarget::port>("port")};

// The tag order is the index order: read_tag's index is cast straight to ElementKindTag, so this
// list must follow that enum, and read_print_target relies on serial being 0, spooler 1 and tcp 2.
constexpr std::array<std::string_view, 5> kElementTags = {"text", "barcode", "qrcode", "line", "box"};
constexpr std::array<std::string_view, 3> kTargetTags = {"serial", "spooler", "tcp"};

// Only a count of 1 is singular: 1 gives "1 element" and 3 gives "3 elements".
std::string element_count(std::size_t count) { return std::to_string(count) + (count == 1 ? " element" : " elements"); }

template <class Record, std::size_t N>
Result<Record> read_object_form(const json::object_t& object, const std::array<Member<Record>, N>& members) {
  // The record starts value-initialised, so absent members keep their defaults, and absent
  // required ones are caught after the loop.
  Record record{};
  std::array<bool, N> present{};
  // Walks the object in its own ascending-name order and finds each name's row by linear search;
  // names with no row are skipped.
  for (const auto& [name, value] : object) {
    for (std::size_t i = 0; i < N; ++i) {
      if (members[i].name != name) continue;
      if (Status status = members[i].read(value, record); !status) return std::move(status).take_error();
      // Keys of a nlohmann object are unique, so each row is read at most once.
      present[i] = true;
      break;
    }
  }
  for (std::size_t i = 0; i < N; ++i) {
    // Only the earliest absent required row in table order is reported, not all of them.
    if (members[i].required && !present[i]) return make_error("missing field `" + std::string(members[i].name) + "`");
  }
  return record;
}

// Plain records and the kinds of tagged records word a too long array differently.
enum class Overlong { fewer_in_array, count_in_sequence };

template <class Record, std::size_t N>
Result<Record> read_array_form(std::span<const json> items, std::string_view shape,
                               const std::array<Member<Record>, N>& members, Overlong overlong) {
  Record record{};
  for (std::size_t i = 0; i < N; ++i) {
    // Items before this position have already been read, so a bad early value is reported before
    // the short length; e.g. two items for LabelSize's three rows give "invalid length 2, expected
    // struct LabelSize with 3 elements".
    if (i == items.size()) {
      return make_error("invalid length " + std::to_string(items.size()) + ", expected " + std::string(shape) +
                        " with " + element_count(N));
    }
    if (Status status = members[i].read(items[i], record); !status) return std::move(status).take_error();
  }
  // Extra items are checked only after every row is read, so a bad value wins over the length
  // fault. Four items for LabelSize give "expected fewer elements in array", while ["serial",
  // path, baud, 1] gives "invalid length 3, expected 2 elements in sequence".
  if (items.size() > N) {
    const std::string expected = overlong == Overlong::fewer_in_array ? "fewer elements in array"
                                                                      : element_count(N) + " in sequence";
    return make_error("invalid length " + std::to_string(items.size()) + ", expected " + expected);
  }
  return record;
}

// get_ref throws if the value is not an array, so every caller checks is_array first.
std::span<const json> array_items(const json& value) { return value.get_ref<const json::array_t&>(); }

template <class Record, std::size_t N>
Result<Record> read_plain_record(const json& value, std::string_view shape,
                                 const std::array<Member<Record>, N>& members) {
  // shape names the record in the wrong-type fault; e.g. a string passed as a LabelSize fails
  // expecting struct LabelSize.
  if (value.is_object()) return read_object_form(value.get_ref<const json::object_t&>(), members);
  if (value.is_array()) return read_array_form(array_items(value), shape, members, Overlong::fewer_in_array);
  return make_error(invalid_type(value, shape));
}

// A tagged record split into its tag and the members of its kind.
struct TaggedParts {
  // The pointers and span refer into the value given to split_tagged, so that value must outlive
  // the parts.
  const json* tag = nullptr;
  const json::object_t* object = nullptr;  // object form: every member but "type" belongs to the kind
  std::span<const json> positions;         // array form: the elements after the tag
};

Result<TaggedParts> split_tagged(const json& value, std::string_view enum_shape) {
  if (value.is_object()) {
    const auto& object = value.get_ref<const json::object_t&>();
    const auto tag = object.find("type");
    if (tag == object.end()) return make_error("missing field `type`");
    return TaggedParts{&tag->second, &object, {}};
  }
  if (value.is_array()) {
    const auto items = array_items(value);
    // An empty array has no tag, so it is reported in the same way as an object that lacks "type".
    if (items.empty()) return make_error("missing field `type`");
    return TaggedParts{&items.front(), nullptr, items.subspan(1)};
  }
  return make_error(invalid_type(value, enum_shape));
}

template <std::size_t N>
Result<std::size_t> read_tag(const json& tag, const std::array<std::string_view, N>& tags) {
  if (!tag.is_string()) return make_error(invalid_type(tag, "variant identifier"));
  const auto& text = tag.get_ref<const std::string&>();
  for (std::size_t i = 0; i < N; ++i) {
    if (tags[i] == text) return i;
  }
  // Lists every allowed tag in table order, e.g. "unknown variant `x`, expected one of `serial`,
  // `spooler`, `tcp`".
  std::string message = "unknown variant `" + text + "`, expected one of ";
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) message += ", ";
    message += "`" + std::string(tags[i]) + "`";
  }
  return make_error(std::move(message));
}

template <class Record, std::size_t N>
Result<Record> read_kind(const TaggedParts& parts, std::string_view shape,
                         const std::array<Member<Record>, N>& members) {
  // The tag is no declared member of any kind, so the object form passes over it.
  if (parts.object != nullptr) return read_object_form(*parts.object, members);
  return read_array_form(parts.positions, shape, members, Overlong::count_in_sequence);
}

template <class Kind, std::size_t N>
Result<LabelElement> read_element_of_kind(const TaggedParts& parts, std::string_view shape,
                                          const std::array<Member<ElementParts<Kind>>, N>& members) {
  auto read = read_kind(parts, shape, members);
  if (!read) return std::move(read).take_error();
  LabelElement element = std::move(read->common);
  element.kind = std::move(read->kind);
  return element;
}

template <class Target, std::size_t N>
Result<PrintTarget> read_target_of_kind(const TaggedParts& parts, std::string_view shape,
                                        const std::array<Member<Target>, N>& members) {
  auto read = read_kind(parts, shape, members);
  if (!read) return std::move(read).take_error();
  return PrintTarget{std::move(read).value()};
}

}  // namespace

// Adapts the Result reader to the Status form that the member tables call, assigning out only on
// success.
Status read_value(const json& value, LabelSize& out) {
  auto read = read_label_size(value);
  if (!read) return std::move(read).take_error();
  out = std::move(read).value();
  return {};
}

Status read_value(const json& value, std::vector<LabelElement>& out) {
  auto read = read_label_elements(value);
  if (!read) return std::move(read).take_error();
  out = std::move(read).value();
  return {};
}

Result<PrintTarget> read_print_target(const json& value) {
  auto parts = split_tagged(value, "internally tagged enum PrintTarget");
  if (!parts) return std::move(parts).take_error();
  auto tag = read_tag(*parts->tag, kTargetTags);
  if (!tag) return std::move(tag).take_error();
  if (*tag == 0) return read_target_of_kind(*parts, "struct variant PrintTarget::Serial", kSerialMembers);
  if (*tag == 1) return read_target_of_kind(*parts, "struct variant PrintTarget::Spooler", kSpoolerMembers);
  // After read_tag succeeds, index 2, tcp, is the only one left, so it needs no test.
  return read_target_of_kind(*parts, "struct variant PrintTarget::Tcp", kTcpMembers);
}

Result<LabelDocument> read_label_document(const json& value) {
  return read_plain_record(value, "struct LabelDocument", kLabelDocumentMembers);
}

Result<LabelSize> read_label_size(const json& value) {
  return read_plain_record(value, "struct LabelSize", kLabelSizeMembers);
}

Result<PrintOptions> read_print_options(const json& value) {
  return read_plain_record(value, "struct PrintOptions", kPrintOptionsMembers);
}

Result<std::vector<LabelElement>> read_label_elements(const json& value) {
  // Each item is read in turn as a tagged element; the first bad item ends the read, and the
  // elements already read are dropped.
  if (!value.is_array()) return make_error(invalid_type(value, "a sequence"));
  const auto items = array_items(value);
  std::vector<LabelElement> elements;
  elements.reserve(items.size());
  for (const json& item : items) {
    auto element = read_label_element(item);
    if (!element) return std::move(element).take_error();
    elements.push_back(std::move(element).value());
  }
  return elements;
}

Result<ElementKindTag> read_element_kind(const json& tag) {
  auto index = read_tag(tag, kElementTags);
  if (!index) return std::move(index).take_error();
  // The cast holds because read_tag returns only indices below five, the size of kElementTags,
  // whose order follows the enum.
  return static_cast<ElementKindTag>(*index);
}

Result<LabelElement> read_label_element(const json& value) {
  auto parts = split_tagged(value, "internally tagged enum LabelElement");
  if (!parts) return std::move(parts).take_error();
  auto kind = read_element_kind(*parts->tag);
  if (!kind) return std::move(kind).take_error();
  switch (*kind) {
    case ElementKindTag::text: return read_element_of_kind(*parts, "struct variant LabelElement::Text", kTextMembers);
    case ElementKindTag::barcode:
      return read_element_of_kind(*parts, "struct variant LabelElement::Barcode", kBarcodeMembers);
    case ElementKindTag::qrcode:
      return read_element_of_kind(*parts, "struct variant LabelElement::QRCode", kQrCodeMembers);
    case ElementKindTag::line: return read_element_of_kind(*parts, "struct variant LabelElement::Line", kLineMembers);
    // box breaks out to the read below the switch, so every path returns.
    case ElementKindTag::box: break;
  }
  return read_element_of_kind(*parts, "struct variant LabelElement::Box", kBoxMembers);
}

}  // namespace zumeli::commands
