/*
 * Plain records for a label to print, how to print it and where to send it. A label holds its size
 * and its placed elements, each element being one of five kinds, and a target is one of three
 * connections. Lengths are in millimetres where marked.
 */
#pragma once

// The records that a printer command carries in its JSON arguments.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zumeli {

struct LabelSize {
  std::string name;
  double width = 0;   // mm
  double height = 0;  // mm
};

struct TextElement {
  std::string content;
  std::optional<std::string> font_size;
  std::optional<bool> bold;
  std::optional<double> width;
  std::optional<double> height;
};

struct BarcodeElement {
  std::string content;
  std::string barcode_type;
  std::optional<double> width;
  double height = 0;  // mm
  std::optional<bool> show_text;
};

struct QrCodeElement {
  std::string content;
  double size = 0;  // mm
  std::optional<std::string> error_correction;
};

struct LineElement {
  double width = 0;                        // length in mm
  // Thickness counts quarter millimetres, so 4 means 1 mm.
  std::optional<std::uint32_t> thickness;  // quarter millimetres
};

struct BoxElement {
  double width = 0;
  double height = 0;
  std::optional<std::uint32_t> thickness;
};

using ElementKind = std::variant<TextElement, BarcodeElement, QrCodeElement, LineElement, BoxElement>;

struct LabelElement {
  std::string id;
  double x = 0;                           // mm
  double y = 0;                           // mm
  std::optional<std::uint32_t> rotation;  // degrees
  ElementKind kind;
};

struct LabelDocument {
  LabelSize size;
  std::vector<LabelElement> elements;
};

struct PrintOptions {
  std::optional<std::uint32_t> copies;
  std::optional<std::uint32_t> density;
  std::optional<std::uint32_t> speed;
  std::optional<std::string> paper_type;
  std::optional<bool> auto_cut;
};

struct SerialTarget {
  std::string port_name;
  std::optional<std::uint32_t> baud_rate;
};

struct SpoolerTarget {
  std::string printer_name;
};

struct TcpTarget {
  std::string ip;
  std::uint16_t port = 0;
};

using PrintTarget = std::variant<SerialTarget, SpoolerTarget, TcpTarget>;

}  // namespace zumeli
